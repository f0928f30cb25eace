/*
 * Searches the ward's patients by last name, hospital number or admission number and turns the
 * chosen row into globals that the receivable code works from. SearchPatients fills the grid from
 * a stored procedure and ColorPatientRows tints it, then pick reads the current row back by column
 * number. The column order of kHeader therefore ties the three together. The search also writes
 * gPatientType, which the tinting and the pick read afterwards, so a pick relies on the search
 * that filled the list.
 */
#include "receivables/frmSearchRecievable.h"

#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFrame.h"
#include "receivables/RecvContext.h"
#include "shell/Components.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "ui_frmSearchRecievable.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString kSearch = QStringLiteral("STATION..sp_Get_Recievable_NWXPatient");

// Column 0 has a blank title, so the data begin at column 1: hospital number 1, admission number
// 2, name 3, dates 4 to 6. ColorPatientRows and pick use these numbers directly, so a title that
// moves here has to move there too.
const QString kHeader = QStringLiteral("  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     "
                                       "|<Discharged Date    |<Billing Date       ");

// The cast gives null both when gPatientSearch is empty and when it holds another type. Either
// case ends in the same DbError, which pick catches and shows.
components::PatientSearch &patientComponent()
{
    auto *ps = dynamic_cast<components::PatientSearch *>(gPatientSearch.get());
    if (!ps)
        throw db::DbError(QStringLiteral("The patient component (Tolvane.clsPatientSearch) is not available."));
    return *ps;
}

// An invalid date becomes an empty cell, and ColorPatientRows depends on that: an empty column 6
// is its sign of a stay not yet billed. 3 January 2024, 14:05:00 reads "01/03/2024 02:05:00 PM".
QString stamp(const QDateTime &dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

} // namespace

frmSearchRecievable::frmSearchRecievable(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSearchRecievable>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // Nothing offers the out-patient search; it stays for the visits' branch.
    ui->optPatientType_1->setVisible(false);
    ui->optPatientType_1->setEnabled(false);
    ui->ProgressBar1->hide();
    ui->lblMessage->hide();

    QLineEdit *boxes[] = {ui->txtSearch_0, ui->txtSearch_1, ui->txtSearch_2};
    ui::KeyFilter::install(ui->txtSearch_0, ui::KeyFilter::UpperCase | ui::KeyFilter::NoQuote);
    // Qt calls the filter installed last first, so this dialog sees a key ahead of filters put on
    // the box earlier. The loop's second install on this box only moves the filter to the front
    // again; it does not run twice.
    ui->txtSearch_0->installEventFilter(this);  // digits dropped before the upper-casing
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = boxes[i];
        if (i > 0)
            ui::KeyFilter::install(box, ui::KeyFilter::NoQuote);
        box->installEventFilter(this);
        // The button follows whichever box changed last. Entering another box clears the filled
        // one, which also fires this: with a name typed and the focus moved to the hospital
        // number, Command1 goes off until something is typed there.
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString &t) { ui->Command1->setEnabled(!t.isEmpty()); });
        connect(box, &QLineEdit::returnPressed, this, &frmSearchRecievable::SearchPatients);
    }
    // The search's criteria hold no more than its procedure takes: the server
    // would search for a cut text without a word.
    ::ui::limitTexts({{ui->txtSearch_0, db::parameterLength(kSearch, u"LastName"), QStringLiteral("Lastname")},
                      {ui->txtSearch_1, db::parameterLength(kSearch, u"HospNum"), QStringLiteral("Hospital Number")},
                      {ui->txtSearch_2, db::parameterLength(kSearch, u"IDNum"), QStringLiteral("Admission Number")}});
    connect(ui->Command1, &QPushButton::clicked, this, &frmSearchRecievable::SearchPatients);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::hide);
    connect(ui->optPatientType_0, &QRadioButton::clicked, this, &frmSearchRecievable::ResetPatientList);
    connect(ui->optPatientType_1, &QRadioButton::clicked, this, &frmSearchRecievable::ResetPatientList);
    // pick works on the grid's current row, not on the row passed here. The test keeps a
    // double-click on the titles from choosing whatever row happens to be current.
    connect(ui->MSHFlexList, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        if (row > 0)
            pick();
    });
    ui->MSHFlexList->installEventFilter(this);
    ui->MSHFlexList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The names give way to the dates that tell the stays apart.
    ui->MSHFlexList->setFreeTextColumn(3);
    ResetPatientList();
    resize(1100, 480);
    ui->txtSearch_0->setFocus();
}

// An empty std::function throws when called, so the hook is tested first. Without this call the
// items that a pick enabled would stay on after the dialog is gone.
frmSearchRecievable::~frmSearchRecievable()
{
    if (setMenuItems)
        setMenuItems({QStringLiteral("mnuInfo"), QStringLiteral("mnuLedger"), QStringLiteral("mnuRS")}, false);
}

