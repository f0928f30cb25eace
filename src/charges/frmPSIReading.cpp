/*
 * Runs the dialog that takes a tank number and two pressure readings for one charge row and hands
 * back the pressure used. ask fills in the row, shows the dialog modally and then reads
 * gConsumedPsi, the global that save sets. The reading boxes start locked; LookUpTank opens them
 * and carries over the tank's previous last reading when its record allows it. The Enter handlers
 * guide the typing, while the two Validate methods decide what save accepts. lblConsumed joins the
 * steps: ValidateLastReading writes the difference there and save takes its result from it.
 */
#include "charges/frmPSIReading.h"

#include "charges/ChargeLines.h"
#include "charges/Oxygen.h"
#include "platform/db/Connection.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "ui_frmPSIReading.h"

#include <QRegularExpressionValidator>

frmPSIReading::frmPSIReading(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmPSIReading>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The pattern also matches an empty text, so Enter in an empty box still emits returnPressed
    // and reaches the handler.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), this);
    for (QLineEdit *box : {ui->txtTank, ui->txtInitialReading, ui->txtLastReading})
        box->setValidator(digits);
    // The tank's number goes with the line to the oxygen monitoring; the box
    // holds no more than it takes.
    ::ui::limitText(ui->txtTank, db::parameterLength(u"STATION..sp_Save_Oxygen_Monitoring", u"TankNum"),
                    QStringLiteral("Tank #"));
    connect(ui->txtTank, &QLineEdit::returnPressed, this, &frmPSIReading::LookUpTank);
    connect(ui->txtInitialReading, &QLineEdit::returnPressed, this, &frmPSIReading::initialEntered);
    connect(ui->txtLastReading, &QLineEdit::returnPressed, this, &frmPSIReading::lastEntered);
    // The consumption shown follows the readings however a box is left
    // (Enter, Tab, a click on Save): a figure of readings since changed
    // would show one quantity while Save charges another.
    for (QLineEdit *box : {ui->txtInitialReading, ui->txtLastReading})
        connect(box, &QLineEdit::textChanged, this, &frmPSIReading::showConsumed);
    connect(ui->lblExit_1, &QPushButton::clicked, this, &frmPSIReading::save);
    connect(ui->lblExit_0, &QPushButton::clicked, this, &frmPSIReading::closeWithoutReading);
    connect(ui->imgLegend, &QToolButton::clicked, this, &frmPSIReading::exitOnly);
}

frmPSIReading::~frmPSIReading() = default;

// The reading boxes stay read-only until LookUpTank opens them, so the tank comes before the
// readings. Code and Description must be set before the dialog is shown, as ask does.
void frmPSIReading::showEvent(QShowEvent *event)
{
    ui->lblCode->setText(Code + QLatin1Char(' '));
    ui->lblDescription->setText(Description + QLatin1Char(' '));
    ui->lblConsumed->clear();
    ui->txtInitialReading->clear();
    ui->txtLastReading->clear();
    ui->txtInitialReading->setReadOnly(true);
    ui->txtLastReading->setReadOnly(true);
    ui->txtTank->clear();
    ui->txtTank->setReadOnly(false);
    ui->txtTank->setFocus();
    QDialog::showEvent(event);
}

void frmPSIReading::notify(const QString &text)
{
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Critical, QStringLiteral("Notification"));
}

