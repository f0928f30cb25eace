/*
 * Drives the request menu through cmdRequest_Click and checks what each index leads to: 1 the
 * entry, 2 the exit, 3 returns and 4 the reprint. Windows opened through the chart are collected
 * in opened, while the pharmacy entry goes through a static hook that writes to entries. The tests
 * write hospital and ward settings or table rows first, then build a menu on an open chart, give
 * it its revenue and click. Message boxes take queued answers, so the order of queuing has to
 * match the order in which the questions come.
 */
#include "SuppliesFixture.h"

#include "supplies/frmPharmacyRequest.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

using testsupport::SuppliesTest;
using supplies::frmPharmacyRequest;

namespace {

class MenuTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        recordChartWindows({QStringLiteral("frmReturn"), QStringLiteral("frmRequestReprint"), QStringLiteral("frmCSREntry")});
        // The hook is static and the lambda holds this fixture, so it outlives the test unless
        // TearDown clears it. It reads the bypass flag and the validated user while the click is
        // still running, because the flag is already down again once cmdRequest_Click returns.
        frmPharmacyRequest::openPharmacyEntry = [this](frmFinal &) {
            entries << (gIsStatCashBypass ? QStringLiteral("bypass:") + gValidatedUserId : QStringLiteral("ordinary"));
        };
    }
    void TearDown() override
    {
        // GoogleTest builds a new fixture for each test, so a hook left in place would write
        // through a pointer to a destroyed object.
        frmPharmacyRequest::openPharmacyEntry = nullptr;
        SuppliesTest::TearDown();
    }
    QStringList entries;
};

TEST_F(MenuTest, TheSuppliesMenuHandsItsButtonsToTheChartAndTheOtherWindows)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    setHospital(QStringLiteral("IsAllowPostReturnMedicinesInNWX"), 0);
    // An empty revenue has to behave as CS: both rounds expect the supplies caption, and the
    // reprint receives RevenueID CS either way.
    for (const QString &revenue : {QString(), QStringLiteral("CS")}) {
        SCOPED_TRACE(revenue.toStdString());
        // The list lasts for the whole test. Without this the three windows of the first round
        // would make the count below 5 instead of 2.
        opened.clear();
        frmPharmacyRequest menu(*chart);
        menu.SetRevenue(revenue);
        EXPECT_EQ(menu.findChild<QLabel *>(QStringLiteral("lblPharmacy"))->text(), "Supplies Menu");
        auto *returns = menu.findChild<QPushButton *>(QStringLiteral("cmdRequest_3"));
        EXPECT_EQ(returns->text(), "Post Returned Supplies");
        // The returns button is disabled while the hospital switch is 0, but calling the handler
        // directly below does not go through the button, so frmReturn still opens.
        EXPECT_FALSE(returns->isEnabled());
        menu.cmdRequest_Click(3);
        menu.cmdRequest_Click(4);
        // Index 0 opens nothing: after the clicks on 3, 4 and 0 only two windows are recorded.
        menu.cmdRequest_Click(0);
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0].window, "frmReturn");
        EXPECT_EQ(opened[0].launch.properties.value("isCSRMode").toBool(), true);
        EXPECT_EQ(opened[0].launch.properties.value("PatientID").toString(), "261101");
        EXPECT_EQ(opened[0].launch.properties.value("ReturnOrAdjustment").toInt(), 1);
        EXPECT_EQ(opened[1].window, "frmRequestReprint");
        EXPECT_EQ(opened[1].launch.properties.value("RevenueID").toString(), "CS");
        // The entry is the chart's own launcher, with its gates.
        menu.cmdRequest_Click(1);
        EXPECT_EQ(opened.size(), 3);
        EXPECT_EQ(opened.last().window, "frmCSREntry");
        // The supply entry must not pass through the pharmacy hook.
        EXPECT_TRUE(entries.isEmpty());
    }
}

