#include "AssessmentsFixture.h"

#include "assessments/AssessmentActions.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"

#include <QFileInfo>

using namespace assessments;
using testsupport::AssessmentsTest;

namespace {

class AssessmentActionsTest : public AssessmentsTest {
protected:
    QString saveOne(const char *code = "0012")
    {
        return writeAssessment(wardDb(), grid({{"PH", code, "1", "10", "10"}}), Kind::Cash,
                               headerFor("261113", "104223", "REYES, ANA"), QDateTime::currentDateTime(), "NWX")
            .number;
    }
    QString statusOf(const QString &number)
    {
        return scalar(QStringLiteral("SELECT MAX(ISNULL(Status, '')) FROM BILLING..tbCashAssessment WHERE Refnum = ?"),
                      {number})
            .toString();
    }
};

} // namespace

TEST_F(AssessmentActionsTest, SaveShowsTheOriginalSlipOfItsOwnNumber)
{
    gIsPrintChargeSlip = true;
    gValidatedUserId = QStringLiteral("CNURSE");
    gValidatedUserName = QStringLiteral("CRUZ, ANA");
    setServerNow(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    const auto saved = saveAssessment(grid({{"PH", "0012", "2", "10", "20"}, {"", "", "", "", ""}}), Kind::Cash,
                                      headerFor("261113", "104223", "REYES, ANA"), ctx, "blank");
    ASSERT_TRUE(saved) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), QStringLiteral("Assessment_Slip_BlankForm.rpt"));
    EXPECT_EQ(gReport.parameters.value(0).toString(), saved->number);
    EXPECT_EQ(gReport.parameters.value(8).toString(), QStringLiteral("12/14/2026 09:30:00 AM"));
    EXPECT_EQ(gReport.parameters.value(15).toString(), QStringLiteral("ORIGINAL COPY"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNWXAssessPrint WHERE AssessNum = ?"),
                    {saved->number}),
              1);
}

TEST_F(AssessmentActionsTest, RefusedSavesShowTheirMessageAndWriteNothing)
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment"));
    EXPECT_FALSE(saveAssessment(grid({{"PH", "0012", "", "10", ""}}), Kind::Cash,
                                headerFor("261113", "104223", "X"), ctx, "Can't save a blank assessment."));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Can't save a blank assessment."));
    exec(QStringLiteral("DELETE FROM STATION..tbNWXChargeSlip"));
    EXPECT_FALSE(saveAssessment(grid({{"PH", "0012", "1", "10", "10"}}), Kind::Cash,
                                headerFor("261113", "104223", "X"), ctx, "blank"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("No chargeslip sequence number set for NWX."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Notification"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment")), before);
}

TEST_F(AssessmentActionsTest, RevocationByStatusSignInAndRight)
{
    const QString number = saveOne();
    struct Case {
        const char *status;
        const char *message;
    };
    const Case refused[] = {
        {"Given", "Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER."},
        {"REVOKED", "Can't revoke this Assessment. It is already been REVOKED."},
    };
    for (const Case &c : refused) {
        boxes.clear();
        EXPECT_FALSE(revokeAssessment("261113", number, QString::fromLatin1(c.status)));
        EXPECT_EQ(boxes.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // A user without right 22 signs in: refused, nothing changes.
    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("wrong item"));
    EXPECT_FALSE(revokeAssessment("261113", number, QString()));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)."));
    EXPECT_EQ(statusOf(number), QString());
    // The supervisor revokes it with the reason kept as typed.
    queueCancelSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"), QStringLiteral("patient's request; --"));
    EXPECT_TRUE(revokeAssessment("261113", number, QString()));
    EXPECT_EQ(statusOf(number), QStringLiteral("REVOKED"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(RevokeReason) FROM BILLING..tbCashAssessment WHERE Refnum = ?"),
                     {number}).toString(),
              QStringLiteral("patient's request; --"));
}

TEST_F(AssessmentActionsTest, ReprintRefusesARevokedOneAndPrintsTheReprintedCopy)
{
    const QString number = saveOne();
    EXPECT_FALSE(reprintAssessment(ctx, number, "12/14/2026 09:30:00 AM", "REVOKED"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Can't reprint this asssessment. It is already been REVOKED."));

    gIsPrintChargeSlip = true;
    queueSupervisor();
    EXPECT_TRUE(reprintAssessment(ctx, QStringLiteral(" ") + number, "12/14/2026 09:30:00 AM", "Given"))
        << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(gReport.parameters.value(0).toString(), number);
    EXPECT_EQ(gReport.parameters.value(8).toString(), QStringLiteral("12/14/2026 09:30:00 AM"));
    EXPECT_EQ(gReport.parameters.value(15).toString(), QStringLiteral("REPRINTED COPY"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNWXAssessPrint WHERE AssessNum = ?"), {number}), 1);
}
