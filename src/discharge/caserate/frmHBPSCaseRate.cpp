/*
 * Runs the modal window in which a nurse enters, saves, sends or revokes a patient's case-rate
 * discharge order. Loading picks the fee and diagnosis layouts from settings, fills the grids and
 * reads the notice as it stands at opening. That notice is kept and handed to the save and the
 * revoke, which write only if it is unchanged. A click on save or send gathers the controls into
 * one order value, checks it, asks for a sign-in and then writes it. Two helpers own the doctor
 * grids and the diagnosis grid, while a one-second clock and a notice watch run beside them until
 * the window closes.
 */
#include "discharge/caserate/frmHBPSCaseRate.h"
#include "platform/ui/WindowFrame.h"

#include "discharge/caserate/CaseRateChecks.h"
#include "discharge/caserate/CaseRateGrids.h"
#include "discharge/caserate/CaseRateLookups.h"
#include "discharge/caserate/CaseRateStore.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/mdiOrMenu.h"
#include "ui_frmHBPSCaseRate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

using discharge::CaseTag;

namespace {

const QString kNotification = QStringLiteral("Notification");

// The 20 x 18 status pictures of the checklist: an empty box, a green tick,
// a red cross.
QIcon checkPicture(int picture)
{
    // Picture 2 adds the tick and 3 the cross; any other number, such as the 1 used for an
    // untouched item, leaves the bare box.
    QPixmap pm(20, 18);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(3, 2, 14, 14);
    if (picture == 2) {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(6, 9, 9, 13);
        p.drawLine(9, 13, 15, 5);
    } else if (picture == 3) {
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawLine(6, 5, 14, 13);
        p.drawLine(14, 5, 6, 13);
    }
    return QIcon(pm);
}

} // namespace

namespace discharge {

// The window is loaded before it is shown: a fault while loading is reported by guarded and the
// function returns without opening anything. Whether the user saved or closed is not passed back
// to the caller.
void openCaseRateOrder(const OrderPatient &patient, QWidget *parent)
{
    frmHBPSCaseRate window(patient, parent);
    if (!::ui::guarded([&] {
        window.load();
    }))
        return;
    ::ui::execModal(window);
}

} // namespace discharge

// The order of the steps matters. setupUi has to create the controls before the button pointers
// are taken, and both grid helpers must exist before wireControls, which asks them for their
// editors and search buttons.
frmHBPSCaseRate::frmHBPSCaseRate(const discharge::OrderPatient &patient, QWidget *parent)
    : QDialog(parent), m_patient(patient), m_watch(this), ui(std::make_unique<Ui::frmHBPSCaseRate>())
{
    setObjectName(QStringLiteral("frmHBPSCaseRate"));
    // No control box, no minimise or maximise button, not movable.
    ::ui::setTitleBarButtons(*this, ::ui::NoTitleBarButtons);
    ::ui::setWindowMovable(*this, false);
    // The old measures are divided by 15 to get pixels, so 14520 x 8985 becomes a window of 968 x
    // 599.
    setFixedSize(14520 / 15, 8985 / 15);
    // The layout is the old window's, drawn for its small system font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    ui->setupUi(this);
    cmdSave = ui->Command1_0;
    cmdSend = ui->Command1_1;
    cmdClose = ui->Command1_2;
    // The buttons share their band in a row that gives each its caption's
    // width: the drawn widths were made for a narrower font.
    auto *buttonRow = new QWidget(this);
    buttonRow->setObjectName(QStringLiteral("buttonRow"));
    // In pixels the band starts at 4, 548 and measures 960 x 29; the buttons below get the same
    // minimum height of 29.
    buttonRow->setGeometry(60 / 15, 8220 / 15, 14400 / 15, 435 / 15);
    auto *rowLayout = new QHBoxLayout(buttonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(ui->btnDischargeMedication);
    // The stretch takes the spare width, so the medication button stays at the left and the other
    // four gather at the right. A hidden button, such as Save where the setting turns it off,
    // takes no room in the row.
    rowLayout->addStretch(1);
    for (QPushButton *b : {cmdSave, ui->cmdRevoke, cmdSend, cmdClose})
        rowLayout->addWidget(b);
    for (QPushButton *b : {ui->btnDischargeMedication, cmdSave, ui->cmdRevoke, cmdSend, cmdClose})
        b->setMinimumHeight(435 / 15);
    optWithOperation0 = ui->optWithOperation_0;
    optWithOperation1 = ui->optWithOperation_1;
    QLabel *panels[6] = {ui->StatusBar1_1, ui->StatusBar1_2, ui->StatusBar1_3,
                         ui->StatusBar1_4, ui->StatusBar1_5, ui->StatusBar1_6};
    // The array counts from 0 while the panels count from 1, so StatusBar1[3] is the fourth panel
    // (billing date) and StatusBar1[5] the sixth (notice date).
    std::copy(std::begin(panels), std::end(panels), std::begin(StatusBar1));
    // The callback reads the fees through m_dx, which is still null at this point and is created
    // by the next statement. The doctor grids may therefore call it later on, but not from their
    // constructor.
    m_doctors = std::make_unique<CaseRateDoctorGrids>(*ui, m_patient, &frmHBPSCaseRate::connection, [this](int caseRate) {
        return caseRate == 1 ? caseRate1PF() : caseRate2PF();
    });
    m_dx = std::make_unique<CaseRateDiagnosisGrid>(*this, *ui, m_patient, &frmHBPSCaseRate::connection);
    wireControls();
    m_clock.setObjectName(QStringLiteral("tmrServerDateTime"));
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] { clockTick(); });
    // Someone else has moved the notice on while this window was open. The clock stops first,
    // because the message box runs its own event loop in which ticks would go on arriving; then
    // the window closes without writing what was entered.
    connect(&m_watch, &discharge::NoticeWatch::forwarded, this, [this] {
        m_clock.stop();
        ::ui::msgBox(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, kNotification);
        reject();
    });
}

