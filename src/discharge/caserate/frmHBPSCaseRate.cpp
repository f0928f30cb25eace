#include "discharge/caserate/frmHBPSCaseRate.h"

#include "discharge/caserate/CaseRateLookups.h"
#include "discharge/caserate/frmSpecificDiagnosis.h"
#include "discharge/order/ICDCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/clsCodeSearch.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/mdiOrMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>

#include <functional>
#include <memory>

using discharge::CaseTag;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kNoCaseRate = QStringLiteral("No case rate.");
const QColor kBlue = ui::vbColor(0xFF0000);
const QColor kRed = ui::vbColor(0xFF);
const QColor kBlack = ui::vbColor(0);

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, int l, int t, int w, int h,
                 quint32 colour = 0xC00000)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: %1; }")
                           .arg(ui::vbColor(colour).name()));
    place(box, l, t, w, h);
    return box;
}

template <class T>
T *control(QWidget *parent, const char *name, int l, int t, int w, int h)
{
    auto *c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    place(c, l, t, w, h);
    return c;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h)
{
    auto *c = control<QLabel>(parent, name, l, t, w, h);
    c->setText(text);
    return c;
}

bool isAmountChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

QString fee(const std::optional<db::Decimal> &value)
{
    return value ? text::formatNumber(*value, QStringLiteral("#,###")) : QString();
}

// The 20 x 18 status pictures of the checklist: an empty box, a green tick,
// a red cross.
QIcon checkPicture(int picture)
{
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

ICDCodeSearch *icdSearch()
{
    auto *search = dynamic_cast<ICDCodeSearch *>(gICDCodeSearch.get());
    if (!search)
        throw db::DbError(QStringLiteral("The diagnosis-code search is not available."));
    return search;
}

clsCodeSearch *codeSearch()
{
    auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!search)
        throw db::DbError(QStringLiteral("The code search is not available."));
    return search;
}

} // namespace

