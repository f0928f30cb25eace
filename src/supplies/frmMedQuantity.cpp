/*
 * Turns a dose stated as an amount of a unit into a quantity for the medicine line picked in the
 * owning window. The opener fills the public fields first and then calls LoadLastAdvanceQuantity,
 * which looks up the newest entry by IdNum and DrugID and either locks the boxes or opens them.
 * Typing is checked as it happens, and cmdSave_Click checks the boxes again before converting. The
 * result leaves through setAdvanceEntry on the owner, which must outlive the dialog because it is
 * held by reference.
 */
#include "supplies/frmMedQuantity.h"

#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "supplies/AdministeredMeds.h"
#include "supplies/frmAdministeredMeds.h"
#include "ui_frmMedQuantity.h"

#include <QLabel>

namespace supplies {

namespace {

const QString kOpen = QStringLiteral("background-color: rgb(192, 255, 255); font: bold 13pt \"MS Sans Serif\";");
const QString kLocked = QStringLiteral("background-color: rgb(224, 224, 224); font: bold 13pt \"MS Sans Serif\";");

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
}

} // namespace

frmMedQuantity::frmMedQuantity(frmAdministeredMeds &owner, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmMedQuantity>()), m_owner(owner)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // FilterDecimalKey works on the code in place, and a code left at zero means the key is
    // refused.
    const ui::KeyFilter::CharRule decimalKeys = [](QChar ch) {
        int code = ch.unicode();
        FilterDecimalKey(code);
        return code != 0;
    };
    for (QLineEdit *box : {ui->txtAmtPosted, ui->txtCurrentAmt, ui->txtAmtAdministered}) {
        ui::KeyFilter::install(box, ui::KeyFilter::Modes(), decimalKeys);
        box->setStyleSheet(kOpen);
    }
    ui->txtUnit->setStyleSheet(kOpen);
    // An amount administered was checked against the old figures, so a change in either box
    // empties it and it must be typed again.
    connect(ui->txtAmtPosted, &QLineEdit::textChanged, ui->txtAmtAdministered, &QLineEdit::clear);
    connect(ui->txtCurrentAmt, &QLineEdit::textChanged, ui->txtAmtAdministered, &QLineEdit::clear);
    connect(ui->txtAmtAdministered, &QLineEdit::textChanged, this, &frmMedQuantity::amountAdministeredChanged);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmMedQuantity::cmdSave_Click);
    // Close calls done() directly because reject() is overridden to do nothing.
    connect(ui->cmdClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

frmMedQuantity::~frmMedQuantity() = default;

void frmMedQuantity::reject()
{
    // No control box: Close is the way out.
}

void frmMedQuantity::LoadLastAdvanceQuantity()
{
    ui->lblMedicine->setText(DrugName);
    ui->lblPosted->setText(QString::number(QtyPosted));
    const std::optional<LastAdvance> last = lastAdvance(shell::connection(), IdNum, DrugID);
    // Lock and colour are set on each load in both directions, so boxes locked for one medicine
    // open again for a medicine without an entry.
    for (QLineEdit *box : {ui->txtUnit, ui->txtCurrentAmt, ui->txtAmtPosted}) {
        box->setReadOnly(last.has_value());
        box->setStyleSheet(last ? kLocked : kOpen);
    }
    if (last) {
        ui->txtUnit->setText(last->unit);
        // What remains after the last entry becomes the new current amount: 10 with 4 administered
        // opens as 6.
        ui->txtCurrentAmt->setText(text::plainNumber(last->currentAmount - last->amountAdministered));
        ui->txtAmtPosted->setText(last->postedAmount);
    } else {
        ui->txtUnit->clear();
        ui->txtCurrentAmt->clear();
        ui->txtAmtPosted->clear();
    }
    // The signals above clear this box only when a text really changes; loading the same figures
    // again needs the explicit clear.
    ui->txtAmtAdministered->clear();
    // The nurse types first into the first box open to her: the unit of a
    // first entry, else the amount administered (the others are locked).
    (last ? ui->txtAmtAdministered : ui->txtUnit)->setFocus();
}

void frmMedQuantity::amountAdministeredChanged()
{
    const QString given = ui->txtAmtAdministered->text();
    // Clearing the box below fires this handler again with an empty text, and this return ends
    // that second call.
    if (given.isEmpty())
        return;
    const std::optional<db::Decimal> amount = strictNumber(given);
    // Text that is not yet a number passes here and is left to the save. The full current amount
    // may be given: against 5, a 5 stays while a 6 is refused.
    if (amount && text::leadingNumber(ui->txtCurrentAmt->text()) < *amount) {
        info(QStringLiteral("Amount administered must not be greater than current amount."));
        ui->txtAmtAdministered->clear();
    }
}

void frmMedQuantity::cmdSave_Click()
{
    if (ui->txtUnit->text().trimmed().isEmpty()) {
        info(QStringLiteral("Please enter unit."));
        return;
    }
    if (ui->txtCurrentAmt->text().trimmed().isEmpty()) {
        info(QStringLiteral("Please enter current amount."));
        return;
    }
    if (ui->txtAmtAdministered->text().trimmed().isEmpty()) {
        info(QStringLiteral("Please enter amount administered."));
        return;
    }
    // The conversion divides by the current amount: a used-up chain or a
    // lone "." or "/" gives no quantity.
    const std::optional<db::Decimal> current = strictNumber(ui->txtCurrentAmt->text());
    if (!current || *current <= db::Decimal()) {
        info(QStringLiteral("Current amount must be a number greater than zero(0)."));
        return;
    }
    if (!strictNumber(ui->txtAmtAdministered->text())) {
        info(QStringLiteral("Amount administered must be a number."));
        return;
    }
    // The posted amount may stay blank, but if filled it must be a number.
    if (!ui->txtAmtPosted->text().trimmed().isEmpty() && !strictNumber(ui->txtAmtPosted->text())) {
        info(QStringLiteral("Posted amount must be a number."));
        return;
    }
    // The amount stands for its share of what is left to give: what goes
    // home or stays unused is not given.
    const std::optional<db::Decimal> left = m_owner.pickedLineLeft();
    // By that share, 2 out of a current amount of 10 with 5 left stands for a quantity of 1.
    // Without an amount left from the owner there is nothing to convert, and the save stops with
    // the dialog still open.
    const std::optional<db::Decimal> quantity =
        left ? advanceQuantity(ui->txtAmtAdministered->text(), ui->txtCurrentAmt->text(), *left) : std::nullopt;
    if (!quantity) {
        info(QStringLiteral("Amount administered must be a number."));
        return;
    }
    AdvanceEntry entry;
    entry.idNum = IdNum;
    entry.drugId = DrugID;
    entry.drugName = DrugName;
    entry.unit = ui->txtUnit->text();
    entry.postedAmount = ui->txtAmtPosted->text();
    entry.currentAmount = ui->txtCurrentAmt->text();
    entry.amountAdministered = ui->txtAmtAdministered->text();
    // The caption joins the typed texts, for example "= 2 ml", while the quantity goes over as the
    // converted number.
    m_owner.setAdvanceEntry(entry, text::plainNumber(*quantity),
                            QStringLiteral("= ") + entry.amountAdministered + QLatin1Char(' ') + entry.unit);
    done(QDialog::Accepted);
}

} // namespace supplies
