/*
 * Drives a ward nurse's whole working day through the application's own windows and reads the
 * database back after the steps. The work sits in one fixture method that runs in a fixed order
 * over shared data, so later steps rest on rows left by earlier ones: the slip number read after
 * charging keys the medicine given and the return, and the saved discharge order leads to the
 * discharge. Answers to dialogs and message boxes are queued before the action that brings them
 * up, so their order must follow the windows' own. The same day runs a second time with the
 * session's connection wrapped, to show that the saves don't depend on what the procedures answer.
 */
#include "WardFixture.h"

#include "charges/ChargeLines.h"
#include "charges/ChargeSlips.h"
#include "charges/frmDoctorsFee.h"
#include "assessments/frmCashAssessment.h"
#include "chart/NursesNotesPage.h"
#include "chart/VitalSignsPage.h"
#include "shell/Reports.h"
#include "charges/frmCharge.h"
#include "discharge/transfer/frmDischargeMenu.h"
#include "orders/frmRequest.h"
#include "patients/frmSearch.h"
#include "platform/ui/EntryGrid.h"
#include "discharge/caserate/frmHBPSCaseRate.h"
#include "discharge/order/ICDCodeSearch.h"
#include "discharge/transfer/frmDischargeComm.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "results/Labresultviewer.h"
#include "results/clsResults.h"
#include "results/frmAutoPrint.h"
#include "returns/frmReturn.h"
#include "shell/report/Printing.h"
#include "supplies/RequestEntry.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmRequestEntry.h"
#include "support/SilentProceduresConnection.h"

#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <QFileInfo>
#include <QPlainTextEdit>

using testsupport::child;
using testsupport::WardTest;

namespace {

// One nurse's day with 261133 (GONZAGA, room 319-A, class C), through the
// real windows on the demo database as the program builds it, the database
// read after each step.
class WardDay : public WardTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because connectComponents hands wardDb() to the components
        // it builds.
        WardTest::SetUp();
        // The result viewer and, on the signed-in connection, the results
        // and the diagnosis look-up, as the program's start-up connects
        // them; printing goes into a PDF file.
        gLabResultViewer = std::make_unique<results::Labresultviewer>();
        connectComponents();
        m_printed = m_folder.filePath(QStringLiteral("printed.pdf"));
        // The path is captured by value, so m_printed must be set before this line. Each call
        // makes a new printer on that same file, whose size viewResultsAndPrintTheVerified checks
        // later.
        report::printerFactory = [path = m_printed] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(path);
            return p;
        };
    }
    // Windows go first, then the globals, then the base fixture, so that nothing built on the
    // connection is still there when the base tears down. The globals outlive the fixture object
    // and would otherwise carry over into the next test.
    void TearDown() override
    {
        // A day stopped by a failed ASSERT never reaches its own delete of the charge window, so
        // whatever is still open is removed here.
        for (frmCharge *w : frmCharge::openWindows())
            delete w;
        // With no assessment window open this deletes a null pointer, which does nothing.
        delete frmCashAssessment::instance();
        report::printerFactory = nullptr;
        gActivityResults.reset();
        gLabResultViewer.reset();
        gICDCodeSearch.reset();
        WardTest::TearDown();
    }
public:
    // Connects the components again after each sign-in, so that the results and the diagnosis
    // look-up work on what wardDb() returns from then on. Called with the ward's nurse at the
    // start of the day and with ADMIN for the late charge.
    void signIn(const QString &employee)
    {
        WardTest::signIn(employee);
        connectComponents();
    }