namespace discharge {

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

frmHBPSCaseRate::frmHBPSCaseRate(const discharge::OrderPatient &patient, QWidget *parent)
    : QDialog(parent), m_patient(patient), m_watch(this)
{
    setObjectName(QStringLiteral("frmHBPSCaseRate"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(14520 / 15, 8985 / 15);
    // The layout is the old window's, drawn for its small system font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    buildWindow();
    m_clock.setObjectName(QStringLiteral("tmrServerDateTime"));
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] { clockTick(); });
    connect(&m_watch, &discharge::NoticeWatch::forwarded, this, [this] {
        m_clock.stop();
        ::ui::msgBox(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, kNotification);
        reject();
    });
}

frmHBPSCaseRate::~frmHBPSCaseRate() = default;

void frmHBPSCaseRate::run(const std::function<void()> &handler)
{
    // Every handler reports a fault in the common box and leaves the window
    // usable.
    ::ui::guarded([&] {
        handler();
    });
    mshflxICD->setEnabled(true);
}

ui::FlexGrid &frmHBPSCaseRate::doctorGrid(GridKind kind)
{
    switch (kind) {
    case CaseRate1:
        return *flxCaseRate1Dr;
    case CaseRate2:
        return *flxCaseRate2Dr;
    case OtherDoctors:
        break;
    }
    return *mshflxPF;
}

QLineEdit *frmHBPSCaseRate::editorOf(GridKind kind) const
{
    switch (kind) {
    case CaseRate1:
        return txtCase1Dr;
    case CaseRate2:
        return txtCase2Dr;
    case OtherDoctors:
        break;
    }
    return txtEntry;
}

void frmHBPSCaseRate::buildWindow()
{
    // The lower band: Frame3 (free-text diagnosis) shares it with the
    // checklist, discharge-information and remarks frames.
    fraCheckList = frame(this, "fraCheckList", QStringLiteral("Billing Checklist"), 60, 4200, 4095, 3975, 0xC0);
    mshFlexCheckList = control<ui::FlexGrid>(fraCheckList, "mshFlexCheckList", 60, 240, 3975, 2535);
    mshFlexCheckList->setRows(11);
    // The guideline takes two lines where the frame is narrower than it.
    label(fraCheckList, "lblMessage_0", QStringLiteral("Guideline: Click on the item to Select/Unselect"), 120, 2820, 3855, 540)
        ->setWordWrap(true);
    label(fraCheckList, "lblMessage_3", QStringLiteral("LEGEND:"), 120, 3435, 1080, 315)->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    label(fraCheckList, "imgLegend_0", QString(), 1200, 3390, 300, 270)->setPixmap(checkPicture(2).pixmap(20, 18));
    label(fraCheckList, "lblMessage_1", QStringLiteral("Checked/Done"), 1560, 3435, 1695, 255)->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label(fraCheckList, "imgLegend_1", QString(), 1200, 3630, 300, 270)->setPixmap(checkPicture(3).pixmap(20, 18));
    label(fraCheckList, "lblMessage_2", QStringLiteral("Pending"), 1560, 3675, 2355, 315)->setStyleSheet(QStringLiteral("font-weight: bold;"));

    Frame1 = frame(this, "Frame1", QStringLiteral("Discharge Information"), 4200, 4185, 3570, 1725);
    label(Frame1, "Label1_0", QStringLiteral("Date Ordered"), 120, 300, 1300, 300);
    dtpOrder = control<QDateEdit>(Frame1, "dtpOrder", 1440, 240, 1995, 375);
    label(Frame1, "Label2", QStringLiteral("Time Ordered"), 120, 780, 1300, 300);
    dtpOrderTime = control<QTimeEdit>(Frame1, "dtpOrderTime", 1440, 720, 1995, 375);
    lblAuto = label(Frame1, "lblAuto", QStringLiteral(" Auto (Server Time)"), 1440, 720, 1995, 375);
    lblAuto->setStyleSheet(QStringLiteral("background: white; color: %1; border: 1px solid gray;").arg(ui::vbColor(0xC00000).name()));
    lblAuto->hide();
    label(Frame1, "Label3", QStringLiteral("Bill Up To"), 120, 1260, 1300, 300);
    dtpBill = control<QDateEdit>(Frame1, "dtpBill", 1440, 1200, 1995, 375);
    for (QDateEdit *d : {dtpOrder, dtpBill})
        d->setCalendarPopup(true);
    dtpOrderTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));

    Frame5 = frame(this, "Frame5", QStringLiteral("Remarks"), 4200, 6060, 3570, 2115);
    txtRemarks = control<QPlainTextEdit>(Frame5, "txtRemarks", 90, 240, 3390, 1785);

    Frame3 = frame(this, "Frame3", QStringLiteral("Final Diagnosis"), 75, 5640, 14400, 1815);
    txtMedDiagnosis = control<QPlainTextEdit>(Frame3, "txtMedDiagnosis", 90, 240, 14220, 1485);

    // The upper band.
    Label4 = label(this, "Label4", QStringLiteral("With Operation?"), 4290, 180, 1500, 255);
    Label4->setStyleSheet(QStringLiteral("color: %1;").arg(ui::vbColor(0xFF0000).name()));
    optWithOperation0 = control<QRadioButton>(this, "optWithOperation_0", 4440, 360, 700, 255);
    optWithOperation0->setText(QStringLiteral("Yes"));
    optWithOperation1 = control<QRadioButton>(this, "optWithOperation_1", 5160, 380, 700, 255);
    optWithOperation1->setText(QStringLiteral("No"));
    optWithOperation1->setChecked(true);
    chkNoOperation = control<QCheckBox>(this, "chkNoOperation", 5880, 300, 900, 255);
    chkNoOperation->setText(QStringLiteral("NONE"));
    chkNoOperation->hide();

    Frame2 = frame(this, "Frame2", QStringLiteral("Operation Information"), 4200, 630, 10245, 1815);
    label(Frame2, "Label8", QStringLiteral("Operation Date"), 120, 300, 1400, 300);
    dtpOperation = control<QDateEdit>(Frame2, "dtpOperation", 1560, 240, 1995, 375);
    dtpOperation->setCalendarPopup(true);
    label(Frame2, "Label9", QStringLiteral("Operation Time"), 120, 780, 1400, 300);
    dtpOperTime = control<QTimeEdit>(Frame2, "dtpOperTime", 1560, 720, 1995, 375);
    dtpOperTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    label(Frame2, "Label10", QStringLiteral("Operation Procedure "), 3720, 240, 2000, 300);
    txtOperation = control<QPlainTextEdit>(Frame2, "txtOperation", 3720, 480, 6400, 1245);
    txtOperation->setStyleSheet(QStringLiteral("background: #E0E0E0;"));

    Frame4 = frame(this, "Frame4", QStringLiteral("Professional Fees"), 7800, 2460, 6300, 2070);
    label(Frame4, "lblMed", QStringLiteral("Doctor's Name                                   Amount"), 120, 240, 6000, 255);
    txtMedicalFees = control<QPlainTextEdit>(Frame4, "txtMedicalFees", 90, 480, 6120, 1500);

    frmNewOR = frame(this, "frmNewOR", QStringLiteral("Operation Information"), 2880, 480, 10245, 2070);
    flxRVS = control<ui::FlexGrid>(frmNewOR, "flxRVS", 90, 240, 10065, 1770);
    flxRVS->setFixedFirstColumn(false);
    txtOREntry = control<QLineEdit>(frmNewOR, "txtOREntry", 90, 240, 1000, 300);
    txtOREntry->setStyleSheet(QStringLiteral("background: #C0FFFF;"));
    txtOREntry->hide();
    // The posted procedures are not edited in this window.
    auto *cmdEdit0 = control<QPushButton>(frmNewOR, "cmdEdit_0", 0, 0, 0, 0);
    cmdEdit0->setText(QStringLiteral("Save"));
    cmdEdit0->setEnabled(false);
    cmdEdit0->hide();
    auto *cmdEdit1 = control<QPushButton>(frmNewOR, "cmdEdit_1", 0, 0, 0, 0);
    cmdEdit1->setText(QStringLiteral("Edit"));
    cmdEdit1->hide();
    frmNewOR->hide();

    frmGridPF = frame(this, "frmGridPF", QStringLiteral("Professional Fees"), 7800, 4170, 6690, 4005);
    lblCase1 = label(frmGridPF, "lblCase1", QStringLiteral("Case Rate 1 Doctor:"), 90, 240, 2505, 225);
    flxCaseRate1Dr = control<ui::FlexGrid>(frmGridPF, "flxCaseRate1Dr", 105, 480, 6480, 885);
    lblcase2 = label(frmGridPF, "lblcase2", QStringLiteral("Case Rate 2 Doctor:"), 90, 1380, 2685, 210);
    flxCaseRate2Dr = control<ui::FlexGrid>(frmGridPF, "flxCaseRate2Dr", 105, 1590, 6480, 885);
    label(frmGridPF, "Label13_0", QStringLiteral("Other Doctors:"), 90, 2520, 1995, 195);
    mshflxPF = control<ui::FlexGrid>(frmGridPF, "mshflxPF", 105, 2715, 6480, 1005);
    label(frmGridPF, "Label5", QStringLiteral("All amount must be VAT-inclusive."), 90, 3735, 5790, 240)
        ->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kRed.name()));
    for (QLabel *l : {lblCase1, lblcase2})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    for (ui::FlexGrid *g : {flxCaseRate1Dr, flxCaseRate2Dr, mshflxPF}) {
        g->setFixedFirstColumn(false);
        g->verticalHeader()->setDefaultSectionSize(19);
    }
    txtCase1Dr = new QLineEdit(flxCaseRate1Dr->viewport());
    txtCase1Dr->setObjectName(QStringLiteral("txtCase1Dr"));
    txtCase2Dr = new QLineEdit(flxCaseRate2Dr->viewport());
    txtCase2Dr->setObjectName(QStringLiteral("txtCase2Dr"));
    txtEntry = new QLineEdit(mshflxPF->viewport());
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    frmGridPF->hide();

    Frame6 = frame(this, "Frame6", QStringLiteral("Final Diagnosis (ICD)"), 60, 30, 14430, 4140);
    mshflxICD = control<ui::FlexGrid>(Frame6, "mshflxICD", 555, 255, 13770, 3015);
    // Nine data rows in view, one search button beside each.
    mshflxICD->verticalHeader()->setDefaultSectionSize(19);
    for (int k = 0; k < 10; ++k) {
        auto *b = control<QPushButton>(Frame6, "cmdICDSearch", 120, 360, 405, 345);
        b->setObjectName(QStringLiteral("cmdICDSearch_%1").arg(k));
        b->setText(QStringLiteral("..."));
        b->setEnabled(false);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, k] { clickIcdSearch(k); });
        cmdICDSearch << b;
    }
    txtDiagEntry = new QLineEdit(mshflxICD->viewport());
    txtDiagEntry->setObjectName(QStringLiteral("txtDiagEntry"));
    label(Frame6, "Label6", QStringLiteral("NOTE: Right-click on diagnosis to tag as PHIC First Case Rate or Second Case Rate."),
          555, 3330, 8200, 255);
    label(Frame6, "Label7_0", QStringLiteral("LEGEND:"), 555, 3630, 840, 255);
    label(Frame6, "Label7_1", QStringLiteral("           PHIC First Case Rate"), 1400, 3630, 2900, 255)
        ->setStyleSheet(QStringLiteral("background: %1;").arg(discharge::caseTagColor(CaseTag::First).name()));
    label(Frame6, "Label7_2", QStringLiteral("           PHIC Second Case Rate"), 4400, 3630, 3100, 255)
        ->setStyleSheet(QStringLiteral("background: %1;").arg(discharge::caseTagColor(CaseTag::Second).name()));
    auto *shape = label(Frame6, "Shape1", QString(), 8800, 3300, 5500, 780);
    shape->setStyleSheet(QStringLiteral("background: palette(button);"));
    // The heading of the totals takes two lines, leaving their captions room.
    label(Frame6, "Label11", QStringLiteral("Total PhilHealth Benefit"), 8850, 3360, 1650, 600)->setWordWrap(true);
    label(Frame6, "Label12_0", QStringLiteral("Total Hospital Fee      :"), 10500, 3330, 2175, 255);
    lblHF = label(Frame6, "lblHF", QString(), 12700, 3330, 1500, 255);
    label(Frame6, "Label12_1", QStringLiteral("Total Professional Fee :"), 10500, 3660, 2175, 255);
    lblPF = label(Frame6, "lblPF", QString(), 12700, 3660, 1500, 255);
    for (QLabel *l : {lblHF, lblPF}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("border: 1px solid gray; background: white;"));
    }
    Frame6->hide();

    for (QLineEdit *e : {txtDiagEntry, txtCase1Dr, txtCase2Dr, txtEntry}) {
        e->setFrame(false);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0FF; font-family: Arial; font-weight: bold; }"));
        e->hide();
        e->installEventFilter(this);
    }

    lblServerDateTime = label(this, "lblServerDateTime", QString(), 8865, 45, 5580, 330);
    lblServerDateTime->setStyleSheet(QStringLiteral("border: 1px solid gray; background: palette(base);"));

    btnDischargeMedication = control<QPushButton>(this, "btnDischargeMedication", 60, 8220, 3465, 435);
    btnDischargeMedication->setText(QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan"));
    cmdSave = control<QPushButton>(this, "Command1_0", 6210, 8220, 1365, 435);
    cmdSave->setText(QStringLiteral("&Save"));
    cmdSave->hide();
    cmdRevoke = control<QPushButton>(this, "cmdRevoke", 7620, 8220, 2235, 435);
    cmdRevoke->setText(QStringLiteral("Revoke Discharge Order"));
    cmdRevoke->setEnabled(false);
    cmdSend = control<QPushButton>(this, "Command1_1", 9900, 8220, 3435, 435);
    cmdSend->setText(QStringLiteral("Send Final Discharge Order to Billing"));
    QFont bold = cmdSend->font();
    bold.setBold(true);
    cmdSend->setFont(bold);
    cmdClose = control<QPushButton>(this, "Command1_2", 13380, 8220, 1080, 435);
    cmdClose->setText(QStringLiteral("Close"));
    // The buttons share their band in a row that gives each its caption's
    // width: the drawn widths were made for a narrower font.
    auto *buttonRow = control<QWidget>(this, "buttonRow", 60, 8220, 14400, 435);
    auto *rowLayout = new QHBoxLayout(buttonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(btnDischargeMedication);
    rowLayout->addStretch(1);
    for (QPushButton *b : {cmdSave, cmdRevoke, cmdSend, cmdClose})
        rowLayout->addWidget(b);
    for (QPushButton *b : {btnDischargeMedication, cmdSave, cmdRevoke, cmdSend, cmdClose}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(435 / 15);
    }

    const char *panels[6] = {"StatusBar1_1", "StatusBar1_2", "StatusBar1_3", "StatusBar1_4", "StatusBar1_5", "StatusBar1_6"};
    const int widths[6] = {1200, 2000, 1800, 3600, 1800, 4000};
    int left = 0;
    for (int i = 0; i < 6; ++i) {
        StatusBar1[i] = label(this, panels[i], QString(), left, 8700, widths[i], 285);
        StatusBar1[i]->setStyleSheet(QStringLiteral("border: 1px solid gray;"));
        left += widths[i];
    }
    StatusBar1[0]->setText(QStringLiteral("USERID"));
    StatusBar1[2]->setText(QStringLiteral("BILLING DATE"));
    StatusBar1[4]->setText(QStringLiteral("NOTICE DATE"));

    // No apostrophe is typed anywhere in the window; the four boxes and the
    // ICD editor take capitals. The doctor editors set their modes per
    // column when they are placed.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            const bool upper = w == txtMedDiagnosis || w == txtMedicalFees || w == txtOperation || w == txtRemarks ||
                               w == txtDiagEntry;
            ::ui::KeyFilter::install(w, upper ? (::ui::KeyFilter::NoQuote | ::ui::KeyFilter::UpperCase)
                                              : ::ui::KeyFilter::Modes(::ui::KeyFilter::NoQuote));
        }
    }

    // Wiring.
    for (QDateEdit *picker : {dtpOrder, dtpBill, dtpOperation})
        connect(picker, &QDateEdit::dateChanged, this, [this, picker] { applyBounds(picker); });
    connect(optWithOperation0, &QRadioButton::clicked, this, [this] {
        applyBounds(dtpOperation);
        setOperationEnabled(true);
        txtOperation->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    });
    connect(optWithOperation1, &QRadioButton::clicked, this, [this] {
        applyBounds(dtpOperation);
        setOperationEnabled(false);
        txtOperation->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { command1Click(0); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { command1Click(1); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { command1Click(2); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { revoke(); });
    connect(btnDischargeMedication, &QPushButton::clicked, this, [this] {
        // The discharge-instructions window is the main window's.
        const QString name = QStringLiteral("frmDCRInstructionMedicationSheet");
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *main = qobject_cast<mdiOrMenu *>(w)) {
                main->openWindow(name);
                return;
            }
        }
        ::ui::msgBox(QStringLiteral("The discharge instructions and medication sheet is not available yet in this version."),
                     ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
    });

    connect(mshflxICD, &ui::FlexGrid::cellClickedAt, this, [this](int row, int col) {
        run([&] {
            if (col == 1 && row >= 1) {
                placeDiagnosisEditor(row);
                txtDiagEntry->setFocus();
                txtDiagEntry->end(false);
            } else {
                txtDiagEntry->hide();
            }
        });
    });
    connect(mshflxICD->verticalScrollBar(), &QScrollBar::valueChanged, txtDiagEntry, &QWidget::hide);
    connect(mshflxICD->horizontalScrollBar(), &QScrollBar::valueChanged, txtDiagEntry, &QWidget::hide);
    connect(txtDiagEntry, &QLineEdit::textEdited, this, [this](const QString &t) {
        run([&] { diagnosisTextEdited(m_dxEditRow, t); });
    });
    mshflxICD->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mshflxICD, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        run([&] {
            txtDiagEntry->hide();
            mshflxICD->setFocus();
            const int row = mshflxICD->rowAt(pos.y()) + 1;
            if (row < 1)
                return;
            mshflxICD->setRow(row);
            if (mshflxICD->textMatrix(row, 3).isEmpty())
                return;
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
                a->setData(i);
                a->setVisible(items.at(i));
            }
            QAction *chosen = menu.exec(mshflxICD->viewport()->mapToGlobal(pos));
            applyMenuAction(row, chosen ? chosen->data().toInt() : 5);
        });
    });

    for (GridKind kind : {OtherDoctors, CaseRate1, CaseRate2}) {
        ui::FlexGrid &g = doctorGrid(kind);
        connect(&g, &ui::FlexGrid::cellClickedAt, this, [this, kind](int row, int col) {
            run([&] { clickDoctorCell(kind, row, col); });
        });
        QLineEdit *editor = editorOf(kind);
        connect(g.verticalScrollBar(), &QScrollBar::valueChanged, editor, &QWidget::hide);
        connect(editor, &QLineEdit::textEdited, this, [this](const QString &t) { run([&] { doctorTextEdited(t); }); });
    }
    connect(mshFlexCheckList, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        run([&] { clickCheckList(row); });
    });
}