// Takes the newest oxygen record of the tank and decides from it which boxes open. With 2000 and
// 1500 on record, the initial reading is filled with 1500 and locked, and only the last one is
// typed. With no record, both boxes open for typing.
void frmPSIReading::LookUpTank()
{
    // Cleared before any check, so readings typed for one tank cannot stay beside the number of
    // another when the lookup stops early.
    ui->txtInitialReading->clear();
    ui->txtLastReading->clear();
    ui->lblConsumed->clear();
    const QString tank = ui->txtTank->text().trimmed();
    if (tank.isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please enter Tank #."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     QStringLiteral("Notification"));
        return;
    }
    // For this client the tank is searched under any item, and the item's name is joined in for
    // the mismatch message below. Otherwise the search is limited to the row's own item code.
    const bool drw = gClientName.trimmed().toUpper() == QLatin1String("DRW");
    db::Recordset rs;
    try {
        if (drw)
            rs = shell::connection().open(
                QStringLiteral("SELECT top 1 CSR.*,OT.OTHERREVENUE AS ITEMNAME From INVENTORY..tbCSROxygen CSR "
                               "LEFT OUTER JOIN BUILD_FILE..TBCOOTHERREVENUE OT ON OT.OTHERREVENUEID = CSR.ITEMID "
                               "WHERE TankNum = ? ORDER BY TransDate DESC"),
                {tank});
        else
            rs = shell::connection().open(QStringLiteral("SELECT top 1 * From INVENTORY..tbCSROxygen Where ItemID = ? "
                                                         "and TankNum = ? ORDER BY ItemID, TransDate DESC"),
                                          {Code.trimmed(), tank});
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    // Both properties are needed: showEvent makes the boxes read-only, and an earlier lookup may
    // have disabled them as well.
    auto openBoth = [this] {
        for (QLineEdit *box : {ui->txtInitialReading, ui->txtLastReading}) {
            box->setEnabled(true);
            box->setReadOnly(false);
        }
        ui->txtInitialReading->setFocus();
    };
    if (rs.eof()) {
        openBoth();
        return;
    }
    const db::Decimal initial = rs.number(QStringLiteral("InitialR"));
    const db::Decimal last = rs.number(QStringLiteral("LastR"));
    // Must come before the comparison with the initial reading: a record of 2000 and 0 would pass
    // that one too and carry over 0 as the start. Outside DRW a used-up tank number may be taken
    // again with fresh readings.
    if (last <= db::Decimal()) {
        if (drw) {
            ::ui::msgBox(QStringLiteral("This Tank # is already consumed. Please enter a new Tank #."), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, QStringLiteral("Notification"));
            ui->txtTank->clear();
            ui->txtInitialReading->setEnabled(false);
            ui->txtLastReading->setEnabled(false);
            return;
        }
        openBoth();
        return;
    }
    if (initial >= last) {
        // Only the DRW query can return a record of another item. The reading boxes are not opened
        // in that case.
        if (drw && rs.text(QStringLiteral("ItemID")).trimmed() != Code.trimmed()) {
            ::ui::msgBox(QStringLiteral("This tank number is for ") + rs.text(QStringLiteral("ITEMNAME"))
                             + QStringLiteral(". Please make sure the right tank is entered and the corresponding "
                                              "measurement is correct."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
            return;
        }
        // The tank goes on from where its last use ended, so the old last reading becomes the new
        // initial one.
        ui->txtInitialReading->setText(last.toPlainString());
        ui->txtInitialReading->setReadOnly(true);
        ui->txtInitialReading->setEnabled(false);
        ui->txtTank->setText(rs.text(QStringLiteral("TankNum")));
        ui->txtLastReading->setEnabled(true);
        ui->txtLastReading->setReadOnly(false);
        ui->txtLastReading->setFocus();
        return;
    }
    // Reached when the recorded last reading is above the initial one, such as 500 and 800;
    // nothing is carried over from such a record.
    openBoth();
}

// Equal readings pass here, because only a last reading above the initial one is refused;
// lastEntered and ValidateLastReading turn equality down.
void frmPSIReading::initialEntered()
{
    const db::Decimal initial = text::leadingNumber(ui->txtInitialReading->text());
    const db::Decimal last = text::leadingNumber(ui->txtLastReading->text());
    if (initial <= db::Decimal()) {
        notify(QStringLiteral("INVALID Initial Reading! It should be > 0"));
        return;
    }
    if (last > initial) {
        notify(QStringLiteral("INVALID Initial Reading! It should be > Last Reading"));
        ui->txtInitialReading->selectAll();
        return;
    }
    ui->txtLastReading->setFocus();
}

// Enter here checks the pair and moves on to the Save button; nothing is written to the grid yet.
void frmPSIReading::lastEntered()
{
    const db::Decimal initial = text::leadingNumber(ui->txtInitialReading->text());
    const db::Decimal last = text::leadingNumber(ui->txtLastReading->text());
    if (last < db::Decimal()) {
        notify(QStringLiteral("INVALID Last Reading! It should be >= 0"));
        return;
    }
    if (initial <= last) {
        notify(QStringLiteral("INVALID Last Reading! It should be < Initial Reading"));
        ui->txtLastReading->selectAll();
        return;
    }
    ui->lblConsumed->setText((initial - last).toPlainString());
    ui->lblExit_1->setFocus();
}

void frmPSIReading::showConsumed()
{
    const db::Decimal initial = text::leadingNumber(ui->txtInitialReading->text());
    const db::Decimal last = text::leadingNumber(ui->txtLastReading->text());
    // The empty test tells a missing reading from a typed 0, which is valid for a tank used up.
    // 1500 and 1200 show 300; 1500 and 1500 show nothing.
    const bool valid = !ui->txtLastReading->text().trimmed().isEmpty() && last >= db::Decimal() && initial > last;
    ui->lblConsumed->setText(valid ? (initial - last).toPlainString() : QString());
}

// Leaves equal readings to ValidateLastReading, so 1500 and 1500 are reported as a fault of the
// last reading.
bool frmPSIReading::ValidateInitialReading()
{
    const db::Decimal initial = text::leadingNumber(ui->txtInitialReading->text());
    const db::Decimal last = text::leadingNumber(ui->txtLastReading->text());
    QString message;
    if (initial <= db::Decimal())
        message = QStringLiteral("INVALID Initial Reading! It should be greater than zero(0)");
    else if (last > initial)
        message = QStringLiteral("INVALID Initial Reading! It should be greater than the Last Reading");
    if (message.isEmpty())
        return true;
    notify(message);
    ui->txtInitialReading->selectAll();
    ui->txtInitialReading->setFocus();
    return false;
}

bool frmPSIReading::ValidateLastReading()
{
    const db::Decimal initial = text::leadingNumber(ui->txtInitialReading->text());
    const db::Decimal last = text::leadingNumber(ui->txtLastReading->text());
    QString message;
    if (ui->txtLastReading->text().trimmed().isEmpty() || last < db::Decimal())
        message = QStringLiteral("INVALID Last Reading! It should be zero or equal to zero(0).");
    else if (initial <= last)
        message = QStringLiteral("INVALID Last Reading! It should be less than the Initial Reading");
    if (message.isEmpty()) {
        // save reads this label afterwards, so the figure is set here from the very readings just
        // checked.
        ui->lblConsumed->setText((initial - last).toPlainString());
        return true;
    }
    notify(message);
    ui->txtLastReading->selectAll();
    ui->txtLastReading->setFocus();
    return false;
}

std::optional<qint32> frmPSIReading::ask(QWidget *parent, ui::CellTable &grid, int row)
{
    // Cleared first, so leaving through exitOnly cannot answer with the consumption of an earlier
    // row.
    gConsumedPsi = 0;
    frmPSIReading dlg(parent);
    dlg.Code = grid.cell(row, charges::colCode);
    dlg.Description = grid.cell(row, charges::colDescription);
    dlg.Grid = &grid;
    dlg.SelectedRow = row;
    ui::execModal(dlg);
    const qint32 consumed = gConsumedPsi;
    // A result of 0 counts as no reading, so the caller gets either a positive number or no value.
    return consumed > 0 ? std::optional<qint32>(consumed) : std::nullopt;
}

void frmPSIReading::save()
{
    // The initial reading is checked first and a failure skips the second check, so one message
    // appears at a time. The grid and gConsumedPsi are untouched until both pass.
    if (!ValidateInitialReading() || !ValidateLastReading())
        return;
    if (Grid) {
        Grid->setCell(SelectedRow, charges::colInitialPsi, ui->txtInitialReading->text());
        Grid->setCell(SelectedRow, charges::colLastPsi, ui->txtLastReading->text());
        Grid->setCell(SelectedRow, charges::colTank, ui->txtTank->text());
    }
    gConsumedPsi = charges::roundConsumed(ui->lblConsumed->text());
    accept();
}

void frmPSIReading::closeWithoutReading()
{
    // The loop relies on the initial, last and tank columns standing next to each other in that
    // span; a column put between them would be emptied too.
    if (Grid) {
        Grid->setCell(SelectedRow, charges::colPsiFlag, QStringLiteral("0"));
        for (int c = charges::colInitialPsi; c <= charges::colTank; ++c)
            Grid->setCell(SelectedRow, c, QString());
    }
    gConsumedPsi = 0;
    reject();
}

// Unlike closeWithoutReading, this leaves the row's flag and readings as they are. ask still
// answers no value, since it cleared gConsumedPsi beforehand.
void frmPSIReading::exitOnly()
{
    reject();
}