// Checking a radio button in code emits no clicked signal, so the list is reset here by hand. An
// index other than 1 selects option 0.
void frmSearchRecievable::setPatientType(int index)
{
    (index == 1 ? ui->optPatientType_1 : ui->optPatientType_0)->setChecked(true);
    ResetPatientList();
}

// Sets the titles and widths of an empty list; on a filled one setRows(2) would cut the results,
// so it runs before rows are appended. Widths are in twips, 15 to a pixel. A viewport of 800
// pixels gives w = 12000 and c1 = int(923.08 + 350.5) = 1273, hence 5092 for the name and 2323 for
// each date. Below 600 pixels the floor of 9000 applies.
void frmSearchRecievable::layoutList()
{
    ui::FlexGrid *list = ui->MSHFlexList;
    list->setRows(2);
    list->setCols(7);
    list->setFormatString(kHeader);
    const int w = std::max(list->viewport()->width() * 15, 9000);
    const int c1 = int(w / 13.0 + 350 + 0.5);
    list->setColWidthTwips(0, 300);
    list->setColWidthTwips(1, c1);
    list->setColWidthTwips(2, c1);
    list->setColWidthTwips(3, 4 * c1);
    for (int c = 4; c <= 6; ++c)
        list->setColWidthTwips(c, c1 + 1050);
}

// Leaves the list disabled as well as empty, which is the first thing pick tests before it reads a
// row.
void frmSearchRecievable::ResetPatientList()
{
    ui->MSHFlexList->clearGrid();
    ui->MSHFlexList->resetToOneEmptyRow();
    layoutList();
    ui->MSHFlexList->setEnabled(false);
}

void frmSearchRecievable::SearchPatients()
{
    ui::FlexGrid *list = ui->MSHFlexList;
    ::ui::guarded([&] {
        // Enabled this early because setFocus further down has no effect on a disabled widget. An
        // empty result switches the list off again.
        list->setEnabled(true);
        list->clearGrid();
        list->resetToOneEmptyRow();
        list->setRedraw(false);
        layoutList();
        const bool outPatients = ui->optPatientType_1->isChecked();
        // The same choice has two codes: an in-patient search stores "I" here but passes "A" to
        // the search procedure. The stored one goes to the cash-basis check and into the chosen
        // patient, so it is set before the rows are coloured.
        gPatientType = outPatients ? QStringLiteral("O") : QStringLiteral("I");
        const db::Recordset rs = shell::connection().callProcedure(
            kSearch,
            {outPatients ? QStringLiteral("O") : QStringLiteral("A"), ui->txtSearch_0->text(), ui->txtSearch_1->text(),
             ui->txtSearch_2->text()});
        if (rs.isEmpty()) {
            list->setEnabled(false);
        } else {
            ui->ProgressBar1->show();
            ui->lblMessage->show();
            receivables::SetProgressRange(*ui->ProgressBar1, 1, rs.recordCount());
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList cells;
                // The six fields answer the titles of columns 1 to 6. Fields 0 to 2 are shown as
                // text and 3 to 5 as dates, so the billing date is field 5 here and column 6 in
                // the grid.
                for (int c = 0; c < 6; ++c) {
                    const QVariant v = rs.at(r, c);
                    cells << (c >= 3 ? stamp(db::Recordset::valueToDateTime(v)) : db::Recordset::valueToText(v));
                }
                list->appendLine(cells);
                ui->ProgressBar1->setValue(r + 1);
            }
            list->setFocus();
        }
        ColorPatientRows();
    });
    // These lines stand outside the guarded block so that a search ended by an error also gets its
    // redraw back and loses its progress display.
    list->setRedraw(true);
    ui->ProgressBar1->hide();
    ui->lblMessage->hide();
}

// Billing comes before cash basis: a row with a billing date turns blue without asking the server.
// Each other row with an admission number costs one procedure call, where a single returned record
// is enough for red. A row that is neither gets a default-built, invalid QColor.
void frmSearchRecievable::ColorPatientRows()
{
    ui::FlexGrid *list = ui->MSHFlexList;
    for (int r = 1; r < list->rows(); ++r) {
        if (list->textMatrix(r, 2).trimmed().isEmpty())
            continue;
        QColor colour;
        if (!list->textMatrix(r, 6).trimmed().isEmpty()) {
            colour = QColor(0, 0, 255);
        } else if (!shell::connection()
                        .callProcedure(QStringLiteral("Station..sp_Nurse_Check_Patient_If_CashBasis"),
                                       {list->textMatrix(r, 2).trimmed(), gPatientType.trimmed()})
                        .isEmpty()) {
            colour = QColor(255, 0, 0);
        }
        for (int c = 1; c <= 6; ++c)
            list->setCellForeColor(r, c, colour);
    }
}