bool frmHBPSCaseRate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtDiagEntry) {
                const int row = m_dxEditRow;
                const QString text = txtDiagEntry->text();
                run([&] { enterCode(row, text); });
                return true;
            }
            if (watched == txtEntry || watched == txtCase1Dr || watched == txtCase2Dr) {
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
        clockTick();
        m_clock.start();
    }
    QDialog::changeEvent(event);
}

void frmHBPSCaseRate::clockTick()
{
    try {
        GetServerDateTime();
        lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + text::usDateTime(gServerNow));
    } catch (const db::DbError &e) {
        // Shown once: the clock stays stopped until the window is activated
        // again.
        m_clock.stop();
        ShowErrorMessage(e);
    }
}

void frmHBPSCaseRate::setOperationEnabled(bool on)
{
    dtpOperation->setEnabled(on);
    dtpOperTime->setEnabled(on);
    txtOperation->setEnabled(on);
}

void frmHBPSCaseRate::applyBounds(QObject *picker)
{
    const QDate admitted = m_patient.admissionDate;
    const QDate today = gServerNow.date();
    if (picker == dtpOrder) {
        dtpOrder->setDateRange(admitted, today);
    } else if (picker == dtpBill) {
        dtpBill->setMinimumDate(admitted);
        dtpBill->clearMaximumDate();
    } else if (picker == dtpOperation) {
        dtpOperation->setDateRange(admitted, today);
    }
}

void frmHBPSCaseRate::applySettings()
{
    cmdSave->setVisible(gEnableSaveButtonDischargeOrder);
    const QString diagColour = gIsClearFinalDiag ? QStringLiteral("#FF0000") : ui::vbColor(0xC00000).name();
    const QString feeColour = gRequireNurseMedicalFee ? QStringLiteral("#FF0000") : ui::vbColor(0xC00000).name();
    for (QGroupBox *f : {Frame3, Frame6})
        f->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: %1; }").arg(diagColour));
    for (QGroupBox *f : {Frame4, frmGridPF})
        f->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: %1; }").arg(feeColour));
    if (gMultipleDxNurseCaseRate) {
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctors:"));
        lblcase2->setText(QStringLiteral("Case Rate 2 Doctors:"));
    }
}

void frmHBPSCaseRate::load()
{
    db::Connection &conn = shell::connection();
    Q_UNUSED(conn);
    StatusBar1[3]->clear();
    StatusBar1[5]->clear();
    setOperationEnabled(false);
    applySettings();
    m_feeLayout = gClientName == QLatin1String("TQZ") || gDOrderCaseRate;
    m_dxLayout = gUseICDNurseDischarge;
    // The server's clock first: the loaders' pickers and the new order's
    // dates are the server's.
    GetServerDateTime();

    if (m_feeLayout) {
        frmGridPF->show();
        Frame4->hide();
        frmNewOR->show();
        Label4->hide();
        flxRVS->clearGrid();
        flxRVS->setCols(7);
        flxRVS->setRows(2);
        const QStringList heads = {QStringLiteral("RVS Code"), QStringLiteral("Description"), QStringLiteral("RUV Points"),
                                   QStringLiteral("Operation Date"), QStringLiteral("Hospital Fee"),
                                   QStringLiteral("Professional Fee"), QStringLiteral("Case Rate")};
        const int widths[] = {1000, 4000, 1000, 1300, 1200, 1500, 4000};
        for (int c = 0; c < 7; ++c) {
            flxRVS->setTextMatrix(0, c, heads.at(c));
            flxRVS->setColWidthTwips(c, widths[c]);
        }
        txtOREntry->hide();
        for (ui::FlexGrid *g : {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr})
            setUpDoctorGrid(*g);
        LoadProfessionalFeeGrids();
        LoadPostedProcedures();
    }
    if (m_dxLayout) {
        // The diagnosis grid lies above the operation frames of its band.
        Frame6->show();
        Frame6->raise();
        Frame3->hide();
        setUpDiagnosisGrid();
        LoadFinalDiagnoses();
        PlaceICDSearchButtons();
        if (m_feeLayout)
            AddPostedProceduresToDiagnoses();
        ComputeCaseRateTotals();
    } else {
        Frame3->raise();
    }
    lblServerDateTime->raise();

    if (Check_Notice()) {
        if (m_patient.admission) {
            m_patient.admission->Refresh();
            const QDateTime billed = m_patient.admission->BillingDate();
            StatusBar1[3]->setText(billed.isValid() ? text::usDateTime(billed) : QString());
        }
    } else {
        optWithOperation1->setChecked(true);
        setOperationEnabled(false);
        if (m_patient.admission)
            m_patient.admission->Refresh();
        GetServerDateTime();
        const QDate today = gServerNow.date();
        const QSignalBlocker b1(dtpOrder), b2(dtpBill), b3(dtpOperation);
        for (QDateEdit *d : {dtpOrder, dtpBill, dtpOperation})
            d->setMinimumDate(today);
        dtpOperation->setMaximumDate(today);
        for (QDateEdit *d : {dtpOrder, dtpBill, dtpOperation})
            d->setDate(today);
        const QTime now = gServerNow.time();
        dtpOrderTime->setTime(QTime(now.hour(), now.minute(), now.second()));
        dtpOperTime->setTime(QTime(now.hour(), now.minute(), now.second()));
    }
    dtpOrder->setEnabled(!gIsAutoSavingOfDischargeOrderDateTime);
    dtpOrderTime->setEnabled(!gIsAutoSavingOfDischargeOrderDateTime);
    lblAuto->setVisible(!m_notice.exists);
    lblAuto->setEnabled(!m_notice.exists);
    dtpOrderTime->setVisible(m_notice.exists);
    StatusBar1[1]->setText(gSession ? gSession->EmployeeCode() : QString());
    m_watch.start(1000);
    LoadBillingCheckList();
    lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + text::usDateTime(gServerNow));
}

bool frmHBPSCaseRate::Check_Notice()
{
    m_notice = discharge::DischargeNotice::check(shell::connection(), m_patient.admissionId);
    m_watch.keep(m_notice);
    if (!m_notice.exists)
        return false;
    const QString letter = m_notice.letter();
    const discharge::NoticeButtons buttons =
        discharge::buttonsFor(discharge::OrderWindow::CaseRate, true, letter, gClientName);
    cmdSave->setEnabled(buttons.save);
    cmdSend->setEnabled(buttons.send);
    cmdRevoke->setEnabled(buttons.revoke);
    if (letter == QLatin1String("S")) {
        const QDate today = gServerNow.date();
        const QSignalBlocker b1(dtpOrder), b2(dtpBill), b3(dtpOperation);
        for (QDateEdit *d : {dtpOrder, dtpBill, dtpOperation})
            d->setMinimumDate(today);
        dtpOperation->setMaximumDate(today);
        for (QDateEdit *d : {dtpOrder, dtpBill, dtpOperation})
            d->setDate(today);
        const QTime now = gServerNow.time();
        dtpOrderTime->setTime(QTime(now.hour(), now.minute(), now.second()));
        dtpOperTime->setTime(QTime(now.hour(), now.minute(), now.second()));
    } else {
        applyBounds(dtpOrder);
        applyBounds(dtpBill);
        applyBounds(dtpOperation);
        dtpBill->setDate(m_notice.billUpTo.date());
        if (!m_notice.operationDate.isValid()) {
            optWithOperation1->setChecked(true);
            setOperationEnabled(false);
            // Without an operation date the pickers show the server's.
            dtpOperation->setDate(gServerNow.date());
            dtpOperTime->setTime(gServerNow.time());
        } else {
            const QString procedures = m_notice.procedures;
            if (procedures.isEmpty() || procedures == QLatin1String("NONE")) {
                optWithOperation1->setChecked(true);
                setOperationEnabled(false);
                txtOperation->setStyleSheet(QStringLiteral("background: palette(button);"));
                chkNoOperation->setChecked(true);
            } else {
                optWithOperation0->setChecked(true);
                setOperationEnabled(true);
                txtOperation->setStyleSheet(QStringLiteral("background: palette(base);"));
                chkNoOperation->setChecked(false);
            }
            dtpOperation->setDate(m_notice.operationDate.date());
            dtpOperTime->setTime(m_notice.operationDate.time());
            txtOperation->setPlainText(procedures);
        }
        dtpOrder->setDate(m_notice.orderedDate.date());
        dtpOrderTime->setTime(m_notice.orderedDate.time());
    }
    txtMedicalFees->setPlainText(m_notice.medicalFees);
    txtRemarks->setPlainText(m_notice.remarks);
    txtMedDiagnosis->setPlainText(m_notice.finalDiagnosis);
    StatusBar1[5]->setText(discharge::noticeDateText(m_notice));
    return true;
}

// ---------------------------------------------------------------- doctors

void frmHBPSCaseRate::setUpDoctorGrid(ui::FlexGrid &grid)
{
    grid.clearGrid();
    grid.setCols(3);
    grid.setRows(2);
    const QStringList heads = {QStringLiteral("Doctor's ID"), QStringLiteral("Doctor's Name"), QStringLiteral("Amount")};
    const int widths[] = {1000, 4000, 1000};
    for (int c = 0; c < 3; ++c) {
        grid.setTextMatrix(0, c, heads.at(c));
        grid.setColWidthTwips(c, widths[c]);
    }
}

