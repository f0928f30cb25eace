#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// Every save that decides from what it reads, against the other desktop's
// save that changes what it decides from. The other desktop's save is
// written; this desktop's either decides on it (refused with its own
// refusal, or taking only what is left) and nothing is doubled, nothing
// passes what was issued, no order is overwritten unseen.
TEST_F(TwoDesktops, TheOtherDesktopsSaveAtTheLastMomentIsSeen)
{
    using Case = Race;
    const auto revokeSave = [this](bool receivable) { return [this, receivable](db::Connection &c) { return revoke(c, receivable); }; };
    const auto returnSave = [this](int n, bool request) {
        return [this, n, request](db::Connection &c) { return giveBack(c, n, request); };
    };
    const auto doseSave = [this](int n) { return [this, n](db::Connection &c) { return dose(c, n); }; };
    const auto keepSave = [this](int n) { return [this, n](db::Connection &c) { return keep(c, n); }; };
    const auto medicine = [this] { issueMedicine(); };
    const auto nothingPastIssued = [this] { EXPECT_EQ(usedOfSlip().toDouble(), kIssued); };
    const Case cases[] = {
        {"revoke against revoke", medicine, revokeSave(false), revokeSave(false),
         kRevokedAlready, nothingPastIssued},
        {"a service revoked against its revocation",
         [this] { issueService(); }, revokeSave(false), revokeSave(false),
         kRevokedAlready, [this] { EXPECT_EQ(billedOfSlip().toDouble(), 0); }},
        {"revoke against a return of 4: the 2 left", medicine, returnSave(4, false), revokeSave(false), QString(),
         nothingPastIssued},
        {"revoke against a return request of 4: the 2 left", medicine, returnSave(4, true), revokeSave(false), QString(),
         nothingPastIssued},
        {"Receivable Update's revocation against a return of 4", medicine, returnSave(4, false), revokeSave(true),
         QString(), nothingPastIssued},
        {"Receivable Update's revocation against a revocation", medicine, revokeSave(false), revokeSave(true),
         kRevokedAlready, nothingPastIssued},
        {"a dose of 4 against a return of 4", medicine, returnSave(4, false), doseSave(4), kInvalidDose,
         [this] { EXPECT_EQ(usedOfSlip().toDouble(), 4); }},
        {"a dose against a revocation", medicine, revokeSave(false), doseSave(1), kInvalidDose, nothingPastIssued},
        {"going home 4 against a return of 4", medicine, returnSave(4, false), keepSave(4),
         QStringLiteral("Invalid quantity entered! It should be <=2"), [this] { EXPECT_EQ(usedOfSlip().toDouble(), 4); }},
        {"a return of 4 against a dose of 4", medicine, doseSave(4), returnSave(4, false), returnTakenSince(2),
         [this] { EXPECT_EQ(usedOfSlip().toDouble(), 4); }},
        {"discharge order sent against a send", [this] { openNotice("261111"); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("THEIRS")); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow(), (QStringList{"F", "THEIRS"})); }},
        {"discharge order sent against its revocation", [this] { openNotice("261108"); },
         [this](db::Connection &c) { return revokeNotice(c); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow().value(0), "R"); }},
        {"case-rate order sent against a send", [this] { openNotice("261101"); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("THEIRS")); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow(), (QStringList{"F", "THEIRS"})); }},
        {"case-rate order sent against its revocation",
         [this] {
             openNotice("261101");
             ASSERT_EQ(sendCaseRate(wardDb(), QStringLiteral("FIRST")), QString());
             openNotice("261101");
         },
         [this](db::Connection &c) { return revokeCaseRate(c); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow().value(0), "R"); }},
        {"an exam ordered against the same exam", [this] { m_admission = QStringLiteral("261116"); },
         [this](db::Connection &c) { return orderExam(c); },
         [this](db::Connection &c) { return orderExam(c); },
         QStringLiteral("The same exam had been requested at...12/14/2026 10:00:00 AM   and it is pending."),
         [this] { EXPECT_EQ(pendingExams(), 1); }},
        {"an exam request revoked against its revocation", [this] { pendingRequest(); },
         [this](db::Connection &c) { return revokeRequest(c, "CNURSE"); },
         [this](db::Connection &c) { return revokeRequest(c, "SNURSE"); }, QStringLiteral("(revoked by CNURSE)"),
         [] {}},
        {"an assessment revoked against its revocation", [this] { openAssessment(); },
         [this](db::Connection &c) { return revokeAssessment(c, "CNURSE"); },
         [this](db::Connection &c) { return revokeAssessment(c, "SNURSE"); },
         QStringLiteral("Can't revoke this Assessment. It is already been REVOKED."),
         [this] { EXPECT_EQ(revokedBy(), "CNURSE"); }},
        {"the tank posted against a tank posting", [this] { m_admission = QStringLiteral("261116"); },
         [this](db::Connection &c) { return postTank(c); }, [this](db::Connection &c) { return postTank(c); },
         QStringLiteral("Sorry, patient still has an open oxygen tank."),
         [this] {
             EXPECT_EQ(openTanks().size(), 1);
             EXPECT_FALSE(openTanks().value(0).isEmpty());
             EXPECT_EQ(tankCharges(false), 1);
         }},
        {"Close Tank against Close Tank", [] {}, [this](db::Connection &c) { return closeTank(c); },
         [this](db::Connection &c) { return closeTank(c); }, QStringLiteral("Sorry, this tank is already closed."),
         [this] {
             EXPECT_EQ(openTanks(), QStringList());
             EXPECT_EQ(tankCharges(true), 1);
         }},
        {"a hemodialysis notice against a notice", [this] { m_admission = QStringLiteral("261116"); },
         [this](db::Connection &c) { return sendHemodialysis(c); },
         [this](db::Connection &c) { return sendHemodialysis(c); },
         QStringLiteral("A notification was previously sent to HEMODIALYSIS at 12/14/2026 10:00:00 AM  and it is Pending."),
         [this] { EXPECT_EQ(pendingHemodialysis(), 1); }},
        {"discharge order sent against a tank opened", [this] { openNotice("261123"); },
         [this](db::Connection &c) { return postTank(c); },
         [this](db::Connection &c) { return sendGatedNotice(c); },
         QStringLiteral("You can't send Notice right now, please turn- off the tank first."),
         [this] { EXPECT_NE(noticeNow().value(0), "F"); }},
        {"case-rate order sent against a tank opened", [this] { openNotice("261118"); },
         [this](db::Connection &c) { return postTank(c); },
         [this](db::Connection &c) { return sendGatedCaseRate(c); },
         QStringLiteral("You can't send discharge order right now, please turn-off the tank first."),
         [this] { EXPECT_NE(noticeNow().value(0), "F"); }},
        {"discharge order sent against an unpaid assessment", [this] { openNotice("261119"); },
         [this](db::Connection &c) { return assessIntensiveCare(c); },
         [this](db::Connection &c) { return sendGatedNotice(c); },
         QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments."),
         [this] { EXPECT_NE(noticeNow().value(0), "F"); }},
        {"an assessment saved against the order sent", [this] { openNotice("261120"); },
         [this](db::Connection &c) { return sendGatedNotice(c); },
         [this](db::Connection &c) { return assessIntensiveCare(c); }, QString(),
         [this] { EXPECT_EQ(noticeNow().value(0), "F"); }},
    };
    for (const Case &c : cases) {
        m_admission = QString::fromLatin1(kMedicinePatient);
        if (!run(c))
            return;
    }
}

} // namespace
} // namespace testsupport