// Defaulted here rather than in the class, since a unique_ptr can delete the generated Ui class
// only where its full definition is known.
frmHBPSCaseRate::~frmHBPSCaseRate() = default;

// Both grid helpers receive this function instead of a connection, so they can ask for the
// session's connection at the moment they need it.
db::Connection &frmHBPSCaseRate::connection()
{
    return shell::connection();
}

void frmHBPSCaseRate::run(const std::function<void()> &handler)
{
    // Every handler reports a fault in the common box and leaves the window
    // usable.
    ::ui::guarded([&] {
        handler();
    });
    // Reached after a reported fault as well, so a handler that fails while the diagnosis grid is
    // disabled does not leave it locked.
    ui->mshflxICD->setEnabled(true);
}

// These one-line methods pass the work to the two helpers. The professional fees of both case
// rates come from the diagnosis side, and the doctor grids get them back through the callback set
// up in the constructor.
ui::FlexGrid &frmHBPSCaseRate::diagnosisGrid() { return *ui->mshflxICD; }
ui::FlexGrid &frmHBPSCaseRate::doctorGrid(GridKind kind) { return m_doctors->grid(kind); }
discharge::CaseTag frmHBPSCaseRate::tagOf(int row) const { return m_dx->tagOf(row); }
qint64 frmHBPSCaseRate::caseRate1PF() const { return m_dx->caseRate1PF(); }
qint64 frmHBPSCaseRate::caseRate2PF() const { return m_dx->caseRate2PF(); }
void frmHBPSCaseRate::enterCode(int row, const QString &text) { m_dx->enterCode(row, text); }
void frmHBPSCaseRate::diagnosisTextEdited(int row, const QString &text) { m_dx->textEdited(row, text); }
QList<bool> frmHBPSCaseRate::menuItemsFor(int row) const { return m_dx->menuItemsFor(row); }
void frmHBPSCaseRate::clickDoctorCell(GridKind kind, int row, int col) { m_doctors->clickCell(kind, row, col); }
void frmHBPSCaseRate::doctorTextEdited(const QString &text) { m_doctors->textEdited(text); }
void frmHBPSCaseRate::commitDoctorEntry() { m_doctors->commitEntry(); }

void frmHBPSCaseRate::applyMenuAction(int row, int action)
{
    // The editors float above the cells, so they are put away before the action can change the row
    // beneath them.
    hideEditors();
    m_dx->applyMenuAction(row, action);
}

// This only hides the editors; it does not enter the text standing in them. Text not yet confirmed
// with Enter is not passed to enterCode or commitDoctorEntry from here.
void frmHBPSCaseRate::hideEditors()
{
    for (QLineEdit *e : m_doctors->editors())
        e->hide();
    m_dx->editor()->hide();
}

