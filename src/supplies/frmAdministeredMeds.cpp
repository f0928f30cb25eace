#include "supplies/frmAdministeredMeds.h"

#include "charges/IssueLeft.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/pharmacy/MedicineLines.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ReadingPickers.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmTransaction_UserValidation.h"
#include "supplies/frmMedQuantity.h"
#include "ui_frmAdministeredMeds.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>

namespace supplies {

namespace {

const QString kNotification = QStringLiteral("Notification");

void info(const QString &text, ui::Icon icon = ui::Icon::Information)
{
    ui::msgBox(text, ui::Buttons::Ok, icon, kNotification);
}

// Columns of a grid: caption (empty keeps the bound column's name) and
// width in twips.
struct Column {
    const char *caption;
    int width;
};

void layOut(ui::FlexGrid &g, const QList<Column> &columns, bool captions)
{
    if (g.cols() < int(columns.size()))
        g.setCols(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        if (captions)
            g.setTextMatrix(0, c, QString::fromLatin1(columns[c].caption));
        g.setColWidthTwips(c, columns[c].width);
    }
}

void clearAndLayOut(ui::FlexGrid &g, int cols, const QList<Column> &columns)
{
    g.clearGrid();
    g.setCols(cols);
    g.setRows(2);
    layOut(g, columns, true);
}

const QList<Column> kListColumns = {{"", 0},         {"Code", 0},         {"Description", 4000}, {"Dosage", 800},
                                    {"Qty", 500},    {"Administered", 1400}, {"Requestnum", 0},  {"", 0},
                                    {"", 0},         {"Unused/GHM", 1000}, {"", 0},             {"", 0}};
const QList<Column> kMedsColumns = {{"", 0},   {"Trans. Date", 1700}, {"Drug Name", 4000},  {"Drug Code", 0},
                                    {"Qty", 600}, {"Administered", 0},   {"Requestnum", 0}};
const QList<Column> kMedsEmpty = {{"", 0},   {"Trans. Date", 1000}, {"Drug Name", 4000},  {"Drug Code", 0},
                                  {"Qty", 600}, {"Administered", 0},   {"Requestnum", 0}};
QList<Column> transColumns(bool loaded)
{
    QList<Column> c(14, Column{"", 0});
    c[1] = {"Trans. Date", loaded ? 1800 : 2100};
    c[3] = {"Issued By", loaded ? 2300 : 2500};
    c[6] = {"Transaction", loaded ? 1000 : 1200};
    c[7] = {loaded ? "Qty" : "Quantity", loaded ? 700 : 900};
    return c;
}
const QList<Column> kDetailColumns = {{"", 0},          {"Date/Time Entered", 2000}, {"Date/Time Administered", 2000},
                                      {"Administered By", 2000}, {"Qty", 800},        {"", 2000}};

// A whole date text: the desktops' form (with its AM or PM) or the
// database's own.
QDateTime readDate(const QString &text)
{
    return storedDateTime(QVariant(text));
}

void colourRows(ui::FlexGrid &g, int picked)
{
    g.setRedraw(false);
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c)
            g.setCellForeColor(r, c, r == picked ? ui::vbColor(0xFF) : QColor());
    g.setRedraw(true);
}

bool hasRows(const ui::FlexGrid &g)
{
    return !g.textMatrix(1, 1).isEmpty() && g.rows() > 1;
}

// The issues of the item that one slip made. The procedure lists every
// slip's issue of the item; under a medicine line only its own slip's are its
// transactions (the first is picked, and a dose is recorded under it). A line
// whose issue the pharmacy made outside the program names no slip: its
// transactions are the issues that name none, never another slip's. When no
// issue carries the line's slip (a line whose slip is not known), the list
// stays whole.
db::Recordset ofSlip(const db::Recordset &issues, const QString &slip)
{
    // The transaction's request number (its charge slip).
    const int column = issues.columnIndex(QStringLiteral("Requestnum"));
    if (column < 0)
        return issues;
    db::Recordset own(issues.columnNames());
    for (int r = 0; r < issues.recordCount(); ++r) {
        if (db::Recordset::valueToText(issues.at(r, column)).trimmed() != slip)
            continue;
        for (int c = 0; c < issues.fieldCount(); ++c)
            own.appendFieldOf(issues, r, c);
    }
    return own.isEmpty() ? issues : own;
}

} // namespace

