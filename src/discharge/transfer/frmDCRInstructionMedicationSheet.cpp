/*
 * Lets a ward user pick a patient from a list, enter instructions, medications and follow-up, and
 * store and print them. pickRow fills the entry page from the stored sheet and keeps three things
 * behind the boxes: the four texts as loaded, the sheet's number and a record of every stored
 * sheet. Saving compares the boxes with those texts, and the stored sheets with that record under
 * the admission's hold, so a load must come before a save. A save that was stored and printed ends
 * in a refresh, which empties the entry and reads the list again.
 */
#include "discharge/transfer/frmDCRInstructionMedicationSheet.h"

#include "discharge/transfer/TransferCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "ui_frmDCRInstructionMedicationSheet.h"

#include <QKeyEvent>

using discharge::transfer::info;

namespace {

constexpr int kColumns = 9;
// Widths in twips, one for each column. A width of 0 keeps a column out of sight while its text
// can still be read: pickRow takes the admission date from column 6 this way.
constexpr int kWidths[kColumns] = {0, 1000, 1000, 3000, 2150, 2150, 0, 0, 0};
constexpr quint32 kForDischarge = 0x008000;
constexpr quint32 kDischarged = 0x0040C0;

// Every stored sheet of the admission, by its number.
db::LoadedRecord readSheets(db::Connection &conn, const QString &admissionId)
{
    db::LoadedRecord record;
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT TransNum, Instructions, Medications, CheckUpTo, CheckUpInOn "
                       "FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ? ORDER BY TransNum"),
        {admissionId.trimmed()});
    // Each row goes in under its own prefix, "Sheet12." for TransNum 12, so a sheet added or
    // removed changes the record just as an altered text does. An admission with no sheet gives an
    // empty record.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        record.setRow(rs, QStringLiteral("Sheet%1.").arg(rs.integer(QStringLiteral("TransNum"))));
    return record;
}

} // namespace

frmDCRInstructionMedicationSheet::frmDCRInstructionMedicationSheet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), ui(std::make_unique<Ui::frmDCRInstructionMedicationSheet>())
{
    ui->setupUi(this);
    // Each goes to a parameter of the sheet's update, and holds no more than
    // it takes.
    const auto length = [](QStringView parameter) {
        return db::parameterLength(u"STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet", parameter);
    };
    ::ui::limitTexts({{ui->txtDCRInstructions, length(u"Instructions"), QStringLiteral("Discharge Instructions")},
                      {ui->txtDCRMedications, length(u"Medications"), QStringLiteral("Discharge Medications")},
                      {ui->txtCheckUp, length(u"CheckUpTo"), QStringLiteral("Follow-up/Check-up With")},
                      {ui->txtCheckInOn, length(u"CheckUpInOn"), QStringLiteral("On/In")}});
    connect(ui->mshFlexDcrList, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { pickRow(row); });
    connect(ui->cmdRefreshList, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheet::refresh);
    // tabBarClicked comes from a click on the tab bar, not from setCurrentIndex, so resetEntry can
    // switch pages without calling itself again. Going back this way drops the entry but does not
    // read the list again.
    connect(ui->tabDcr, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index == 0)
            resetEntry();
    });
    connect(ui->lblExit_1, &QPushButton::clicked, this, [this] { saveAndPrint(); });
    connect(ui->lblExit_0, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->imgLegend_1, &QToolButton::clicked, this, &QDialog::reject);
    refresh();
}

frmDCRInstructionMedicationSheet::~frmDCRInstructionMedicationSheet() = default;

ui::FlexGrid *frmDCRInstructionMedicationSheet::list() const
{
    return ui->mshFlexDcrList;
}

// Empties the boxes together with what was loaded behind them, so that nothing of one patient is
// compared or saved with the next. An m_transNum of 0 stands for no sheet. The entry page is
// disabled at the end, and pickRow is what enables it.
void frmDCRInstructionMedicationSheet::resetEntry()
{
    for (QLineEdit *box : {ui->txtIDnum, ui->txtSex, ui->txtCS, ui->txtAge, ui->txtADMDate, ui->txtADMTime, ui->txtDcrDate,
                           ui->txtDcrTime, ui->txtDoctors, ui->txtCheckUp, ui->txtCheckInOn})
        box->clear();
    ui->txtFinalDiagnosis->clear();
    ui->txtDCRInstructions->clear();
    ui->txtDCRMedications->clear();
    m_instructions.clear();
    m_medications.clear();
    m_checkUpTo.clear();
    m_checkUpInOn.clear();
    m_transNum = 0;
    m_loaded = db::LoadedRecord();
    m_patientName.clear();
    ui->imgPatient->hide();
    ui->lblPatient->hide();
    ui->lblPatient->clear();
    ui->tabDcr->setCurrentIndex(0);
    ui->tabDcr->setTabEnabled(1, false);
}