void frmHBPSCaseRate::wireControls()
{
    // Styles that follow the grid's tag colours and the checklist pictures.
    ui->Label7_1->setStyleSheet(QStringLiteral("background: %1;").arg(discharge::caseTagColor(CaseTag::First).name()));
    ui->Label7_2->setStyleSheet(QStringLiteral("background: %1;").arg(discharge::caseTagColor(CaseTag::Second).name()));
    ui->imgLegend_0->setPixmap(checkPicture(2).pixmap(20, 18));
    ui->imgLegend_1->setPixmap(checkPicture(3).pixmap(20, 18));
    ui->mshFlexCheckList->setRows(11);
    ui->flxRVS->setFixedFirstColumn(false);
    // The procedures' columns give up the room beyond their texts, and the
    // description gives way, so that the fees stay in view.
    ui->flxRVS->setFreeTextColumn(1);
    for (ui::FlexGrid *g : {ui->flxCaseRate1Dr, ui->flxCaseRate2Dr, ui->mshflxPF}) {
        g->setFixedFirstColumn(false);
        g->verticalHeader()->setDefaultSectionSize(19);
    }
    // Nine data rows in view, one search button beside each.
    ui->mshflxICD->verticalHeader()->setDefaultSectionSize(19);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblAuto), static_cast<QWidget *>(ui->chkNoOperation), static_cast<QWidget *>(ui->txtOREntry),
                       static_cast<QWidget *>(ui->cmdEdit_0), static_cast<QWidget *>(ui->cmdEdit_1), static_cast<QWidget *>(ui->frmNewOR),
                       static_cast<QWidget *>(ui->frmGridPF), static_cast<QWidget *>(ui->Frame6), static_cast<QWidget *>(cmdSave)})
        w->hide();
    for (int k = 0; k < 10; ++k) {
        // The helper must supply at least ten buttons, since at() is called for 0 to 9. Each
        // button knows only its place from the top of the visible grid; clickIcdSearch turns that
        // into a row.
        QPushButton *b = m_dx->searchButtons().at(k);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, k] { clickIcdSearch(k); });
    }
    QList<QLineEdit *> editors = m_doctors->editors();
    editors.prepend(m_dx->editor());
    for (QLineEdit *e : editors) {
        e->setFrame(false);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0FF; font-family: Arial; font-weight: bold; }"));
        e->hide();
        // The filter brings Enter to eventFilter, which is where a typed code or doctor entry gets
        // committed.
        e->installEventFilter(this);
    }

    // No apostrophe is typed anywhere in the window; the four boxes and the
    // ICD editor take capitals. The doctor editors set their modes per
    // column when they are placed.
    for (QWidget *w : findChildren<QWidget *>()) {
        // findChildren searches the whole tree, so nested boxes are reached too. It runs once,
        // which means an input created after this loop has to install its own KeyFilter.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            const bool upper = w == ui->txtMedDiagnosis || w == ui->txtMedicalFees || w == ui->txtOperation || w == ui->txtRemarks ||
                               w == m_dx->editor();
            ::ui::KeyFilter::install(w, upper ? (::ui::KeyFilter::NoQuote | ::ui::KeyFilter::UpperCase)
                                              : ::ui::KeyFilter::Modes(::ui::KeyFilter::NoQuote));
        }
    }

    // Wiring.
    for (::ui::DateEdit *picker : {ui->dtpOrder, ui->dtpBill, ui->dtpOperation})
        connect(picker, &::ui::DateEdit::dateChanged, this, [this, picker] { applyBounds(picker); });
    // The clicked signal comes from the user's click and not from setChecked. Code that sets these
    // options itself, as load and Check_Notice do, must therefore call setOperationEnabled on its
    // own.
    connect(optWithOperation0, &QRadioButton::clicked, this, [this] {
        applyBounds(ui->dtpOperation);
        setOperationEnabled(true);
        ui->txtOperation->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    });
    connect(optWithOperation1, &QRadioButton::clicked, this, [this] {
        applyBounds(ui->dtpOperation);
        setOperationEnabled(false);
        ui->txtOperation->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    });
    // The numbers are the indexes command1Click tells apart: 0 saves, 1 sends and 2 closes.
    connect(cmdSave, &QPushButton::clicked, this, [this] { command1Click(0); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { command1Click(1); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { command1Click(2); });
    connect(ui->cmdRevoke, &QPushButton::clicked, this, [this] { revoke(); });
    connect(ui->btnDischargeMedication, &QPushButton::clicked, this, [this] {
        // The discharge-instructions window is the main window's.
        const QString name = QStringLiteral("frmDCRInstructionMedicationSheet");
        // The main window is looked for by its type among the top-level windows, and the first one
        // found opens the sheet. The message below appears only when there is none.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *main = qobject_cast<mdiOrMenu *>(w)) {
                main->openWindow(name);
                return;
            }
        }
        ::ui::msgBox(QStringLiteral("The discharge instructions and medication sheet is not available yet in this version."),
                     ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
    });

    connect(ui->mshflxICD, &ui::FlexGrid::cellClickedAt, this, [this](int row, int col) {
        run([&] {
            // Row 0 is the header and column 1 holds the code, so a click anywhere else just puts
            // the editor away.
            if (col == 1 && row >= 1) {
                m_dx->placeEditor(row);
                m_dx->editor()->setFocus();
                // Moves the cursor to the end without selecting, so that typing adds to the code
                // already there instead of replacing it.
                m_dx->editor()->end(false);
            } else {
                m_dx->editor()->hide();
            }
        });
    });
    // The editor lies over one cell and would stay in place while the rows move under it, so
    // scrolling either way hides it.
    connect(ui->mshflxICD->verticalScrollBar(), &QScrollBar::valueChanged, m_dx->editor(), &QWidget::hide);
    connect(ui->mshflxICD->horizontalScrollBar(), &QScrollBar::valueChanged, m_dx->editor(), &QWidget::hide);
    connect(m_dx->editor(), &QLineEdit::textEdited, this, [this](const QString &t) {
        run([&] { diagnosisTextEdited(m_dx->editRow(), t); });
    });
    ui->mshflxICD->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->mshflxICD, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        run([&] {
            m_dx->editor()->hide();
            ui->mshflxICD->setFocus();
            // rowAt counts data rows from 0 and gives -1 below the last one. Adding 1 turns the
            // first data row into grid row 1 and a click on empty space into 0, which the next
            // test drops.
            const int row = ui->mshflxICD->rowAt(pos.y()) + 1;
            if (row < 1)
                return;
            ui->mshflxICD->setRow(row);
            if (ui->mshflxICD->textMatrix(row, 3).isEmpty())
                return;
            // The list must hold one flag for each caption and in the same order, because both are
            // read with the same index.
            const QList<bool> items = menuItemsFor(row);
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("mnuPop"));
            const QStringList captions = {QStringLiteral("PHIC First Case Rate"), QStringLiteral("PHIC Second Case Rate"),
                                          QStringLiteral("Untag"), QStringLiteral("Edit ICD Description"),
                                          QStringLiteral("Edit RVS Description")};
            const char *names[] = {"mnuCase1", "mnuCase2", "mnuUntag", "mnuEdit", "mnuEditRVS"};
            for (int i = 0; i < captions.size(); ++i) {
                QAction *a = menu.addAction(captions.at(i));
                a->setObjectName(QString::fromLatin1(names[i]));
                // The position is stored as the action's number and later handed to
                // applyMenuAction, so captions, names and flags have to be reordered together.
                a->setData(i);
                a->setVisible(items.at(i));
            }
            QAction *chosen = menu.exec(ui->mshflxICD->viewport()->mapToGlobal(pos));
            // A menu closed without a choice returns null and is passed on as 5, one past the last
            // entry (0 to 4). The call is still made, and it hides the editors first as for any
            // other action.
            applyMenuAction(row, chosen ? chosen->data().toInt() : 5);
        });
    });

    for (GridKind kind : {OtherDoctors, CaseRate1, CaseRate2}) {
        ui::FlexGrid &g = doctorGrid(kind);
        connect(&g, &ui::FlexGrid::cellClickedAt, this, [this, kind](int row, int col) {
            run([&] { clickDoctorCell(kind, row, col); });
        });
        QLineEdit *editor = m_doctors->editorOf(kind);
        connect(g.verticalScrollBar(), &QScrollBar::valueChanged, editor, &QWidget::hide);
        // Only the text is passed on, not the kind of grid, so m_doctors itself has to keep track
        // of which editor is in use.
        connect(editor, &QLineEdit::textEdited, this, [this](const QString &t) { run([&] { doctorTextEdited(t); }); });
    }
    // The column is ignored: a click anywhere in a row changes that item.
    connect(ui->mshFlexCheckList, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        run([&] { clickCheckList(row); });
    });
}
// Takes Return and the keypad's Enter in the grid editors and commits the entry. Returning true
// ends the key there; passed on, it could reach the dialog and press its default button. Other
// keys and other controls go on as usual.
bool frmHBPSCaseRate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_dx->editor()) {
                // Row and text are copied before the handler runs, as entering the code may move
                // or clear the editor.
                const int row = m_dx->editRow();
                const QString text = m_dx->editor()->text();
                run([&] { enterCode(row, text); });
                return true;
            }
            // For a control that is not a line edit the cast gives null, which matches none of the
            // doctor editors.
            if (m_doctors->editors().contains(qobject_cast<QLineEdit *>(watched))) {
                run([&] { commitDoctorEntry(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmHBPSCaseRate::changeEvent(QEvent *event)
{
    // Each activation reads the clock at once and starts it again, also
    // after a failing reading stopped it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The same event also arrives when the window loses activation. The isActiveWindow test
        // skips that case, and a running clock then simply goes on.
        clockTick();
        m_clock.start();
    }
    QDialog::changeEvent(event);
}

void frmHBPSCaseRate::clockTick()
{
    try {
        // The reading also refreshes gServerNow, which applyBounds uses as today. A window left
        // open over midnight thus gets the new day as its limit the next time the bounds are
        // applied.
        GetServerDateTime();
        ui->lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + text::usDateTime(gServerNow));
    } catch (const db::DbError &e) {
        // Shown once: the clock stays stopped until the window is activated
        // again.
        m_clock.stop();
        ShowErrorMessage(e);
    }
}

// Switches the three operation fields together but leaves the two options alone; the caller sets
// those to match.
void frmHBPSCaseRate::setOperationEnabled(bool on)
{
    ui->dtpOperation->setEnabled(on);
    ui->dtpOperTime->setEnabled(on);
    ui->txtOperation->setEnabled(on);
}

// Order and operation dates run from the admission to the server's today, while the bill date has
// no upper limit. For an admission on 3 March and a server date of 7 March, the order may be dated
// 3 to 7 March and the bill any day from 3 March on.
void frmHBPSCaseRate::applyBounds(QObject *picker)
{
    const QDate admitted = m_patient.admissionDate;
    const QDate today = gServerNow.date();
    if (picker == ui->dtpOrder) {
        ui->dtpOrder->setDateRange(admitted, today);
    } else if (picker == ui->dtpBill) {
        ui->dtpBill->setMinimumDate(admitted);
        ui->dtpBill->clearMaximumDate();
    } else if (picker == ui->dtpOperation) {
        ui->dtpOperation->setDateRange(admitted, today);
    }
}

void frmHBPSCaseRate::applySettings()
{
    // wireControls has hidden the button, so it appears only where this setting is on.
    // Check_Notice later changes whether it is enabled, not whether it is shown.
    cmdSave->setVisible(gEnableSaveButtonDischargeOrder);
    // A red title marks an entry the settings make compulsory. The two flags read here are also
    // among those command1Click hands to refusalOf, so title and check follow the same setting.
    const QString diagColour = gIsClearFinalDiag ? QStringLiteral("#FF0000") : ui::vbColor(0xC00000).name();
    const QString feeColour = gRequireNurseMedicalFee ? QStringLiteral("#FF0000") : ui::vbColor(0xC00000).name();
    for (QGroupBox *f : {ui->Frame3, ui->Frame6})
        f->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: %1; }").arg(diagColour));
    for (QGroupBox *f : {ui->Frame4, ui->frmGridPF})
        f->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: %1; }").arg(feeColour));
    if (gMultipleDxNurseCaseRate) {
        ui->lblCase1->setText(QStringLiteral("Case Rate 1 Doctors:"));
        ui->lblcase2->setText(QStringLiteral("Case Rate 2 Doctors:"));
    }
}