protected:
    // Each component is initialised before it is moved into its global, so the global never holds
    // one without a connection. The move destroys the one held before, which makes repeated calls
    // fine; a pointer kept from an earlier call would dangle.
    void connectComponents()
    {
        auto results = std::make_unique<results::clsResults>();
        results->InitConnection(wardDb());
        gActivityResults = std::move(results);
        auto icd = std::make_unique<ICDCodeSearch>();
        icd->InitConnection(wardDb());
        gICDCodeSearch = std::move(icd);
    }
    // Returns the single value the query selects, not the number of records it yields. Most
    // callers pass COUNT(*), but the day also reads LastR (1500) and LateCharges (0) through it.
    int rows(const QString &sql, const db::Params &params = {}) { return scalar(sql, params); }
    // Searches the grids anywhere below the widget, row 0 included, and stops at the first hit.
    // The whole trimmed cell must equal the wanted text; a cell that merely contains it does not
    // count.
    static bool showsText(QWidget &w, const QString &wanted)
    {
        for (ui::FlexGrid *g : w.findChildren<ui::FlexGrid *>())
            for (int r = 0; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    if (g->textMatrix(r, c).trimmed() == wanted)
                        return true;
        return false;
    }
    // Turns each record into one string of trimmed cells joined by a bar, so a whole row is
    // compared at once, as in "PARA500|Q6|SNURSE". An empty last column leaves a trailing bar, as
    // in "D001|2000|", and no records give an empty list. A query that can yield several rows
    // needs an ORDER BY for a stable comparison.
    QStringList table(const QString &sql, const db::Params &params)
    {
        QStringList out;
        db::Recordset rs = wardDb().open(sql, params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.text(c).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    void nursesDay();
    void pharmacyRequestAndAdministeredMedicine(frmFinal &chart, const QString &slip);
    void returnPartWithACreditMemo(const QString &slip);
    void viewResultsAndPrintTheVerified();
    void caseRateOrderSavedAndSent();
    void dischargeAfterTheStay();
    void lateChargeInReceivableUpdate();

    static constexpr const char *kAdmission = "261133";
    static constexpr const char *kHospitalNumber = "104243";
    static constexpr const char *kCashPatient = "261103";
    static constexpr const char *kDischarged = "261207";

private:
    // The folder and the PDF in it are deleted with this member, so m_printed is good only while
    // the fixture lives.
    QTemporaryDir m_folder;
    QString m_printed;
};

} // namespace

TEST_F(WardDay, ANursesDayThroughTheWindows)
{
    nursesDay();
}

namespace {

// The same day on the hospital's server: the procedures run for their
// effect answer nothing, those read by column answer only the columns the
// hospital's do, and the charge slip's print takes the hospital's five
// values. Every save of the day works as on the demo file.
class WardDayOnTheServer : public WardDay {
protected:
    // Wraps the connection WardDay would have used and passes its ownership to the wrapper. The
    // call is qualified with WardDay because an unqualified one would come straight back to this
    // override.
    std::unique_ptr<db::Connection> sessionConnection() override
    {
        return testsupport::SilentProceduresConnection::owning(WardDay::sessionConnection());
    }
};

} // namespace

TEST_F(WardDayOnTheServer, ANursesDayThroughTheWindows)
{
    // Without this check the day could pass on an unwrapped connection and show nothing beyond the
    // first test.
    ASSERT_NE(dynamic_cast<testsupport::SilentProceduresConnection *>(&wardDb()), nullptr);
    nursesDay();
    // An empty list would mean that the wrapper silenced nothing during the day, so the run would
    // not have tested the silent answers at all.
    EXPECT_FALSE(dynamic_cast<testsupport::SilentProceduresConnection &>(wardDb()).silenced.isEmpty());
}

// Kept as a method so that both fixtures run the same steps. It returns void because the ASSERT
// macros leave their function with a plain return. The steps cannot be reordered freely: the
// requests must be marked processed before the room transfer, and the charge slip must exist
// before a dose is given or returned.
void WardDay::nursesDay()
{
    // Sign-in as the charge nurse; the ward's list, the patient chosen, the
    // chart opened on it.
    signIn(QStringLiteral("CNURSE"));
    auto *patientList = new frmSearch;
    patientList->loadWindow();
    ui::FlexGrid *patients = patientList->grid();
    // Row 0 holds the headings, so the search starts at 1. A patient who is not listed leaves row
    // at -1, which the ASSERT below catches before choosePatient is called with it.
    int row = -1;
    for (int r = 1; r < patients->rows(); ++r)
        if (patients->textMatrix(r, frmSearch::colAdmNum) == QLatin1String(kAdmission))
            row = r;
    ASSERT_GT(row, 0) << "the patient is on the ward's list";
    patientList->choosePatient(row);
    patientList->openChart();
    frmFinal *chart = frmFinal::instance();
    ASSERT_NE(chart, nullptr);
    runFirstTick(*chart);
    ASSERT_EQ(chart->patient().admissionId, kAdmission);
    EXPECT_EQ(child<QLineEdit>(*chart, "txtRoom")->text(), "319-A");

    // Orders: a laboratory exam and an x-ray from the common lists, an MRI
    // typed into the request entry of the other departments; saved with the
    // sign-in and the requesting doctor.
    order(*chart, "lstListLaboratory", "CBC", "before breakfast");
    order(*chart, "lstListXray", "XR001", "r/o pneumonia");
    // Queued before the tick on the MI line, because the request entry opens and is answered while
    // that tick is being handled. What the handler does to the window is therefore finished when
    // tick returns.
    dialogs.queue([&](QDialog &d) {
        auto *w = qobject_cast<orders::frmRequest *>(&d);
        // EXPECT with an explicit return takes the place of ASSERT in these handlers, since
        // ASSERT's bare return does not compile in a lambda that returns int. The cast is checked
        // so that an unexpected dialog is rejected and reported instead of crashing the run.
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_EQ(w->windowTitle(), "MRI Request Entry");
        queueRemarks(QStringLiteral("r/o infarct extension"));
        w->entryBox()->setText(QStringLiteral("MI-BRAIN"));
        QTest::keyClick(w->entryBox(), Qt::Key_Return);
        EXPECT_EQ(w->grid()->textMatrix(1, 2), "MRI BRAIN, PLAIN");
        EXPECT_EQ(w->grid()->textMatrix(1, 4), "10200");  // class C: an ordinary patient in a class-C room
        child<QPushButton>(*w, QStringLiteral("cmdOption_0"))->click();  // Accept
        return int(QDialog::Accepted);
    });
    tick(line(list(*chart, "lstListOthers"), QStringLiteral("MI")));
    // The typed MRI joins the two ticked orders in the same entry column, in the order they were
    // made. The check is fatal because the save and its counts below need all three lines.
    ASSERT_EQ(column(*chart, 2), (QStringList{"CBC", "XR001", "MI-BRAIN"}));
    // Without arguments the sign-in is made as SNURSE, although CNURSE opened the session; the
    // laboratory form below carries SNURSE for that reason. The sign-in is queued ahead of the
    // requesting doctor.
    queueSignIn();
    queueDoctor();
    // Cleared just before the click, so that the count afterwards covers only boxes raised by this
    // save. Zero boxes means that it neither complained nor asked anything.
    boxes.clear();
    child<QPushButton>(*chart, "cmdSave")->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    // An empty RecordStatus marks a request still waiting, and the three orders give three such
    // rows. They are set to 'X' before the room transfer further down.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                   "AND ISNULL(RecordStatus, '') = ''",
                   {kAdmission}),
              3);
    EXPECT_EQ(text("SELECT RevenueID FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = 'MI-BRAIN'",
                   {kAdmission}),
              "MI");
    // Counts only the laboratory and x-ray sections, one row each, so this figure says nothing
    // about the MRI.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND RevenueID IN ('LB', 'XR')",
                   {kAdmission}),
              2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = 'SNURSE'"), 1);
    EXPECT_EQ(column(*chart, 2).join(QString()), QString());  // the entry is cleared

    // Charges: a supply and a service on one slip, with the stock card and
    // the daily bill.
    chart->sideButton(5)->click();
    QApplication::processEvents();
    frmCharge *charge = nullptr;
    // The window is found by the admission it was opened for, not by its place in the list, so
    // another patient's charge window would not be taken by mistake.
    for (frmCharge *w : frmCharge::openWindows())
        if (w->context().admissionId() == QLatin1String(kAdmission))
            charge = w;
    ASSERT_NE(charge, nullptr);
    // The window has a single entry box and decides itself which cell the text goes into. The
    // calls must therefore follow its own sequence for a line: department, item code, quantity.
    const auto type = [&](const QString &text) {
        QLineEdit *box = child<QLineEdit>(*charge, "txtEntry");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    ui::EntryGrid *entry = charge->entryGrid();
    type("CS");
    // Queues the choice for a list that comes up later, so it stands before the code that follows.
    // Positions count from 1: further down, 4 among BID, OD, Q6, QID, TID gives QID.
    pickFromList(1);
    type("GAUZE44");
    type("2");
    EXPECT_EQ(entry->textMatrix(1, charges::colAmount), "30");
    type("NWX");
    type("NWX-NEB");
    EXPECT_EQ(entry->textMatrix(2, charges::colDescription), "NEBULIZATION");
    type("1");
    // A medicine with its dosage, a doctor's fee from the fee table and
    // oxygen by the pressure read off the tank.
    type("PH");
    pickFromList(4);  // dosages by code: BID, OD, Q6, QID, TID
    type("10001");
    EXPECT_EQ(entry->textMatrix(3, charges::colDosage), "QID");
    // The amount is already there before the quantity is typed. It fits four units at 3 each, the
    // same price by which the return below credits 6 for 2.
    EXPECT_EQ(entry->textMatrix(3, charges::colAmount), "12");
    type("4");
    type("MD");
    // The fee window opens while D001 is being entered. Its second row is the daily visit at 350,
    // and that amount is expected first in the grid and later in the daily bill.
    dialogs.queue([](QDialog &d) {
        auto *fee = dynamic_cast<frmDoctorsFee *>(&d);
        EXPECT_NE(fee, nullptr);
        if (fee)
            fee->pickRow(2);  // CONSULTATION 500, DAILY VISIT 350
        return int(QDialog::Accepted);
    });
    type("D001");
    EXPECT_EQ(entry->textMatrix(4, charges::colAmount), "350");
    type("1");
    type("OX");
    type("OX-PSI");
    // This answer and the tank window's handler are both queued before the quantity, because
    // typing it is what brings them up. The 9 typed is not what gets charged: the two readings
    // replace it with 300, and the amount of 600 comes to 2 per unit.
    boxes.queue(ui::Answer::Yes);
    dialogs.queue([](QDialog &d) {
        auto *tank = child<QLineEdit>(d, "txtTank");
        tank->setText(QStringLiteral("555"));
        QTest::keyClick(tank, Qt::Key_Return);
        child<QLineEdit>(d, "txtInitialReading")->setText(QStringLiteral("1800"));
        child<QLineEdit>(d, "txtLastReading")->setText(QStringLiteral("1500"));
        child<QPushButton>(d, "lblExit_1")->click();
        return int(QDialog::Rejected);
    });
    type("9");
    EXPECT_EQ(entry->textMatrix(5, charges::colQuantity), "300");  // 1800 - 1500
    EXPECT_EQ(entry->textMatrix(5, charges::colAmount), "600");
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    child<QPushButton>(*charge, "Command1_0")->click();
    // The slip number is read back from the logbook through the gauze line. Everything after this
    // finds the slip by it: the checks of the other lines, the dose given and the return.
    const QString slip = text("SELECT ReferenceNum FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = 'GAUZE44'",
                              {kAdmission});
    EXPECT_FALSE(slip.isEmpty());
    EXPECT_EQ(text("SELECT ReferenceNum FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = 'NWX-NEB'",
                   {kAdmission}),
              slip);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND ItemID = 'GAUZE44' "
                   "AND Quantity = 2 AND Refnum = ?",
                   {kAdmission, slip}),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = 'NWX-NEB' AND Refnum = ?",
                   {kAdmission, slip}),
              1);
    // One slip carries the five lines: logbook and daily bill rows for
    // each, and the five lines the slip prints; the stock card for the two
    // stock items, the oxygen reading.
    for (const char *table : {"STATION..tbNurseLogBook", "BILLING..tbBillDailyBill"})
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = ? AND %2 = ?")
                           .arg(QLatin1String(table),
                                QLatin1String(QByteArray(table).contains("LogBook") ? "ReferenceNum" : "Refnum")),
                       {kAdmission, slip}),
                  5)
            << table;
    EXPECT_EQ(charges::chargeSlipLines(wardDb(), slip).recordCount(), 5);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = ?", {slip}), 2);
    EXPECT_EQ(text("SELECT DosageID FROM INVENTORY..tbInvStockcard WHERE Refnum = ? AND ItemID = '10001'", {slip}), "QID");
    EXPECT_EQ(text("SELECT Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND ItemID = 'D001'", {slip}), "350");
    // Reads the last reading itself, 1500, rather than a count; the tank number 555 picks out the
    // row.
    EXPECT_EQ(rows("SELECT LastR FROM INVENTORY..tbCSROxygen WHERE RefNum = ? AND TankNum = '555'", {slip}), 1500);
    delete charge;

    // A failed ASSERT inside a called method only ends that method. This wrapper ends the day as
    // well, so that later steps don't run on rows that were never written.
    ASSERT_NO_FATAL_FAILURE(pharmacyRequestAndAdministeredMedicine(*chart, slip));
    ASSERT_NO_FATAL_FAILURE(returnPartWithACreditMemo(slip));

    // Vital signs and a nurse's note on the chart's own pages.
    chart->tabs()->setCurrentIndex(3);
    auto *vitals = chart->findChild<chartrecords::VitalSignsPage *>();
    ASSERT_NE(vitals, nullptr);
    const struct {
        const char *box, *typed;
    } readings[] = {{"txtBloodPressure_0", "130"},
                    {"txtBloodPressure_1", "85"},
                    {"txtTemperature", "37.8"},
                    {"txtRespiratoryrate", "22"},
                    {"txtPulserate", "96"}};
    for (const auto &r : readings) {
        QLineEdit *box = child<QLineEdit>(*vitals, r.box);
        box->setText(QLatin1String(r.typed));
        QTest::keyClick(box, Qt::Key_Return);
    }
    boxes.clear();
    child<QPushButton>(*vitals, "cmdSaveVitalSign")->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    // The two pressure boxes are stored as one value, 130/85. No sign-in is queued for this save,
    // so the encoder is the session's own user, CNURSE. Joining with plus also means that a null
    // in any of the columns makes the whole text null and fails the comparison.
    EXPECT_EQ(text("SELECT BloodPressure + '|' + Temperature + '|' + RespiratoryRate + '|' + PulseRate + '|' + Encoder "
                   "FROM STATION..tbNurseVitalSigns WHERE IDNum = ?",
                   {kAdmission}),
              "130/85|37.8|22|96|CNURSE");
    chart->tabs()->setCurrentIndex(4);
    auto *notes = chart->findChild<chartrecords::NursesNotesPage *>();
    ASSERT_NE(notes, nullptr);
    child<QPlainTextEdit>(*notes, "txtNotesEntry")->setPlainText(QStringLiteral("Nebulized; breathing easier."));
    // Unlike the vital signs, the notes are signed separately, and the row therefore carries
    // SNURSE instead of the session's CNURSE.
    queueSignIn();
    child<QPushButton>(*notes, "cmdSaveNotes_0")->click();
    EXPECT_EQ(text("SELECT Notes + '|' + UserID + '|' + Dayshift FROM STATION..tbNurseNotes WHERE IDNum = ?", {kAdmission}),
              "Nebulized; breathing easier.|SNURSE|6AM-2PM");

    // The sections process the requests in their own applications; then the
    // room transfer is no longer refused, and moving the patient closes the
    // intensive-care room kept since the transfer up.
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', "
                                    "ProcessBy = 'MEDTECH1', ProcessDate = GETDATE() WHERE IDNum = ?"),
                     {kAdmission});
    EXPECT_EQ(text("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = ?", {kAdmission}), "A");
    // The handler's own return value does not show whether the room was saved, so the outcome is
    // carried out through this flag. It stays false if the dialog never opens, and the check after
    // the click then fails.
    bool transferred = false;
    dialogs.queue([&](QDialog &d) {
        auto *dlg = qobject_cast<frmDischargeMenu *>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(QDialog::Rejected);
        child<QLineEdit>(*dlg, QStringLiteral("txtNewRoom"))->setText(QStringLiteral("322-6"));
        boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        transferred = dlg->saveNewRoom();
        return int(QDialog::Accepted);
    });
    // The handler above runs only during the click that follows, so the answers it queues itself
    // come after this clear.
    boxes.clear();
    chart->sideButton(4)->click();
    QApplication::processEvents();
    EXPECT_TRUE(transferred) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(text("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", {kAdmission}), "322-6");
    EXPECT_EQ(text("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = ?", {kAdmission}), "R");

    // A patient whose account billing placed on cash basis pays before the
    // service: a cash assessment, numbered from the charge-slip series,
    // with its slip.
    const int assessNumber = text("SELECT AssessNum FROM STATION..tbNWXChargeSlip").toInt();
    chart = openChart(QStringLiteral("104213"), QLatin1String(kCashPatient));
    chart->cmdNextPatient_Click(frmFinal::btnCashAssessment);
    frmCashAssessment *cash = frmCashAssessment::instance();
    ASSERT_NE(cash, nullptr) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(cash->context().admissionId(), kCashPatient);
    {
        ui::EntryGrid *grid = cash->entryGrid();
        // Puts the text into the cell's editor and emits enterPressed by hand, so the window
        // handles the entry just as if Enter had been pressed there. The order of the calls
        // matters: department, then code, then quantity.
        const auto enter = [&](int col, const QString &typed) {
            grid->moveTo(1, col);
            grid->editor()->setText(typed);
            emit grid->enterPressed(1, col);
        };
        enter(1, QStringLiteral("NWX"));
        enter(2, QStringLiteral("NWX-NEB"));
        enter(4, QStringLiteral("2"));
    }
    ASSERT_EQ(cash->cells().rows(), 3) << boxes.texts().join('\n').toStdString();
    // Empties what an earlier print left in the shared report, so that the template and the
    // parameter checked below can only come from this save.
    gReport = {};
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    cash->Command1_Click(0);
    // The series number is padded with zeros to six digits behind WX; 42, for example, would
    // become WX000042.
    const QString assessment = QStringLiteral("WX%1").arg(assessNumber, 6, 10, QLatin1Char('0'));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE Refnum = ? AND IDNum = ? AND ItemID = 'NWX-NEB' "
                   "AND Quantity = 2 AND UserID = 'CNURSE'",
                   {assessment, kCashPatient}),
              1)
        << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STATION..tbNWXAssessPrint WHERE AssessNum = ?", {assessment}), 1);
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), "Assessment_Slip_BlankForm.rpt");
    EXPECT_EQ(gReport.parameters.value(0).toString(), assessment);
    delete cash;

    ASSERT_NO_FATAL_FAILURE(viewResultsAndPrintTheVerified());
    ASSERT_NO_FATAL_FAILURE(caseRateOrderSavedAndSent());
    ASSERT_NO_FATAL_FAILURE(dischargeAfterTheStay());
    ASSERT_NO_FATAL_FAILURE(lateChargeInReceivableUpdate());
}

