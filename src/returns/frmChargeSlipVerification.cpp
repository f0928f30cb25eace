/*
 * Shows the charge-slip number and lets the user store another. Each showing reads the counter and
 * remembers it in m_shownCounter; a save hands that value over with the typed text, so that a
 * change made by another desktop in between is noticed. The save button and the key filter both go
 * through SaveChargeSlipSequence, but only the button closes the dialog afterwards, unless
 * m_changedElsewhere tells it to stay open.
 */
#include "returns/frmChargeSlipVerification.h"

#include "platform/db/LoadedRecord.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "returns/ChargeSlipSetting.h"
#include "shell/Session.h"
#include "shell/mdiOrMenu.h"
#include "ui_frmChargeSlipVerification.h"

#include <QKeyEvent>

namespace returns {

frmChargeSlipVerification::frmChargeSlipVerification(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmChargeSlipVerification>())
{
    ui->setupUi(this);
    // The filter sees a key before the box and the dialog do, so Enter and Escape save instead of
    // pressing a button or closing.
    ui->txtChargeSlip->installEventFilter(this);
    connect(ui->lblExit_1, &QPushButton::clicked, this, [this] {
        SaveChargeSlipSequence();
        // A number not stored over another desktop's counter stays for
        // the nurse to look at and save again.
        if (!m_changedElsewhere)
            accept();
    });
    connect(ui->lblExit_0, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->imgLegend_1, &QToolButton::clicked, this, &QDialog::reject);
}

// Defined here, where the generated ui header is included, because unique_ptr needs the complete
// type to delete it.
frmChargeSlipVerification::~frmChargeSlipVerification() = default;

void frmChargeSlipVerification::loadSequence()
{
    ui::guarded([&] {
        // Without the counter row the box keeps what it shows.
        const QString number = LoadChargeSlipSequence(shell::connection());
        // Remembered even when empty: it is what the next save is compared with.
        m_shownCounter = number;
        if (!number.isEmpty()) {
            ui->txtChargeSlip->clear();
            ui->txtChargeSlip->setText(number);
        }
    });
    ui->lblStation_0->setText(gStationCode);
    ui->lblStation_1->setText(gStationName);
}

// A return inside the lambda leaves only the lambda, so each early one ends with `saved` still
// false. The flag is cleared first; otherwise a conflict from an earlier try would keep the dialog
// open after a good save.
bool frmChargeSlipVerification::SaveChargeSlipSequence()
{
    bool saved = false;
    m_changedElsewhere = false;
    ui::guarded([&] {
        // The namespace is needed because the member of the same name hides the free function.
        const ChargeSlipSave result =
            returns::SaveChargeSlipSequence(shell::connection(), ui->txtChargeSlip->text(), m_shownCounter);
        switch (result.status) {
        case ChargeSlipSave::ChangedElsewhere:
            // Another desktop's setting, or the slips drawn meanwhile, are
            // not written over: the box shows the counter as it is now.
            ui::msgBox(db::changedElsewhereText(), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Notification"));
            // With the fresh counter taken over, a second save is compared with what the user now
            // sees rather than refused again for the same change.
            m_shownCounter = result.counter;
            m_changedElsewhere = true;
            ui->txtChargeSlip->setText(result.number);
            return;
        case ChargeSlipSave::NotWholeNumber:
            ui::msgBox(QStringLiteral("Charge slip number must be a whole number."), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Notification"));
            return;
        case ChargeSlipSave::NoCounterRow:
            ui::msgBox(QStringLiteral("No chargeslip sequence number set for NWX."), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Notification"));
            return;
        case ChargeSlipSave::Saved:
            break;
        }
        // Box and remembered counter both take the stored values, so another save from the open
        // dialog is not mistaken for a change made elsewhere.
        ui->txtChargeSlip->setText(result.number);
        m_shownCounter = result.counter;
        saved = true;
        ui::msgBox(QStringLiteral("Available Charge Slip Number : ") + result.number, ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Message"));
    });
    return saved;
}

// True swallows a key, false lets the box have it. Digits, '.' and '/' reach the box, the
// apostrophe is dropped, and a left arrow passes because its text is empty. Enter, Escape or a
// letter such as 'a' saves and is not typed.
bool frmChargeSlipVerification::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->txtChargeSlip && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text == QLatin1String("'"))
            return true;
        // Enter and Escape carry control characters as their text, so without this flag the
        // printable test below would pass them on as edit keys.
        const bool enterOrEsc = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                || key->key() == Qt::Key_Escape;
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        if (!enterOrEsc && (text.isEmpty() || !text.at(0).isPrint()))
            return false;   // cursor and edit keys
        if (!enterOrEsc && text.size() == 1
            && ((text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) || text == QLatin1String(".")
                || text == QLatin1String("/")))
            return false;
        // Every other key stores the number; the dialog stays open.
        SaveChargeSlipSequence();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Reading at the showing, not in the constructor, keeps the remembered counter as recent as what
// the user sees.
void frmChargeSlipVerification::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadSequence();
}

void registerChargeSlipSetting()
{
    // Each opening builds a new dialog, so no remembered counter or flag carries over from the
    // last one.
    mdiOrMenu::setOpener(QStringLiteral("frmChargeSlipVerification"), [](mdiOrMenu &main) {
        frmChargeSlipVerification dialog(&main);
        ui::execModal(dialog);
    });
}

} // namespace returns
