/*
 * Runs the saves of a patient's chart through their own windows and checks in the tables that each
 * wrote its rows for the visit. A table pairs a member function of the fixture, which plays the
 * nurse, with a query and the text that query must give afterwards; the parameterized test reads
 * the query, runs the function and reads again. Answers to message boxes and dialogs are queued
 * before the click or call that raises them, because the windows come up inside that call. The
 * same table runs once on the plain demo connection and once behind a wrapper whose procedures
 * answer nothing. Two further tests cover the doctors' dialog: one where the procedure silently
 * stores nothing, one for a visit's limit of three doctors.
 */
#include "WardFixture.h"

#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "charges/ChargeLines.h"
#include "charges/frmCharge.h"
#include "charges/frmPipe.h"
#include "chart/NursesNotesPage.h"
#include "chart/PatientProfilePage.h"
#include "chart/ScheduleOperationPage.h"
#include "chart/VitalSignsPage.h"
#include "chart/frmDoctors.h"
#include "discharge/caserate/frmHBPSCaseRate.h"
#include "discharge/order/ICDCodeSearch.h"
#include "discharge/order/frmHBPS.h"
#include "discharge/transfer/frmDischargeMenu.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/frmPTRequestEntry.h"
#include "discharge/transfer/frmPostDiet.h"
#include "patients/frmCheckData.h"
#include "patients/frmHtWt.h"
#include "patients/frmPrecautions.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "returns/frmReturn.h"
#include "rules/frmCodeSearchList.h"
#include "shell/Settings.h"
#include "shell/frmCustomMessage.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmRequestEntry.h"
#include "support/ForwardingConnection.h"
#include "support/SilentProceduresConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QDateTimeEdit>
#include <QToolButton>

using testsupport::child;
using testsupport::WardTest;

namespace {

// The emergency-room visit 45002B (room ER-2, kept among the out-patients)
// as the nurse opens its chart. Each save the chart's windows make is run on
// it through its window, and must write its rows for the visit: none may
// tell the nurse it was done while nothing of the visit was written.
class VisitSaves;

// One row of the table of saves. The function is held as a pointer to a member, which is why the
// fixture class is declared ahead of this struct and the table itself can be written only after
// the class is complete.
struct VisitSave {
    const char *name;
    void (VisitSaves::*run)();
    // What the save writes for the visit, and what it reads after the save.
    const char *written;
    // Compared as text with what read() returns, so a count is written "1" and a query of several
    // parts joins them into one string itself, as in "156/59".
    const char *after;
};

// googletest finds this overload by the argument's type and prints the save's name in a failure
// instead of the bytes of the struct.
void PrintTo(const VisitSave &save, std::ostream *os)
{
    *os << save.name;
}

// A save of the table on the demo file (false) or on the hospital's server
// (true), whose procedures run for their effect answer nothing.
using VisitSaveOn = std::tuple<VisitSave, bool>;

// Drives the chart as the nurse would, one member function for each save. The parameter comes in
// through WithParamInterface because WardTest is already the test base, and TestWithParam would
// bring in a second one. The functions are public since the table outside the class takes their
// addresses.
class VisitSaves : public WardTest, public testing::WithParamInterface<VisitSaveOn> {
protected:
    // Chooses the connection by the second half of the parameter: false hands on the fixture's
    // demo connection as it is, true wraps that same connection, so both runs work on the same
    // kind of data and differ in what procedures answer.
    std::unique_ptr<db::Connection> sessionConnection() override
    {
        std::unique_ptr<db::Connection> demo = WardTest::sessionConnection();
        if (!std::get<1>(GetParam()))
            return demo;
        // The wrapper takes ownership of the demo connection, which therefore lives as long as the
        // session's.
        return testsupport::SilentProceduresConnection::owning(std::move(demo));
    }

public:
    // The stay under test. read() binds this number to its query, so a save that writes for some
    // other stay does not satisfy the check.
    static constexpr const char *kVisit = "45002B";
    static constexpr const char *kHospitalNumber = "104261";