void frmHBPSCaseRate::setRowColor(ui::FlexGrid &grid, int row, const QColor &color)
{
    for (int c = 0; c < grid.cols(); ++c)
        grid.setCellForeColor(row, c, color);
}

void frmHBPSCaseRate::LoadProfessionalFeeGrids()
{
    db::Connection &conn = shell::connection();
    const QString id = m_patient.admissionId.trimmed();
    const QString attending = m_patient.attendingDoctorCode;
    if (!conn.open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {id}).isEmpty()) {
        const struct {
            ui::FlexGrid *grid;
            const char *caseType;
        } grids[] = {{mshflxPF, ""}, {flxCaseRate1Dr, "1"}, {flxCaseRate2Dr, "2"}};
        for (const auto &g : grids) {
            const db::Recordset rs = conn.open(
                QStringLiteral("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount "
                               "FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? and isnull(casetype,'') = ? "
                               "ORDER BY ORDERNUMBER ASC"),
                {id, QString::fromLatin1(g.caseType)});
            if (rs.isEmpty())
                continue;
            g.grid->setRows(1 + rs.recordCount());
            for (int r = 0; r < rs.recordCount(); ++r) {
                const int row = r + 1;
                g.grid->setTextMatrix(row, 0, db::Recordset::valueToText(rs.at(r, 0)));
                g.grid->setTextMatrix(row, 1, db::Recordset::valueToText(rs.at(r, 1)));
                // The money column reads back as "1500.0000": shown as a
                // whole amount, except that 0 stays "0".
                const db::Decimal amount = db::Recordset::valueToDecimal(rs.at(r, 2));
                g.grid->setTextMatrix(row, 2,
                                      amount == db::Decimal() ? QStringLiteral("0")
                                                              : text::formatNumber(amount, QStringLiteral("#,###")));
                if (!attending.isEmpty() && db::Recordset::valueToText(rs.at(r, 0)) == attending)
                    setRowColor(*g.grid, row, kBlue);
            }
        }
        return;
    }
    const db::Recordset p = conn.open(
        QStringLiteral(
            "Select P.AttendingDr1, P.AttendingDr2, P.AttendingDr5, P.AttendingDr6, P.AttendingDr7, P.AdmittingDr, "
            "P.ReferringDr, "
            "RTRIM(ISNULL(D1.Lastname, '') + ', ' + ISNULL(D1.Firstname, '') + ' ' + ISNULL(D1.Middlename, '')) AS AtDr1Name, "
            "RTRIM(ISNULL(D2.Lastname, '') + ', ' + ISNULL(D2.Firstname, '') + ' ' + ISNULL(D2.Middlename, '')) AS AtDr2Name, "
            "RTRIM(ISNULL(D3.Lastname, '') + ', ' + ISNULL(D3.Firstname, '') + ' ' + ISNULL(D3.Middlename, '')) AS AtDr3Name, "
            "RTRIM(ISNULL(D4.Lastname, '') + ', ' + ISNULL(D4.Firstname, '') + ' ' + ISNULL(D4.Middlename, '')) AS AtDr4Name, "
            "RTRIM(ISNULL(D5.Lastname, '') + ', ' + ISNULL(D5.Firstname, '') + ' ' + ISNULL(D5.Middlename, '')) AS AtDr5Name, "
            "RTRIM(ISNULL(DA.Lastname, '') + ', ' + ISNULL(DA.Firstname, '') + ' ' + ISNULL(DA.Middlename, '')) AS AdmDRName, "
            "RTRIM(ISNULL(DR.Lastname, '') + ', ' + ISNULL(DR.Firstname, '') + ' ' + ISNULL(DR.Middlename, '')) AS RefDRName "
            "from PATIENT_DATA..tbPatient P "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D3 ON D3.DoctorID = P.AttendingDr5 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D4 ON D4.DoctorID = P.AttendingDr6 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D5 ON D5.DoctorID = P.AttendingDr7 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DA ON DA.DoctorID = P.AdmittingDr "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DR ON DR.DoctorID = P.ReferringDr "
            "Where P.IDNum = ?"),
        {id});
    if (!p.isEmpty()) {
        const auto offer = [&](GridKind kind, const char *code, const char *name) {
            const QString c = p.text(QString::fromLatin1(code));
            if (!c.isEmpty())
                AddPatientDoctor(kind, c, p.text(QString::fromLatin1(name)));
        };
        offer(CaseRate1, "AttendingDr1", "AtDr1Name");
        offer(OtherDoctors, "AttendingDr2", "AtDr2Name");
        offer(OtherDoctors, "AttendingDr5", "AtDr3Name");
        offer(OtherDoctors, "AttendingDr6", "AtDr4Name");
        offer(OtherDoctors, "AttendingDr7", "AtDr5Name");
        offer(OtherDoctors, "AdmittingDr", "AdmDRName");
        offer(OtherDoctors, "ReferringDr", "RefDRName");
    }
    LoadAdditionalDoctors();
}

void frmHBPSCaseRate::AddPatientDoctor(GridKind kind, const QString &code, const QString &name)
{
    ui::FlexGrid &g = doctorGrid(kind);
    int row = 1;
    for (int scanned = 0; scanned < 30 && row < g.rows() && !g.textMatrix(row, 0).isEmpty(); ++scanned) {
        ++row;
        if (row >= g.rows())
            g.setRows(row + 1);
    }
    if (IsDoctorListed(code, row, kind)) {
        if (g.rows() > 2)
            g.removeItem(row);
        return;
    }
    if (code == m_patient.attendingDoctorCode)
        setRowColor(g, row, kBlue);
    g.setTextMatrix(row, 0, code);
    g.setTextMatrix(row, 1, name);
    g.setTextMatrix(row, 2, QString());
}

void frmHBPSCaseRate::LoadAdditionalDoctors()
{
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("Station..sp_Get_Patient_AdditionalDoctors"),
                                                               {m_patient.admissionId.trimmed()});
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString code = db::Recordset::valueToText(rs.at(r, rs.columnIndex(QStringLiteral("ID"))));
        const QString name = db::Recordset::valueToText(rs.at(r, rs.columnIndex(QStringLiteral("Name"))));
        mshflxPF->setRows(mshflxPF->rows() + 1);
        const int row = mshflxPF->rows() - 1;
        if (IsDoctorListed(code, row, OtherDoctors)) {
            mshflxPF->removeItem(row);
            continue;
        }
        mshflxPF->setTextMatrix(row, 0, code);
        mshflxPF->setTextMatrix(row, 1, name);
    }
}