void frmDCRInstructionMedicationSheet::refresh()
{
    resetEntry();
    ::ui::guarded([&] {
        loadList();
    });
}

void frmDCRInstructionMedicationSheet::loadList()
{
    ui::FlexGrid *g = ui->mshFlexDcrList;
    g->setRedraw(false);
    // The destructor turns drawing on again on every way out, which covers the early return for an
    // empty list and an error thrown while reading.
    struct RedrawOn {
        ui::FlexGrid *g;
        ~RedrawOn() { g->setRedraw(true); }
    } redraw{g};
    g->clearGrid();
    g->setRows(2);
    g->setCols(kColumns);
    db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"), {gStationCode.trimmed()});
    g->bindRecordset(rs);
    g->setCols(kColumns);
    for (int c = 0; c < kColumns; ++c)
        g->setColWidthTwips(c, kWidths[c]);
    if (rs.isEmpty()) {
        g->setRows(2);
        g->setEnabled(false);
        return;
    }
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        // Column 0 has no field, so column c shows field c - 1: column 4 is written from field 3.
        // The discharged test below reads column 4 after this rewriting, so it goes by the text
        // the user sees.
        for (int c : {4, 5, 6})
            g->setTextMatrix(row, c, ::text::usDateTime(rs.dateTime(c - 1)));
        const bool discharged = !g->textMatrix(row, 4).trimmed().isEmpty();
        const QColor back = ui::vbColor(row % 2 == 1 ? 0xFFFFFF : 0xFEE2C5);
        const QColor fore = ui::vbColor(discharged ? kDischarged : kForDischarge);
        for (int c = 1; c < kColumns; ++c) {
            g->setCellBackColor(row, c, back);
            g->setCellForeColor(row, c, fore);
        }
    }
    g->setEnabled(true);
}

bool frmDCRInstructionMedicationSheet::loadSheet(const QString &admissionId, bool fillBoxes)
{
    // The record is read before the sheet that is shown. Should another desktop write between the
    // two reads, the record is the older one and the save finds a difference; the other way round,
    // that desktop's text could be overwritten unseen.
    m_loaded = readSheets(shell::connection(), admissionId);
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("Station..sp_Nurse_Get_DischargeInstructions_MedicationsSheet"), {admissionId.trimmed()});
    // With no sheet the loaded texts and the number keep their values, which are blank and 0 after
    // the reset in pickRow.
    if (rs.eof())
        return false;
    if (fillBoxes) {
        ui->txtCS->setText(rs.text(QStringLiteral("CivilStatus")));
        ui->txtSex->setText(rs.text(QStringLiteral("Sex")));
        ui->txtAge->setText(rs.text(QStringLiteral("Age")));
        ui->txtDoctors->setText(rs.text(QStringLiteral("Physician")));
        ui->txtFinalDiagnosis->setPlainText(rs.text(QStringLiteral("FinalDiagnosis")));
        ui->txtDCRInstructions->setPlainText(rs.text(QStringLiteral("Instructions")));
        ui->txtDCRMedications->setPlainText(rs.text(QStringLiteral("Medications")));
        ui->txtCheckUp->setText(rs.text(QStringLiteral("CheckUpTo")));
        ui->txtCheckInOn->setText(rs.text(QStringLiteral("CheckUpInOn")));
    }
    // These follow the store even when the boxes are left alone, so that after a save changed()
    // measures against what was just stored.
    m_instructions = rs.text(QStringLiteral("Instructions"));
    m_medications = rs.text(QStringLiteral("Medications"));
    m_checkUpTo = rs.text(QStringLiteral("CheckUpTo"));
    m_checkUpInOn = rs.text(QStringLiteral("CheckUpInOn"));
    m_transNum = int(rs.integer(QStringLiteral("TransNum")));
    return true;
}

