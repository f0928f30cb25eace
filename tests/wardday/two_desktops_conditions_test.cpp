#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// The conditions of each kind of save, asked by its window before the
// question and sign-in boxes, are asked again by the save under its hold:
// billing closing the account, or another desktop's request landing, at the
// latest moment is seen and the save is refused with its window's words,
// nothing written. Receivable Update revokes on the closed account all the
// same.
TEST_F(TwoDesktops, TheConditionsOfEachKindOfSaveHoldUnderItsHold)
{
    using Case = Race;
    const QString closed = rules::accountClosedRefusal().text;
    const QString pending =
        QStringLiteral("You can`t send discharge order at this time.There are still pending requests.");
    const Save closeIt = [this](db::Connection &c) { return closeAccount(c); };
    int billedBefore = 0;
    const Case cases[] = {
        {"a charge against the account closed",
         [&] {
             m_admission = QString::fromLatin1(kMedicinePatient);
             billedBefore = nebulizationsBilled();
         },
         closeIt, [this](db::Connection &c) { return chargeService(c); }, closed,
         [&] { EXPECT_EQ(nebulizationsBilled(), billedBefore); }},
        {"a revocation against the account closed", [this] { issueService(); }, closeIt,
         [this](db::Connection &c) { return revoke(c); }, closed, [this] { EXPECT_EQ(billedOfSlip().toDouble(), 225); }},
        {"Receivable Update's revocation on the closed account", [this] { issueService(); }, closeIt,
         [this](db::Connection &c) { return revoke(c, true); }, QString(),
         [this] { EXPECT_EQ(billedOfSlip().toDouble(), 0); }},
        {"a return against the account closed", [this] { issueMedicine(); }, closeIt,
         [this](db::Connection &c) { return giveBack(c, 2); }, closed,
         [this] { EXPECT_EQ(usedOfSlip().toDouble(), 0); }},
        {"an exam ordered against the account closed", [this] { m_admission = QStringLiteral("261116"); }, closeIt,
         [this](db::Connection &c) { return orderExam(c); }, closed, [this] { EXPECT_EQ(pendingExams(), 0); }},
        {"a room transfer against the account closed", [this] { m_admission = QStringLiteral("261116"); }, closeIt,
         [this](db::Connection &c) { return transfer(c, "261116", "104226", "315-A", "318", true); },
         closed, [this] { EXPECT_EQ(roomOf("261116"), "315-A"); }},
        {"the discharge order sent against a request", [this] { openNotice("261123"); },
         [this](db::Connection &c) { return requestMedicine(c, QStringLiteral("261123"), QStringLiteral("104233")); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("MINE")); }, pending,
         [this] {
             EXPECT_EQ(pendingMedicines("261123"), 1);
             EXPECT_NE(noticeNow().value(0), "F");
         }},
        {"the case-rate order sent against a request", [this] { openNotice("261118"); },
         [this](db::Connection &c) { return requestMedicine(c, QStringLiteral("261118"), QStringLiteral("104228")); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("MINE")); }, pending,
         [this] {
             EXPECT_EQ(pendingMedicines("261118"), 1);
             EXPECT_NE(noticeNow().value(0), "F");
         }},
    };
    for (const Case &c : cases) {
        // Each case begins with both accounts open again.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL "
                                        "WHERE IDNum IN ('261110', '261116')"));
        m_admission = QString::fromLatin1(kMedicinePatient);
        if (!run(c))
            return;
    }
}

} // namespace
} // namespace testsupport
