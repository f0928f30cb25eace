#include "ReturnsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "returns/frmClaimBillSLip.h"
#include "shell/Reports.h"
#include "shell/mdiOrMenu.h"

using namespace returns;
using testsupport::ReturnsTest;

namespace {

// Two slips wait for the ward: 261129's (the older) and 261116's; 261128's
// was printed yesterday.
class ClaimSlipTest : public ReturnsTest {
protected:
    QString mark(const QString &admission)
    {
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT ISNULL(NurseID, '') + '/' + ISNULL(status, '') FROM BILLING..tbBillClaimSlip WHERE IDNum = ?"),
            {admission});
        return rs.eof() ? QString() : rs.text(0);
    }
    // The slip's viewer: records the report's value and caption.
    void queueViewer(QStringList *shown)
    {
        dialogs.queue([shown](QDialog &d) {
            *shown << gReport.parameters.value(0).toString() << d.windowTitle();
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(ClaimSlipTest, TheListShowsTheWaitingSlipsAdmissionFirst)
{
    frmClaimBillSLip dialog;
    ui::FlexGrid &g = dialog.grid();
    EXPECT_TRUE(g.isEnabled());
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(1, 1), "261129");
    EXPECT_EQ(g.textMatrix(2, 1), "261116");
    EXPECT_EQ(g.colWidthTwips(0), 0);

    // None waiting: one empty line, disabled; a double-click asks nothing.
    exec(QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET status = 'P'"));
    frmClaimBillSLip none;
    EXPECT_FALSE(none.grid().isEnabled());
    EXPECT_EQ(none.grid().rows(), 2);
    EXPECT_EQ(none.grid().textMatrix(1, 1), "");
    none.printRow(1);
    EXPECT_EQ(dialogs.count(), 0);

    // The list cannot be read: the error box and an empty, disabled list.
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    demo.runNativeScript(QStringLiteral("DROP TABLE \"BILLING__tbBillClaimSlip\""));
    frmClaimBillSLip failed;
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Please notify your IT department.")));
    EXPECT_FALSE(failed.grid().isEnabled());
}

TEST_F(ClaimSlipTest, ADoubleClickSignsInShowsTheSlipThenMarksItAndAgainForAnotherNurse)
{
    frmClaimBillSLip dialog;
    QStringList shown;
    // A failed sign-in asks whether to go on; Yes gives a new sign-in.
    queueSignInCancelled();
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    queueViewer(&shown);
    emit dialog.grid().cellDoubleClickedAt(1, 2);
    EXPECT_EQ(boxes.last().text, "Invalid User Login! \nAre you sure you want to print this bill claim slip?");
    EXPECT_EQ(boxes.last().title, "Confirmation");
    EXPECT_EQ(shown, QStringList({"261129", "Print Bill Claim Slip"}));
    EXPECT_EQ(mark(QStringLiteral("261129")), "SNURSE/P");
    EXPECT_EQ(mark(QStringLiteral("261116")), "/R");
    // Still listed: printed again by the charge nurse.
    EXPECT_EQ(dialog.grid().textMatrix(1, 1), "261129");
    queueSupervisor();
    queueViewer(&shown);
    dialog.printRow(1);
    EXPECT_EQ(mark(QStringLiteral("261129")), "CNURSE/P");
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(ClaimSlipTest, RefusedSignInOrAFailedReportLeaveTheSlipUnmarked)
{
    frmClaimBillSLip dialog;
    queueSignInCancelled();
    boxes.queue(ui::Answer::No);
    dialog.printRow(2);
    EXPECT_EQ(mark(QStringLiteral("261116")), "/R");
    EXPECT_EQ(dialogs.count(), 1);

    // The report cannot be read: the error box, and the slip stays waiting.
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    demo.runNativeScript(QStringLiteral("DROP TABLE \"BILLING__tbBillDailyBill\""));
    queueSignIn();
    dialog.printRow(2);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(mark(QStringLiteral("261116")), "/R");
}

TEST_F(ClaimSlipTest, TheMainWindowsButtonOpensTheDialog)
{
    mdiOrMenu main;
    QString opened;
    dialogs.queue([&](QDialog &d) {
        opened = d.objectName();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(main.openWindow(QStringLiteral("frmClaimBillSLip")));
    EXPECT_EQ(opened, "frmClaimBillSLip");
}

} // namespace