void frmDCRInstructionMedicationSheet::pickRow(int row)
{
    ui::FlexGrid *g = ui->mshFlexDcrList;
    if (row < 1 || row >= g->rows() || g->textMatrix(row, 1).trimmed().isEmpty())
        return;
    // The reset must come first, since it clears the dates, name and number that the lines below
    // fill. It leaves the grid alone, so the row is still good.
    resetEntry();
    const QDateTime admitted = ::text::parseOldDateTime(g->textMatrix(row, 6));
    const QDateTime discharged = ::text::parseOldDateTime(g->textMatrix(row, 4));
    ui->txtADMDate->setText(admitted.isValid() ? admitted.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    // The C locale keeps the time in English form: 14:05:00 becomes 02:05:00 PM.
    ui->txtADMTime->setText(admitted.isValid() ? QLocale::c().toString(admitted, QStringLiteral("hh:mm:ss AP")) : QString());
    ui->txtDcrDate->setText(discharged.isValid() ? discharged.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    ui->txtDcrTime->setText(discharged.isValid() ? QLocale::c().toString(discharged, QStringLiteral("hh:mm:ss AP")) : QString());
    ui->txtIDnum->setText(g->textMatrix(row, 1));
    m_patientName = g->textMatrix(row, 3).trimmed();
    ui->lblPatient->setText(m_patientName);
    ui->lblPatient->show();
    ui->imgPatient->show();
    ::ui::guarded([&] {
        loadSheet(ui->txtIDnum->text(), true);
    });
    ui->tabDcr->setTabEnabled(1, true);
    ui->tabDcr->setCurrentIndex(1);
}

// Compares trimmed texts, as the save sends them trimmed: a line break added at the end is no
// change.
bool frmDCRInstructionMedicationSheet::changed() const
{
    return ui->txtDCRInstructions->toPlainText().trimmed() != m_instructions.trimmed()
           || ui->txtDCRMedications->toPlainText().trimmed() != m_medications.trimmed()
           || ui->txtCheckUp->text().trimmed() != m_checkUpTo.trimmed()
           || ui->txtCheckInOn->text().trimmed() != m_checkUpInOn.trimmed();
}

// Returns false without writing when no patient is open, when either main text is blank or when
// the sign-in is given up; the follow-up boxes may be empty. The report comes after the write, so
// nothing is printed that was not stored.
bool frmDCRInstructionMedicationSheet::saveAndPrint()
{
    const QString admissionId = ui->txtIDnum->text().trimmed();
    if (admissionId.isEmpty())
        return false;
    const bool isChanged = changed();
    if (ui->txtDCRMedications->toPlainText().trimmed().isEmpty() || ui->txtDCRInstructions->toPlainText().trimmed().isEmpty()) {
        info(QStringLiteral("Please enter discharge instructions and discharge medications."));
        return false;
    }
    if (!discharge::transfer::signInOrGiveUp(this, QStringLiteral("Selected transaction(s) will not be saved! \r\n"
                                                                  "Are you sure you want to save Discharge Instructions "
                                                                  "and Medications?")))
        return false;
    std::optional<db::LoadedRecord> changedElsewhere;
    if (!::ui::guarded([&] {
        const QString user = gValidatedUserId.trimmed();
        db::Connection &conn = shell::connection();
        // Sheet number 0 (none loaded) is sent only while the admission
        // still has no sheet, so that it adds one and updates none.
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(admissionId), m_loaded,
            [&](db::Connection &c) { return readSheets(c, admissionId); }, [&] {
                conn.callProcedure(
                    QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
                    {admissionId, ui->txtDCRInstructions->toPlainText().trimmed(),
                     ui->txtDCRMedications->toPlainText().trimmed(), user, user, ui->txtCheckUp->text().trimmed(),
                     ui->txtCheckInOn->text().trimmed(), isChanged ? QStringLiteral("True") : QStringLiteral("False"),
                     m_transNum});
            });
        if (changedElsewhere)
            return;
        // The sheet now stored is the one a retry after a print error
        // must update, not a second one.
        loadSheet(admissionId, false);
        info(QStringLiteral("Discharge Instructions and Medications successfully saved."));
        OpenCrystalReport(reportTemplatePath(QStringLiteral("DischargeInstructions_MedicationSheet.rpt")),
                          {admissionId, gHospitalName, gHospitalAddress, m_patientName});
        ShowCrystalReport(false, QString(), false, true);
    }))
        return false;
    if (changedElsewhere) {
        // Another desktop wrote the sheet meanwhile: it is shown as it is.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        ::ui::guarded([&] {
            // Filling the boxes also renews m_loaded and the sheet's number, so the next save
            // compares with the other desktop's version and is not refused again for the same
            // change.
            loadSheet(admissionId, true);
        });
        return false;
    }
    // Reached only when storing and printing both went through; after an error the entry stays
    // open with its texts for another try.
    refresh();
    return true;
}