    // Brings the ward to the state the saves start from. The data is adjusted and the globals are
    // loaded before the chart opens, and the recorded boxes and dialogs are emptied last.
    void SetUp() override
    {
        // Must come first: the sign-in and the statements below already work through the session
        // the base class sets up.
        WardTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        // The code search is a global that the discharge windows may look to; it is bound to this
        // test's connection, so it is made anew for each test and released again in TearDown.
        auto icd = std::make_unique<ICDCodeSearch>();
        icd->InitConnection(wardDb());
        gICDCodeSearch = std::move(icd);
        // The visit's requests processed by the sections: a pending one
        // stops the transfer and the discharge order before their save.
        wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' "
                                        "WHERE IDNum = ? AND ISNULL(RecordStatus, '') = ''"),
                         {visit()});
        // The emergency room's stay pays no room rate: billing's approval of
        // a dearer room is not what this test is about.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
        // Settings and server time are globals too. Loading them here keeps values left by an
        // earlier test out of this one; a save that adds a setting of its own has to load them
        // again.
        LoadSettingsFrom(wardDb());
        gServerNow = wardDb().serverNow();
        chart = openChart(QLatin1String(kHospitalNumber), visit());
        // The chart must have opened on the visit itself, and in its emergency room, or the save
        // would be tried on another stay. A fatal failure here keeps the test body from running.
        ASSERT_EQ(chart->patient().admissionId, visit());
        ASSERT_EQ(child<QLineEdit>(*chart, QStringLiteral("txtRoom"))->text(), "ER-2");
        // Whatever opening the chart showed is dropped, so the trace printed with a failure tells
        // of the save alone.
        boxes.clear();
        dialogs.clear();
    }
    // Frees what a save may have left open while the session still exists, then lets the base
    // class take the session down.
    void TearDown() override
    {
        for (frmCharge *w : frmCharge::openWindows())
            delete w;
        // The instance is null when no cash assessment was opened, and deleting null does nothing.
        delete frmCashAssessment::instance();
        // The search was initialised with the ward's connection, so it goes before the base class
        // ends the session.
        gICDCodeSearch.reset();
        WardTest::TearDown();
    }

    static QString visit() { return QLatin1String(kVisit); }
    // Runs a query with the visit's number as its one bound value and joins the values found with
    // a bar. A query given here therefore needs exactly one question mark; an empty list of values
    // joins to an empty string, which is how a row not yet written differs from an expected "R" or
    // "1".
    QString read(const char *sql) { return values(QLatin1String(sql), {visit()}).join(QLatin1Char('|')); }

    // ------------------------------------------------------------ the saves

    // Send Requests: a laboratory exam ticked, saved with the sign-in and
    // the requesting doctor.
    void examOrder()
    {
        // The exam is ticked first, then the sign-in and the doctor are queued, and the click
        // comes last because the save asks for both before it returns.
        order(*chart, "lstListLaboratory", QStringLiteral("CBC"));
        queueSignIn();
        queueDoctor();
        child<QPushButton>(*chart, QStringLiteral("cmdSave"))->click();
    }

    // Nurses Activity Request: a pending request of the visit revoked from
    // the pending list.
    void requestRevoked()
    {
        // Inserted after SetUp marked the visit's earlier requests as processed, so this one, with
        // no record status, is pending. Its number is what the search below and the table's query
        // look for.
        wardDb().execute(QStringLiteral(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, StationID, "
            "RequestDate, RequestBy) VALUES ('LB-9101', ?, 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 'NWX', GETDATE(), 'SNURSE')"),
                         {visit()});
        // The chart opened before the request existed; the pending list has to be filled again for
        // it to show.
        chart->Get_CanPenProc();
        ui::FlexGrid *pending = child<ui::FlexGrid>(*chart, QStringLiteral("mshflexProcessed_1"));
        int row = -1;
        // Row 0 is the heading, so the search starts at 1. The request's number stands in the last
        // column, and -1 remains when it is not listed.
        for (int r = 1; r < pending->rows(); ++r)
            if (pending->textMatrix(r, pending->cols() - 1) == QLatin1String("LB-9101"))
                row = r;
        ASSERT_GT(row, 0) << "the visit's request is listed pending";
        // textMatrix counts the heading as row 0 while setCurrentCell counts from the first line
        // below it: a request found at row 1 is cell row 0.
        pending->setCurrentCell(row - 1, 1);
        boxes.queue(ui::Answer::Yes);
        // Fills in the revoking nurse, the access code and the reason, then presses OK from inside
        // the dialog.
        dialogs.queue([](QDialog &d) {
            child<QLineEdit>(d, QStringLiteral("txtUserID"))->setText(QStringLiteral("CNURSE"));
            child<QLineEdit>(d, QStringLiteral("txtAccessCode"))->setText(QStringLiteral("charge123"));
            child<QPlainTextEdit>(d, QStringLiteral("txtRemarks"))->setPlainText(QStringLiteral("duplicate"));
            child<QPushButton>(d, QStringLiteral("cmdOK"))->click();
            return int(QDialog::Rejected);
        });
        // Reports the double click to the order entry directly, without a mouse event; it acts on
        // the current cell set above, so the cell must be chosen first.
        orders::OrderEntry::of(*chart).requestListDoubleClicked(1);
    }

    // Post Charges, opened from the chart: lines typed and saved.
    frmCharge *postCharges()
    {
        // Opens the charge window from the chart and returns the one that belongs to the visit.
        // The caller deletes it. When none is found the failure is recorded along with the boxes
        // shown, and null comes back; that failure does not stop the caller, which has to test the
        // pointer.
        chart->sideButton(frmFinal::btnPostCharges)->click();
        // Lets events still waiting after the click run before the open windows are searched.
        QApplication::processEvents();
        for (frmCharge *w : frmCharge::openWindows())
            if (w->context().admissionId() == visit())
                return w;
        ADD_FAILURE() << "no charge window for the visit: " << boxes.texts().join('\n').toStdString();
        return nullptr;
    }
    // Enters one value as the nurse does. Setting the text alone submits nothing; the Return key
    // does, and the window then takes the next call as the next field of the line.
    void type(frmCharge &w, const QString &text)
    {
        QLineEdit *box = child<QLineEdit>(w, QStringLiteral("txtEntry"));
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Common path of the charges: open the window, let the caller type its lines, confirm, sign
    // in, save and close. It returns early when there is no window, the failure being recorded
    // already.
    void postLines(const std::function<void(frmCharge &)> &lines)
    {
        frmCharge *w = postCharges();
        if (!w)
            return;
        lines(*w);
        // Queued only after the lines are typed, so that a question raised while typing cannot use
        // up the Yes meant for the save.
        boxes.queue(ui::Answer::Yes);
        queueSignIn();
        child<QPushButton>(*w, QStringLiteral("Command1_0"))->click();
        delete w;
    }
    void serviceCharged()
    {
        // Three entries make a line: the department, the item and a quantity of 1. They lead to
        // the single log book row the table expects.
        postLines([this](frmCharge &w) {
            type(w, QStringLiteral("NWX"));
            type(w, QStringLiteral("NWX-NEB"));
            type(w, QStringLiteral("1"));
        });
    }
    // Four ascorbic acid tablets (QID) charged to the visit.
    void medicineCharged()
    {
        // The list's answer is queued before the item code because entering the code brings the
        // list up. Positions count from 1, so 4 in BID, OD, Q6, QID, TID is QID.
        postLines([this](frmCharge &w) {
            type(w, QStringLiteral("PH"));
            pickFromList(4);  // dosages by code: BID, OD, Q6, QID, TID
            type(w, QStringLiteral("10001"));
            type(w, QStringLiteral("4"));
        });
    }
    void supplyCharged()
    {
        // Same order as for a medicine, with the first entry of the list taken. The quantity of 2
        // is also what the supply return later gives back in full.
        postLines([this](frmCharge &w) {
            type(w, QStringLiteral("CS"));
            pickFromList(1);
            type(w, QStringLiteral("GAUZE44"));
            type(w, QStringLiteral("2"));
        });
    }

    // Piped oxygen started from Post Charges' oxygen item.
    void oxygenStarted()
    {
        // Starts the oxygen in a window built from the charge window's context, which ties it to
        // the visit; the item's code and description are set by hand in place of a choice in the
        // charge window.
        frmCharge *w = postCharges();
        if (!w)
            return;
        frmPipe pipe(w->context());
        pipe.Code = QStringLiteral("OX-PIPE");
        pipe.Description = QStringLiteral("OXYGEN, PIPE-IN");
        // Queued before execModal, which does not return until the window is done; the handler
        // presses the save from inside.
        dialogs.queue([](QDialog &d) {
            child<QPushButton>(d, QStringLiteral("lblSave"))->click();
            return int(QDialog::Accepted);
        });
        ui::execModal(pipe);
        delete w;
    }

    // The pharmacy's and the central supply's request entries, as the chart
    // opens them for its patient.
    void requestEntered(supplies::RequestPolicy policy, const QStringList &line)
    {
        // Fills a single request line and saves it. The policy decides whether it is the
        // pharmacy's or the central supply's entry, and the patient is taken from the open chart.
        supplies::frmRequestEntry w(policy, supplies::requestPatientOf(*chart));
        ui::EntryGrid *g = w.grid();
        g->setRows(3);
        g->setTextMatrix(1, 0, QStringLiteral("1"));
        // Column 0 holds the line number, so each value goes one column to the right of its place
        // in the list: the pharmacy's nine values fill columns 1 to 9, the supply's eight fill 1
        // to 8.
        for (int c = 0; c < line.size(); ++c)
            g->setTextMatrix(1, c + 1, line[c]);
        // The answers are queued in the order the save asks for them: doctor, sign-in, then the
        // form.
        dialogs.queue([](QDialog &) { return int(QDialog::Accepted); });  // the requesting doctor
        queueSignIn();
        dialogs.queue([](QDialog &) { return int(QDialog::Accepted); });  // the request form
        w.cmdMedOption_Click(0);
    }
    void pharmacyRequest()
    {
        // The figures in the line agree with each other: 4 at 5 makes 20.
        requestEntered(supplies::RequestPolicy::forPharmacy(),
                       {"PARA500", "PARACETAMOL 500MG TABLET", "Q6", "4", "20", "IF T > 38", "0", "5", "N"});
    }
    void centralSupplyRequest()
    {
        // One value fewer than the pharmacy's line, so the later columns mean different things in
        // the two layouts and the lists cannot be swapped. Here 3 at 95 makes 285.
        requestEntered(supplies::RequestPolicy::forSupply(), {"50001", "ALCOHOL", "", "3", "285", "", "95", "N"});
    }

    // One of the charged tablets given, from the administered medicines.
    void medicineGiven()
    {
        // The window lists charged medicines, so four tablets are charged first and the boxes that
        // charge showed are cleared.
        medicineCharged();
        boxes.clear();
        // Queued ahead of the window's handler, since the sign-in comes before the window opens.
        queueSignIn();
        dialogs.queue([this](QDialog &d) {
            auto *w = dynamic_cast<supplies::frmAdministeredMeds *>(&d);
            // An EXPECT with a return by hand, because googletest's ASSERT macros return nothing
            // and cannot stand in a handler that returns a value. The name of the dialog that did
            // come up goes into the message.
            EXPECT_NE(w, nullptr) << d.objectName().toStdString();
            if (!w)
                return int(QDialog::Rejected);
            ui::FlexGrid *list = w->findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
            int line = -1;
            // Looks for the item code below the heading, trimmed since the list may pad it. With
            // several lines of the same code the last one is taken.
            for (int r = 1; r < list->rows(); ++r)
                if (list->textMatrix(r, 1).trimmed() == QLatin1String("10001"))
                    line = r;
            EXPECT_GT(line, 0) << "the charged medicine is listed";
            if (line < 0)
                return int(QDialog::Rejected);
            // The line has to be selected before the quantity is typed, as the save applies to the
            // selected one. One tablet of the four is given, and the Yes answers the question
            // before saving.
            w->mshFlexList_Click(line);
            child<QLineEdit>(*w, QStringLiteral("txtQuantity"))->setText(QStringLiteral("1"));
            boxes.queue(ui::Answer::Yes);
            w->cmdOption_Click(0);
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnMedsAdministered);
    }

    // Two of the charged items back: medicines straight to the pharmacy's
    // stock, supplies as a request while the central supply takes none back
    // directly.
    void returned(bool supplies)
    {
        // Works the return window directly, not through the chart. The mode, the visit and the
        // kind of entry are set before loadWindow, which loads by them.
        returns::frmReturn w;
        w.isCSRMode = supplies;
        w.PatientID = visit();
        w.ReturnOrAdjustment = 1;
        w.loadWindow();
        // The entry box is emptied so that pickItem asks with the list, whose first line is taken:
        // the item charged just before.
        child<QLineEdit>(w, QStringLiteral("txtEntry"))->clear();
        pickFromList(1);
        w.pickItem();
        child<QLineEdit>(w, QStringLiteral("txtEntry"))->setText(QStringLiteral("2"));
        // A refused quantity ends here with the boxes' words in the failure, before dialogs are
        // queued that nobody would open.
        if (!w.acceptQuantity()) {
            ADD_FAILURE() << "quantity refused: " << boxes.texts().join('\n').toStdString();
            return;
        }
        // The returning nurse and the reason are filled in first, because Return in the access
        // code box submits the dialog.
        dialogs.queue([](QDialog &d) {
            child<QLineEdit>(d, QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
            child<QPlainTextEdit>(d, QStringLiteral("txtRemarks"))->setPlainText(QStringLiteral("RETURNED UNUSED"));
            QLineEdit *pw = child<QLineEdit>(d, QStringLiteral("txtAccessCode"));
            pw->setText(QStringLiteral("nurse123"));
            QTest::keyClick(pw, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
        // A supervisor's sign-in follows the nurse's, so it is queued second, with the viewer of
        // the memo last.
        queueSupervisor();
        dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });  // the memo's viewer
        w.post();
    }
    void medicineReturned()
    {
        // Charges four tablets, then returns two of them. The direct return shows as one stock
        // card row of type C for the visit.
        medicineCharged();
        boxes.clear();
        returned(false);
    }
    void supplyReturnRequested()
    {
        // The supply is charged before the setting is added, and the settings are loaded again
        // before the return window is made, because the load in SetUp ran without it. The return
        // then ends as a request row and not as a stock movement.
        supplyCharged();
        boxes.clear();
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) "
                                        "VALUES ('NoDirectReturnSupplies', '1', '1')"));
        LoadSettingsFrom(wardDb());
        returned(true);
    }

    // A cash assessment and a clinical departments' assessment.
    void cashAssessment()
    {
        // The window stays open after the save and is reached through its instance; TearDown
        // deletes it.
        chart->cmdNextPatient_Click(frmFinal::btnCashAssessment);
        frmCashAssessment *cash = frmCashAssessment::instance();
        ASSERT_NE(cash, nullptr) << boxes.texts().join('\n').toStdString();
        ui::EntryGrid *grid = cash->entryGrid();
        // Types into a cell the way the grid's own editing would: go to the cell, fill its editor,
        // then send the signal that Enter gives, since setting text alone does not send it.
        const auto enter = [&](int col, const QString &typed) {
            grid->moveTo(1, col);
            grid->editor()->setText(typed);
            emit grid->enterPressed(1, col);
        };
        enter(1, QStringLiteral("NWX"));
        enter(2, QStringLiteral("NWX-NEB"));
        // Column 3 is passed over; the entries typed are the department, the item and the
        // quantity.
        enter(4, QStringLiteral("2"));
        boxes.queue(ui::Answer::Yes);
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });  // the slip
        cash->Command1_Click(0);
    }
    void clinicalAssessment()
    {
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = ?"), {visit()});
        // The handler works the window while the chart's call below is still waiting for it;
        // whatever the save itself asks for is queued from inside.
        dialogs.queue([this](QDialog &d) {
            auto *w = dynamic_cast<frmAssessmentClinical *>(&d);
            EXPECT_NE(w, nullptr) << d.objectName().toStdString();
            if (!w)
                return int(QDialog::Rejected);
            // Replaces the prompt for an exam's remarks with a fixed answer, so no dialog comes up
            // for it in the middle of the line.
            w->lines().askRemarks = [](const QString &, const QString &) {
                return assessments::ExamRemarks{QStringLiteral("S01"), QStringLiteral("ROUTINE")};
            };
            ui::EntryGrid *grid = w->entryGrid();
            // Row and column are read again on each turn, as Enter moves the grid to the next
            // cell: department, exam, then quantity.
            for (const char *typed : {"LB", "CBC", "1"}) {
                grid->editor()->setText(QLatin1String(typed));
                w->onEnter(grid->row(), grid->col());
            }
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });  // the slip
            w->Command1_Click(0);
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnClinicalAssessment);
    }

    // The chart's own dialogs.
    void heightAndWeight()
    {
        // The boxes' names mislead: txtHeight_1 takes the height and txtHeight_0 the weight, which
        // the expected "156/59" confirms. The sign-in is queued inside the handler because the
        // save asks for it while this dialog is open.
        dialogs.queue([this](QDialog &d) {
            child<QLineEdit>(d, QStringLiteral("txtHeight_1"))->setText(QStringLiteral("156"));
            child<QLineEdit>(d, QStringLiteral("txtHeight_0"))->setText(QStringLiteral("59"));
            queueSignIn();
            child<QPushButton>(d, QStringLiteral("cmdOption_0"))->click();
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnHeightWeight);
    }
    void precautions()
    {
        // editOrSave is one button with two effects. The first call opens the text for editing and
        // the second saves it, so the text must be set between them; before the first call it
        // would not be an edit.
        dialogs.queue([this](QDialog &d) {
            boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
            queueSignIn();
            auto &dlg = static_cast<frmPrecautions &>(d);
            dlg.editOrSave();
            child<QPlainTextEdit>(d, QStringLiteral("txtPrecautions"))->setPlainText(QStringLiteral("Contact precautions."));
            dlg.editOrSave();
            return int(QDialog::Accepted);
        });
        child<QPushButton>(*chart, QStringLiteral("cmdPrecautions"))->click();
    }
    void missingAdmissionData()
    {
        // The sign-in is queued before the dialog's handler because it comes up first. The first
        // entry box ends up as the diagnosis and the second as the chief complaint.
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        dialogs.queue([](QDialog &d) {
            child<QPlainTextEdit>(d, QStringLiteral("txtEntry_0"))->setPlainText(QStringLiteral("DENGUE FEVER"));
            child<QPlainTextEdit>(d, QStringLiteral("txtEntry_1"))->setPlainText(QStringLiteral("FEVER AND RASHES"));
            child<QPushButton>(d, QStringLiteral("cmdOption_0"))->click();
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnCheckData);
    }

    // The discharge and room-transfer window.
    void withTransferWindow(const std::function<void(frmDischargeMenu &)> &act)
    {
        // Opens the discharge and transfer window and hands it to the caller's action. The action
        // is captured by value, so the queued handler keeps its own copy. A window of another type
        // is recorded as a failure and the action is not run.
        dialogs.queue([act](QDialog &d) {
            auto *dlg = qobject_cast<frmDischargeMenu *>(&d);
            EXPECT_NE(dlg, nullptr);
            if (dlg)
                act(*dlg);
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnRoomTransfer);
    }
    void discharged()
    {
        // The discharge starts from a notice sent an hour before the server's time, put in before
        // the window opens.
        wardDb().execute(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                                        "VALUES (?, ?, 'CNURSE', 'P')"),
                         {visit(), gServerNow.addSecs(-3600)});
        withTransferWindow([this](frmDischargeMenu &dlg) {
            // The stored numbers are one more than the buttons' indexes: optResults_1 gives
            // ResultID 2 and optDisposition_0 gives DispositionID 1. With the signing nurse that
            // reads "D|2|1|CNURSE".
            child<QRadioButton>(dlg, QStringLiteral("optResults_1"))->setChecked(true);
            child<QRadioButton>(dlg, QStringLiteral("optDisposition_0"))->setChecked(true);
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
            dlg.saveDischarge();
        });
    }
    void roomTransfer()
    {
        // Moves the visit from ER-2 to room 318. The room is read back from the out-patients'
        // table, since that is where this visit is kept although it lies in a room.
        withTransferWindow([this](frmDischargeMenu &dlg) {
            child<QLineEdit>(dlg, QStringLiteral("txtNewRoom"))->setText(QStringLiteral("318"));
            boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            dlg.saveNewRoom();
        });
    }

    // The notices to the dietary department, the hemodialysis unit and
    // rehabilitation medicine.
    void dietChanged()
    {
        // The handler of the list is queued from inside the diet window's handler, because the
        // search button opens a second dialog above the first.
        dialogs.queue([this](QDialog &d) {
            auto &dlg = static_cast<frmPostDiet &>(d);
            dialogs.queue([](QDialog &list) {
                static_cast<frmCodeSearchList &>(list).pickRow(3);  // LOW SALT, LOW FAT DIET, in name order
                return int(QDialog::Accepted);
            });
            child<QToolButton>(d, QStringLiteral("cmdSearchDiet"))->click();
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            boxes.queue(ui::Answer::Ok);
            dlg.save();
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnChangeDiet);
    }
    void hemodialysisNotice()
    {
        // Date and time sit in two separate editors. The date is taken from the server's time plus
        // one day, so the notice stays in the future whatever day the test runs. No sign-in is
        // queued for this save.
        dialogs.queue([this](QDialog &d) {
            auto &dlg = static_cast<frmNotificationforHemodialysis &>(d);
            child<QDateTimeEdit>(d, QStringLiteral("dtpHemo_0"))->setDate(gServerNow.date().addDays(1));
            child<QDateTimeEdit>(d, QStringLiteral("dtpHemo_1"))->setTime(QTime(14, 30));
            boxes.queue(ui::Answer::Ok);
            dlg.save();
            return int(QDialog::Rejected);
        });
        chart->cmdNextPatient_Click(frmFinal::btnHemo);
    }
    void rehabilitationRequest()
    {
        // The setting is stored and loaded again before the item is ticked, because ticking it
        // opens the request window at once.
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES ('FreeTypingPT', '1', '1')"));
        LoadSettingsFrom(wardDb());
        dialogs.queue([this](QDialog &d) {
            auto &dlg = static_cast<frmPTRequestEntry &>(d);
            child<QLineEdit>(d, QStringLiteral("txtRequestingDoctor_1"))->setText(QStringLiteral("D001"));
            // Setting the text does not make the window check the code, so the check is called by
            // hand, and the test goes on to save with a doctor found valid.
            EXPECT_TRUE(dlg.validateDoctor());
            child<QLineEdit>(d, QStringLiteral("txtRemarks"))->setText(QStringLiteral("Ambulation"));
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            boxes.queue(ui::Answer::Ok);
            dlg.save();
            return int(QDialog::Rejected);
        });
        // The tick itself opens the dialog, hence its place after the handler is queued.
        tick(line(list(*chart, "lstListOthers"), QStringLiteral("PT")));
    }

    // The discharge order to billing, plain and with the case rates.
    void plainDischargeOrder()
    {
        // The global chooses between the two discharge order windows. Both order functions set it
        // themselves, so neither depends on which test ran before.
        gDOrderCaseRate = false;
        dialogs.queue([this](QDialog &d) {
            child<QPlainTextEdit>(d, QStringLiteral("txtMedDiagnosis"))->setPlainText(QStringLiteral("DENGUE FEVER"));
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("Command1_1")), Qt::LeftButton);
            // Hands back the result the window reached by itself, where most handlers here return
            // a fixed one.
            return d.result();
        });
        chart->cmdNextPatient_Click(frmFinal::btnDischargeOrder);
    }
    void caseRateDischargeOrder()
    {
        // The other side of the choice: the same chart button now has to bring up the case rate
        // window, which the cast below checks.
        gDOrderCaseRate = true;
        dialogs.queue([this](QDialog &d) {
            auto *w = dynamic_cast<frmHBPSCaseRate *>(&d);
            EXPECT_NE(w, nullptr) << d.objectName().toStdString();
            if (!w)
                return int(QDialog::Rejected);
            w->show();
            QApplication::setActiveWindow(w);
            // Entering the code in row 1 fills the description from the code search, seen in
            // column 3. A missing description would show here, before the save is tried.
            w->enterCode(1, QStringLiteral("I50.0"));
            EXPECT_EQ(w->diagnosisGrid().textMatrix(1, 3), "CONGESTIVE HEART FAILURE");
            queueSignIn();
            // This save reports in a window of its own and not in a message box; its words are
            // kept so that a failure can print them.
            dialogs.queue([this](QDialog &message) {
                messages << static_cast<frmCustomMessage &>(message).message();
                return int(QDialog::Accepted);
            });
            w->command1Click(0);
            return w->result();
        });
        chart->cmdNextPatient_Click(frmFinal::btnDischargeOrder);
    }

    // The chart's record pages and the patient's doctors.
    template <class Page>
    Page *page(int tab)
    {
        // Turns to a tab, lets pending events run and finds the page by its type. A wrong tab
        // number shows up as a page not found: null is returned with a failure that does not stop
        // the test, so each caller checks it.
        chart->tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        Page *p = chart->findChild<Page *>();
        EXPECT_NE(p, nullptr);
        return p;
    }
    void patientProfile()
    {
        auto *p = page<chartrecords::PatientProfilePage>(5);
        if (!p)
            return;
        // Update is pressed before typing, as it opens the profile for editing; the save button
        // comes after the sign-in is queued.
        child<QPushButton>(*p, QStringLiteral("cmdUpdate"))->click();
        child<QPlainTextEdit>(*p, QStringLiteral("txtBriefHistory"))->setPlainText(QStringLiteral("fever for three days"));
        queueSignIn();
        child<QPushButton>(*p, QStringLiteral("cmdSaveprofile"))->click();
    }
    void nursesNote()
    {
        auto *p = page<chartrecords::NursesNotesPage>(4);
        if (!p)
            return;
        // A note needs its text and a sign-in; one row for the visit is expected.
        child<QPlainTextEdit>(*p, QStringLiteral("txtNotesEntry"))->setPlainText(QStringLiteral("Tepid sponge bath given."));
        queueSignIn();
        child<QPushButton>(*p, QStringLiteral("cmdSaveNotes_0"))->click();
    }
    void vitalSigns()
    {
        auto *p = page<chartrecords::VitalSignsPage>(3);
        if (!p)
            return;
        const struct {
            const char *box, *typed;
        } readings[] = {{"txtBloodPressure_0", "110"},
                        {"txtBloodPressure_1", "70"},
                        {"txtTemperature", "38.5"},
                        {"txtRespiratoryrate", "20"},
                        {"txtPulserate", "98"}};
        // Each reading is confirmed with Return before the next, as at the bedside. The five
        // readings together make one row, and no sign-in is queued for this save.
        for (const auto &r : readings) {
            QLineEdit *box = child<QLineEdit>(*p, QLatin1String(r.box));
            box->setText(QLatin1String(r.typed));
            QTest::keyClick(box, Qt::Key_Return);
        }
        child<QPushButton>(*p, QStringLiteral("cmdSaveVitalSign"))->click();
    }
    void operationScheduled()
    {
        auto *p = page<chartrecords::ScheduleOperationPage>(7);
        if (!p)
            return;
        child<QLineEdit>(*p, QStringLiteral("txtOperation_0"))->setText(QStringLiteral("ORP-01"));
        child<QLineEdit>(*p, QStringLiteral("txtOperation_1"))->setText(QStringLiteral("APPENDECTOMY"));
        child<QLineEdit>(*p, QStringLiteral("txtSurgeon_1"))->setText(QStringLiteral("D003"));
        // The button beside each doctor's code is pressed right after the code is typed, so the
        // surgeon and the anesthesiologist are both taken over before the schedule is saved.
        child<QToolButton>(*p, QStringLiteral("Command1"))->click();
        child<QLineEdit>(*p, QStringLiteral("txtAnesthesiologist_1"))->setText(QStringLiteral("D006"));
        child<QToolButton>(*p, QStringLiteral("Command2"))->click();
        child<QComboBox>(*p, QStringLiteral("cboStartTime"))->setCurrentText(QStringLiteral("11:00:00 AM"));
        p->cmdSaveSchedule_Click(0);
    }
    void doctorsChanged()
    {
        // Slots count from 0, so slot 1 is the second doctor. The expected "D003,D005,D004" also
        // shows that the first and third doctors were left as they were.
        dialogs.queue([this](QDialog &d) {
            auto &dlg = dynamic_cast<frmDoctors &>(d);
            dlg.setCode(1, QStringLiteral("D005"));
            queueSignIn();
            dlg.save();
            return int(QDialog::Rejected);
        });
        chart->sideButton(frmFinal::btnDoctors)->click();
    }

    // Opened by SetUp for the visit; the saves work on this chart and do not delete it.
    frmFinal *chart = nullptr;
    // The longer messages a save shows in a window of their own.
    QStringList messages;
};

