#include "WardFixture.h"

#include "charges/ChargeLines.h"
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
    void TearDown() override
    {
        for (frmCharge *w : frmCharge::openWindows())
            delete w;
        delete frmCashAssessment::instance();
        WardTest::TearDown();
    }
    int rows(const QString &sql, const db::Params &params = {}) { return scalar(sql, params); }
    static constexpr const char *kAdmission = "261133";
    static constexpr const char *kCashPatient = "261103";
};

} // namespace

TEST_F(WardDay, ANursesDayThroughTheWindows)
{
    // Sign-in as the charge nurse; the ward's list, the patient chosen, the
    // chart opened on it.
    signIn(QStringLiteral("CNURSE"));
    auto *patientList = new frmSearch;
    patientList->loadWindow();
    ui::FlexGrid *patients = patientList->grid();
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
    dialogs.queue([&](QDialog &d) {
        auto *w = qobject_cast<orders::frmRequest *>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_EQ(w->windowTitle(), "MRI Request Entry");
        queueRemarks(QStringLiteral("r/o infarct extension"));
        w->entryBox()->setText(QStringLiteral("MI-BRAIN"));
        QTest::keyClick(w->entryBox(), Qt::Key_Return);
        EXPECT_EQ(w->grid()->textMatrix(1, 2), "MRI BRAIN, PLAIN");
        EXPECT_EQ(w->grid()->textMatrix(1, 4), "9500");  // class A: no class recorded
        child<QPushButton>(*w, QStringLiteral("cmdOption_0"))->click();  // Accept
        return int(QDialog::Accepted);
    });
    tick(line(list(*chart, "lstListOthers"), QStringLiteral("MI")));
    ASSERT_EQ(column(*chart, 2), (QStringList{"CBC", "XR001", "MI-BRAIN"}));
    queueSignIn();
    queueDoctor();
    boxes.clear();
    child<QPushButton>(*chart, "cmdSave")->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                   "AND ISNULL(RecordStatus, '') = ''",
                   {kAdmission}),
              3);
    EXPECT_EQ(text("SELECT RevenueID FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = 'MI-BRAIN'",
                   {kAdmission}),
              "MI");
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
    for (frmCharge *w : frmCharge::openWindows())
        if (w->context().admissionId() == QLatin1String(kAdmission))
            charge = w;
    ASSERT_NE(charge, nullptr);
    const auto type = [&](const QString &text) {
        QLineEdit *box = child<QLineEdit>(*charge, "txtEntry");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    ui::EntryGrid *entry = charge->entryGrid();
    type("CS");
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
    EXPECT_EQ(entry->textMatrix(3, charges::colAmount), "12");
    type("4");
    type("MD");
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
    // One slip carries the five lines: logbook, daily bill and print rows
    // for each, the stock card for the two stock items, the oxygen reading.
    for (const char *table : {"STATION..tbNurseLogBook", "BILLING..tbBillDailyBill"})
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = ? AND %2 = ?")
                           .arg(QLatin1String(table),
                                QLatin1String(QByteArray(table).contains("LogBook") ? "ReferenceNum" : "Refnum")),
                       {kAdmission, slip}),
                  5)
            << table;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STATION..tbNWXChargePrint WHERE RefNum = ?", {slip}), 5);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = ?", {slip}), 2);
    EXPECT_EQ(text("SELECT DosageID FROM INVENTORY..tbInvStockcard WHERE Refnum = ? AND ItemID = '10001'", {slip}), "QID");
    EXPECT_EQ(text("SELECT Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND ItemID = 'D001'", {slip}), "350");
    EXPECT_EQ(rows("SELECT LastR FROM INVENTORY..tbCSROxygen WHERE RefNum = ? AND TankNum = '555'", {slip}), 1500);
    delete charge;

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
    EXPECT_EQ(text("SELECT BloodPressure + '|' + Temperature + '|' + RespiratoryRate + '|' + PulseRate + '|' + Encoder "
                   "FROM STATION..tbNurseVitalSigns WHERE IDNum = ?",
                   {kAdmission}),
              "130/85|37.8|22|96|CNURSE");
    chart->tabs()->setCurrentIndex(4);
    auto *notes = chart->findChild<chartrecords::NursesNotesPage *>();
    ASSERT_NE(notes, nullptr);
    child<QPlainTextEdit>(*notes, "txtNotesEntry")->setPlainText(QStringLiteral("Nebulized; breathing easier."));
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
    gReport = {};
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    cash->Command1_Click(0);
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
}
