/*
 * Runs two frameless dialogs that each end in a confirmed, non-blank description for a code. In
 * the first, the opener fills a one-column grid through SplitDiagnosis or SetDiagnosis and may
 * hand in a final text; a double-click on a grid row copies that row into the final box and
 * unlocks it. The second shows a read-only reference text above a box for typing. OK accepts only
 * when the final box holds more than blanks, Cancel rejects, and the opener then reads the text
 * back. Texts handed in must be set before the first dialog is shown, because its showEvent
 * decides from them whether the box is unlocked.
 */
#include "discharge/caserate/frmSpecificDiagnosis.h"

#include "discharge/caserate/CaseRateLookups.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"
#include "ui_frmSpecificDiagnosis.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Neither dialog has a default or a cancel button: Enter and Esc press
// nothing.
bool isDialogKey(const QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the keypad's, so both have to be listed.
    const int key = event->key();
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Places in twips, as the windows were drawn.
void place(QWidget *w, int left, int top, int width, int height)
{
    // 15 twips make one pixel at 96 dpi, so a width of 7065 becomes 471. Integer division drops
    // any remainder.
    w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

// Positions are twips relative to the parent. The parent owns the label, so callers may ignore the
// returned pointer.
QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h, bool bold = true)
{
    auto *lbl = new QLabel(text, parent);
    lbl->setObjectName(QString::fromLatin1(name));
    QFont f = lbl->font();
    f.setBold(bold);
    lbl->setFont(f);
    place(lbl, l, t, w, h);
    return lbl;
}

// Read-only box for the code, without a frame and in the band's colour so that it blends into the
// title band. Only the left edge varies between callers; the other measures are fixed.
QLineEdit *codeBox(QWidget *parent, const char *name, const QString &band, int left)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFrame(false);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; font-weight: bold; font-size: 13pt; }").arg(band));
    place(box, left, 120, 1260, 315);
    return box;
}

// Call this before creating anything that lies on the band. Sibling widgets stack in order of
// creation, so a box made earlier would be hidden under the band.
void titleBand(QWidget *parent, const QString &colour, const QString &caption)
{
    auto *bandLabel = new QLabel(parent);
    bandLabel->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    place(bandLabel, 30, 60, 7380, 525);
    auto *title = label(parent, "Label1", caption, 150, 120, 2475, 315);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 13pt;"));
}

// Typed letters become capitals unless the ward switched that off.
void installCaseFilter(QWidget *box)
{
    // NoQuote applies whatever the setting; only the capitals depend on the parameter.
    ui::KeyFilter::Modes modes = ui::KeyFilter::NoQuote;
    if (!gParameters.DisableAutoUCaseHBPS())
        modes |= ui::KeyFilter::UpperCase;
    ui::KeyFilter::install(box, modes);
}

} // namespace

// Leaves the grid with a header in row 0 and one empty row 1, the state that SetDiagnosis builds
// on, and the final box locked.
frmSpecificDiagnosis::frmSpecificDiagnosis(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSpecificDiagnosis>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(7440 / 15, 5670 / 15);
    m_code = ui->txtICD;
    m_list = ui->flxDiagnoses;
    m_final = ui->txtFinal;
    m_list->setFixedFirstColumn(false);
    m_list->setCols(1);
    m_list->setRows(2);
    // 7065 / 15 - 4 gives 467 pixels, slightly less than the full 471.
    m_list->setColumnWidth(0, 7065 / 15 - 4);
    m_list->setTextMatrix(0, 0, QStringLiteral("Description"));
    installCaseFilter(m_final);
    // Neither button answers Enter or Esc.
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmSpecificDiagnosis::ok);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Row 0 is the header and is ignored. Any other row replaces the whole final text, including
    // edits already made to it.
    connect(m_list, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        if (row < 1)
            return;
        m_final->setPlainText(m_list->textMatrix(row, 0));
        setFinalEditable(true);
    });
    setFinalEditable(false);
}

// Defined here because the header only forward-declares Ui::frmSpecificDiagnosis, and unique_ptr
// needs the complete type to delete it.
frmSpecificDiagnosis::~frmSpecificDiagnosis() = default;

void frmSpecificDiagnosis::SplitDiagnosis(const QString &text, const QString &icdCode)
{
    FillSpecificDiagnoses(shell::connection(), *m_list, text, icdCode, 0);
}

// Adds the new row before removing row 1, so the grid is never down to its header alone. From the
// constructor's two rows, the text arrives in row 2 and moves up to row 1.
void frmSpecificDiagnosis::SetDiagnosis(const QString &text)
{
    m_list->addItem(text.trimmed());
    m_list->removeItem(1);
}