void frmHBPSCaseRate::setPickersToday()
{
    // A new or saved order is dated the server's today.
    const QDate today = gServerNow.date();
    // Signals are held back because each date change would call applyBounds, which would put the
    // admission date back as the minimum while the dates are still being set.
    const QSignalBlocker b1(ui->dtpOrder), b2(ui->dtpBill), b3(ui->dtpOperation);
    for (::ui::DateEdit *d : {ui->dtpOrder, ui->dtpBill, ui->dtpOperation})
        d->setMinimumDate(today);
    // With today as both minimum and maximum, the operation date is fixed to today for the moment.
    // A click on one of the operation options calls applyBounds and opens the range back to the
    // admission.
    ui->dtpOperation->setMaximumDate(today);
    for (::ui::DateEdit *d : {ui->dtpOrder, ui->dtpBill, ui->dtpOperation})
        d->setDate(today);
    const QTime now = gServerNow.time();
    // The time is rebuilt from hour, minute and second to drop the milliseconds: 10:15:30.250
    // becomes 10:15:30.
    ui->dtpOrderTime->setTime(QTime(now.hour(), now.minute(), now.second()));
    ui->dtpOperTime->setTime(QTime(now.hour(), now.minute(), now.second()));
}

// Fills the window before it is shown. Settings and layouts come first, then the server clock, the
// grids, the notice and finally the checklist. Nothing is caught here: a fault goes to
// openCaseRateOrder, which then does not open the window.
void frmHBPSCaseRate::load()
{
    StatusBar1[3]->clear();
    StatusBar1[5]->clear();
    setOperationEnabled(false);
    applySettings();
    // One client gets the fee layout whatever the setting says. Both layout flags are fixed here
    // for the life of the window and go along with the save and the revoke, where they decide
    // which saved rows are written or deleted.
    m_feeLayout = gClientName == QLatin1String("TQZ") || gDOrderCaseRate;
    m_dxLayout = gUseICDNurseDischarge;
    // The server's clock first: the loaders' pickers and the new order's
    // dates are the server's.
    GetServerDateTime();

    if (m_feeLayout) {
        ui->frmGridPF->show();
        ui->Frame4->hide();
        ui->frmNewOR->show();
        ui->Label4->hide();
        // The operation comes from the procedure rows here: the options,
        // whose caption goes with them, would stand half under the
        // operation frame, read by nothing.
        optWithOperation0->hide();
        optWithOperation1->hide();
        ui->flxRVS->clearGrid();
        ui->flxRVS->setCols(7);
        // One heading row and one empty row, ready before the posted procedures are loaded.
        ui->flxRVS->setRows(2);
        const QStringList heads = {QStringLiteral("RVS Code"), QStringLiteral("Description"), QStringLiteral("RUV Points"),
                                   QStringLiteral("Operation Date"), QStringLiteral("Hospital Fee"),
                                   QStringLiteral("Professional Fee"), QStringLiteral("Case Rate")};
        const int widths[] = {1000, 4000, 1000, 1300, 1200, 1500, 4000};
        for (int c = 0; c < 7; ++c) {
            ui->flxRVS->setTextMatrix(0, c, heads.at(c));
            ui->flxRVS->setColWidthTwips(c, widths[c]);
        }
        ui->txtOREntry->hide();
        m_doctors->load();
        m_dx->loadPostedProcedures();
    }
    if (m_dxLayout) {
        // The diagnosis grid lies above the operation frames of its band.
        ui->Frame6->show();
        ui->Frame6->raise();
        ui->Frame3->hide();
        m_dx->load(m_feeLayout);
    } else {
        ui->Frame3->raise();
    }
    ui->lblServerDateTime->raise();

    if (Check_Notice()) {
        if (m_patient.admission) {
            // The admission is read again first, so that the billing date shown is the present
            // one; an admission not yet billed leaves the panel empty.
            m_patient.admission->Refresh();
            const QDateTime billed = m_patient.admission->BillingDate();
            StatusBar1[3]->setText(billed.isValid() ? text::usDateTime(billed) : QString());
        }
    } else {
        optWithOperation1->setChecked(true);
        setOperationEnabled(false);
        if (m_patient.admission)
            m_patient.admission->Refresh();
        // The clock is read a second time because the loads above take a while, and a new order
        // should start from the present time.
        GetServerDateTime();
        setPickersToday();
    }
    // When the order's date and time are recorded automatically, the nurse cannot change them; the
    // same setting is passed to saveOrder.
    ui->dtpOrder->setEnabled(!gIsAutoSavingOfDischargeOrderDateTime);
    ui->dtpOrderTime->setEnabled(!gIsAutoSavingOfDischargeOrderDateTime);
    // The automatic label and the order time take turns: without a notice the label shows, with
    // one the time does.
    ui->lblAuto->setVisible(!m_notice.exists);
    ui->lblAuto->setEnabled(!m_notice.exists);
    ui->dtpOrderTime->setVisible(m_notice.exists);
    StatusBar1[1]->setText(gSession ? gSession->EmployeeCode() : QString());
    // Started after Check_Notice, which has by then given the watch the record to compare with,
    // also when no notice exists yet.
    m_watch.start(1000);
    // This has to follow Check_Notice. The checklist fills the remarks only when they are empty,
    // and the saved remarks set by Check_Notice would overwrite a text placed there earlier.
    LoadBillingCheckList();
    ui->lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + text::usDateTime(gServerNow));
}