// Puts the row's two numbers into the context, checks the account and the admission, then builds
// the chosen patient. A refusal or a DbError clears the two numbers again. gSelectedPatient is
// assigned only after the lookups, so a pick that fails in them does not replace the patient
// chosen before.
bool frmSearchRecievable::pick()
{
    ui::FlexGrid *list = ui->MSHFlexList;
    const int row = list->row();
    if (!list->isEnabled() || row < 1 || list->textMatrix(row, 2).trimmed().isEmpty())
        return false;
    try {
        receivables::clearRecvContext();
        gRecvHospitalNumber = list->textMatrix(row, 1);
        gRecvAdmissionId = list->textMatrix(row, 2);
        if (!receivables::CanUpdateReceivable(gRecvAdmissionId)) {
            ui::msgBox(receivables::invoicedAccountMessage(), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Notification"));
            gRecvHospitalNumber.clear();
            gRecvAdmissionId.clear();
            return false;
        }
        components::PatientSearch &ps = patientComponent();
        // The pick is looked up by number: the component's current
        // admission (the chart's) stays where it is.
        const auto admission = ps.FindAdmission(gRecvAdmissionId.trimmed());
        if (!admission) {
            ui::msgBox(QStringLiteral("No Records Found."), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Notification"));
            gRecvHospitalNumber.clear();
            gRecvAdmissionId.clear();
            return false;
        }
        // The chosen patient is set whole, so that the menus' reports name
        // one patient.
        SelectedPatient chosen;
        chosen.hospitalNumber = gRecvHospitalNumber.trimmed();
        chosen.admissionId = gRecvAdmissionId.trimmed();
        chosen.patientType = gPatientType;
        // A missing patient record does not stop the pick, unlike a missing admission: name and
        // address just stay empty. The name is built as "LAST, FIRST MIDDLE", and an empty middle
        // name leaves a blank at the end.
        if (const auto master = ps.FindPatient(gRecvHospitalNumber.trimmed())) {
            chosen.patientName = master->Lastname().trimmed() + QStringLiteral(", ") + master->FirstName().trimmed()
                                 + QStringLiteral(" ") + master->MiddleName().trimmed();
            chosen.patientAddress = master->Address().CompleteAddress;
        }
        chosen.roomClassId = admission->Room().RoomClassID;
        chosen.roomId = admission->Room().RoomID;
        chosen.roomRate = admission->Room().RoomRate;
        chosen.admissionDate = admission->AdmissionDate();
        chosen.dischargeDate = admission->DischargeDate();
        chosen.accountNumber = admission->Account().AccountNumber.trimmed();
        // Without an account number the hospital number stands in, and the test below takes equal
        // numbers as a personal account. Hospital number 1234 with no account gives account 1234
        // and "PERSONAL"; account 77 takes the admission's company.
        if (chosen.accountNumber.isEmpty())
            chosen.accountNumber = chosen.hospitalNumber;
        gRecvAccountCompany = chosen.accountNumber == chosen.hospitalNumber ? QStringLiteral("PERSONAL")
                                                                           : admission->Account().Company;
        chosen.accountCompany = gRecvAccountCompany;
        gSelectedPatient = chosen;
        if (setMenuItems)
            setMenuItems({QStringLiteral("mnuLedger"), QStringLiteral("mnuRS")}, true);
        hide();
        return true;
    } catch (const db::DbError &e) {
        gRecvHospitalNumber.clear();
        gRecvAdmissionId.clear();
        ShowErrorMessage(e);
    }
    return false;
}

bool frmSearchRecievable::eventFilter(QObject *watched, QEvent *event)
{
    // Entering one box empties the other two, so the user searches by one criterion at a time. The
    // event is passed on afterwards because the box itself needs it to take the focus.
    if (event->type() == QEvent::FocusIn) {
        QLineEdit *boxes[] = {ui->txtSearch_0, ui->txtSearch_1, ui->txtSearch_2};
        for (QLineEdit *box : boxes) {
            if (watched == box) {
                for (QLineEdit *other : boxes)
                    if (other != box)
                        other->clear();
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ui->txtSearch_0 && key->text().size() == 1 && key->text().at(0).isDigit())
            return true;
        // Enter on the list does the same as a double-click. The key is used up even when pick
        // refuses the row, so it goes no further.
        if (watched == ui->MSHFlexList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            pick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog answers Enter by pressing its default button. A search box already starts the search
// through returnPressed, so Enter stops here and cannot set off a button as well. Other keys,
// Escape among them, keep QDialog's handling.
void frmSearchRecievable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