bool frmHBPSCaseRate::IsDoctorListed(const QString &code, int row, GridKind kind) const
{
    if (code.isEmpty() || code == QLatin1String("0"))
        return false;
    const auto search = [&](const ui::FlexGrid &g, int skip) {
        for (int r = 1; r < g.rows(); ++r) {
            if (r == skip)
                continue;
            const QString c = g.textMatrix(r, 0);
            if (!c.isEmpty() && c != QLatin1String("0") && c.compare(code, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    switch (kind) {
    case OtherDoctors:
        return search(*mshflxPF, row) || search(*flxCaseRate1Dr, -1) || search(*flxCaseRate2Dr, -1);
    case CaseRate1:
        return search(*mshflxPF, -1) || search(*flxCaseRate1Dr, row);
    case CaseRate2:
        return search(*mshflxPF, -1) || search(*flxCaseRate2Dr, row);
    }
    return false;
}

void frmHBPSCaseRate::PlaceCellEditor(GridKind kind, int col, int row)
{
    ui::FlexGrid &g = doctorGrid(kind);
    QLineEdit *e = editorOf(kind);
    const QRect cell = g.visualRect(g.model()->index(row - 1, col));
    e->setGeometry(cell.adjusted(2, 1, -2, -1));
    // Amounts take the characters of a figure (digits, the grouping comma
    // and the point, so that a pasted "1,234,567.50" keeps its value); every
    // key arrives in capitals.
    if (auto *filter = e->findChild<::ui::KeyFilter *>()) {
        filter->setModes(::ui::KeyFilter::NoQuote | ::ui::KeyFilter::UpperCase);
        filter->setAllowed(col == 2 ? ::ui::KeyFilter::CharRule(isAmountChar) : ::ui::KeyFilter::CharRule());
    }
    e->show();
    e->setText(g.textMatrix(row, col));
    m_doctorKind = kind;
    m_doctorRow = row;
    m_doctorCol = col;
    g.setRow(row);
    g.setCol(col);
}

void frmHBPSCaseRate::clickDoctorCell(GridKind kind, int row, int col)
{
    for (GridKind other : {OtherDoctors, CaseRate1, CaseRate2})
        editorOf(other)->hide();
    ui::FlexGrid &g = doctorGrid(kind);
    if (row < 1 || !g.isEnabled())
        return;
    if (col == 1 && g.textMatrix(row, 0) != QLatin1String("0"))
        return;
    if (col == 2 && g.textMatrix(row, 1).trimmed().isEmpty())
        return;
    PlaceCellEditor(kind, col, row);
    QLineEdit *e = editorOf(kind);
    e->setFocus();
    e->end(false);
}

void frmHBPSCaseRate::doctorTextEdited(const QString &text)
{
    if (m_doctorRow < 1)
        return;
    ui::FlexGrid &g = doctorGrid(m_doctorKind);
    QLineEdit *e = editorOf(m_doctorKind);
    if (m_doctorCol != 0) {
        const QString shown = m_doctorCol == 2 ? discharge::typedAmountText(text) : text;
        g.setTextMatrix(m_doctorRow, m_doctorCol, shown);
        if (shown != text) {
            e->setText(shown);
        }
        e->end(false);
        return;
    }
    e->end(false);
    // Typing over a doctor's code takes the doctor off the line at once.
    if (g.textMatrix(m_doctorRow, 0) != text) {
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(m_doctorRow, c, QString());
        setRowColor(g, m_doctorRow, kBlack);
    }
}

void frmHBPSCaseRate::commitDoctorEntry()
{
    if (m_doctorRow < 1)
        return;
    const GridKind kind = m_doctorKind;
    ui::FlexGrid &g = doctorGrid(kind);
    QLineEdit *e = editorOf(kind);
    const int row = m_doctorRow;
    if (m_doctorCol == 0) {
        const QString typed = e->text();
        if (typed != QLatin1String("0")) {
            clsCodeSearch *search = codeSearch();
            if (search->SearchListing(typed.trimmed(), clsCodeSearch::Doctors)) {
                const QString code = search->DoctorRecord.ResultCode;
                if (IsDoctorListed(code, row, kind)) {
                    ::ui::msgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."),
                                 ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
                    return;
                }
                setRowColor(g, row, code == m_patient.attendingDoctorCode ? kBlue : kBlack);
                g.setTextMatrix(row, 0, code);
                g.setTextMatrix(row, 1, search->DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") +
                                            search->DoctorRecord.FirstName.trimmed() + QLatin1Char(' ') +
                                            search->DoctorRecord.MiddleName.trimmed());
                PlaceCellEditor(kind, 2, row);
                e->setFocus();
            } else {
                for (int c = 0; c < 3; ++c)
                    g.setTextMatrix(row, c, QString());
                e->hide();
                ::ui::msgBox(QStringLiteral("You have entered an invalid doctor code."), ::ui::Buttons::Ok,
                             ::ui::Icon::Information, kNotification);
                g.setFocus();
            }
        } else {
            g.setTextMatrix(row, 0, QStringLiteral("0"));
            PlaceCellEditor(kind, 1, row);
        }
        return;
    }
    if (m_doctorCol == 2 && !gMultipleDxNurseCaseRate && kind != OtherDoctors) {
        const qint64 minimum = kind == CaseRate1 ? m_pf1 : m_pf2;
        if (discharge::ComputeTotalPF(g) < minimum) {
            ::ui::msgBox(QStringLiteral("The total amount for 'Case Rate %1 Doctor' must not be less than ")
                                 .arg(kind == CaseRate1 ? 1 : 2) +
                             text::formatNumber(db::Decimal(static_cast<long long>(minimum)), QStringLiteral("#,###")) +
                             QLatin1Char('.'),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            g.setTextMatrix(row, 2, QString());
            e->setText(QString());
            return;
        }
    }
    const QString typed = e->text();
    if (m_doctorCol == 2)
        g.setTextMatrix(row, 2, typed == QLatin1String("0") ? typed : text::formatNumber(typed, QStringLiteral("#,###")));
    else
        g.setTextMatrix(row, 1, typed);
    if (kind == OtherDoctors || gMultipleDxNurseCaseRate) {
        if (m_doctorCol == 2) {
            const bool added = row == g.rows() - 1;
            if (added)
                g.setRows(g.rows() + 1);
            g.scrollTo(g.model()->index(row, 0));
            PlaceCellEditor(kind, 0, row + 1);
            if (added)
                e->clear();
            e->setFocus();
        } else {
            PlaceCellEditor(kind, 2, row);
            e->setFocus();
        }
    } else {
        e->hide();
    }
}

// ---------------------------------------------------------------- procedures

void frmHBPSCaseRate::LoadPostedProcedures()
{
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("Station..sp_Get_Patient_CurrentPostedProcedure"), {m_patient.admissionId.trimmed()});
    if (rs.isEmpty())
        return;
    flxRVS->setRows(1 + rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < qMin(7, rs.fieldCount()); ++c)
            flxRVS->setTextMatrix(r + 1, c, db::Recordset::valueToText(rs.at(r, c)));
}

bool frmHBPSCaseRate::IsPostedProcedure(const QString &code) const
{
    for (int r = 1; r < flxRVS->rows(); ++r)
        if (flxRVS->textMatrix(r, 0) == code)
            return true;
    return false;
}

void frmHBPSCaseRate::AddPostedProceduresToDiagnoses()
{
    db::Connection &conn = shell::connection();
    int r = 1;
    while (r < mshflxICD->rows() && !mshflxICD->textMatrix(r, 1).isEmpty())
        ++r;
    for (int j = 1; j < flxRVS->rows(); ++j) {
        const QString code = flxRVS->textMatrix(j, 0);
        bool carried = false;
        for (int i = 1; i < mshflxICD->rows(); ++i)
            carried = carried || mshflxICD->textMatrix(i, 2) == code;
        if (carried)
            continue;
        // An empty row always follows the one written.
        if (r >= mshflxICD->rows() - 1)
            mshflxICD->setRows(r + 2);
        ensureTagRows();
        mshflxICD->setTextMatrix(r, 2, code);
        mshflxICD->setTextMatrix(r, 3, flxRVS->textMatrix(j, 1));
        mshflxICD->setTextMatrix(r, 4, flxRVS->textMatrix(j, 2));
        setCaseRateCell(r, GetPackageNameByRvs(conn, code));
        mshflxICD->setTextMatrix(r, 6, text::formatNumber(flxRVS->textMatrix(j, 4), QStringLiteral("#,###")));
        mshflxICD->setTextMatrix(r, 7, text::formatNumber(flxRVS->textMatrix(j, 5), QStringLiteral("#,###")));
        RestoreSavedProcedureCaseRate(code, r);
        ++r;
    }
    mshflxICD->setCol(1);
}

void frmHBPSCaseRate::RestoreSavedProcedureCaseRate(const QString &rvs, int row)
{
    if (rvs.isEmpty())
        return;
    db::Connection &conn = shell::connection();
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND RVS = ?"), {m_patient.admissionId, rvs});
    if (rs.isEmpty())
        return;
    const CaseTag tag = discharge::caseTagFromType(rs.text(QStringLiteral("CaseType")));
    if (tag == CaseTag::First) {
        setTag(row, CaseTag::First);
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (tag == CaseTag::Second) {
        setTag(row, CaseTag::Second);
        flxCaseRate2Dr->setEnabled(true);
        writeFees(row, GetPackageIdByRvs(conn, rs.text(QStringLiteral("rvs"))), 2);
    }
}

void frmHBPSCaseRate::RestoreSavedDiagnosisCaseRate(const QString &icd, int row)
{
    db::Connection &conn = shell::connection();
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"), {m_patient.admissionId, icd});
    if (rs.isEmpty()) {
        mshflxICD->setCol(1);
        return;
    }
    mshflxICD->setRow(row);
    const QString rvs = rs.text(QStringLiteral("rvs"));
    if (!rvs.isEmpty()) {
        // A procedure no longer posted leaves the row as loaded, untagged.
        if (!IsPostedProcedure(rvs)) {
            mshflxICD->setCol(1);
            return;
        }
        mshflxICD->setTextMatrix(row, 2, rvs);
        const QString saved = GetSavedRvsDescription(conn, rvs, m_patient.admissionId);
        mshflxICD->setTextMatrix(row, 3, saved.isEmpty() ? GetRvsDescription(conn, rvs) : saved);
        const std::optional<db::Decimal> unit = GetRvsUnit(conn, rvs);
        mshflxICD->setTextMatrix(row, 4, unit ? text::formatNumber(*unit, QStringLiteral("#,##0.##")) : QString());
        setCaseRateCell(row, GetPackageNameByRvs(conn, rvs));
        writeFees(row, GetPackageIdByRvs(conn, rvs), 1);
    }
    const CaseTag tag = discharge::caseTagFromType(rs.text(QStringLiteral("CaseType")));
    if (tag == CaseTag::First) {
        setTag(row, CaseTag::First);
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (tag == CaseTag::Second) {
        setTag(row, CaseTag::Second);
        flxCaseRate2Dr->setEnabled(true);
        writeFees(row, rvs.isEmpty() ? GetPackageIdByIcd(conn, mshflxICD->textMatrix(row, 1)) : GetPackageIdByRvs(conn, rvs), 2);
    }
    mshflxICD->setCol(1);
}

// ---------------------------------------------------------------- diagnoses

void frmHBPSCaseRate::ensureTagRows()
{
    if (m_tags.size() < mshflxICD->rows())
        m_tags.resize(mshflxICD->rows(), CaseTag::None);
}

void frmHBPSCaseRate::setTag(int row, CaseTag tag)
{
    ensureTagRows();
    m_tags[row] = tag;
    for (int c = 0; c < mshflxICD->cols(); ++c)
        mshflxICD->setCellBackColor(row, c, discharge::caseTagColor(tag));
}

void frmHBPSCaseRate::writeFees(int row, const QString &packageId, qint16 caseRate)
{
    db::Connection &conn = shell::connection();
    mshflxICD->setTextMatrix(row, 6, fee(GetHospitalFee(conn, packageId, caseRate)));
    mshflxICD->setTextMatrix(row, 7, fee(GetProfessionalFee(conn, packageId, caseRate)));
}

void frmHBPSCaseRate::setCaseRateCell(int row, const QString &text)
{
    mshflxICD->setTextMatrix(row, 5, text);
    const bool package = !text.isEmpty() && text.compare(kNoCaseRate, Qt::CaseInsensitive) != 0;
    mshflxICD->setCellForeColor(row, 5, package ? kBlue : kRed);
}

void frmHBPSCaseRate::setUpDiagnosisGrid()
{
    mshflxICD->clearGrid();
    mshflxICD->setCols(9);
    mshflxICD->setRows(3);
    const QStringList heads = {QString(), QStringLiteral("ICD"), QStringLiteral("RVS Code"),
                               QStringLiteral("Description/Diagnosis"), QStringLiteral("RUV Pts."),
                               QStringLiteral("Case Rate/Subgroup"), QStringLiteral("Hosp. Fee"),
                               QStringLiteral("Prof. Fee"), QStringLiteral("Operation Date")};
    const int widths[] = {0, 1000, 1000, 4300, 1000, 4000, 1000, 1000, 2000};
    for (int c = 0; c < 9; ++c) {
        mshflxICD->setTextMatrix(0, c, heads.at(c));
        mshflxICD->setColWidthTwips(c, widths[c]);
    }
    mshflxICD->setRow(1);
    mshflxICD->setCol(1);
    m_tags.clear();
    ensureTagRows();
}

void frmHBPSCaseRate::LoadFinalDiagnoses()
{
    db::Connection &conn = shell::connection();
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {m_patient.admissionId});
    if (rs.isEmpty()) {
        lblCase1->setText(QStringLiteral("Attending Doctor:"));
    } else {
        // Each saved diagnosis is a row with its code in column 1; any
        // further result columns follow it.
        mshflxICD->setRows(1 + rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < rs.fieldCount() && c + 1 < mshflxICD->cols(); ++c)
                mshflxICD->setTextMatrix(r + 1, c + 1, db::Recordset::valueToText(rs.at(r, c)));
    }
    if (mshflxICD->rows() < 11)
        mshflxICD->setRows(10);
    ensureTagRows();
    if (rs.isEmpty())
        return;
    lblCase1->setText(QStringLiteral("Attending Doctor:"));
    for (int r = 1; r < mshflxICD->rows(); ++r) {
        const QString code = mshflxICD->textMatrix(r, 1);
        if (code.isEmpty())
            continue;
        const QString pkg = GetPackageIdByIcd(conn, code);
        mshflxICD->setTextMatrix(r, 5, GetPackageName(conn, pkg));
        writeFees(r, pkg, 1);
        const QString saved = GetSavedIcdDescription(conn, code, m_patient.admissionId);
        mshflxICD->setTextMatrix(r, 3, !saved.isEmpty() ? saved
                                        : !pkg.isEmpty() ? GetCaseRateDescription(conn, code)
                                                         : GetIcdDescription(conn, code));
        mshflxICD->setTextMatrix(r, 0, mshflxICD->textMatrix(r, 3));
        setCaseRateCell(r, mshflxICD->textMatrix(r, 5).isEmpty() ? kNoCaseRate : mshflxICD->textMatrix(r, 5));
        RestoreSavedDiagnosisCaseRate(code, r);
    }
}

void frmHBPSCaseRate::PlaceICDSearchButtons()
{
    const int top = mshflxICD->geometry().top();
    for (int i = 1; i < mshflxICD->rows() && i <= 9; ++i) {
        QPushButton *b = cmdICDSearch.at(i - 1);
        const int y = mshflxICD->horizontalHeader()->height() + mshflxICD->rowViewportPosition(i - 1);
        b->setGeometry(b->x(), top + y + 2, b->width(), mshflxICD->rowHeight(i - 1));
        b->show();
        b->raise();
        b->setEnabled(true);
    }
}

void frmHBPSCaseRate::ComputeCaseRateTotals()
{
    const discharge::CaseRateTotals t = discharge::computeCaseRateTotals(*mshflxICD, m_tags);
    m_pf1 = t.caseRate1PF;
    m_pf2 = t.caseRate2PF;
    lblHF->setText(text::formatNumber(t.hospitalFee, QStringLiteral("#,###")));
    lblPF->setText(text::formatNumber(t.professionalFee, QStringLiteral("#,###")));
}

bool frmHBPSCaseRate::AllowsAnySecondCaseRate()
{
    db::Connection &conn = shell::connection();
    for (int r = 1; r < mshflxICD->rows(); ++r) {
        const QString rvs = mshflxICD->textMatrix(r, 2);
        const QString icd = mshflxICD->textMatrix(r, 1);
        if (rvs.isEmpty() && icd.isEmpty())
            continue;
        const QString pkg = !rvs.isEmpty() ? GetPackageIdByRvs(conn, rvs) : GetPackageIdByIcd(conn, icd);
        if (!pkg.isEmpty() && IsSecondCaseRateAllowed(conn, pkg))
            return true;
    }
    return false;
}

bool frmHBPSCaseRate::IsIcdCodeSelected(const QString &code, int row) const
{
    for (int r = 1; r < mshflxICD->rows(); ++r) {
        if (r == row)
            continue;
        const QString c = mshflxICD->textMatrix(r, 1);
        if (!c.isEmpty() && c.compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void frmHBPSCaseRate::placeDiagnosisEditor(int row)
{
    const QRect cell = mshflxICD->visualRect(mshflxICD->model()->index(row - 1, 1));
    txtDiagEntry->setGeometry(cell.adjusted(2, 1, -1, -1));
    txtDiagEntry->show();
    txtDiagEntry->setText(mshflxICD->textMatrix(row, 1));
    m_dxEditRow = row;
    mshflxICD->setRow(row);
    mshflxICD->setCol(1);
}

void frmHBPSCaseRate::hideEditors()
{
    for (QLineEdit *e : {txtEntry, txtCase1Dr, txtCase2Dr, txtDiagEntry})
        e->hide();
}

void frmHBPSCaseRate::removeTagOf(int row)
{
    const CaseTag was = tagOf(row);
    if (was == CaseTag::First) {
        lblCase1->setText(QStringLiteral("Attending Doctor:"));
        flxCaseRate1Dr->setTextMatrix(1, 2, QString());
    } else if (was == CaseTag::Second) {
        flxCaseRate2Dr->setEnabled(false);
        flxCaseRate2Dr->setTextMatrix(1, 2, QString());
    }
    setTag(row, CaseTag::None);
}

void frmHBPSCaseRate::ClearDiagnosisRow(int row)
{
    mshflxICD->setTextMatrix(row, 1, QString());
    mshflxICD->setTextMatrix(row, 0, QString());
    if (mshflxICD->textMatrix(row, 2).isEmpty()) {
        for (int c = 3; c <= 8; ++c)
            mshflxICD->setTextMatrix(row, c, QString());
        removeTagOf(row);
        if (!AllowsAnySecondCaseRate()) {
            flxCaseRate2Dr->setTextMatrix(1, 1, QString());
            flxCaseRate2Dr->setTextMatrix(1, 0, QString());
        }
    }
    ComputeCaseRateTotals();
}

void frmHBPSCaseRate::diagnosisTextEdited(int row, const QString &text)
{
    if (row < 1 || row >= mshflxICD->rows())
        return;
    if (text != mshflxICD->textMatrix(row, 1))
        ClearDiagnosisRow(row);
}

void frmHBPSCaseRate::enterCode(int row, const QString &text)
{
    if (row < 1 || row >= mshflxICD->rows())
        return;
    // The grid is off while the entry runs, and on again at every exit.
    mshflxICD->setEnabled(false);
    const std::unique_ptr<void, std::function<void(void *)>> enable(this, [this](void *) { mshflxICD->setEnabled(true); });
    if (!text.isEmpty() && text.size() < 3) {
        ShowCustomMessage(QStringLiteral("Please enter at least three characters for the search keyword."));
        return;
    }
    db::Connection &conn = shell::connection();
    ICDCodeSearch *search = icdSearch();
    search->clsICD.isphilhealth = true;
    if (!search->ValidateICDCode(text, QStringLiteral("Diagnosis")))
        return;
    const QString code = search->clsICD.ICDCode.trimmed();
    if (IsIcdCodeSelected(code, row)) {
        ShowCustomMessage(code.toUpper() + QStringLiteral(" is already selected. Please double-check the code."));
        return;
    }
    const QString pkg = GetPackageIdByIcd(conn, code);
    const bool procedureRow = !mshflxICD->textMatrix(row, 2).isEmpty();
    const auto writeDescription = [&](const QString &d) { mshflxICD->setTextMatrix(row, procedureRow ? 0 : 3, d); };
    if (!pkg.isEmpty()) {
        const QString description = GetCaseRateDescription(conn, code).trimmed();
        frmSpecificDiagnosis dialog(this);
        if (FillSpecificDiagnoses(conn, dialog.list(), description, code, kSpecificDiagnosisCheck)) {
            dialog.setCode(code);
            dialog.SplitDiagnosis(description, code);
            // A cancelled choice stops the entry: the code is not written.
            if (::ui::execModal(dialog) != QDialog::Accepted)
                return;
            if (!procedureRow)
                mshflxICD->setTextMatrix(row, 3, dialog.finalText());
            mshflxICD->setTextMatrix(row, 0, dialog.finalText());
        } else {
            writeDescription(description);
        }
    } else {
        writeDescription(GetIcdDescription(conn, code).trimmed());
    }
    if (!procedureRow) {
        removeTagOf(row);
        if (!pkg.isEmpty()) {
            if (mshflxICD->textMatrix(row, 3).isEmpty())
                return;
            setCaseRateCell(row, GetPackageName(conn, pkg));
            writeFees(row, pkg, 1);
        } else {
            setCaseRateCell(row, kNoCaseRate);
            mshflxICD->setTextMatrix(row, 6, QString());
            mshflxICD->setTextMatrix(row, 7, QString());
        }
    }
    mshflxICD->setTextMatrix(row, 1, code);
    // The grid only grows: a code in the last row brings a new empty one.
    if (row == mshflxICD->rows() - 1) {
        mshflxICD->setRows(mshflxICD->rows() + 1);
        ensureTagRows();
        if (mshflxICD->rows() > 10)
            mshflxICD->scrollTo(mshflxICD->model()->index(mshflxICD->rows() - 2, 1));
    }
    txtDiagEntry->hide();
    mshflxICD->setRow(row);
    mshflxICD->setCol(3);
    ComputeCaseRateTotals();
}

void frmHBPSCaseRate::clickIcdSearch(int k)
{
    const int top = mshflxICD->rowAt(0) + 1;
    const int row = qMax(1, top) + k;
    if (row >= mshflxICD->rows())
        return;
    mshflxICD->setCol(1);
    mshflxICD->setRow(row);
    txtDiagEntry->clear();
    txtDiagEntry->hide();
    run([&] { enterCode(row, QString()); });
    mshflxICD->setCol(3);
}

QList<bool> frmHBPSCaseRate::menuItemsFor(int row) const
{
    const QString caseRate = mshflxICD->textMatrix(row, 5);
    const bool taggable = !caseRate.isEmpty() && caseRate.compare(QStringLiteral("No Case Rate."), Qt::CaseInsensitive) != 0;
    // A row never tagged offers Untag as well: it has no colour of its own.
    return {taggable, taggable, true, !mshflxICD->textMatrix(row, 1).isEmpty(), !mshflxICD->textMatrix(row, 2).isEmpty()};
}

void frmHBPSCaseRate::applyMenuAction(int row, int action)
{
    hideEditors();
    db::Connection &conn = shell::connection();
    const auto packageOf = [&](int r) {
        const QString rvs = mshflxICD->textMatrix(r, 2);
        return rvs.isEmpty() ? GetPackageIdByIcd(conn, mshflxICD->textMatrix(r, 1)) : GetPackageIdByRvs(conn, rvs);
    };
    const auto hasCode = [&](int r) { return !mshflxICD->textMatrix(r, 1).isEmpty() || !mshflxICD->textMatrix(r, 2).isEmpty(); };
    const auto clearAmounts = [](ui::FlexGrid &g) {
        for (int r = 1; r < g.rows(); ++r)
            g.setTextMatrix(r, 2, QString());
    };
    switch (action) {
    case 3:
        editIcdDescription(row);
        mshflxICD->setCol(1);
        return;
    case 4:
        editRvsDescription(row);
        return;
    case 0:
        for (int r = 1; r < mshflxICD->rows(); ++r) {
            if (r == row) {
                const CaseTag was = tagOf(r);
                if (was != CaseTag::First)
                    clearAmounts(*flxCaseRate1Dr);
                if (was == CaseTag::Second) {
                    flxCaseRate2Dr->setEnabled(false);
                    clearAmounts(*flxCaseRate2Dr);
                }
                setTag(r, CaseTag::First);
                lblCase1->setText(QStringLiteral("Case Rate1 Doctor:"));
                writeFees(r, packageOf(r), 1);
            } else if (tagOf(r) != CaseTag::Second) {
                setTag(r, CaseTag::None);
                if (hasCode(r))
                    writeFees(r, packageOf(r), 1);
            }
        }
        break;
    case 1: {
        const QString pkg = packageOf(row);
        if (!IsSecondCaseRateAllowed(conn, pkg)) {
            ShowCustomMessage(QStringLiteral("Case rate ") + mshflxICD->textMatrix(row, 5).toUpper() +
                              QStringLiteral(" is not allowed for PHIC Second Case Rate."));
            break;
        }
        for (int r = 1; r < mshflxICD->rows(); ++r) {
            if (r == row) {
                const CaseTag was = tagOf(r);
                if (was != CaseTag::Second) {
                    flxCaseRate2Dr->setEnabled(true);
                    clearAmounts(*flxCaseRate2Dr);
                }
                if (was == CaseTag::First) {
                    lblCase1->setText(QStringLiteral("Attending Doctor:"));
                    clearAmounts(*flxCaseRate1Dr);
                }
                setTag(r, CaseTag::Second);
                writeFees(r, pkg, 2);
            } else if (tagOf(r) != CaseTag::First) {
                setTag(r, CaseTag::None);
                if (hasCode(r))
                    writeFees(r, packageOf(r), 1);
            }
        }
        break;
    }
    case 2:
        removeTagOf(row);
        writeFees(row, packageOf(row), 1);
        break;
    default:
        break;
    }
    mshflxICD->setCol(1);
    ComputeCaseRateTotals();
}

void frmHBPSCaseRate::editIcdDescription(int row)
{
    db::Connection &conn = shell::connection();
    const QString code = mshflxICD->textMatrix(row, 1).trimmed();
    frmSpecificDiagnosis dialog(this);
    dialog.setCode(code);
    dialog.setFinalText((mshflxICD->textMatrix(row, 2).isEmpty() ? mshflxICD->textMatrix(row, 3)
                                                                 : mshflxICD->textMatrix(row, 0))
                            .trimmed());
    if (!GetPackageIdByIcd(conn, code).isEmpty())
        dialog.SplitDiagnosis(GetCaseRateDescription(conn, code).trimmed(), code);
    else
        dialog.SetDiagnosis(GetIcdDescription(conn, code).trimmed());
    if (::ui::execModal(dialog) != QDialog::Accepted)
        return;
    if (mshflxICD->textMatrix(row, 2).isEmpty())
        mshflxICD->setTextMatrix(row, 3, dialog.finalText());
    mshflxICD->setTextMatrix(row, 0, dialog.finalText());
}

void frmHBPSCaseRate::editRvsDescription(int row)
{
    const QString rvs = mshflxICD->textMatrix(row, 2).trimmed();
    frmSpecificProcedure dialog(this);
    dialog.setCode(rvs);
    dialog.setOriginal(GetRvsDescription(shell::connection(), rvs));
    dialog.setProcedure(mshflxICD->textMatrix(row, 3).trimmed());
    if (::ui::execModal(dialog) != QDialog::Accepted)
        return;
    mshflxICD->setTextMatrix(row, 3, dialog.procedureText());
}

// ---------------------------------------------------------------- checklist

void frmHBPSCaseRate::drawCheckPicture(int row, int picture)
{
    if (QTableWidgetItem *item = mshFlexCheckList->item(row - 1, 1))
        item->setIcon(checkPicture(picture));
}

void frmHBPSCaseRate::LoadBillingCheckList()
{
    if (!gIsAllowBillingCheckListEntry) {
        mshFlexCheckList->setEnabled(false);
        return;
    }
    fraCheckList->setEnabled(true);
    mshFlexCheckList->setEnabled(true);
    mshFlexCheckList->setRedraw(false);
    mshFlexCheckList->clearGrid();
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {m_patient.admissionId.trimmed()});
    mshFlexCheckList->setCols(qMax(5, rs.fieldCount() + 1));
    mshFlexCheckList->setRows(1 + rs.recordCount());
    for (int c = 0; c < rs.fieldCount(); ++c)
        mshFlexCheckList->setTextMatrix(0, c + 1, rs.columnNames().at(c));
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            mshFlexCheckList->setTextMatrix(r + 1, c + 1, db::Recordset::valueToText(rs.at(r, c)));
    const int widths[] = {0, 300, 3400, 0, 0};
    for (int c = 0; c < 5; ++c)
        mshFlexCheckList->setColWidthTwips(c, widths[c]);
    for (int r = 1; r < mshFlexCheckList->rows() && rs.recordCount() > 0; ++r) {
        mshFlexCheckList->setRowHeightTwips(r, 280);
        const QString status = mshFlexCheckList->textMatrix(r, 4).trimmed();
        if (status == QLatin1String("0")) {
            drawCheckPicture(r, 1);
        } else if (status == QLatin1String("1")) {
            drawCheckPicture(r, 3);
            const qint64 item = discharge::roundHalfEven(text::leadingNumber(mshFlexCheckList->textMatrix(r, 3)));
            if ((item == 4 || item == 5) && txtRemarks->toPlainText().trimmed().isEmpty())
                txtRemarks->setPlainText(mshFlexCheckList->textMatrix(r, 2).trimmed());
        } else {
            drawCheckPicture(r, 2);
        }
    }
    mshFlexCheckList->setRedraw(true);
}

void frmHBPSCaseRate::clickCheckList(int row)
{
    if (!mshFlexCheckList->isEnabled() || row < 1 || row >= mshFlexCheckList->rows() ||
        mshFlexCheckList->textMatrix(row, 2).isEmpty())
        return;
    mshFlexCheckList->setRedraw(false);
    const QString status = mshFlexCheckList->textMatrix(row, 4).trimmed();
    const QString description = mshFlexCheckList->textMatrix(row, 2).trimmed();
    const qint64 item = discharge::roundHalfEven(text::leadingNumber(mshFlexCheckList->textMatrix(row, 3)));
    const bool linked = item >= 1 && item <= 5;
    if (status == QLatin1String("1")) {
        drawCheckPicture(row, 2);
        mshFlexCheckList->setTextMatrix(row, 4, QStringLiteral("2"));
        if (linked) {
            QString remarks = txtRemarks->toPlainText();
            if (!description.isEmpty())
                remarks.remove(description);
            txtRemarks->setPlainText(remarks.trimmed());
        }
    } else {
        drawCheckPicture(row, 3);
        mshFlexCheckList->setTextMatrix(row, 4, QStringLiteral("1"));
        if (linked)
            txtRemarks->setPlainText((txtRemarks->toPlainText() + QLatin1Char(' ') + description).trimmed());
    }
    mshFlexCheckList->setRedraw(true);
}

void frmHBPSCaseRate::SaveBillingCheckList(db::Connection &conn, const QString &user)
{
    if (!fraCheckList->isEnabled() || !mshFlexCheckList->isEnabled())
        return;
    const QString id = m_patient.admissionId.trimmed();
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_BillingCheckList WHERE IDNum = ?"), {id});
    for (int r = 1; r < mshFlexCheckList->rows(); ++r) {
        if (text::leadingNumber(mshFlexCheckList->textMatrix(r, 4)) != db::Decimal(2))
            continue;
        const qint64 item = discharge::roundHalfEven(text::leadingNumber(mshFlexCheckList->textMatrix(r, 3)));
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                           {id, static_cast<int>(item), user.trimmed()});
    }
}

// ---------------------------------------------------------------- save, send

bool frmHBPSCaseRate::checksPass(bool send, bool &hasDx)
{
    db::Connection &conn = shell::connection();
    const auto tell = [&](const QString &text, bool custom) {
        if (custom)
            ShowCustomMessage(text);
        else
            ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
    };
    hasDx = false;
    bool noFirst = true, hasCaseRate = false;
    if (m_dxLayout) {
        for (int r = 1; r < mshflxICD->rows(); ++r) {
            const QString code = mshflxICD->textMatrix(r, 1);
            if (code.isEmpty())
                continue;
            if (!IsValidIcdCode(conn, code)) {
                tell(code + QStringLiteral(" is an invalid ICD. Please double-check the code."), send);
                return false;
            }
            hasDx = true;
            break;
        }
        for (int r = 1; r < mshflxICD->rows(); ++r) {
            noFirst = noFirst && tagOf(r) != CaseTag::First;
            const QString cr = mshflxICD->textMatrix(r, 5);
            hasCaseRate = hasCaseRate || (!cr.isEmpty() && cr.compare(QStringLiteral("No Case Rate."), Qt::CaseInsensitive) != 0);
        }
    }
    if (gIsClearFinalDiag) {
        if (m_dxLayout) {
            if (!hasDx) {
                ShowCustomMessage(QStringLiteral("Patient's final diagnosis must be entered before sending discharge order."));
                return false;
            }
            if (gRequireCaseRateTag && hasCaseRate && noFirst) {
                tell(QStringLiteral("Please tag PHIC First Case Rate."), false);
                return false;
            }
        } else if (txtMedDiagnosis->toPlainText().trimmed().isEmpty()) {
            ShowCustomMessage(QStringLiteral("Patient's final diagnosis must be entered before sending discharge order."));
            txtMedDiagnosis->setFocus();
            return false;
        }
    }
    if (gRequireNurseMedicalFee) {
        if (m_feeLayout) {
            const qint64 t1 = discharge::ComputeTotalPF(*flxCaseRate1Dr);
            const qint64 t2 = discharge::ComputeTotalPF(*flxCaseRate2Dr);
            const qint64 t3 = discharge::ComputeTotalPF(*mshflxPF);
            const QString plural = gMultipleDxNurseCaseRate ? QStringLiteral("Doctors") : QStringLiteral("Doctor");
            const auto minimum = [](qint64 v) {
                return text::formatNumber(db::Decimal(static_cast<long long>(v)), QStringLiteral("#,###"));
            };
            if (t1 + t2 + t3 == 0) {
                ShowCustomMessage(QStringLiteral("Professional fees must be entered before sending discharge order."));
                return false;
            }
            if (t1 < m_pf1) {
                ShowCustomMessage(QStringLiteral("The total amount for 'Case Rate 1 %1' must not be less than ").arg(plural) +
                                  minimum(m_pf1) + QLatin1Char('.'));
                return false;
            }
            if (t2 < m_pf2) {
                ShowCustomMessage(QStringLiteral("The total amount for 'Case Rate 2 %1' must not be less than ").arg(plural) +
                                  minimum(m_pf2) + QLatin1Char('.'));
                return false;
            }
        } else if (txtMedicalFees->toPlainText().trimmed().isEmpty()) {
            ShowCustomMessage(QStringLiteral("Professional fees must be entered before sending discharge order."));
            txtMedicalFees->setFocus();
            return false;
        }
    }
    return true;
}

void frmHBPSCaseRate::writeOrder(db::Connection &conn, const QString &status, const QString &user,
                                 const QDateTime &noticeDate, bool send)
{
    const QString id = m_patient.admissionId;
    discharge::NoticeValues v;
    v.admissionId = id;
    v.user = user;
    v.noticeDate = noticeDate;
    v.orderedDate = QDateTime(dtpOrder->date(), dtpOrderTime->time());
    v.billUpTo = dtpBill->date().startOfDay();
    v.operationDate = QDateTime(dtpOperation->date(), dtpOperTime->time());
    v.remarks = txtRemarks->toPlainText();
    v.status = status;
    v.patientName = m_patient.patientName.trimmed();
    v.patientType = QStringLiteral("I");
    v.autoOrderTime = gIsAutoSavingOfDischargeOrderDateTime;

    if (m_dxLayout) {
        conn.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {id});
        int n = 0;
        for (int r = 1; r < mshflxICD->rows(); ++r) {
            const QString icd = mshflxICD->textMatrix(r, 1);
            if (icd.isEmpty())
                continue;
            ++n;
            conn.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM,DIAGNOSISID,ORDERNUMBER,PRIMARYDIAGNOSIS) "
                                        "VALUES (?, ?, ?, ?)"),
                         {id, icd, n, n == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        }
        conn.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {id});
        for (int r = 1; r < mshflxICD->rows(); ++r) {
            const QString icd = mshflxICD->textMatrix(r, 1);
            const QString rvs = mshflxICD->textMatrix(r, 2);
            if (icd.isEmpty() && rvs.isEmpty())
                continue;
            conn.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD,ICDDESCRIPTION,RVSDESCRIPTION) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {id, discharge::caseTypeOf(tagOf(r)), rvs, icd,
                          rvs.isEmpty() ? mshflxICD->textMatrix(r, 3) : mshflxICD->textMatrix(r, 0),
                          rvs.isEmpty() ? QString() : mshflxICD->textMatrix(r, 3)});
        }
        v.finalDiagnosis = discharge::finalDiagnosisText(*mshflxICD);
    } else {
        v.finalDiagnosis = txtMedDiagnosis->toPlainText();
    }
    if (m_feeLayout) {
        const struct {
            ui::FlexGrid *grid;
            const char *caseType;
        } grids[] = {{flxCaseRate1Dr, "1"}, {flxCaseRate2Dr, "2"}, {mshflxPF, ""}};
        for (const auto &g : grids) {
            const QString ct = QString::fromLatin1(g.caseType);
            conn.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ? and ISNULL(CASETYPE,'') = ?"), {id, ct});
            for (int r = 1; r < g.grid->rows(); ++r) {
                const QString doctor = g.grid->textMatrix(r, 0);
                if (doctor.isEmpty())
                    continue;
                // An empty amount is stored as 0.
                const db::Decimal pf = text::groupedNumber(g.grid->textMatrix(r, 2));
                conn.execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                             {id, doctor, g.grid->textMatrix(r, 1), pf, r, ct});
            }
        }
        v.medicalFees = discharge::feesText({flxCaseRate1Dr, flxCaseRate2Dr, mshflxPF});
        v.operation = m_dxLayout ? discharge::operationText(*mshflxICD) : QString();
    } else {
        v.medicalFees = txtMedicalFees->toPlainText();
        v.operation = optWithOperation0->isChecked() ? txtOperation->toPlainText()
                                                     : (send ? QStringLiteral("NONE") : QString());
    }
    discharge::DischargeNotice::send(conn, v);
    if (send)
        SaveBillingCheckList(conn, user);
}