// Reads the notice, sets the buttons from its status and shows its contents; false means there is
// none and the caller sets up a new order. The record kept in m_notice is what saveOrder and
// revokeOrder later compare with the database, so it must stay as read here.
bool frmHBPSCaseRate::Check_Notice()
{
    m_notice = discharge::DischargeNotice::check(connection(), m_patient.admissionId);
    m_watch.keep(m_notice);
    if (!m_notice.exists)
        return false;
    const QString letter = m_notice.letter();
    const discharge::NoticeButtons buttons =
        discharge::buttonsFor(discharge::OrderWindow::CaseRate, true, letter, gClientName);
    cmdSave->setEnabled(buttons.save);
    cmdSend->setEnabled(buttons.send);
    ui->cmdRevoke->setEnabled(buttons.revoke);
    // A notice that was saved but not sent takes today's dates instead of those stored with it.
    // For any other status the pickers show the stored dates.
    if (letter == QLatin1String("S")) {
        setPickersToday();
    } else {
        // The ranges are set before the dates, so that limits left from an earlier state do not
        // stand in the way of the stored values.
        applyBounds(ui->dtpOrder);
        applyBounds(ui->dtpBill);
        applyBounds(ui->dtpOperation);
        ui->dtpBill->setDate(m_notice.billUpTo.date());
        if (!m_notice.operationDate.isValid()) {
            optWithOperation1->setChecked(true);
            setOperationEnabled(false);
            // Without an operation date the pickers show the server's.
            ui->dtpOperation->setDate(gServerNow.date());
            ui->dtpOperTime->setTime(gServerNow.time());
        } else {
            const QString procedures = m_notice.procedures;
            // An operation date alone does not count as an operation: with procedures empty or
            // "NONE" the no-operation option is chosen and the fields are locked. Date, time and
            // text are still filled in below.
            if (procedures.isEmpty() || procedures == QLatin1String("NONE")) {
                optWithOperation1->setChecked(true);
                setOperationEnabled(false);
                ui->txtOperation->setStyleSheet(QStringLiteral("background: palette(button);"));
                ui->chkNoOperation->setChecked(true);
            } else {
                optWithOperation0->setChecked(true);
                setOperationEnabled(true);
                ui->txtOperation->setStyleSheet(QStringLiteral("background: palette(base);"));
                ui->chkNoOperation->setChecked(false);
            }
            ui->dtpOperation->setDate(m_notice.operationDate.date());
            ui->dtpOperTime->setTime(m_notice.operationDate.time());
            ui->txtOperation->setPlainText(procedures);
        }
        ui->dtpOrder->setDate(m_notice.orderedDate.date());
        ui->dtpOrderTime->setTime(m_notice.orderedDate.time());
    }
    ui->txtMedicalFees->setPlainText(m_notice.medicalFees);
    ui->txtRemarks->setPlainText(m_notice.remarks);
    ui->txtMedDiagnosis->setPlainText(m_notice.finalDiagnosis);
    StatusBar1[5]->setText(discharge::noticeDateText(m_notice));
    return true;
}