TEST_F(MenuTest, PharmacyGatesAndTheStatBypass)
{
    struct Case {
        const char *what;
        bool bypassSwitch;
        std::function<void(ui::ScriptedResponder &)> answers;
        QStringList expected;
        // Counts every box, the cash-basis warning included, but not the supervisor sign-ins. In
        // the last case these are the warning, the bypass question and the question after the
        // failed sign-in, so 3.
        int messages;
    };
    const QList<Case> cases = {
        {"bypass switched off", false, [](ui::ScriptedResponder &) {}, {}, 1},
        {"No to the bypass", true, [](ui::ScriptedResponder &r) { r.queue(ui::Answer::No); }, {}, 2},
        {"failed supervisor, then No", true,
         [this](ui::ScriptedResponder &r) {
             // Yes accepts the bypass, the sign-in is then cancelled, and No declines the question
             // that follows, so the entry stays closed.
             r.queue({ui::Answer::Yes, ui::Answer::No});
             queueSignInCancelled();
         },
         {}, 3},
        {"failed supervisor, Yes, then the supervisor", true,
         [this](ui::ScriptedResponder &r) {
             // The second Yes leads to another sign-in, which succeeds. The hook then sees the
             // flag up and records the validated user, giving bypass:CNURSE.
             r.queue({ui::Answer::Yes, ui::Answer::Yes});
             queueSignInCancelled();
             queueSupervisor();
         },
         {QStringLiteral("bypass:CNURSE")}, 3},
    };
    frmFinal *chart = openChart(QStringLiteral("104216"), QStringLiteral("261106"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setHospital(QStringLiteral("IsAllowByPassClinicalDepartmentCashBasis"), c.bypassSwitch ? 1 : 0);
        entries.clear();
        // Each case has its own responder, so the count, the texts and the pending answers start
        // from nothing.
        ui::ScriptedResponder r;
        frmPharmacyRequest menu(*chart);
        menu.SetRevenue(QStringLiteral("PH"));
        EXPECT_EQ(menu.findChild<QLabel *>(QStringLiteral("lblPharmacy"))->text(), "Pharmacy Menu");
        r.queue(ui::Answer::Ok);  // the cash-basis warning
        c.answers(r);
        // A sign-in that unexpectedly fails must end the loop, not repeat it.
        r.queue({ui::Answer::No, ui::Answer::No});
        menu.cmdRequest_Click(1);
        // The two spare answers must be left over. Fewer means an unplanned question was asked,
        // more means a planned one never came.
        EXPECT_EQ(r.pending(), 2) << "every queued answer used as planned";
        EXPECT_EQ(entries, c.expected);
        // Stops here when no box was shown, since the next line reads the first one.
        ASSERT_GE(r.count(), 1);
        EXPECT_EQ(r.shown()[0].text,
                  "The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing Officer. "
                  "Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
        EXPECT_EQ(r.count(), c.messages) << r.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(gIsStatCashBypass) << "the bypass lasts while the entry is open";
    }

    // An account off cash basis opens the entry without a bypass.
    closeWindows();
    chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    entries.clear();
    // Emptied so that the zero below speaks for this click alone.
    boxes.clear();
    frmPharmacyRequest menu(*chart);
    menu.SetRevenue(QStringLiteral("PH"));
    menu.cmdRequest_Click(1);
    EXPECT_EQ(entries, QStringList{QStringLiteral("ordinary")});
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MenuTest, PharmacyRefusalsOfClearedAndFinalOrder)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('261101', 'F')"));
    setWard(QStringLiteral("NoRequestingAfterFinalNotice"), 1);
    frmPharmacyRequest menu(*chart);
    menu.SetRevenue(QStringLiteral("PH"));
    menu.cmdRequest_Click(1);
    EXPECT_TRUE(entries.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    // Only the beginning is compared, as the message goes on after these words.
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Final discharge order was already sent for ")));

    // The final notice stays in place, so both refusals now apply. The single box that follows
    // shows that the clearance is tested ahead of the notice, and that the same menu reads it at
    // the click, not when it was built.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDeptClearance (IDNum, DepartmentID, ClearDate, ClearBy) "
                        "VALUES ('261101', 'PH', GETDATE(), 'PHARM')"));
    boxes.clear();
    menu.cmdRequest_Click(1);
    EXPECT_TRUE(entries.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Patient is already cleared by (Pharmacy Department). If you have requests to make, "
                                 "notify the Billing staff immediately for further instructions.");
}

} // namespace