// A medicine asked of the pharmacy (pending, with the request form), then a
// dose of the medicine charged on the slip given and recorded.
void WardDay::pharmacyRequestAndAdministeredMedicine(frmFinal &chart, const QString &slip)
{
    const db::Params admission{QString::fromLatin1(kAdmission)};
    supplies::RequestPatient patient;
    patient.txtId = QLatin1String(kAdmission);
    patient.txtPno = QLatin1String(kHospitalNumber);
    patient.txtPatient = child<QLineEdit>(chart, "txtPatient")->text();
    patient.txtRoom = child<QLineEdit>(chart, "txtRoom")->text();
    supplies::frmRequestEntry request(supplies::RequestPolicy::forPharmacy(), patient);
    ui::EntryGrid *lines = request.grid();
    // The line is written straight into the grid rather than typed, so row 1 has to exist before
    // its cells are set. PARA500 in column 1 and Q6 in column 3 are the values expected back from
    // the saved request.
    lines->setRows(3);
    const QStringList paracetamol = {"1", "PARA500", "PARACETAMOL 500MG TABLET", "Q6", "4", "20", "IF T > 38", "0", "5", "N"};
    for (int c = 0; c < paracetamol.size(); ++c)
        lines->setTextMatrix(1, c, paracetamol[c]);
    dialogs.queue([](QDialog &d) {
        EXPECT_EQ(d.objectName(), "frmRequestingDoctor");
        return int(QDialog::Accepted);
    });
    queueSignIn();
    // Filled by the handler of the request form. If the form never comes up the string stays empty
    // and the title check fails, so the form's appearance is tested too.
    QString form;
    dialogs.queue([&form](QDialog &d) {
        form = d.windowTitle();
        return int(QDialog::Accepted);
    });
    boxes.clear();
    request.cmdMedOption_Click(0);
    ASSERT_TRUE(request.saved()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(form, "PHARMACY REQUEST FORM");
    EXPECT_EQ(table("SELECT ItemID, Dosage, RequestBy FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                    "AND RevenueID = 'PH' AND ISNULL(RecordStatus, '') = ''",
                    admission),
              QStringList{"PARA500|Q6|SNURSE"});

    // The medicine charged on the slip (4 ascorbic acid) is on the list of
    // the administered medicines; one is given.
    bool given = false;
    // Queued before the window's handler because the sign-in is expected first; the dose is then
    // recorded as given by SNURSE.
    queueSignIn();
    dialogs.queue([&](QDialog &d) {
        auto *w = dynamic_cast<supplies::frmAdministeredMeds *>(&d);
        EXPECT_NE(w, nullptr) << d.objectName().toStdString();
        if (!w)
            return int(QDialog::Rejected);
        ui::FlexGrid *list = w->findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
        // Both the code and the slip must match, since the same medicine could also be listed from
        // another slip. A line that isn't found leaves -1, and the handler returns before using it
        // as a row.
        int line = -1;
        for (int r = 1; r < list->rows(); ++r)
            if (list->textMatrix(r, 1).trimmed() == QLatin1String("10001") && list->textMatrix(r, 11).trimmed() == slip)
                line = r;
        EXPECT_GT(line, 0) << "the charged medicine is listed";
        if (line < 0)
            return int(QDialog::Rejected);
        w->mshFlexList_Click(line);
        EXPECT_EQ(w->lblMed(6)->text().trimmed(), "4");
        child<QLineEdit>(*w, "txtQuantity")->setText(QStringLiteral("1"));
        boxes.clear();
        boxes.queue(ui::Answer::Yes);
        w->cmdOption_Click(0);
        // Taken from the success message while the window is still open, and checked after the
        // click returns. The list's column 5 must also show the one unit given without the window
        // being reopened.
        given = boxes.texts().contains(QStringLiteral("Administered medicines successfully recorded."));
        EXPECT_EQ(list->textMatrix(line, 5).trimmed(), "1");
        return int(QDialog::Rejected);
    });
    chart.cmdNextPatient_Click(frmFinal::btnMedsAdministered);
    EXPECT_TRUE(given) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(table("SELECT ItemID, Quantity, TransRequestNum, AdministeredBy FROM STATION..tbNurse_AdministeredMedicines "
                    "WHERE IDNum = ?",
                    admission),
              QStringList{"10001|1|" + slip + "|SNURSE"});
}

// Two of the three still with the patient (four posted, one given) back to
// the pharmacy: the stock card's credit, the billing adjustment, the memo's
// print rows, and two still issued.
void WardDay::returnPartWithACreditMemo(const QString &slip)
{
    returns::frmReturn w;
    w.isCSRMode = false;
    w.PatientID = QLatin1String(kAdmission);
    w.ReturnOrAdjustment = 1;
    w.loadWindow();
    // The memo number shown when the window loads is only a lower bound: the check after posting
    // accepts the same number or a later one.
    const QString memo = w.header(5).trimmed();
    QStringList listed;
    // The list's contents reach listed only when pickItem opens it, so listed is compared after
    // that call. Only 10001 is offered, although the gauze was charged on the same slip.
    pickFromList(1, &listed);
    QLineEdit *box = child<QLineEdit>(w, "txtEntry");
    box->clear();
    w.pickItem();
    ASSERT_EQ(listed, QStringList{"10001"});
    EXPECT_EQ(w.grid().textMatrix(1, returns::frmReturn::colSlip), slip);
    EXPECT_EQ(w.grid().textMatrix(1, returns::frmReturn::colIssued), "3") << "the dose given is not returnable";
    box->setText(QStringLiteral("2"));
    ASSERT_TRUE(w.acceptQuantity());
    // The return's sign-in with the reason it requires.
    dialogs.queue([](QDialog &d) {
        testsupport::child<QLineEdit>(d, QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
        testsupport::child<QPlainTextEdit>(d, QStringLiteral("txtRemarks"))->setPlainText(QStringLiteral("RETURNED UNUSED"));
        QLineEdit *pw = testsupport::child<QLineEdit>(d, QStringLiteral("txtAccessCode"));
        pw->setText(QStringLiteral("nurse123"));
        QTest::keyClick(pw, Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    queueSupervisor();
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });  // the memo's viewer
    boxes.clear();
    w.post();
    // The stock card keeps the original slip in Refnum, holds the quantity as -2 and names the
    // memo in a column of its own. In the adjustment and print rows below, Refnum is the memo
    // number and the quantity is a positive 2. The amount of 6 is 2 units at 3.
    const QString credit = text("SELECT CreditMemoNum FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND ItemID = '10001' "
                                "AND Quantity = -2 AND Refnum = ? AND TransType = 'C'",
                                {kAdmission, slip});
    ASSERT_FALSE(credit.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_GE(credit.toInt(), memo.toInt());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = ? AND IDNum = ? AND Quantity = 2 "
                   "AND Amount = 6 AND SupervisorID = 'CNURSE'",
                   {credit, kAdmission}),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM INVENTORY..tbInvCMPrint WHERE RefNum = ? AND IDNum = ? AND Quantity = 2",
                   {credit, kAdmission}),
              1);
    // Four charged less two returned leaves two. The dose already given still counts as issued
    // here, whereas the return window leaves it out and offers three.
    EXPECT_EQ(charges::drug().QuantityIssued(QLatin1String(kAdmission), QStringLiteral("10001")), db::Decimal(2));
}

// The cash patient's x-ray in the chart's results, then the ward's verified
// results printed from their window and marked.
void WardDay::viewResultsAndPrintTheVerified()
{
    frmFinal *chart = openChart(QStringLiteral("104213"), QLatin1String(kCashPatient));
    chart->tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_TRUE(showsText(*chart, QStringLiteral("XR-261203")) || showsText(*chart, QStringLiteral("CHEST PA")));

    results::frmAutoPrint w;
    ASSERT_FALSE(w.closedEmpty());
    // The heading row is taken off. After printing, the list must be exactly one line shorter,
    // which shows that the printed result has left it.
    const int listed = w.grid(results::frmAutoPrint::Xray)->rows() - 1;
    boxes.clear();
    w.printAll(results::frmAutoPrint::Xray);
    EXPECT_EQ(text("SELECT ISNULL(PrintedMark, '') FROM STATION..tbNurseVerifiedResults WHERE RequestNum = 'XR-261203'"),
              "XR");
    EXPECT_FALSE(text("SELECT PrintedDate FROM STATION..tbNurseVerifiedResults WHERE RequestNum = 'XR-261203'").isEmpty());
    // A file with content shows that the print went through the printer factory set in SetUp.
    EXPECT_GT(QFileInfo(m_printed).size(), 0);
    EXPECT_EQ(w.grid(results::frmAutoPrint::Xray)->rows() - 1, listed - 1);
}

// The case-rate discharge order of 261133: the diagnosis, the attending
// doctor's fee of 4,500 and another doctor's of 2,000 typed into their
// cells, saved; then sent with the billing checklist.
void WardDay::caseRateOrderSavedAndSent()
{
    const db::Params admission{QString::fromLatin1(kAdmission)};
    frmFinal *chart = openChart(QLatin1String(kHospitalNumber), QLatin1String(kAdmission));
    // The click on row 1, column 2 opens the fee cell for editing in the named box. Selecting
    // everything first makes the typed digits replace the old content instead of joining it. The
    // grid then shows 4500 as "4,500", while the table keeps the plain number.
    const auto typeFee = [](frmHBPSCaseRate &w, frmHBPSCaseRate::GridKind kind, const char *editor, const char *fee) {
        w.clickDoctorCell(kind, 1, 2);
        auto *box = child<QLineEdit>(w, editor);
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(fee));
        QTest::keyClick(box, Qt::Key_Return);
    };
    bool opened = false;
    dialogs.queue([&](QDialog &d) {
        auto *w = dynamic_cast<frmHBPSCaseRate *>(&d);
        EXPECT_NE(w, nullptr) << d.objectName().toStdString();
        if (!w)
            return int(QDialog::Rejected);
        opened = true;
        w->show();
        // Made the active window so that its edit boxes can take the keyboard focus while the fees
        // are typed.
        QApplication::setActiveWindow(w);
        w->enterCode(1, QStringLiteral("I50.0"));
        EXPECT_EQ(w->diagnosisGrid().textMatrix(1, 3), "CONGESTIVE HEART FAILURE");
        ui::FlexGrid &attending = w->doctorGrid(frmHBPSCaseRate::CaseRate1);
        EXPECT_EQ(attending.textMatrix(1, 0).trimmed(), "D005");
        typeFee(*w, frmHBPSCaseRate::CaseRate1, "txtCase1Dr", "4500");
        EXPECT_EQ(attending.textMatrix(1, 2), "4,500");
        ui::FlexGrid &others = w->doctorGrid(frmHBPSCaseRate::OtherDoctors);
        // In the other doctors' grid the doctor has to be entered in column 0 before the fee in
        // column 2, while the attending doctor, D005, is already in place.
        w->clickDoctorCell(frmHBPSCaseRate::OtherDoctors, 1, 0);
        child<QLineEdit>(*w, "txtEntry")->setText(QStringLiteral("D001"));
        w->commitDoctorEntry();
        typeFee(*w, frmHBPSCaseRate::OtherDoctors, "txtEntry", "2000");
        EXPECT_EQ(others.textMatrix(1, 2), "2,000");
        queueSignIn();
        w->command1Click(0);
        EXPECT_EQ(w->result(), QDialog::Accepted)
            << boxes.texts().join('\n').toStdString() << dialogs.shownNames().join(' ').toStdString();
        return w->result();
    });
    boxes.clear();
    chart->cmdNextPatient_Click(frmFinal::btnDischargeOrder);
    ASSERT_TRUE(opened) << boxes.texts().join('\n').toStdString();
    // The notice's status follows the order through the day: S once saved, F once sent, and P when
    // billing has processed it, which the discharge step sets itself.
    EXPECT_EQ(text("SELECT RECORDSTATUS FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?", admission), "S");
    // The attending doctor's fee is stored under case type 1 and the other doctor's under an empty
    // one. The empty type sorts first, so D001 comes before D005.
    EXPECT_EQ(table("SELECT DOCTORID, PF, ISNULL(CASETYPE, '') FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? "
                    "ORDER BY CASETYPE, DOCTORID",
                    admission),
              (QStringList{"D001|2000|", "D005|4500|1"}));
    EXPECT_EQ(table("SELECT DIAGNOSISID, PRIMARYDIAGNOSIS FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?", admission),
              QStringList{"I50.0|Y"});

    // Reopened with what was saved; two items of the checklist done; Send.
    opened = false;
    dialogs.queue([&](QDialog &d) {
        auto *w = dynamic_cast<frmHBPSCaseRate *>(&d);
        EXPECT_NE(w, nullptr) << d.objectName().toStdString();
        if (!w)
            return int(QDialog::Rejected);
        opened = true;
        EXPECT_EQ(w->doctorGrid(frmHBPSCaseRate::CaseRate1).textMatrix(1, 2), "4,500");
        // The argument is a position in the list, not the item number: position 1 is saved as item
        // 1, but position 6 as item 7. Each is clicked twice and ends up saved.
        w->clickCheckList(1);
        w->clickCheckList(1);
        w->clickCheckList(6);
        w->clickCheckList(6);
        boxes.queue(ui::Answer::Yes);
        queueSignIn();
        w->command1Click(1);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        return w->result();
    });
    boxes.clear();
    chart->cmdNextPatient_Click(frmFinal::btnDischargeOrder);
    ASSERT_TRUE(opened) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(text("SELECT RECORDSTATUS FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?", admission), "F");
    EXPECT_EQ(values("SELECT ItemNo FROM STATION..tbNurse_BillingCheckList WHERE IDNum = ? ORDER BY ItemNo", admission),
              (QStringList{"1", "7"}));
    // Sending must leave the fees as they were saved, neither doubled nor dropped.
    EXPECT_EQ(values("SELECT PF FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? ORDER BY CASETYPE, DOCTORID", admission),
              (QStringList{"2000", "4500"}));
}