void frmHBPSCaseRate::clickIcdSearch(int k)
{
    const int top = ui->mshflxICD->rowAt(0) + 1;
    // Turns the button's place into a row of the scrolled grid. If rowAt(0) gives 4, the top row
    // is 5 and button 2 means row 7. An empty grid gives -1 and so 0, which qMax lifts to 1, past
    // the heading.
    const int row = qMax(1, top) + k;
    if (row >= ui->mshflxICD->rows())
        return;
    ui->mshflxICD->setCol(1);
    ui->mshflxICD->setRow(row);
    m_dx->editor()->clear();
    m_dx->editor()->hide();
    // An empty text goes the same way as pressing Enter in an empty editor, so button and key
    // behave alike.
    run([&] { enterCode(row, QString()); });
    ui->mshflxICD->setCol(3);
}

void frmHBPSCaseRate::drawCheckPicture(int row, int picture)
{
    // item() counts data rows from 0 while this grid's own rows start with the heading at 0, hence
    // row - 1. A cell without an item is passed over.
    if (QTableWidgetItem *item = ui->mshFlexCheckList->item(row - 1, 1))
        item->setIcon(checkPicture(picture));
}

// Shows the items with their state. Each field sits one column to the right of its place in the
// recordset: column 2 is the description, 3 the item number and 4 the state. Columns 3 and 4 have
// no width but are read again by clickCheckList and orderValue, so they must stay filled.
void frmHBPSCaseRate::LoadBillingCheckList()
{
    if (!gIsAllowBillingCheckListEntry) {
        // Disabling the grid also makes orderValue report the checklist as not editable, and the
        // saved rows are then left alone.
        ui->mshFlexCheckList->setEnabled(false);
        return;
    }
    ui->fraCheckList->setEnabled(true);
    ui->mshFlexCheckList->setEnabled(true);
    ui->mshFlexCheckList->setRedraw(false);
    ui->mshFlexCheckList->clearGrid();
    const db::Recordset rs = discharge::loadBillingChecklist(connection(), m_patient.admissionId.trimmed());
    // At least five columns are kept, so that column 4 can be read even when the query returns
    // fewer fields.
    ui->mshFlexCheckList->setCols(qMax(5, rs.fieldCount() + 1));
    ui->mshFlexCheckList->setRows(1 + rs.recordCount());
    for (int c = 0; c < rs.fieldCount(); ++c)
        ui->mshFlexCheckList->setTextMatrix(0, c + 1, rs.columnNames().at(c));
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            ui->mshFlexCheckList->setTextMatrix(r + 1, c + 1, db::Recordset::valueToText(rs.at(r, c)));
    const int widths[] = {0, 300, 3400, 0, 0};
    for (int c = 0; c < 5; ++c)
        ui->mshFlexCheckList->setColWidthTwips(c, widths[c]);
    for (int r = 1; r < ui->mshFlexCheckList->rows() && rs.recordCount() > 0; ++r) {
        ui->mshFlexCheckList->setRowHeightTwips(r, 280);
        const QString status = ui->mshFlexCheckList->textMatrix(r, 4).trimmed();
        if (status == QLatin1String("0")) {
            drawCheckPicture(r, 1);
        } else if (status == QLatin1String("1")) {
            drawCheckPicture(r, 3);
            const qint64 item = discharge::roundHalfEven(text::leadingNumber(ui->mshFlexCheckList->textMatrix(r, 3)));
            // Only items 4 and 5 marked with the cross fill the remarks at loading, and only while
            // these are empty. If both are crossed, the first one met supplies the text and the
            // second finds the box filled.
            if ((item == 4 || item == 5) && ui->txtRemarks->toPlainText().trimmed().isEmpty())
                ui->txtRemarks->setPlainText(ui->mshFlexCheckList->textMatrix(r, 2).trimmed());
        } else {
            drawCheckPicture(r, 2);
        }
    }
    ui->mshFlexCheckList->setRedraw(true);
}

// A click turns state 1 into 2 (tick) and every other state into 1 (cross), so an untouched item
// goes 0, 1, 2, 1 and does not return to 0. The change stays in the grid until the order is
// written.
void frmHBPSCaseRate::clickCheckList(int row)
{
    if (!ui->mshFlexCheckList->isEnabled() || row < 1 || row >= ui->mshFlexCheckList->rows() ||
        ui->mshFlexCheckList->textMatrix(row, 2).isEmpty())
        return;
    ui->mshFlexCheckList->setRedraw(false);
    const QString status = ui->mshFlexCheckList->textMatrix(row, 4).trimmed();
    const QString description = ui->mshFlexCheckList->textMatrix(row, 2).trimmed();
    const qint64 item = discharge::roundHalfEven(text::leadingNumber(ui->mshFlexCheckList->textMatrix(row, 3)));
    // Items 1 to 5 keep their description in the remarks while they are crossed. Crossing "Chart"
    // with empty remarks gives "Chart"; ticking it takes the word out again. remove drops each
    // occurrence, including the same words typed by hand.
    const bool linked = item >= 1 && item <= 5;
    if (status == QLatin1String("1")) {
        drawCheckPicture(row, 2);
        ui->mshFlexCheckList->setTextMatrix(row, 4, QStringLiteral("2"));
        if (linked) {
            QString remarks = ui->txtRemarks->toPlainText();
            if (!description.isEmpty())
                remarks.remove(description);
            ui->txtRemarks->setPlainText(remarks.trimmed());
        }
    } else {
        drawCheckPicture(row, 3);
        ui->mshFlexCheckList->setTextMatrix(row, 4, QStringLiteral("1"));
        if (linked)
            ui->txtRemarks->setPlainText((ui->txtRemarks->toPlainText() + QLatin1Char(' ') + description).trimmed());
    }
    ui->mshFlexCheckList->setRedraw(true);
}