// To add a save, give a name of letters and digits that no other row has, as it becomes part of
// the test's name, and a query with one question mark whose result differs from the expected text
// before the save runs. The two assessments expect 2 rows, the other counts 1.
const VisitSave kSaves[] = {
    {"ExamOrder", &VisitSaves::examOrder,
     "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?", "1"},
    {"PendingRequestRevoked", &VisitSaves::requestRevoked,
     "SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
     "AND RequestNum = 'LB-9101'",
     "R"},
    {"ChargesPosted", &VisitSaves::serviceCharged,
     "SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = ?", "1"},
    {"OxygenStarted", &VisitSaves::oxygenStarted,
     "SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE IDNum = ?", "1"},
    {"PharmacyRequest", &VisitSaves::pharmacyRequest,
     "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND RevenueID = 'PH'", "1"},
    {"CentralSupplyRequest", &VisitSaves::centralSupplyRequest,
     "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND RevenueID = 'CS'", "1"},
    {"AdministeredMedicine", &VisitSaves::medicineGiven,
     "SELECT COUNT(*) FROM STATION..tbNurse_AdministeredMedicines WHERE IDNum = ?", "1"},
    {"MedicineReturned", &VisitSaves::medicineReturned,
     "SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND TransType = 'C'", "1"},
    {"SupplyReturnRequested", &VisitSaves::supplyReturnRequested,
     "SELECT COUNT(*) FROM INVENTORY..TBPHARMACOMMUNICATION WHERE IDNum = ?", "1"},
    {"CashAssessment", &VisitSaves::cashAssessment,
     "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = ?", "2"},
    {"ClinicalAssessment", &VisitSaves::clinicalAssessment,
     "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = ?", "2"},
    {"HeightAndWeight", &VisitSaves::heightAndWeight,
     "SELECT Height + '/' + Weight FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?", "156/59"},
    {"Precautions", &VisitSaves::precautions,
     "SELECT Precautions FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?", "Contact precautions."},
    {"MissingAdmissionData", &VisitSaves::missingAdmissionData,
     "SELECT Diagnosis1 + '/' + ChiefComplaint FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?", "DENGUE FEVER/FEVER AND RASHES"},
    {"Discharge", &VisitSaves::discharged,
     "SELECT CASE WHEN DcrDate IS NULL THEN '' ELSE 'D' END + '|' + ISNULL(ResultID, '') + '|' + "
     "ISNULL(DispositionID, '') + '|' + ISNULL(DischargedBy, '') FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?",
     "D|2|1|CNURSE"},
    {"RoomTransfer", &VisitSaves::roomTransfer,
     "SELECT RoomID FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?", "318"},
    {"DietNotice", &VisitSaves::dietChanged,
     "SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?", "3"},
    {"HemodialysisNotice", &VisitSaves::hemodialysisNotice,
     "SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ?", "1"},
    {"RehabilitationRequest", &VisitSaves::rehabilitationRequest,
     "SELECT COUNT(*) FROM STATION..tbNursePTRequestLink WHERE IDNum = ?", "1"},
    {"PlainDischargeOrder", &VisitSaves::plainDischargeOrder,
     "SELECT ISNULL(RECORDSTATUS, '') FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?", "F"},
    {"CaseRateDischargeOrder", &VisitSaves::caseRateDischargeOrder,
     "SELECT COUNT(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?", "1"},
    {"PatientProfile", &VisitSaves::patientProfile,
     "SELECT BriefHistory FROM STATION..tbNurseProfile WHERE IDNum = ?", "fever for three days"},
    {"NursesNote", &VisitSaves::nursesNote,
     "SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IDNum = ?", "1"},
    {"VitalSigns", &VisitSaves::vitalSigns,
     "SELECT COUNT(*) FROM STATION..tbNurseVitalSigns WHERE IDNum = ?", "1"},
    {"ScheduleOperation", &VisitSaves::operationScheduled,
     "SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = ?", "1"},
    {"Doctors", &VisitSaves::doctorsChanged,
     "SELECT ISNULL(Doctor1, '') + ',' + ISNULL(Doctor2, '') + ',' + ISNULL(Doctor3, '') FROM PATIENT_DATA..tbOutPatient "
     "WHERE IDNum = ?", "D003,D005,D004"},
};

} // namespace