frmAdministeredMeds::frmAdministeredMeds(QString admissionId, QString dateAdmitted, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmAdministeredMeds>()), m_admissionId(std::move(admissionId).trimmed()),
      m_dateAdmitted(std::move(dateAdmitted).trimmed())
{
    ui->setupUi(this);
    ::ui::startPickersAsReadings(*this);
    // The remarks hold no more than the administered-medicine save takes.
    ::ui::limitTexts({{ui->txtRemarks,
                       db::parameterLength(u"STATION..sp_Nurse_Save_Patient_AdministeredMedicines", u"Remarks"),
                       QStringLiteral("Remarks")}});
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->lblMed_4->setVisible(false);
    // The window drops a typed apostrophe in every box; the quantity boxes
    // take only the decimal keys.
    const ui::KeyFilter::CharRule decimalKeys = [](QChar ch) {
        int code = ch.unicode();
        FilterDecimalKey(code);
        return code != 0;
    };
    ui::KeyFilter::install(ui->txtQuantity, ui::KeyFilter::NoQuote, decimalKeys);
    ui::KeyFilter::install(ui->txtUnused, ui::KeyFilter::NoQuote, decimalKeys);
    ui::KeyFilter::install(ui->txtRecievedFromPx, ui::KeyFilter::NoQuote);
    ui::KeyFilter::install(ui->txtRemarks, ui::KeyFilter::NoQuote);
    ui->txtQuantity->installEventFilter(this);

    // The medicine's name gives way to the quantities that tell its lines apart.
    ui->mshFlexList->setFreeTextColumn(2);
    ui->mshflexMeds->setFreeTextColumn(2);
    ui->mshFlexTrans->setFreeTextColumn(3);
    // The remarks of an administration give way to its dates and quantity,
    // which stay clear of the scroll bar.
    ui->mshflexDetails->setFreeTextColumn(5);
    // Rows of one line, so that the lists of the lower half show several
    // transactions and administrations whole.
    for (ui::FlexGrid *g : {ui->mshFlexList, ui->mshflexMeds, ui->mshFlexTrans, ui->mshflexDetails}) {
        g->setWordWrap(false);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    }
    connect(ui->mshFlexList, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row >= 1)
            mshFlexList_Click(row);
    });
    connect(ui->mshflexMeds, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row >= 1)
            mshflexMeds_Click(row);
    });
    connect(ui->cmdOption_0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(ui->cmdOption_1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &frmAdministeredMeds::cmdUpdate_Click);
    connect(ui->cmdReset, &QPushButton::clicked, this, &frmAdministeredMeds::cmdReset_Click);
    connect(ui->cmdAdvQty, &QPushButton::clicked, this, &frmAdministeredMeds::cmdAdvQty_Click);
    connect(ui->cmdUpdateUnusedMeds, &QPushButton::clicked, this, &frmAdministeredMeds::cmdUpdateUnusedMeds_Click);
    connect(ui->cmdPrintMedsSheet, &QPushButton::clicked, this, &frmAdministeredMeds::cmdPrintMedsSheet_Click);
    connect(ui->chkFromPx, &QCheckBox::toggled, this, &frmAdministeredMeds::chkFromPx_Click);
    connect(ui->chkOrder, &QCheckBox::toggled, this, &frmAdministeredMeds::chkOrder_Click);
    connect(ui->chkUnusedEntry, &QCheckBox::toggled, this, &frmAdministeredMeds::chkUnusedEntry_Click);
    connect(ui->tabAdministered, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index == 0)
            Form_Load();
    });
    Form_Load();
}

frmAdministeredMeds::~frmAdministeredMeds() = default;

QLabel *frmAdministeredMeds::lblMed(int index) const
{
    switch (index) {
    case 4:
        return ui->lblMed_4;
    case 5:
        return ui->lblMed_5;
    case 6:
        return ui->lblMed_6;
    default:
        return ui->lblMed_7;
    }
}