void frmSpecificDiagnosis::setCode(const QString &code) { m_code->setText(code); }
// Does not unlock the box by itself; showEvent does that when the text is not empty.
void frmSpecificDiagnosis::setFinalText(const QString &text) { m_final->setPlainText(text); }
QString frmSpecificDiagnosis::finalText() const { return m_final->toPlainText(); }

// Keeps the enabled state and the colour together: white when editable, grey when locked.
void frmSpecificDiagnosis::setFinalEditable(bool on)
{
    m_final->setEnabled(on);
    m_final->setStyleSheet(on ? QStringLiteral("background: #FFFFFF;") : QStringLiteral("background: #C0C0C0;"));
}

void frmSpecificDiagnosis::showEvent(QShowEvent *event)
{
    // A description handed in can be edited at once; otherwise one is picked
    // from the list first.
    setFinalEditable(!m_final->toPlainText().isEmpty());
    QDialog::showEvent(event);
}

void frmSpecificDiagnosis::ok()
{
    // Trimming serves only this test. finalText() returns the text as it stands, with any outer
    // blanks.
    if (m_final->toPlainText().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please provide description of final diagnosis."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Notification"));
        return;
    }
    accept();
}

frmSpecificProcedure::frmSpecificProcedure(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSpecificProcedure"));
    setWindowTitle(QStringLiteral("Entry for ICD Description"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(7440 / 15, 4965 / 15);
    // The selector names the class, so the border and background apply to the dialog and are not
    // inherited by its child widgets.
    setStyleSheet(QStringLiteral("frmSpecificProcedure { background: #E0E0E0; border: 4px solid #0080E0; }"));
    // The band comes first so that the code box created next lies on top of it.
    titleBand(this, QStringLiteral("#0080E0"), QStringLiteral("RVS CODE : "));
    m_code = codeBox(this, "txtRVS", QStringLiteral("#0080E0"), 1980);
    label(this, "Label2", QStringLiteral("ORIGINAL RVS DESCRIPTION:"), 180, 750, 3495, 255);
    m_original = new QPlainTextEdit(this);
    m_original->setObjectName(QStringLiteral("txtOriginalProcedure"));
    m_original->setReadOnly(true);
    m_original->setStyleSheet(QStringLiteral("background: #C0FFFF;"));
    place(m_original, 180, 990, 7065, 1275);
    label(this, "Label3",
          QStringLiteral("NOTE: Please use description above as your reference for the Final RVS Description."), 180, 2280,
          7065, 510, false)
        ->setStyleSheet(QStringLiteral("color: #0000FF;"));
    // The chained setStyleSheet returns nothing, so the label is fetched again by its object name.
    // The note needs wrapping to fit its two-line height.
    findChild<QLabel *>(QStringLiteral("Label3"))->setWordWrap(true);
    label(this, "Label4", QStringLiteral("FINAL RVS DESCRIPTION:"), 180, 2820, 3495, 255);
    m_procedure = new QPlainTextEdit(this);
    m_procedure->setObjectName(QStringLiteral("txtProcedure"));
    place(m_procedure, 180, 3030, 7065, 1275);
    installCaseFilter(m_procedure);
    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOk"));
    place(okButton, 4800, 4455, 1185, 360);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cancel, 6090, 4455, 1155, 360);
    // Push buttons in a QDialog are auto-default, and a focused one would click itself on Enter
    // before the dialog's keyPressEvent sees the key.
    okButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &frmSpecificProcedure::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSpecificProcedure::setCode(const QString &code) { m_code->setText(code); }
void frmSpecificProcedure::setOriginal(const QString &text) { m_original->setPlainText(text); }
void frmSpecificProcedure::setProcedure(const QString &text)
{
    m_procedure->setPlainText(text);
    // setPlainText leaves the cursor at the start; moving it to the end lets typing continue after
    // the existing text.
    m_procedure->moveCursor(QTextCursor::End);
}
QString frmSpecificProcedure::procedureText() const { return m_procedure->toPlainText(); }

void frmSpecificProcedure::ok()
{
    // Blanks alone count as empty. The dialog stays open after the message, so the entry can be
    // completed.
    if (m_procedure->toPlainText().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the Final RVS Description."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Notification"));
        return;
    }
    accept();
}

void frmSpecificDiagnosis::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handler would reject on Esc and click a default button on Enter, so these keys
    // must not reach it.
    if (isDialogKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void frmSpecificProcedure::keyPressEvent(QKeyEvent *event)
{
    if (isDialogKey(event))
        return;
    QDialog::keyPressEvent(event);
}