// Billing processes the order in its own application; the patient, a
// member of the insurance six days in the ward, passes the 24-hour stay
// rule without the override and is discharged.
void WardDay::dischargeAfterTheStay()
{
    const db::Params admission{QString::fromLatin1(kAdmission)};
    // The dialog's list is expected to hold the patient once the order stands at P, so the status
    // is set before the dialog is built.
    wardDb().execute(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P' WHERE IDNUM = ?"),
                     admission);
    // Sets the program's time from the database server before the dialog opens, so both use the
    // same clock when the stay is judged.
    gServerNow = wardDb().serverNow();
    frmDischargeComm dlg;
    int row = -1;
    for (int r = 1; r < dlg.list()->rows(); ++r)
        if (dlg.list()->textMatrix(r, 1).trimmed() == QLatin1String(kAdmission))
            row = r;
    ASSERT_GT(row, 0) << "the processed order puts the patient on the discharge list";
    dlg.openRow(row);
    // The buttons are numbered from 0 but the stored codes from 1: optResults_1 is saved as
    // ResultID 2 and optDisposition_0 as DispositionID 1.
    child<QRadioButton>(dlg, "optResults_1")->setChecked(true);      // improved
    child<QRadioButton>(dlg, "optDisposition_0")->setChecked(true);  // discharged
    child<QPlainTextEdit>(dlg, "txtFinalDiagnosis")->setPlainText(QStringLiteral("CONGESTIVE HEART FAILURE"));
    boxes.clear();
    boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    dlg.save();
    EXPECT_FALSE(dlg.overrideSet());
    EXPECT_FALSE(boxes.texts().join('\n').contains(QLatin1String("24 hour"))) << boxes.texts().join('\n').toStdString();
    // Fatal because last() on the next line must not be called on an empty list.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), "Patient successfully discharged.");
    // The discharge date changes with each run, so the query reduces it to D when it is set and to
    // an empty text when it is null.
    EXPECT_EQ(table("SELECT CASE WHEN DcrDate IS NULL THEN '' ELSE 'D' END, DischargedBy, ResultID, DispositionID "
                    "FROM PATIENT_DATA..tbPatient WHERE IDNum = ?",
                    admission),
              QStringList{"D|CNURSE|2|1"});
    EXPECT_EQ(text("SELECT FinalDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?", admission),
              "CONGESTIVE HEART FAILURE");
    // The same open dialog is read again: saving must have taken the patient off its list.
    for (int r = 1; r < dlg.list()->rows(); ++r)
        EXPECT_NE(dlg.list()->textMatrix(r, 1).trimmed(), kAdmission);
}