bool frmAdministeredMeds::eventFilter(QObject *watched, QEvent *event)
{
    // The box getting the focus back when a message box or another window
    // closes is no new visit: telling again would never let the nurse go.
    if (watched == ui->txtQuantity && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtQuantity_GotFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdministeredMeds::Form_Load()
{
    ui::guarded([this] { load(); });
}

void frmAdministeredMeds::load()
{
    ui->chkFromPx->setChecked(false);
    ui->chkOrder->setChecked(false);
    ui->txtRecievedFromPx->setText(QStringLiteral("0"));
    ui->tabAdministered->setCurrentIndex(0);
    ui->cmdAdvQty->setVisible(gAdmMedsAdvQty);
    ui->cmdReset->setVisible(gAdmMedsAdvQty);
    ui->txtRemarks->setFixedHeight(ui::FlexGrid::twipsToPixels(gAdmMedsAdvQty ? 360 : 870));
    for (int i = 4; i <= 7; ++i)
        lblMed(i)->clear();
    ui->txtQuantity->clear();
    ui->txtRemarks->clear();
    setDateToServerNow();
    ClearMedicineDetails();
    LoadPatientMedicines();
    ui->chkUnusedEntry->setChecked(false);
    ui->fraUnusedMeds->setEnabled(false);
    ui->txtUnused->clear();
    ui->txtUnused->setEnabled(false);
    ui->cmdUpdateUnusedMeds->setEnabled(false);
    clearAdvance();
}

void frmAdministeredMeds::setDateToServerNow()
{
    const QDateTime now = GetServerDateTime();
    ui->dtpADM->setMaximumDateTime(now);
    ui->dtpADM->setDateTime(now);
}

void frmAdministeredMeds::clearAdvance()
{
    m_advance.reset();
    ui->lblEquivalent->clear();
}

void frmAdministeredMeds::LoadPatientMedicines()
{
    ui::FlexGrid &g = *ui->mshFlexList;
    clearAndLayOut(g, 12, kListColumns);
    m_list = db::Recordset();
    db::Connection &conn = shell::connection();
    // The hospital's procedure writes the lines of the issues the pharmacy
    // made since (its own program's too), which the list reads. Like any
    // save it waits for another desktop's, the status bar saying so; one
    // that waited too long is told once (the nurse saved nothing: the list
    // may lack the newest issues), and the lines already written are
    // listed.
    try {
        pharmacy::writeMedicineLines(conn, m_admissionId);
    } catch (const db::DbError &e) {
        if (e.kind() != db::DbError::Kind::Busy)
            throw;
        info(linesNotBroughtUpToDateText());
    }
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {m_admissionId});
    m_list = rs;
    if (!rs.isEmpty()) {
        g.bindRecordset(rs);
        layOut(g, kListColumns, false);
    }
    for (int c : {4, 5, 9})
        g.setColAlignment(c, Qt::AlignCenter);
    const bool lines = hasRows(g);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->mshFlexList, ui->cmdOption_0, ui->mshflexDetails,
                                                       ui->mshflexMeds, ui->mshFlexTrans, ui->chkFromPx, ui->chkOrder,
                                                       ui->cmdPrintMedsSheet})
        w->setEnabled(lines);
}

void frmAdministeredMeds::ClearMedicineDetails()
{
    ui->tabAdministered->setTabText(0, QString());
    // Until a medicine is picked the tab has no caption: no blank tab stands
    // above the transactions.
    ui->tabAdministered->tabBar()->hide();
    clearAndLayOut(*ui->mshflexMeds, 7, kMedsEmpty);
    clearAndLayOut(*ui->mshFlexTrans, 14, transColumns(false));
    clearAndLayOut(*ui->mshflexDetails, 6, kDetailColumns);
}

void frmAdministeredMeds::mshFlexList_Click(int row)
{
    ui::guarded([this, row] { listClick(row); });
}