// The check itself is made on the tables, not on what the windows say, since a save could report
// success without having written for the visit.
TEST_P(VisitSaves, WritesItsRows)
{
    const VisitSave &save = std::get<0>(GetParam());
    // Guards against a test that proves nothing: had the demo data already held the expected
    // result, a save that wrote nothing would pass.
    ASSERT_NE(read(save.written), QLatin1String(save.after));
    (this->*save.run)();
    // Placed after the save because the text is put together at this line; earlier it would hold
    // no boxes yet. It lists what the nurse was told and which dialogs came up.
    SCOPED_TRACE("told: " + (boxes.texts() + messages).join('\n').toStdString()
                 + "\nshown: " + dialogs.shownNames().join(' ').toStdString());
    // Reached even when an ASSERT inside the save's function failed, since that leaves only the
    // function. The trace above is then printed with both answers.
    EXPECT_EQ(read(save.written), QLatin1String(save.after)) << "the visit's rows as the save left them";
}

// Crosses the 26 saves with the two connections, 52 tests in all.
INSTANTIATE_TEST_SUITE_P(TheChartsSaves, VisitSaves, testing::Combine(testing::ValuesIn(kSaves), testing::Bool()),
                         [](const testing::TestParamInfo<VisitSaveOn> &info) {
                             // Gives names such as OnTheServer_ExamOrder, so one save can be
                             // picked by a filter on either connection.
                             return std::string(std::get<1>(info.param) ? "OnTheServer_" : "OnTheDemoFile_")
                                    + std::get<0>(info.param).name;
                         });