// Collects everything the checks and the write need into one value, so that neither has to read
// the controls. It changes nothing and checks nothing; refusalOf judges the result.
discharge::CaseRateOrderValue frmHBPSCaseRate::orderValue() const
{
    discharge::CaseRateOrderValue v;
    v.admissionId = m_patient.admissionId;
    v.patientName = m_patient.patientName;
    v.diagnosisLayout = m_dxLayout;
    v.feeLayout = m_feeLayout;
    v.diagnoses = discharge::diagnosisLinesOf(*ui->mshflxICD, m_dx->tags());
    v.caseRate1Doctors = discharge::doctorLinesOf(*ui->flxCaseRate1Dr);
    v.caseRate2Doctors = discharge::doctorLinesOf(*ui->flxCaseRate2Dr);
    v.otherDoctors = discharge::doctorLinesOf(*ui->mshflxPF);
    v.caseRate1PF = caseRate1PF();
    v.caseRate2PF = caseRate2PF();
    v.typedDiagnosis = ui->txtMedDiagnosis->toPlainText();
    v.typedFees = ui->txtMedicalFees->toPlainText();
    v.withOperation = optWithOperation0->isChecked();
    v.typedOperation = ui->txtOperation->toPlainText();
    v.ordered = db::clockReading(ui->dtpOrder->date(), ui->dtpOrderTime->time());
    v.billUpTo = ui->dtpBill->date();
    v.operation = db::clockReading(ui->dtpOperation->date(), ui->dtpOperTime->time());
    v.remarks = ui->txtRemarks->toPlainText();
    // isEnabled is also false when a parent is disabled, so the checklist counts as editable only
    // when the nurse can really click it.
    v.checklistEditable = ui->fraCheckList->isEnabled() && ui->mshFlexCheckList->isEnabled();
    for (int r = 1; r < ui->mshFlexCheckList->rows(); ++r)
        if (text::leadingNumber(ui->mshFlexCheckList->textMatrix(r, 4)) == db::Decimal(2))
            v.checklistDone << discharge::roundHalfEven(text::leadingNumber(ui->mshFlexCheckList->textMatrix(r, 3)));
    return v;
}

// Built in one place because the list is asked twice, before the sign-in box and again inside
// saveOrder, and both must ask the same questions.
discharge::SendGates frmHBPSCaseRate::sendGates()
{
    discharge::SendGates gates;
    gates.window = discharge::OrderWindow::CaseRate;
    gates.noOpenTank = gParameters.AllowOpenCloseTank();
    return gates;
}

// Tells the reason itself and returns true when the save must stop. Computed benefits are looked
// up now and take precedence, while the second reason rests on the revoke button as Check_Notice
// set it at opening.
bool frmHBPSCaseRate::refusedByState(db::Connection &conn)
{
    // A save after the send: refused once billing has the benefits or the
    // notice can no longer be revoked.
    const QString text = IsBenefitComputed(conn, m_patient.admissionId)
                             ? QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of ") +
                                   m_patient.patientName.toUpper() +
                                   QStringLiteral(" was already computed. Please contact the Billing department.")
                         : !ui->cmdRevoke->isEnabled()
                             ? QStringLiteral("Sorry, transaction will not proceed. Discharge notice was already processed. "
                                              "Please contact the Billing department.")
                             : QString();
    if (text.isEmpty())
        return false;
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Critical, QStringLiteral("Warning"));
    return true;
}

// Returns true only after a successful sign-in; nothing of the order has been written by then. A
// save goes straight to the sign-in box, while a send first passes the CF4 check, where it is
// switched on, then the gates and a question.
bool frmHBPSCaseRate::confirmAndSignIn(bool send, db::Connection &conn)
{
    if (!send) {
        // A failed sign-in may be repeated as often as the user answers Yes; any other answer
        // gives up the save.
        while (!frmTransaction_UserValidation::ask(this, 0)) {
            if (::ui::msgBox(QStringLiteral("You have entered invalid user information.") + QStringLiteral("\r\n") +
                                 QStringLiteral("Are you sure you want to save Discharge Order?"),
                             ::ui::Buttons::YesNo, ::ui::Icon::Information, kNotification) != ::ui::Answer::Yes)
                return false;
        }
        return true;
    }
    if (gParameters.DcrOrderValidateCF4() && gParameters.ShowCF4()) {
        // The shared CF4 object is used when there is one, otherwise the session's. Either may
        // still hold another patient, so admission and employee are set before the requirements
        // are checked.
        clsCF4 &cf4 = gCF4 ? *gCF4 : gSession->getKelvorclasses().getClsCF4();
        cf4.IdNum = m_patient.admissionId;
        cf4.EmployeeCode = gSession->EmployeeCode();
        if (!cf4.connection)
            cf4.connection = &conn;
        if (!cf4.ValidateRequirements())
            return false;
    }
    // A hint before the sign-in box; the send asks its whole list again
    // under the admission's hold.
    if (!rules::passes(conn, rules::dischargeOrderGates(sendGates()),
                       {m_patient.admissionId, m_patient.patientName, QString()}, rules::GateStage::BeforeSignIn))
        return false;
    // After a failed sign-in, Yes leads back to the first question and not directly to the sign-in
    // box, so a send is confirmed anew for each attempt.
    for (;;) {
        if (::ui::msgBox(QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Question, kNotification, 1) != ::ui::Answer::Yes)
            return false;
        if (frmTransaction_UserValidation::ask(this, 0))
            return true;
        if (::ui::msgBox(QStringLiteral("You have entered invalid user information! Selected transaction(s) will not be saved! ") +
                             QStringLiteral("\r\n") +
                             QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, kNotification) != ::ui::Answer::Yes)
            return false;
    }
}