void frmAdministeredMeds::listClick(int row)
{
    ui::FlexGrid &g = *ui->mshFlexList;
    g.setRow(row);
    auto cell = [&g, row](int col) { return g.textMatrix(row, col).trimmed(); };
    ClearMedicineDetails();
    m_itemCode.clear();
    m_lineRequestNum.clear();
    m_transRequestNum.clear();
    m_keptAdmission.clear();
    m_lineSlip.clear();
    m_lineKept = db::Decimal();
    m_slipLeft.reset();
    m_shown = db::LoadedRecord();
    ui->txtQuantity->clear();
    ui->txtRemarks->clear();
    for (int i = 4; i <= 7; ++i)
        lblMed(i)->clear();
    clearAdvance();
    ui->txtRecievedFromPx->setText(QStringLiteral("0"));
    ui->fraUnusedMeds->setEnabled(true);

    m_lineRequestNum = cell(6);
    m_itemCode = cell(1);
    m_lineSlip = cell(11);
    m_keptAdmission = m_admissionId;
    m_lineKept = text::leadingNumber(cell(9));
    // What the Update and the unused quantity write back, as shown now.
    m_shown = listedLineRecord(m_list, row - 1);
    // What is left of the line's issue, as the save reads it again: a
    // return asked of the pharmacy or a second line of the slip may leave
    // less than the line itself shows. The issues that name no slip are
    // one issue of the item.
    m_slipLeft = charges::leftOfIssue(shell::connection(), m_admissionId, cell(11), m_itemCode);
    const QString blank = QStringLiteral(" ");
    lblMed(4)->setText(cell(6) + blank);
    lblMed(5)->setText(cell(2) + blank);
    lblMed(6)->setText(text::plainNumber(text::leadingNumber(cell(4)) - text::leadingNumber(cell(7))) + blank);
    lblMed(7)->setText(cell(5) + blank);
    ui->txtRecievedFromPx->setText(cell(7));
    ui->tabAdministered->setTabText(0, QStringLiteral("Detailed Transaction of ( ") + cell(2) + QStringLiteral(" )"));
    ui->tabAdministered->tabBar()->show();
    ui->fraEntry->setEnabled(true);

    LoadItemTransactions();
    LoadAdministeredDetails();

    const QString orderDate = cell(8);
    if (!orderDate.isEmpty()) {
        ui->chkOrder->setChecked(true);
        const QDateTime dt = readDate(orderDate);
        if (dt.isValid())
            ui->dtpOrder->setDateTime(dt);
        ui->dtpOrder->setEnabled(true);
    } else {
        ui->dtpOrder->setEnabled(false);
        ui->chkOrder->setChecked(false);
    }
    colourRows(g, row);
    g.setCurrentCell(row - 1, 1);
    g.setFocus();

    ui->txtQuantity->setReadOnly(false);
    ui->txtQuantity->setStyleSheet(QStringLiteral("background-color: white;"));
    clearAdvance();
    ui->txtQuantity->clear();
    ui->txtRemarks->clear();
}

void frmAdministeredMeds::LoadItemTransactions()
{
    ui::FlexGrid &g = *ui->mshflexMeds;
    clearAndLayOut(g, 7, kMedsColumns);
    const db::Recordset rs = ofSlip(
        shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem"),
                                          {m_admissionId, m_itemCode}),
        m_lineSlip);
    if (!rs.isEmpty()) {
        g.bindRecordset(rs);
        layOut(g, kMedsColumns, false);
    }
    if (hasRows(g)) {
        g.setEnabled(true);
        ui->cmdOption_0->setEnabled(true);
        medsClick(1);
        // Each issue's time to the second with its AM or PM, read from the
        // stored value (the result's first column) and not from the grid's
        // text.
        for (int r = 1; r < g.rows() && r - 1 < rs.recordCount(); ++r) {
            const QDateTime dt = storedDateTime(rs.at(r - 1, 0));
            if (dt.isValid())
                g.setTextMatrix(r, 1, text::usDateTime(dt));
        }
    } else {
        g.setEnabled(false);
        ui->cmdOption_0->setEnabled(false);
    }
}

void frmAdministeredMeds::mshflexMeds_Click(int row)
{
    ui::guarded([this, row] { medsClick(row); });
}

void frmAdministeredMeds::medsClick(int row)
{
    ui::FlexGrid &g = *ui->mshflexMeds;
    g.setRow(row);
    ui::FlexGrid &trans = *ui->mshFlexTrans;
    clearAndLayOut(trans, 14, transColumns(true));
    m_transRequestNum = g.textMatrix(row, 6).trimmed();
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("Inventory.dbo.Drug_ListPostedDrugs"),
        {m_admissionId, QStringLiteral("3"), g.textMatrix(row, 3).trimmed(), m_transRequestNum});
    trans.bindRecordset(rs);
    layOut(trans, transColumns(true), false);
    colourRows(g, row);
    g.setCurrentCell(row - 1, 0);
}

