/*
 * Types text that matches nothing into the look-ups of the charge, receivable, assessment,
 * request, schedule, doctor and notice windows, and checks the message box each one leaves.
 * Charge, receivable and assessment cases run the entry engine on an in-memory table, with
 * departments read from the demo database; the others work the controls or look-up methods of the
 * window itself. The cases sit in one table and share one fixture, so the loop clears the recorded
 * boxes before each run and checks afterwards that no queued dialog is left over. A second test
 * holds the other side of the rule: a code found, or a list closed without a pick, gives no
 * message.
 */
#include "WardFixture.h"

#include "assessments/AssessmentCore.h"
#include "assessments/CashAssessmentLines.h"
#include "assessments/ClinicalAssessmentLines.h"
#include "charges/ChargeEntry.h"
#include "chart/ScheduleOperationPage.h"
#include "chart/frmDoctors.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/frmPostDiet.h"
#include "orders/frmRequest.h"
#include "platform/ui/CellTable.h"
#include "receivables/ReceivableEntry.h"
#include "rules/frmRequestingDoctor.h"

#include <QTabWidget>
#include <QToolButton>

using testsupport::child;
using testsupport::WardTest;

namespace {

// Supplies the contexts and the runners for the look-up cases. A runner is built with its
// department fixed and takes just the typed text, so that entry engines and whole windows fit the
// same table of cases.
class EmptyLookUps : public WardTest {
protected:
    // Builds the context an entry engine gets from its window, without opening that window. The
    // department list comes from the given stored procedure, called with `params`, so the engine
    // works with the seed's own departments.
    charges::ChargeContext contextFor(const QString &id, const QString &pno, const QString &room,
                                      const QString &departmentsProcedure, const db::Params &params = {})
    {
        charges::ChargeContext c;
        c.header.txtId = id;
        c.header.txtPno = pno;
        c.header.txtRoom = room;
        c.deptCode = QStringLiteral("NWX");
        const db::Recordset rs = wardDb().callProcedure(departmentsProcedure, params);
        // The first column of each row is the department code; it is kept in the procedure's order
        // and as returned, without trimming.
        for (int r = 0; r < rs.recordCount(); ++r)
            c.departments << rs.at(r, 0).toString();
        return c;
    }
    charges::ChargeContext wardContext()
    {
        return contextFor(QStringLiteral("261116"), QStringLiteral("104226"), QStringLiteral("315-A"),
                          QStringLiteral("STATION..sp_NWX_ChargingCodes"));
    }
    // The sections of the clinical assessment of 261130.
    charges::ChargeContext clinicalContext()
    {
        return contextFor(QStringLiteral("261130"), QStringLiteral("104240"), QStringLiteral("317-B"),
                          QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"), {QStringLiteral("261130"), 0});
    }
    // Signs in before opening the chart, because signing in moves the components to a new
    // connection. Tab 7 is selected here, before the callers search the chart for its schedule
    // page.
    frmFinal *scheduleChart()
    {
        signIn(QStringLiteral("CNURSE"));
        frmFinal *chart = openChart(QStringLiteral("104243"), QStringLiteral("261133"));
        chart->tabs()->setCurrentIndex(7);
        return chart;
    }
    // A line typed into each window's entry engine, under department `dept`.
    std::function<void(const QString &)> chargeLine(const QString &dept)
    {
        // `dept` is captured by value because the returned function outlives this call. Table and
        // engine are created anew on each run, so no line typed earlier can affect the next one.
        return [this, dept](const QString &typed) {
            ui::MemoryTable table(charges::kChargeColumns);
            charges::ChargeEntry entry(table, wardContext());
            typeLine(entry, dept, typed);
        };
    }
    std::function<void(const QString &)> receivableLine(const QString &dept)
    {
        return [this, dept](const QString &typed) {
            ui::MemoryTable table(charges::kChargeColumns);
            receivables::ReceivableEntry entry(table, wardContext());
            typeLine(entry, dept, typed);
        };
    }
    std::function<void(const QString &)> cashLine(const QString &dept)
    {
        return [this, dept](const QString &typed) {
            ui::MemoryTable table(assessments::kCashColumns);
            assessments::AssessmentLines lines(table, assessments::AssessmentLines::Variant::Cash);
            // This engine takes no context in its constructor, so the departments and the
            // patient's details are set field by field, and before the first step is typed. The
            // values match those of wardContext().
            lines.departments = wardContext().departments;
            lines.admissionId = QStringLiteral("261116");
            lines.roomId = QStringLiteral("315-A");
            lines.patientType = QStringLiteral("I");
            typeLine(lines, dept, typed);
        };
    }
    // Types a line's department and then the look-up text, each with Enter.
    template <typename Lines>
    static void typeLine(Lines &lines, const QString &dept, const QString &text)
    {
        // Both steps act on row 1. A department step that reports `stopped` ends the line there,
        // so the look-up never runs; the case then fails for want of its message instead of
        // passing unnoticed.
        if (!lines.departmentStep(1, dept).stopped)
            lines.itemStep(1, text);
    }
};

} // namespace

// Every look-up of the code search that finds nothing for the text typed
// tells the nurse once: in the words of the window that has its own refusal,
// else "No record found.".
TEST_F(EmptyLookUps, ALookUpThatFindsNothingIsToldOnce)
{
    const QString kNothing = QStringLiteral("No record found.");
    const struct Case {
        const char *caller;
        const char *typed;
        std::function<void(const QString &)> run;
        const char *told;  // null: "No record found."
    } cases[] = {
        {"charge entry, a service", "ZZZ",
         chargeLine(QStringLiteral("NWX")),
         nullptr},
        {"charge entry, a doctor", "ZZZ",
         chargeLine(QStringLiteral("MD")),
         nullptr},
        {"receivable update, a service", "Q%",
         receivableLine(QStringLiteral("NWX")),
         nullptr},
        {"receivable update, a doctor", "ZZZ",
         receivableLine(QStringLiteral("MD")),
         nullptr},
        {"cash assessment, a service", "ZZZ",
         cashLine(QStringLiteral("NWX")),
         nullptr},
        {"cash assessment, a doctor", "ZZZ",
         cashLine(QStringLiteral("MD")),
         nullptr},
        {"clinical assessment, a laboratory exam", "ZZZ",
         [this](const QString &typed) {
             ui::MemoryTable table(assessments::kClinicalColumns);
             // Uses the clinical departments of 261130 instead of the ward's charging codes, and
             // enters the exam through codeStep, which is why typeLine cannot serve here.
             assessments::ClinicalAssessmentLines lines(table, clinicalContext());
             if (!lines.departmentStep(1, QStringLiteral("LB")).stopped)
                 lines.codeStep(1, typed);
         },
         nullptr},
        {"request entry of the other sections", "ZZZ",
         [this](const QString &typed) {
             frmFinal *chart = patientChart();
             // The handler is queued before the tick that opens the request entry, since it has to
             // be waiting when the dialog runs. Its reference captures stay valid because it is
             // used up while this function is still active.
             dialogs.queue([&](QDialog &d) {
                 auto *w = qobject_cast<orders::frmRequest *>(&d);
                 // EXPECT and not ASSERT, since a fatal assertion can be used only in a function
                 // returning void and this handler returns the dialog's result. The `if` below
                 // then guards the null pointer.
                 EXPECT_NE(w, nullptr);
                 if (w) {
                     w->entryBox()->setText(typed);
                     QTest::keyClick(w->entryBox(), Qt::Key_Return);
                 }
                 return int(QDialog::Rejected);
             });
             tick(line(list(*chart, "lstListOthers"), QStringLiteral("MI")));
         },
         nullptr},
        {"schedule operation, the procedure", "ZZZ",
         [this](const QString &typed) {
             auto *page = scheduleChart()->findChild<chartrecords::ScheduleOperationPage *>();
             // A failed ASSERT leaves just this lambda; the loop carries on and checks the
             // messages of the case all the same.
             ASSERT_NE(page, nullptr);
             child<QLineEdit>(*page, QStringLiteral("txtOperation_1"))->setText(typed);
             child<QToolButton>(*page, QStringLiteral("cmdProcedure"))->click();
         },
         nullptr},
        {"schedule operation, the surgeon", "ZZZ",
         [this](const QString &typed) {
             auto *page = scheduleChart()->findChild<chartrecords::ScheduleOperationPage *>();
             ASSERT_NE(page, nullptr);
             child<QLineEdit>(*page, QStringLiteral("txtSurgeon_1"))->setText(typed);
             child<QToolButton>(*page, QStringLiteral("Command1"))->click();
         },
         nullptr},
        {"the patient's doctors", "ZZZ",
         [this](const QString &typed) {
             frmDoctors doctors(*openChart(QStringLiteral("104211"), QStringLiteral("261101")));
             doctors.lookUp(3, typed);
         },
         nullptr},
        {"diet notice", "ZZZ",
         [](const QString &typed) {
             frmPostDiet diet(QStringLiteral("261101"), QStringLiteral("104211"), QStringLiteral("REGULAR DIET"));
             diet.searchDiet(typed);
         },
         nullptr},
        {"hemodialysis notice, the consultant", "ZZZ",
         [](const QString &typed) {
             frmNotificationforHemodialysis hemo;
             hemo.setIdNum(QStringLiteral("261101"));
             // The admission number is set before loading, and the consultant's box is filled
             // after it, so that nothing loaded into the box can replace the typed text.
             hemo.load();
             child<QLineEdit>(hemo, QStringLiteral("txtConsultant_0"))->setText(typed);
             hemo.lookUpDoctor(0);
         },
         nullptr},
        // Windows that refuse in their own words say only that.
        {"requesting doctor, the code box", "ZZZ",
         [](const QString &typed) {
             frmRequestingDoctor dlg;
             child<QLineEdit>(dlg, QStringLiteral("txtRequestingDoctor_1"))->setText(typed);
             dlg.validateCode();
         },
         "Doctor code not exist."},
        {"requesting doctor, the search button", "ZZZ",
         [](const QString &typed) {
             frmRequestingDoctor dlg;
             child<QLineEdit>(dlg, QStringLiteral("txtRequestingDoctor_1"))->setText(typed);
             dlg.cmdReqDoc_Click();
         },
         "Doctor code does not exist."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caller);
        // Drops boxes left by the case before, and any raised by it while opening charts, so that
        // the count below belongs to this case alone.
        boxes.clear();
        c.run(QLatin1String(c.typed));
        // Compares the whole list, so a missing message, a second one or a different wording all
        // fail. With `told` null the list must be exactly "No record found."; for the code box of
        // the requesting doctor it must be exactly "Doctor code not exist."
        EXPECT_EQ(boxes.texts(), QStringList{c.told ? QLatin1String(c.told) : kNothing});
        // Title and icon are checked for the shared message alone, and the count guards last()
        // when the comparison above has already failed.
        if (c.told == nullptr && boxes.count() == 1) {
            EXPECT_EQ(boxes.last().title, "Notification");
            EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        }
        // Nothing pending shows that the request entry really opened and took its handler; the
        // next line shows that no empty pick-list was put up before the message.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_FALSE(dialogs.shownNames().contains("frmCodeSearchList"));
    }
}

// A list shown and left without a pick, or a code found as typed, says
// nothing: only an empty look-up is told.
TEST_F(EmptyLookUps, AListLeftOrACodeFoundSaysNothing)
{
    auto &search = dynamic_cast<clsCodeSearch &>(*gCodeSearch);
    boxes.clear();
    // D001 is found as typed, so the search returns true although no pick has been queued.
    EXPECT_TRUE(rules::searchTellingNothingFound(search, QStringLiteral("D001"), clsCodeSearch::Doctors));
    pickFromList(0);
    // The empty text brings up the list, and row 0 leaves it without a pick. The result is false,
    // as it would be for an empty look-up, so foundNothing() is what tells the two apart and keeps
    // the message from showing.
    EXPECT_FALSE(rules::searchTellingNothingFound(search, QString(), clsCodeSearch::Doctors));
    EXPECT_FALSE(search.foundNothing());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
}