// Handles save, send and close. Each refusal or failure returns with the window still open and the
// entries in place; only a completed write reaches accept. Closing skips the date check, so a
// refused date cannot keep the user in the window.
void frmHBPSCaseRate::command1Click(int index)
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (index != 2 && ::ui::DateEdit::refusedIn(*this))
        return;
    // The reading runs inside run, so a database fault is reported and the click goes on with what
    // gServerNow holds. A lost connection thus does not prevent closing.
    run([&] { GetServerDateTime(); });
    const QDateTime clickTime = gServerNow;
    hideEditors();
    if (index == 2) {
        m_clock.stop();
        m_watch.stop();
        reject();
        return;
    }
    const bool send = index == 1;
    try {
        db::Connection &conn = connection();
        // Asked only for a save while Send is disabled; as long as the order can still be sent,
        // neither reason is looked at.
        if (!send && !cmdSend->isEnabled() && refusedByState(conn))
            return;
        // Taken once, before the checks and the sign-in, so the value that was checked is the very
        // one that is written.
        const discharge::CaseRateOrderValue order = orderValue();
        const discharge::CaseRateCheckSettings settings{gIsClearFinalDiag, gRequireCaseRateTag, gRequireNurseMedicalFee,
                                                        gMultipleDxNurseCaseRate};
        // The checks get the ICD lookup as a function and so need no connection of their own. A
        // refusal carries its text, the kind of box to show it in and the field to return to.
        if (const auto refusal = discharge::refusalOf(order, settings, send, [&conn](const QString &code) {
                return IsValidIcdCode(conn, code);
            })) {
            if (refusal->customMessage)
                ShowCustomMessage(refusal->text);
            else
                ::ui::msgBox(refusal->text, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            if (refusal->focus == discharge::CaseRateRefusal::Focus::TypedDiagnosis)
                ui->txtMedDiagnosis->setFocus();
            else if (refusal->focus == discharge::CaseRateRefusal::Focus::TypedFees)
                ui->txtMedicalFees->setFocus();
            return;
        }
        if (!confirmAndSignIn(send, conn))
            return;
        const discharge::WriteOutcome outcome = discharge::saveOrder(
            conn, m_notice, order, send, gValidatedUserId,
            [&] { return send ? GetServerDateTime() : clickTime; }, gIsAutoSavingOfDischargeOrderDateTime, sendGates());
        // m_notice is not read again here, so another try from this window compares with the same
        // opening record. After a change by someone else the window has to be opened anew.
        if (outcome != discharge::WriteOutcome::Written) {
            ::ui::msgBox(discharge::refusalText(discharge::OrderWindow::CaseRate, outcome), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, kNotification);
            return;
        }
    } catch (const rules::SaveRefused &refused) {
        // The gates let the send through before the sign-in box but refused it when saveOrder
        // asked again, for instance because something changed in between.
        rules::tell(refused.refusal());
        return;
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Saving Discharged Notice  ") + e.description(), ::ui::Buttons::Ok,
                     ::ui::Icon::None, QStringLiteral("Warning"));
        // This path does not go through run, so the grid is enabled again here.
        ui->mshflxICD->setEnabled(true);
        return;
    }
    // The reminder is meant for an order still waiting to be sent; saving one whose Send button is
    // disabled closes without it.
    if (!send && cmdSend->isEnabled())
        ShowCustomMessage(QStringLiteral("Discharge order successfully saved! ") + QStringLiteral("\r\n\r\n") +
                          QStringLiteral("Please click 'Send Final Discharge Order to Billing' when ready."));
    // Both are stopped before closing, so that neither a tick nor a forwarded signal reaches a
    // window that is already done.
    m_clock.stop();
    m_watch.stop();
    accept();
}

// Asks, signs in and then revokes; each No and each failure leaves the order and the window as
// they were.
void frmHBPSCaseRate::revoke()
{
    if (::ui::msgBox(QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional fees. ") +
                         QStringLiteral("\r\n\r\n") + QStringLiteral("Are you sure you want to REVOKE the Discharge Order?"),
                     ::ui::Buttons::YesNo, ::ui::Icon::Question, kNotification) != ::ui::Answer::Yes)
        return;
    while (!frmTransaction_UserValidation::ask(this, 1)) {
        if (::ui::msgBox(QStringLiteral("You have entered invalid user information! ") + QStringLiteral("\r\n") +
                             QStringLiteral("Are you sure you want to REVOKE the Discharge Order?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, kNotification) != ::ui::Answer::Yes)
            return;
    }
    try {
        // User and reason are taken from the globals only after the sign-in has succeeded. The
        // layout flags settle what goes with the order: the saved fees in the fee layout,
        // diagnoses and tags in the diagnosis layout.
        if (discharge::revokeOrder(connection(), m_notice, m_patient.admissionId, m_feeLayout, m_dxLayout, gValidatedUserId,
                                   gValidationRemarks) == discharge::WriteOutcome::Changed) {
            ::ui::msgBox(discharge::noticeChangedMessage(), ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            return;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    ::ui::msgBox(QStringLiteral("Discharge order was successfully revoked."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                 kNotification);
    m_clock.stop();
    m_watch.stop();
    accept();
}