void frmAdministeredMeds::LoadAdministeredDetails()
{
    ui::FlexGrid &g = *ui->mshflexDetails;
    clearAndLayOut(g, 6, kDetailColumns);
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_AdministeredMeds_Details"), {m_admissionId, m_itemCode, m_lineRequestNum});
    if (!rs.isEmpty()) {
        g.bindRecordset(rs);
        layOut(g, kDetailColumns, false);
    }
}

std::optional<db::Decimal> frmAdministeredMeds::pickedLineLeft() const
{
    const auto posted = strictNumber(lblMed(6)->text());
    const auto given = strictNumber(lblMed(7)->text());
    if (!posted || !given)
        return std::nullopt;
    const db::Decimal left = *posted - *given - m_lineKept;
    return m_slipLeft ? std::min(left, *m_slipLeft) : left;
}

bool frmAdministeredMeds::pickedLineHasNothingLeft() const
{
    const auto left = pickedLineLeft();
    return !left || *left <= db::Decimal();
}

void frmAdministeredMeds::txtQuantity_GotFocus()
{
    if (!m_itemCode.isEmpty() && pickedLineHasNothingLeft())
        info(QStringLiteral("No more available ") + lblMed(5)->text()
             + QStringLiteral(" to administer. Please request from Pharmacy department."));
}

void frmAdministeredMeds::cmdOption_Click(int index)
{
    if (index == 1) {
        done(QDialog::Rejected);
        return;
    }
    ui::guarded([this] { save(); });
}

db::Decimal frmAdministeredMeds::shownAvailable() const
{
    // What goes home with the patient or stays unused is not given either.
    db::Decimal available =
        text::leadingNumber(text::plainNumber(text::leadingNumber(lblMed(6)->text().trimmed())
                                              - text::leadingNumber(lblMed(7)->text().trimmed())))
        - m_lineKept;
    if (m_slipLeft)
        available = std::min(available, *m_slipLeft);
    return available;
}

void frmAdministeredMeds::save()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    const db::Decimal available = shownAvailable();
    // The quantity is the whole text: "1/2" is no quantity, not 1.
    const std::optional<db::Decimal> quantity = strictNumber(ui->txtQuantity->text());
    const auto refuse = [this] {
        info(QStringLiteral("You have entered an invalid quantity."));
        if (ui->txtQuantity->isEnabled()) {
            ui->txtQuantity->setFocus();
            ui->txtQuantity->selectAll();
        }
    };
    if (!quantity || *quantity <= db::Decimal() || *quantity > available) {
        refuse();
        return;
    }
    if (ui::msgBox(QStringLiteral("Save administered medicine?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Confirmation"))
        != ui::Answer::Yes)
        return;
    Administration a;
    a.admissionId = m_keptAdmission;
    a.itemCode = m_itemCode;
    a.quantity = *quantity;
    a.lineRequestNum = m_lineRequestNum;
    a.administeredAt = ui->dtpADM->dateTime();
    a.userId = gValidatedUserId;
    a.transRequestNum = m_transRequestNum;
    a.remarks = ui->txtRemarks->toPlainText();
    try {
        saveAdministration(shell::connection(), a, m_advance);
    } catch (const MoreThanLeft &) {
        // The quantity fitted what the window showed: a dose given, a
        // quantity kept or a return since the line was read took what this
        // dose would use. The line is shown as it is now, and the nurse is
        // told why rather than that she typed a wrong quantity.
        const db::Decimal givenBefore = text::leadingNumber(lblMed(7)->text().trimmed());
        const bool listed = reloadPickedLine();
        if (listed && shownAvailable() >= available)
            refuse();
        else if (listed && text::leadingNumber(lblMed(7)->text().trimmed()) > givenBefore)
            info(doseGivenElsewhereText(), ui::Icon::Exclamation);
        else
            info(db::changedElsewhereText(), ui::Icon::Exclamation);
        return;
    }
    info(QStringLiteral("Administered medicines successfully recorded."));
    load();
}