namespace {

// The hospital's server whose doctors' procedure stores nothing for the
// stay it is given: the save reads the doctors back itself.
class DoctorsNotStored : public WardTest {
protected:
    // Passes calls on to the demo connection except the one procedure that updates the doctors,
    // which it swallows.
    class StoresNoDoctors : public testsupport::ForwardingConnection {
    public:
        // The base is initialised before the member, so it takes its reference while the pointer
        // still holds the connection. Moving the pointer afterwards does not move the connection,
        // and the reference stays good.
        explicit StoresNoDoctors(std::unique_ptr<db::Connection> inner)
            : ForwardingConnection(*inner), m_inner(std::move(inner))
        {
        }
        db::Recordset callProcedure(const QString &name, const db::Params &args) override
        {
            // Matched by its ending and without regard to case, so a database or owner prefix
            // before the name makes no difference. The empty recordset raises no error: the caller
            // learns nothing of the missing write from the answer.
            if (name.endsWith(QLatin1String("sp_Nurse_Update_Patient_Doctors"), Qt::CaseInsensitive))
                return db::Recordset();
            return ForwardingConnection::callProcedure(name, args);
        }

    private:
        // Keeps alive the connection the base class only refers to.
        std::unique_ptr<db::Connection> m_inner;
    };
    std::unique_ptr<db::Connection> sessionConnection() override
    {
        // From the outside in: the wrapper whose procedures answer nothing, the one that drops the
        // doctors' update, the demo connection.
        return testsupport::SilentProceduresConnection::owning(
            std::make_unique<StoresNoDoctors>(WardTest::sessionConnection()));
    }
};

} // namespace