namespace {

// The menu stays up until its Exit: when a window it opened closes, the
// menu is the window in front again, with the keyboard, wherever the window
// system put the keyboard meanwhile. Exit then closes it.
TEST_F(MenuTest, TheMenuIsInFrontAgainWhenItsWindowClosesAndGoesWithExit)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    chart->show();
    setHospital(QStringLiteral("IsAllowPostReturnMedicinesInNWX"), 1);
    LoadSettings();
    // The dialog lives only inside this call. On return the chart, not the menu, is the active
    // window, which is the state the menu has to recover from.
    patients::setChartOpener(QStringLiteral("frmReturn"), [](frmFinal &chart, const patients::ChartLaunch &) {
        QDialog returns(&chart);
        returns.show();
        returns.activateWindow();
        // Activation takes effect through events, so they are run before the dialog is hidden.
        QApplication::processEvents();
        returns.hide();
        // The window system hands the keyboard to another window.
        chart.activateWindow();
        QApplication::processEvents();
    });
    for (const QString &revenue : {QStringLiteral("PH"), QStringLiteral("CS")}) {
        SCOPED_TRACE(revenue.toStdString());
        frmPharmacyRequest menu(*chart, chart);
        menu.SetRevenue(revenue);
        menu.show();
        menu.activateWindow();
        QApplication::processEvents();
        // The later check on the active window proves a return only if the menu was in front to
        // begin with.
        ASSERT_EQ(QApplication::activeWindow(), &menu);
        auto *returns = menu.findChild<QPushButton *>(QStringLiteral("cmdRequest_3"));
        // A disabled button cannot take the keyboard, and the focus check below depends on this
        // one having it.
        ASSERT_TRUE(returns->isEnabled());
        returns->setFocus();
        menu.cmdRequest_Click(3);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &menu);
        // The keyboard must come back to the button that had it, not merely to the menu window.
        EXPECT_EQ(QApplication::focusWidget(), returns);
        EXPECT_TRUE(menu.isVisible());
        menu.cmdRequest_Click(2);
        EXPECT_FALSE(menu.isVisible());
    }
}

} // namespace

namespace {

// With request-form printing on, Reprint Request Forms stands above Exit,
// for both revenues; with it off the reprint button is not shown and Exit
// closes the list.
TEST_F(MenuTest, ReprintStandsAboveExitWhileRequestFormsArePrinted)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    for (const int printing : {1, 0}) {
        setWard(QStringLiteral("PrintPHCSRequest"), printing);
        for (const QString &revenue : {QStringLiteral("PH"), QStringLiteral("CS")}) {
            SCOPED_TRACE((revenue + QStringLiteral(" printing %1").arg(printing)).toStdString());
            frmPharmacyRequest menu(*chart);
            menu.SetRevenue(revenue);
            // Child widgets count as visible only once their window is shown, and the layout
            // settles their positions with it, so both checks need this first.
            menu.show();
            QApplication::processEvents();
            const auto *exit = menu.findChild<QPushButton *>(QStringLiteral("cmdRequest_2"));
            const auto *reprint = menu.findChild<QPushButton *>(QStringLiteral("cmdRequest_4"));
            const auto *returns = menu.findChild<QPushButton *>(QStringLiteral("cmdRequest_3"));
            EXPECT_EQ(reprint->isVisible(), bool(printing));
            // Vertical positions grow downwards, so a smaller top stands higher. Each geometry is
            // relative to the button's parent, and the comparison holds only while the buttons
            // share one.
            EXPECT_LT(returns->geometry().top(), exit->geometry().top());
            // The reprint position is compared only while the button is shown: returns, reprint,
            // exit with printing on, and returns, exit with it off.
            if (printing) {
                EXPECT_LT(returns->geometry().top(), reprint->geometry().top());
                EXPECT_LT(reprint->geometry().top(), exit->geometry().top());
            }
            menu.hide();
        }
    }
}

} // namespace