// A late charge on a patient discharged last month, in Receivable Update,
// by the supervisor who holds the right to enter receivables: the earlier
// late charges listed, the new line posted on its own slip.
void WardDay::lateChargeInReceivableUpdate()
{
    signIn(QStringLiteral("ADMIN"));
    const db::Params discharged{QString::fromLatin1(kDischarged)};
    frmRecievable w;
    dialogs.queue([](QDialog &d) {
        auto *search = dynamic_cast<frmSearchRecievable *>(&d);
        EXPECT_NE(search, nullptr) << d.objectName().toStdString();
        if (!search)
            return int(QDialog::Rejected);
        // The first two search boxes are emptied and only the third gets the admission number, so
        // nothing else narrows the search.
        for (int i = 0; i < 3; ++i)
            child<QLineEdit>(d, QStringLiteral("txtSearch_%1").arg(i))->setText(i == 2 ? QString::fromLatin1(kDischarged) : QString());
        search->SearchPatients();
        auto *list = child<ui::FlexGrid>(d, "MSHFlexList");
        for (int r = 1; r < list->rows(); ++r)
            if (list->textMatrix(r, 2) == QLatin1String(kDischarged))
                list->setRow(r);
        // If no row matched, the current row stays where it was and pick could take another
        // patient. The check of txtId after the click makes sure that the right one was loaded.
        EXPECT_TRUE(search->pick());
        return int(QDialog::Accepted);
    });
    boxes.clear();
    w.Command1_Click(3);
    ASSERT_EQ(child<QLineEdit>(w, "txtId")->text(), kDischarged) << boxes.texts().join('\n').toStdString();
    // Leaves out the heading row and serves as the baseline: posting one line must bring the list
    // to exactly one more.
    const int earlier = w.postedList()->rows() - 1;
    EXPECT_GE(earlier, 6) << "the earlier late charges are listed";

    ui::EntryGrid *grid = w.entryGrid();
    const auto enter = [&](int col, const QString &typed) {
        grid->moveTo(1, col);
        grid->editor()->setText(typed);
        emit grid->enterPressed(1, col);
    };
    enter(charges::colDept, QStringLiteral("NWX"));
    enter(charges::colCode, QStringLiteral("NWX-NEB"));
    enter(charges::colQuantity, QStringLiteral("1"));
    EXPECT_EQ(grid->textMatrix(1, charges::colDescription), "NEBULIZATION");
    // Kept before posting, while the line is still in the grid, so that the amount shown can be
    // compared with the one billed.
    const QString amount = grid->textMatrix(1, charges::colAmount);
    EXPECT_FALSE(amount.isEmpty());
    boxes.queue(ui::Answer::Yes);  // the entries verified
    queueSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    w.Command1_Click(0);
    // Slip numbers beginning with 1999 are left out, so earlier charges of the same item are not
    // mistaken for the new one. Exactly one must remain, and posted[0] below relies on that.
    const QStringList posted = values("SELECT ReferenceNum FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = 'NWX-NEB' "
                                      "AND ReferenceNum NOT LIKE '1999%'",
                                      discharged);
    ASSERT_EQ(posted.size(), 1) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IDNum = ? AND ItemID = 'NWX-NEB' "
                   "AND Quantity = 1",
                   {posted[0], kDischarged}),
              1);
    // The slip number alone is enough here, because the new slip carries a single line.
    EXPECT_EQ(text("SELECT Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ?", {posted[0]}), amount);
    // Reads the column's value, not a count: LateCharges must be 0 after the posting.
    EXPECT_EQ(rows("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", discharged), 0);
    EXPECT_EQ(w.postedList()->rows() - 1, earlier + 1);
}