void frmHBPSCaseRate::command1Click(int index)
{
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
    bool hasDx = false;
    try {
        db::Connection &conn = shell::connection();
        if (!send && !cmdSend->isEnabled()) {
            if (IsBenefitComputed(conn, m_patient.admissionId)) {
                ::ui::msgBox(QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of ") +
                                 m_patient.patientName.toUpper() +
                                 QStringLiteral(" was already computed. Please contact the Billing department."),
                             ::ui::Buttons::Ok, ::ui::Icon::Critical, QStringLiteral("Warning"));
                return;
            }
            if (!cmdRevoke->isEnabled()) {
                ::ui::msgBox(QStringLiteral("Sorry, transaction will not proceed. Discharge notice was already processed. "
                                            "Please contact the Billing department."),
                             ::ui::Buttons::Ok, ::ui::Icon::Critical, QStringLiteral("Warning"));
                return;
            }
        }
        if (!checksPass(send, hasDx))
            return;
        if (send) {
            if (gParameters.DcrOrderValidateCF4() && gParameters.ShowCF4()) {
                clsCF4 &cf4 = gCF4 ? *gCF4 : gSession->getKelvorclasses().getClsCF4();
                cf4.IdNum = m_patient.admissionId;
                cf4.EmployeeCode = gSession->EmployeeCode();
                if (!cf4.connection)
                    cf4.connection = &conn;
                if (!cf4.ValidateRequirements())
                    return;
            }
            if (gParameters.AllowOpenCloseTank() && discharge::hasOpenOxygenTank(conn, m_patient.admissionId)) {
                ::ui::msgBox(QStringLiteral("You can't send discharge order right now, please turn-off the tank first."),
                             ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
                return;
            }
            for (;;) {
                if (::ui::msgBox(QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"),
                                 ::ui::Buttons::YesNo, ::ui::Icon::Question, kNotification) != ::ui::Answer::Yes)
                    return;
                if (frmTransaction_UserValidation::ask(this, 0))
                    break;
                if (::ui::msgBox(QStringLiteral("You have entered invalid user information! Selected transaction(s) will not be saved! ") +
                                     QStringLiteral("\r\n") +
                                     QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"),
                                 ::ui::Buttons::YesNo, ::ui::Icon::Information, kNotification) != ::ui::Answer::Yes)
                    return;
            }
        } else {
            while (!frmTransaction_UserValidation::ask(this, 0)) {
                if (::ui::msgBox(QStringLiteral("You have entered invalid user information.") + QStringLiteral("\r\n") +
                                     QStringLiteral("Are you sure you want to save Discharge Order?"),
                                 ::ui::Buttons::YesNo, ::ui::Icon::Information, kNotification) != ::ui::Answer::Yes)
                    return;
            }
        }
        const QString user = gValidatedUserId;
        bool changed = false;
        {
            db::Transaction tx(conn);
            // Another desktop may have saved or sent the order, or billing
            // moved the notice on, since the window opened.
            if (!discharge::DischargeNotice::unchanged(m_notice, discharge::DischargeNotice::check(conn, m_patient.admissionId))) {
                tx.rollback();
                changed = true;
            } else {
                const QDateTime noticeDate = send ? GetServerDateTime() : clickTime;
                writeOrder(conn, send ? QStringLiteral("F") : QStringLiteral("S"), user, noticeDate, send);
                tx.commit();
            }
        }
        if (changed) {
            ::ui::msgBox(discharge::noticeChangedMessage(), ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            return;
        }
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Saving Discharged Notice  ") + e.description(), ::ui::Buttons::Ok,
                     ::ui::Icon::None, QStringLiteral("Warning"));
        mshflxICD->setEnabled(true);
        return;
    }
    if (!send && cmdSend->isEnabled())
        ShowCustomMessage(QStringLiteral("Discharge order successfully saved! ") + QStringLiteral("\r\n\r\n") +
                          QStringLiteral("Please click 'Send Final Discharge Order to Billing' when ready."));
    m_clock.stop();
    m_watch.stop();
    accept();
}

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
        db::Connection &conn = shell::connection();
        const QString id = m_patient.admissionId;
        bool changed = false;
        {
            db::Transaction tx(conn);
            if (!discharge::DischargeNotice::unchanged(m_notice, discharge::DischargeNotice::check(conn, id))) {
                tx.rollback();
                changed = true;
            } else {
                if (m_feeLayout)
                    conn.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {id});
                if (m_dxLayout) {
                    conn.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {id});
                    conn.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {id});
                }
                discharge::DischargeNotice::revoke(conn, id, gValidatedUserId, gValidationRemarks);
                tx.commit();
            }
        }
        if (changed) {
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