void frmAdministeredMeds::chkFromPx_Click()
{
    const bool on = ui->chkFromPx->isChecked();
    ui->txtRecievedFromPx->setEnabled(on);
    ui->chkFromPx->setStyleSheet(on ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 0, 255);"));
    ui->cmdUpdate->setEnabled(ui->chkOrder->isChecked() || on);
}

void frmAdministeredMeds::chkOrder_Click()
{
    const bool on = ui->chkOrder->isChecked();
    const QDateTime admitted = readDate(m_dateAdmitted);
    if (admitted.isValid()) {
        ui->dtpOrder->setMinimumDateTime(admitted);
        ui->dtpOrder->setDateTime(admitted);
    }
    ui->dtpOrder->setEnabled(on);
    ui->chkOrder->setStyleSheet(on ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 0, 255);"));
    ui->cmdUpdate->setEnabled(ui->chkFromPx->isChecked() || on);
}

void frmAdministeredMeds::cmdUpdate_Click()
{
    ui::guarded([this] { update(); });
}

void frmAdministeredMeds::update()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    // A line must be picked: without one there is no line to write to.
    const db::Decimal lineRequest = text::leadingNumber(lblMed(4)->text().trimmed());
    if (lineRequest <= db::Decimal()) {
        info(QStringLiteral("Please pick a medicine from the list of medicines."));
        return;
    }
    if (ui->chkOrder->isChecked()
        && ui::msgBox(QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?"), ui::Buttons::YesNo,
                      ui::Icon::Critical, QStringLiteral("Confirmation"))
               != ui::Answer::Yes) {
        ui->dtpOrder->setFocus();
        return;
    }
    for (;;) {
        frmTransaction_UserValidation::ask(this);
        if (!gValidatedUserId.isEmpty())
            break;
        if (ui::msgBox(QStringLiteral("Transaction data will not be saved! \r\nAre you sure you want to save this transaction?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return;
    }
    // Written only while the line is as the window showed it: another
    // desktop's quantity or order date is not written over unseen.
    const std::optional<db::LoadedRecord> changedElsewhere = updatePatientMedicine(
        shell::connection(), m_admissionId, lineRequest, m_shown,
        text::leadingNumber(ui->txtRecievedFromPx->text().trimmed()),
        ui->chkOrder->isChecked() ? std::optional<QDateTime>(ui->dtpOrder->dateTime()) : std::nullopt, gValidatedUserId);
    if (changedElsewhere) {
        showChangedElsewhere();
        return;
    }
    info(QStringLiteral("Medicine : ") + lblMed(5)->text().trimmed() + QStringLiteral(" Successfully Updated."));
    load();
    ui->cmdUpdate->setEnabled(false);
}

void frmAdministeredMeds::cmdReset_Click()
{
    ui::guarded([this] {
        ui->txtQuantity->setReadOnly(false);
        ui->txtQuantity->setStyleSheet(QStringLiteral("background-color: white;"));
        clearAdvance();
        ui->txtQuantity->clear();
        ui->txtRemarks->clear();
        setDateToServerNow();
    });
}

void frmAdministeredMeds::cmdAdvQty_Click()
{
    if (m_itemCode.isEmpty())
        return;
    if (pickedLineHasNothingLeft()) {
        info(QStringLiteral("No more available ") + lblMed(5)->text()
             + QStringLiteral(" to administer. Please request from Pharmacy department."));
        return;
    }
    ui::guarded([this] {
        frmMedQuantity dialog(*this, this);
        dialog.IdNum = m_keptAdmission;
        dialog.DrugID = m_itemCode;
        dialog.DrugName = lblMed(5)->text();
        const double posted = text::leadingNumber(lblMed(6)->text().trimmed()).toDouble();
        dialog.QtyPosted = long(std::nearbyint(posted));
        dialog.LoadLastAdvanceQuantity();
        ui::execModal(dialog);
    });
}

void frmAdministeredMeds::setAdvanceEntry(const AdvanceEntry &entry, const QString &quantity, const QString &equivalent)
{
    m_advance = entry;
    ui->txtQuantity->setReadOnly(true);
    ui->txtQuantity->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
    ui->txtQuantity->setText(quantity);
    ui->lblEquivalent->setText(equivalent);
}

void frmAdministeredMeds::chkUnusedEntry_Click()
{
    if (ui->chkUnusedEntry->isChecked()) {
        ui->fraUnusedMeds->setEnabled(true);
        ui->txtUnused->setEnabled(true);
        ui->cmdUpdateUnusedMeds->setEnabled(true);
        ui->txtUnused->setText(ui->mshFlexList->textMatrix(ui->mshFlexList->row(), 9));
        ui->txtUnused->selectAll();
        ui->txtUnused->setFocus();
    } else {
        ui->fraUnusedMeds->setEnabled(false);
        ui->txtUnused->setEnabled(false);
        ui->cmdUpdateUnusedMeds->setEnabled(false);
        ui->txtUnused->clear();
    }
}

void frmAdministeredMeds::cmdUpdateUnusedMeds_Click()
{
    ui::guarded([this] { saveUnused(); });
}

void frmAdministeredMeds::saveUnused()
{
    const ui::FlexGrid &g = *ui->mshFlexList;
    const int row = g.row();
    const db::Decimal remaining = text::leadingNumber(g.textMatrix(row, 4)) - text::leadingNumber(g.textMatrix(row, 5));
    const db::Decimal sequence = text::leadingNumber(g.textMatrix(row, 10));
    const QString refNum = g.textMatrix(row, 11).trimmed();
    if (ui->txtUnused->text().trimmed().isEmpty()) {
        info(QStringLiteral("Please enter quantity of unused medicine(s)."), ui::Icon::Critical);
        ui->txtUnused->setFocus();
        return;
    }
    // The whole text is the quantity: "1/2" is none.
    const std::optional<db::Decimal> unused = strictNumber(ui->txtUnused->text());
    if (!unused || *unused < db::Decimal() || *unused > remaining) {
        info(QStringLiteral("Invalid quantity entered! It should be <=") + text::plainNumber(remaining));
        ui->txtUnused->setText(g.textMatrix(row, 9));
        ui->txtUnused->setFocus();
        return;
    }
    // Written only while the row keeps what the list showed.
    const std::optional<db::Decimal> shown =
        row >= 1 && row <= m_list.recordCount()
            ? std::optional<db::Decimal>(db::Recordset::valueToDecimal(m_list.at(row - 1, 8)))
            : std::optional<db::Decimal>(text::leadingNumber(g.textMatrix(row, 9)));
    try {
        if (!saveUnusedQuantity(shell::connection(), m_admissionId, g.textMatrix(row, 1).trimmed(), sequence, refNum,
                                *unused, shown)) {
            showChangedElsewhere();
            return;
        }
    } catch (const MoreThanLeft &refused) {
        // A dose or a return since the list was read left less to keep.
        info(QStringLiteral("Invalid quantity entered! It should be <=") + text::plainNumber(refused.left()));
        ui->txtUnused->setText(g.textMatrix(row, 9));
        ui->txtUnused->setFocus();
        return;
    }
    info(QStringLiteral("Unused medicine(s) successfully saved."));
    load();
}

void frmAdministeredMeds::showChangedElsewhere()
{
    ui::msgBox(db::changedElsewhereText(), ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
    reloadPickedLine();
}

bool frmAdministeredMeds::reloadPickedLine()
{
    // The line as it is now: the list read again and the same line picked.
    const QString sequence = ui->mshFlexList->textMatrix(ui->mshFlexList->row(), 10).trimmed();
    load();
    ui::FlexGrid &g = *ui->mshFlexList;
    for (int r = 1; r < g.rows(); ++r) {
        if (!sequence.isEmpty() && g.textMatrix(r, 10).trimmed() == sequence) {
            listClick(r);
            return true;
        }
    }
    return false;
}

void frmAdministeredMeds::cmdPrintMedsSheet_Click()
{
    ui::guarded([this] {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Medication_Sheet.rpt")),
                          {m_admissionId, gHospitalName, gHospitalAddress});
        ShowCrystalReport(false, QStringLiteral("Medication Sheet"), false, true);
    });
}

} // namespace supplies