// Told done only for what was stored: an admission's and a visit's second
// attending doctor that the procedure did not store are refused in words,
// without the log row, and the dialog stays open with what was typed.
TEST_F(DoctorsNotStored, TheSaveSaysTheDoctorsWereNotSaved)
{
    signIn(QStringLiteral("CNURSE"));
    // The two kinds of stay keep the second doctor in different tables and columns, so each case
    // brings its own query.
    const struct {
        const char *hospitalNumber, *admission, *stored;
    } cases[] = {
        {"104261", "45002B", "SELECT ISNULL(Doctor2, '') FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"},
        {"104211", "261101", "SELECT ISNULL(AttendingDr2, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.admission);
        const QString id = QLatin1String(c.admission);
        // Read before the dialog so that the end of the round can show the stored doctor
        // unchanged, whatever the demo data holds.
        const QString before = text(QLatin1String(c.stored), {id});
        frmFinal *chart = openChart(QLatin1String(c.hospitalNumber), id);
        // Neither Rejected (0) nor Accepted (1). The handler replaces it with the dialog's own
        // result.
        int result = -1;
        dialogs.queue([&](QDialog &d) {
            auto &dlg = dynamic_cast<frmDoctors &>(d);
            dlg.setCode(1, QStringLiteral("D005"));
            queueSignIn();
            dlg.save();
            // Checked inside the handler, while the dialog still exists: the typed code is kept,
            // and a result other than Accepted means the save did not close it as done.
            EXPECT_EQ(dlg.code(1), QStringLiteral("D005"));
            result = dlg.result();
            return int(QDialog::Rejected);
        });
        // Cleared after the chart is open, so the exact comparison below sees the save's message
        // alone.
        boxes.clear();
        chart->sideButton(frmFinal::btnDoctors)->click();
        EXPECT_NE(result, int(QDialog::Accepted));
        // Slot 1 is the second doctor, hence Attending Dr.2 in the message. Comparing the whole
        // list also rules out a second box that reports success.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The patient's doctors were not saved: Attending Dr.2 \"D005\" "
                                                            "was not stored for this stay.")});
        EXPECT_EQ(text(QLatin1String(c.stored), {id}), before);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ? "
                                        "AND Remarks LIKE '% - DOCTORS'"),
                         {id}),
                  0);
        // Closes this stay's windows before the next case opens its chart.
        closeWindows();
    }
}

namespace {

using VisitDoctors = WardTest;

} // namespace

// A visit keeps a third doctor (tbOutPatient.Doctor3): Add Additional
// Doctors shows it as Attending Dr.3 and stores the one typed there, dated
// as an admission's is; a fourth or a sixth the visit has no place for is
// still refused, once, in words that say how many doctors a visit keeps
// and which of its slots, as the nurse left them, is free for the doctor.
TEST_F(VisitDoctors, TheThirdDoctorIsShownAndStored)
{
    signIn(QStringLiteral("CNURSE"));
    const QString visit = QStringLiteral("45002B");
    // The first place takes the slot's caption, the second the advice on where the doctor could
    // go.
    const QString refused = QStringLiteral("The patient's doctors were not saved: %1 \"D006\" was not stored for this "
                                           "stay, as a visit keeps only three attending doctors. %2");
    const struct {
        // The dialog's own index, counted from 0. The caption is listed apart because it cannot be
        // computed from the slot: slot 3 is Attending Dr.4, yet slot 7 is Attending Dr.6.
        int slot;
        // Typed over the stored second (none) and third (D004) doctors;
        // null: left as loaded.
        const char *second, *third;
        // Whether the visit has a place for the slot. Only slot 2, the third doctor, does among
        // these cases.
        bool stored;
        // The advice follows the slots as typed, not as stored: with D005 typed second and the
        // third emptied, Dr.3 is the free one, though D004 is still in the table.
        const char *caption, *advice;
    } cases[] = {
        {2, nullptr, nullptr, true, "Attending Dr.3", ""},
        {3, nullptr, nullptr, false, "Attending Dr.4", "Attending Dr.2 is free: put the doctor there."},
        {7, nullptr, nullptr, false, "Attending Dr.6", "Attending Dr.2 is free: put the doctor there."},
        {3, "D005", "", false, "Attending Dr.4", "Attending Dr.3 is free: put the doctor there."},
        {3, "D005", nullptr, false, "Attending Dr.4",
         "Attending Dr.2 and Attending Dr.3 are taken: put the doctor in place of one of them."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.advice);
        // Puts the stay back before each case, since the first one stores D006 as the third
        // doctor: second empty, third D004.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET Doctor2 = NULL, Doctor3 = 'D004' "
                                        "WHERE IDNum = ?"),
                         {visit});
        // Emptied too, so that the count at the end of the round is of this save alone.
        wardDb().execute(QStringLiteral("DELETE FROM STATION..TBUPDATEDRLOGS WHERE IDNUM = ?"), {visit});
        frmFinal *chart = openChart(QStringLiteral("104261"), visit);
        QString shownCode, shownName;
        dialogs.queue([&](QDialog &d) {
            auto &dlg = dynamic_cast<frmDoctors &>(d);
            // Taken before any code is set, so these are the doctor and name as loaded from the
            // visit.
            shownCode = dlg.code(2);
            shownName = dlg.doctorName(2);
            // A null pointer leaves the slot as loaded, while an empty string clears it; the
            // fourth case needs that difference to free the third slot.
            if (c.second)
                dlg.setCode(1, QLatin1String(c.second));
            if (c.third)
                dlg.setCode(2, QLatin1String(c.third));
            dlg.setCode(c.slot, QStringLiteral("D006"));
            queueSignIn();
            dlg.save();
            return int(QDialog::Rejected);
        });
        boxes.clear();
        chart->sideButton(frmFinal::btnDoctors)->click();
        EXPECT_EQ(shownCode, "D004");
        EXPECT_FALSE(shownName.trimmed().isEmpty());
        // The whole list is compared, so a refusal must come exactly once and without a success
        // message beside it.
        EXPECT_EQ(boxes.texts(), QStringList{c.stored ? QStringLiteral("Successfully updated patient's doctors.")
                                                      : refused.arg(QLatin1String(c.caption), QLatin1String(c.advice))});
        // A refused save stores nothing at all: in the last two cases D005 was typed as the second
        // doctor as well, and the row still reads "|D004". The stored case gives "|D006".
        EXPECT_EQ(text(QStringLiteral("SELECT ISNULL(Doctor2, '') + '|' + ISNULL(Doctor3, '') FROM PATIENT_DATA..tbOutPatient "
                                      "WHERE IDNum = ?"),
                       {visit}),
                  c.stored ? "|D006" : "|D004");
        // The log row carries an entry for the third doctor when he was stored, and a refused save
        // leaves none behind.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..TBUPDATEDRLOGS WHERE IDNUM = ? AND DR3 IS NOT NULL"),
                         {visit}),
                  c.stored ? 1 : 0);
        closeWindows();
    }
}
