/*
 * Builds the ward program's main window and carries it from sign-in to shutdown. The constructor
 * lays out menus, status bar, timers and toolbar; startUp() then signs the user in, loads the
 * settings and fills the global components, and onTimer1() finishes the start from the event loop.
 * Many commands end in openWindow(), which runs an opener registered under a window name, or in
 * printReport(), which works from one table of reports. Both find things by name, so the object
 * names given here are keys. Closing or destroying the window leads to shutdown(), which does its
 * work once.
 */
#include "shell/mdiOrMenu.h"
#include "shell/WardReportData.h"

#include "platform/app/Folders.h"
#include "platform/app/ProgramLog.h"
#include "platform/app/SingleInstance.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyboardLocks.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Assistant.h"
#include "shell/ChargeSlipLabel.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/Polls.h"
#include "shell/Reports.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/Version.h"
#include "shell/WindowNames.h"
#include "shell/clsParameters.h"
#include "shell/frmReport.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/frmUserLogs.h"
#include "shell/frmUserRights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// A replaceable hook: onTimer1() tests it before the call, so an empty function starts the program
// without the assistant.
std::function<void(mdiOrMenu &)> mdiOrMenu::loadAssistant = [](mdiOrMenu &main) { main.loadAgent(); };

namespace {

QString instanceLockName = QString::fromLatin1(app::SingleInstance::defaultLockName);

// Held inside a function so that the table is built on first use; an opener registered while other
// static objects are still being set up finds it ready.
QHash<QString, mdiOrMenu::Opener> &openers()
{
    static QHash<QString, mdiOrMenu::Opener> registered;
    return registered;
}

// What the box says for a window whose subsystem has not registered it yet.
QString functionOfWindow(const QString &windowName)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("frmSearch"), QStringLiteral("The patient list")},
        {QStringLiteral("frmInfo"), QStringLiteral("Personal Info")},
        {QStringLiteral("frmRecievable"), QStringLiteral("Receivable Update")},
        {QStringLiteral("frmChargeSlipVerification"), QStringLiteral("Charge Slip Setting")},
        {QStringLiteral("frmAssessmentEntry"), QStringLiteral("Assessment Entry")},
        {QStringLiteral("frmMaintainedRoom"), QStringLiteral("Change Maintained Room")},
        {QStringLiteral("frmCancelMaintainedRoom"), QStringLiteral("Cancel Maintained Room")},
        {QStringLiteral("frmNewPatients"), QStringLiteral("The list of new patients")},
        {QStringLiteral("frmDischargeComm"), QStringLiteral("The list of patients ready for discharge")},
        {QStringLiteral("frmClaimBillSLip"), QStringLiteral("Printing of bill claim slips")},
        {QStringLiteral("frmAutoPrint"), QStringLiteral("Printing of verified results")},
        {QStringLiteral("frmDCRInstructionMedicationSheet"),
         QStringLiteral("Discharge Instructions and Medications Sheet Entry")},
        {QStringLiteral("frmProcessNotification"), QStringLiteral("Room transfer notification")},
    };
    // A window missing from the table is named by its own window name, so the box never shows an
    // empty subject.
    return names.value(windowName, windowName);
}

// The ward reports of the menus and the toolbar's View Reports drop-down.
// Each right is tested for the signed-in user before the date prompt; the
// census and the discharges are prepared by a procedure first.
struct ReportValues {
    // The two texts are filled only for a report with a date prompt and the server date only for
    // one with a preparation; otherwise they stay empty or invalid, and the parameter functions
    // must not use them.
    QString dateFrom, dateTo;
    QDate serverDate;
};

enum class Preparation { None, Census, Discharges };

// One row per report. An empty right means no access test, an empty date prompt means no question,
// and an empty caption names the viewer after its menu item. The texts must be empty rather than
// null, because printReport() reads their first character. The parameter functions capture nothing
// and read the globals when the report is printed, not when the table is built.
struct ReportItem {
    const char *item;
    const char *right;
    const char *refusal;
    const char *datePrompt;
    Preparation preparation;
    const char *templateFile;
    const char *caption;
    bool groupTree;
    QVariantList (*parameters)(const ReportValues &);
};

// Finds a row by the object name of its menu item; null when no report belongs to it. The table is
// static, so the returned pointer stays valid for the whole run.
const ReportItem *reportItem(const QString &item)
{
    static const ReportItem items[] = {
        {"mnuDetailed", rights::DetailedIncomeReport, "Sorry, you don't have access right to view Detailed Income Report!",
         "Enter Report Date for Income Report", Preparation::None, "Nurse_Station_Income_Detailed.RPT",
         "Income Report (Detailed)", false,
         [](const ReportValues &v) { return QVariantList{v.dateFrom, v.dateTo, gStationCode, gIsShowAmount}; }},
        {"mnuSummary", rights::SummaryIncomeReport, "Sorry,you don't have access right to view Summary Income Report!",
         "Enter Report Date for Income Report", Preparation::None, "Nurse_Station_Income_Summary.RPT",
         "Income Report (Summary)", false,
         [](const ReportValues &v) { return QVariantList{v.dateFrom, v.dateTo, gStationCode, gIsShowAmount}; }},
        // The price list is the first ward's at every site.
        {"mnuPriceList", "", "", "", Preparation::None, "ListProcedures.RPT", "List of Procedures and Supplies", false,
         [](const ReportValues &) { return QVariantList{QStringLiteral("NWX")}; }},
        {"mnuLedger", "", "", "", Preparation::None, "Patient_Ledger.RPT", "", false,
         [](const ReportValues &) {
             // One record, read once: the ledger never mixes two patients.
             const SelectedPatient p = gSelectedPatient;
             // The list carries no names, so a value is known by its position alone. Hospital
             // number and admission id come a second time near the end, in the opposite order;
             // dropping the repeat would shift the value after them.
             return QVariantList{gHospitalName,
                                 gHospitalAddress,
                                 QString(),
                                 QStringLiteral("PATIENT'S ICU LEDGER"),
                                 p.patientName,
                                 p.patientAddress,
                                 p.accountNumber,
                                 p.accountCompany,
                                 p.admissionId.trimmed(),
                                 p.hospitalNumber.trimmed(),
                                 p.admissionDate,
                                 p.dischargeDate,
                                 p.roomId,
                                 p.hospitalNumber.trimmed(),
                                 p.admissionId.trimmed(),
                                 QStringLiteral("IC")};
         }},
        {"mnuAudit", "", "", "Enter Report Date for Audit Report", Preparation::None, "Audit_report.RPT", "", false,
         [](const ReportValues &v) {
             // The dates lead here, while the monthly report below takes them last. As the values
             // are told apart only by position, the two lists cannot be exchanged.
             return QVariantList{v.dateFrom, v.dateTo, gHospitalName, gHospitalAddress, QStringLiteral("ICU AUDIT REPORT")};
         }},
        {"mnuMonthly", "", "", "Enter Report Date for Monthly Report", Preparation::None, "Monthly_Report.RPT", "", false,
         [](const ReportValues &v) {
             return QVariantList{gHospitalName, gHospitalAddress, QStringLiteral("MONTHLY ICU REPORT"), v.dateFrom, v.dateTo};
         }},
        {"mnuDiet", "", "", "", Preparation::None, "Diet_List.Rpt", "Diet List", false,
         [](const ReportValues &) {
             return QVariantList{gStationCode, gHospitalName.trimmed(), gHospitalAddress.trimmed(),
                                 gStationName.trimmed() + QStringLiteral(" - Diet List")};
         }},
        {"mnuCensus", "", "", "", Preparation::Census, "CensusByStation_GUV.rpt", "Census Report by Station", false,
         [](const ReportValues &v) { return QVariantList{QLocale::c().toString(v.serverDate, QStringLiteral("MM/dd/yyyy"))}; }},
        {"mnuDischarge", "", "", "", Preparation::Discharges, "NurseDischargeReport.rpt", "Discharged List", false,
         [](const ReportValues &) {
             return QVariantList{gStationName.trimmed(), gHospitalName.trimmed(), gHospitalAddress.trimmed()};
         }},
        {"mnuDischargeNoticeStatus", "", "", "", Preparation::None, "PatientDischargeNoticeStatus.RPT",
         "Patient Discharge Notice Status", false, [](const ReportValues &) { return QVariantList{gStationCode}; }},
        {"mnuRS", "", "", "", Preparation::None, "List_of_RequestOrders.Rpt", "", true,
         [](const ReportValues &) { return QVariantList{gSelectedPatient.admissionId.trimmed()}; }},
    };
    for (const ReportItem &r : items)
        if (item == QLatin1String(r.item))
            return &r;
    return nullptr;
}

} // namespace

// The name is read when startUp() creates the lock, so it has to be set before that call to have
// an effect.
void mdiOrMenu::setInstanceLockName(const QString &name)
{
    instanceLockName = name;
}

namespace {

// The open main window's label; cleared when the label goes with its window.
QPointer<QLabel> s_chargeSlipLabel;

} // namespace

// Null before a main window has been built and again once it is gone, so callers must test the
// result.
QLabel *shell::chargeSlipLabel()
{
    return s_chargeSlipLabel;
}

mdiOrMenu::mdiOrMenu(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiOrMenu"));
    // Closing leaves the object alive; whoever created the window destroys it, and the
    // destructor's shutdown() then finds the work already done.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A sign-in or a message box closing leaves the nurse where she was.
    ui::returnKeyboardFromDialogs();
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(54, 89, 131));
    setCentralWidget(m_mdi);
    setWindowTitle(QStringLiteral("Ostrel Kelvor"));
    // The work area writes a maximised child's caption into this window's
    // title, but when a maximised child goes, its teardown puts back the
    // title this window had before that child was maximised, after the
    // next child has been activated: the caption of the child now in front
    // is lost. The title is set again once the child has gone entirely.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        // The argument is null when no child is active. The unique connection keeps a child that
        // is activated ten times from being connected ten times, and it needs a member function as
        // its slot, since a lambda cannot be compared. The queued call arrives after the
        // destruction has finished, when the area already names the next active child.
        if (sub)
            connect(sub, &QObject::destroyed, this, &mdiOrMenu::showActiveChildInTitle,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    });
    buildMenus();
    buildStatusBar();
    buildTimers();
    buildToolbar();
}

mdiOrMenu::~mdiOrMenu()
{
    // Covers a window destroyed without having been closed; after a normal close this returns at
    // once.
    shutdown();
}

// Creates an item and files it under its object name, which menuItem() and the report table use as
// a key. Names have to be unique: a second item of the same name would replace the first in the
// map, though both would stay in their menus.
QAction *mdiOrMenu::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    m_items.insert(name, a);
    return a;
}

// An unknown name gives null here and in timer(), so a caller that uses the result directly relies
// on the name being spelled as in the build methods.
QAction *mdiOrMenu::menuItem(const QString &name) const
{
    return m_items.value(name);
}

QTimer *mdiOrMenu::timer(const QString &name) const
{
    return m_timers.value(name);
}

// Registers the function that opens a window; an empty function takes the registration away again,
// and only a real one has its name checked.
void mdiOrMenu::setOpener(const QString &windowName, Opener opener)
{
    if (opener)
        shell::checkOpenerName(QStringLiteral("mdiOrMenu::setOpener"), windowName);
    // The patient list has a hook of its own, the one onTimer1() calls, so whatever is registered
    // under this name also opens when the program starts.
    if (windowName == QLatin1String("frmSearch")) {
        showPatientList = std::move(opener);
        return;
    }
    if (opener)
        openers().insert(windowName, std::move(opener));
    else
        openers().remove(windowName);
}

mdiOrMenu::Opener mdiOrMenu::opener(const QString &windowName)
{
    if (windowName == QLatin1String("frmSearch"))
        return showPatientList;
    return openers().value(windowName);
}

// True means that an opener was found and run, not that its window appeared: an error inside it is
// handled by the guard and still gives true. The opener is copied first, so it stays intact even
// if the registration changes while it runs.
bool mdiOrMenu::openWindow(const QString &windowName)
{
    const Opener open = opener(windowName);
    if (!open) {
        notAvailableYet(functionOfWindow(windowName));
        return false;
    }
    ui::guarded([&] { open(*this); });
    return true;
}

void mdiOrMenu::showActiveChildInTitle()
{
    QString own = windowTitle();
    // The program's own title contains " - " as well, so the search includes the bracket: "Ostrel
    // Kelvor - Nexwald Ward - [Charges]" is cut back to "Ostrel Kelvor - Nexwald Ward".
    const qsizetype child = own.indexOf(QLatin1String(" - ["));
    if (child >= 0)
        own.truncate(child);
    const QMdiSubWindow *sub = m_mdi->activeSubWindow();
    // A child adds its caption only when it is maximised and has one; in any other case the plain
    // title is wanted.
    const QString wanted = sub && sub->isMaximized() && !sub->windowTitle().isEmpty()
                               ? QStringLiteral("%1 - [%2]").arg(own, sub->windowTitle())
                               : own;
    if (windowTitle() == wanted)
        return;
    // The plain title first: a maximised child that keeps its buttons in the
    // menu bar answers it by adding its caption itself.
    setWindowTitle(own);
    // Tested again because the call above may already have brought the child's caption in; adding
    // it unasked would set the same title twice.
    if (windowTitle() != wanted)
        setWindowTitle(wanted);
}

void mdiOrMenu::notAvailableYet(const QString &function)
{
    ui::msgBox(QStringLiteral("%1 is not available yet in this version.").arg(function), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("Notification"));
}

void mdiOrMenu::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto menu = [&](const QString &name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        // The menu is filed through its action, so menuItem() can hide or disable a whole menu
        // just like a single item.
        m_items.insert(name, m->menuAction());
        return m;
    };
    QMenu *file = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(addItem(file, QStringLiteral("mnuOpen"), QStringLiteral("&Open")), &QAction::triggered, this,
            [this] { openWindow(QStringLiteral("frmSearch")); });
    connect(addItem(file, QStringLiteral("mnuChargeSlip"), QStringLiteral("Charge Slip Setting")), &QAction::triggered, this,
            &mdiOrMenu::mnuChargeSlip_Click);
    connect(addItem(file, QStringLiteral("mnuUser"), QStringLiteral("User Settings")), &QAction::triggered, this,
            &mdiOrMenu::mnuUser_Click);
    connect(addItem(file, QStringLiteral("mnuLogs"), QStringLiteral("User Logs")), &QAction::triggered, this,
            &mdiOrMenu::mnuLogs_Click);

    // Connects an item to its report and returns it, so that a call can go on to hide or disable
    // it. The object name is copied into the slot, so it must be set before this runs, as
    // addItem() does.
    const auto report = [this](QAction *item) {
        connect(item, &QAction::triggered, this, [this, name = item->objectName()] { printReport(name); });
        return item;
    };
    QMenu *reports = menu(QStringLiteral("mnuReports"), QStringLiteral("R&eports"));
    report(addItem(reports, QStringLiteral("mnuDetailed"), QStringLiteral("Income Report (Detailed)")));
    report(addItem(reports, QStringLiteral("mnuSummary"), QStringLiteral("Income Report (Summary)")));
    report(addItem(reports, QStringLiteral("mnuPriceList"), QStringLiteral("Price List")))->setVisible(false);
    // This item, mnuInfo and mnuRS concern one patient and start disabled; mnuRecvbles_Click()
    // disables the same three again.
    report(addItem(reports, QStringLiteral("mnuLedger"), QStringLiteral("Patient's Ledger")))->setEnabled(false);
    // Never shown: their reports run from the toolbar's View Reports.
    for (const auto &[name, caption] : {std::pair{"mnuAudit", "Audit Report"}, {"mnuMonthly", "Monthly Report"},
                                        {"mnuDiet", "Diet List"}, {"mnuCensus", "Census Report"},
                                        {"mnuDischarge", "Discharges for the Day"}}) {
        // The audit and monthly items must exist although they stay hidden: their reports have no
        // caption, and printReport() takes the viewer's name in the Window menu from the item's
        // text.
        QAction *a = report(addItem(reports, QLatin1String(name), QLatin1String(caption)));
        a->setVisible(false);
        a->setEnabled(false);
    }

    QMenu *inquiry = menu(QStringLiteral("mnuInquiry"), QStringLiteral("&Inquiry"));
    connect(addItem(inquiry, QStringLiteral("mnuCF4"), QStringLiteral("CF4 (Philhealth)")), &QAction::triggered, this,
            &mdiOrMenu::mnuCF4_Click);
    // Kept for the sites that show it; choosing it does nothing.
    addItem(inquiry, QStringLiteral("mnuFluidIO"), QStringLiteral("Fluid Input and Output"))->setVisible(false);
    report(addItem(inquiry, QStringLiteral("mnuDischargeNoticeStatus"), QStringLiteral("Patient Discharge Notice Status")));
    connect(addItem(inquiry, QStringLiteral("mnuInfo"), QStringLiteral("Personal Info")), &QAction::triggered, this,
            [this] { openWindow(QStringLiteral("frmInfo")); });
    menuItem(QStringLiteral("mnuInfo"))->setEnabled(false);
    report(addItem(inquiry, QStringLiteral("mnuRS"), QStringLiteral("Request Status")))->setEnabled(false);

    // This entry sits on the menu bar itself without a menu below it, so it is named and filed by
    // hand instead of through addItem().
    QAction *recv = bar->addAction(QStringLiteral("&Receivable Update"));
    recv->setObjectName(QStringLiteral("mnuRecvbles"));
    m_items.insert(recv->objectName(), recv);
    connect(recv, &QAction::triggered, this, &mdiOrMenu::mnuRecvbles_Click);

    QMenu *maintained = menu(QStringLiteral("mnuMaintained"), QStringLiteral("&Maintained Room"));
    maintained->menuAction()->setVisible(false);
    connect(addItem(maintained, QStringLiteral("mnuChange"), QStringLiteral("Change Maintained Room")), &QAction::triggered,
            this, [this] { openWindow(QStringLiteral("frmMaintainedRoom")); });
    connect(addItem(maintained, QStringLiteral("mnuCancel"), QStringLiteral("Cancel Maintained Room")), &QAction::triggered,
            this, [this] { openWindow(QStringLiteral("frmCancelMaintainedRoom")); });
    menuItem(QStringLiteral("mnuChange"))->setEnabled(false);
    menuItem(QStringLiteral("mnuCancel"))->setEnabled(false);

    QAction *assessment = bar->addAction(QStringLiteral("&Assessment Entry"));
    assessment->setObjectName(QStringLiteral("mnuAssessment"));
    assessment->setVisible(false);
    assessment->setEnabled(false);
    m_items.insert(assessment->objectName(), assessment);
    connect(assessment, &QAction::triggered, this, &mdiOrMenu::mnuAssessment_Click);

    QMenu *window = menu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        // Filled anew each time it is about to open, so the window pointers captured below belong
        // to windows that are open at that moment. Clearing deletes the old actions, which the
        // menu owns, and their connections with them.
        window->clear();
        for (QMdiSubWindow *w : m_mdi->subWindowList()) {
            QAction *a = window->addAction(ui::windowMenuText(*w));
            a->setCheckable(true);
            a->setChecked(w == m_mdi->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
        }
    });

    QMenu *exitMenu = menu(QStringLiteral("mnuExit"), QStringLiteral("&Exit"));
    // Going through close() runs closeEvent(), where an open child can still refuse; quitting the
    // application directly would skip that question.
    connect(addItem(exitMenu, QStringLiteral("mnuExitApps"), QStringLiteral("Exit Application")), &QAction::triggered, this,
            &QWidget::close);

    // Starts hidden and empty. onActivate() fills in the text, and other code reaches the label
    // through shell::chargeSlipLabel().
    m_lblChargeSlip = new QLabel(this);
    m_lblChargeSlip->setObjectName(QStringLiteral("lblChageSLip_1"));
    m_lblChargeSlip->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 15.75pt;"));
    m_lblChargeSlip->hide();
    s_chargeSlipLabel = m_lblChargeSlip;
}

void mdiOrMenu::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StbEr"));
    const char *names[] = {"ID", "User", "Menu", "Caps", "Num", "Time", "Date", "servername"};
    for (const char *name : names) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("StbEr_") + QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // The Menu panel alone has a stretch factor, so it takes the spare width while the others
        // keep to their text.
        bar->addPermanentWidget(l, QLatin1String(name) == QLatin1String("Menu") ? 1 : 0);
        m_panels << l;
    }
    // The indexes follow the names above, counted from 0: 3 is Caps, 4 Num, 5 Time, 6 Date and 7
    // servername. A change in the order of the names has to be carried through to each index here,
    // in refreshLockPanels() and in startUp(). The public panel methods count from 1 instead.
    m_panels[0]->setText(QStringLiteral("USER'S INITIAL "));
    m_panels[7]->setText(QStringLiteral("Server Name"));
    m_panels[3]->setText(QStringLiteral("CAPS"));
    m_panels[4]->setText(QStringLiteral("NUM"));
    // A lock key pressed anywhere in the program shows at once; one changed
    // while another program had the keyboard shows at the next clock tick.
    qApp->installEventFilter(this);
    // Clock and date panels show the desktop's local time.
    auto *clock = new QTimer(this);
    // This timer is not entered in m_timers, so timer() does not find it and shutdown() does not
    // stop it; it runs for as long as the window exists.
    clock->setObjectName(QStringLiteral("tmrStatusClock"));
    auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        // The C locale keeps the text the same whatever the desktop's regional settings are: five
        // past two in the afternoon reads "2:05 PM".
        m_panels[5]->setText(QLocale::c().toString(now.time(), QStringLiteral("h:mm AP")));
        m_panels[6]->setText(QLocale::c().toString(now.date(), QStringLiteral("M/d/yyyy")));
        refreshLockPanels();
    };
    connect(clock, &QTimer::timeout, this, tick);
    // Called once directly, since the panels would otherwise stay blank for the first second.
    tick();
    clock->start(1000);
}

void mdiOrMenu::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QStyle *style = QApplication::style();

    auto button = [&](const QString &key, const QString &caption, const QString &toolTip, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(m_toolbar);
        b->setObjectName(key);
        b->setText(caption);
        b->setToolTip(toolTip);
        b->setIcon(style->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_toolbar->addWidget(b);
        m_toolButtons.insert(key, b);
        return b;
    };
    // Only "Open" acts when pressed; the other two act through their
    // drop-down items, and pressing their face does nothing.
    connect(button(QStringLiteral("Open"), QStringLiteral("Patient List"), QStringLiteral("Patient List"),
                   QStyle::SP_DirOpenIcon),
            &QToolButton::clicked, this, [this] { openWindow(QStringLiteral("frmSearch")); });
    // Gives a button its drop-down. Each pair is the caption shown and the key the item is filed
    // under, and that key is also what toolbarMenuItem() expects.
    auto dropDown = [&](QToolButton *b, const QList<std::pair<const char *, const char *>> &items) {
        auto *m = new QMenu(b);
        m->setObjectName(b->objectName() + QStringLiteral("_menu"));
        for (const auto &[caption, key] : items) {
            QAction *a = m->addAction(QLatin1String(caption));
            a->setObjectName(QStringLiteral("Toolbar1_") + QLatin1String(key));
            m_toolMenuItems.insert(QLatin1String(key), a);
        }
        b->setMenu(m);
        // In this mode the arrow alone opens the menu and the face only emits clicked(), which is
        // left unconnected for Report and Exit.
        b->setPopupMode(QToolButton::MenuButtonPopup);
    };
    dropDown(button(QStringLiteral("Report"), QStringLiteral("View Reports"), QStringLiteral("Reports"),
                    QStyle::SP_FileDialogDetailedView),
             {{"Audit Report", "Audit"},
              {"Monthly Report", "Month"},
              {"Diet List", "Diet"},
              {"Census Report", "Census"},
              {"Discharges For the Day", "Discharge"}});
    dropDown(button(QStringLiteral("Exit"), QStringLiteral("Exit App."), QStringLiteral("Exit Application"),
                    QStyle::SP_DialogCloseButton),
             {{"Exit Application", "Exit"}});
    // Each drop-down item runs the menu item of the same meaning.
    for (const auto &[key, item] : {std::pair{"Audit", "mnuAudit"}, {"Month", "mnuMonthly"}, {"Diet", "mnuDiet"},
                                    {"Census", "mnuCensus"}, {"Discharge", "mnuDischarge"}})
        connect(m_toolMenuItems.value(QLatin1String(key)), &QAction::triggered, this,
                [this, name = QString::fromLatin1(item)] { printReport(name); });
    connect(m_toolMenuItems.value(QStringLiteral("Exit")), &QAction::triggered, this, &QWidget::close);

    m_toolbar->addSeparator();
    // Has to exist before startUp(), which sets the icon of its room-transfer button and may run
    // its first poll for new patients.
    m_polls = new AlertPolls(*this, *m_toolbar);
}

QToolButton *mdiOrMenu::toolbarButton(const QString &key) const
{
    return m_toolButtons.value(key);
}

QAction *mdiOrMenu::toolbarMenuItem(const QString &key) const
{
    return m_toolMenuItems.value(key);
}

QString mdiOrMenu::panelText(int panel) const
{
    // Panels are counted from 1 here, so 1 is the ID panel and 8 the server name; a number outside
    // that range gives an empty text instead of reading past the list.
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

bool mdiOrMenu::panelLit(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() && m_panels[panel - 1]->isEnabled();
}

void mdiOrMenu::refreshLockPanels()
{
    const ui::KeyboardLocks locks = ui::keyboardLocks();
    const auto show = [](QLabel *panel, const std::optional<bool> &on, const QString &key) {
        // Greyed out unless the key is known to be on: never a wrong state.
        panel->setEnabled(on.value_or(false));
        // An unknown state and a key that is off are both greyed out, so the tool tip is where the
        // two can be told apart.
        panel->setToolTip(!on ? QStringLiteral("The state of %1 is not known here.").arg(key)
                              : *on ? QStringLiteral("%1 is on.").arg(key)
                                    : QStringLiteral("%1 is off.").arg(key));
    };
    show(m_panels[3], locks.capsLock, QStringLiteral("Caps Lock"));
    show(m_panels[4], locks.numLock, QStringLiteral("Num Lock"));
}

bool mdiOrMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and therefore sees keys meant for other windows too. One
    // key release may pass here more than once on its way to a widget, which does no harm because
    // the panels are simply set from the current state again. The event is always handed on, so no
    // key is lost.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            refreshLockPanels();
    }
    return QMainWindow::eventFilter(watched, event);
}

QString mdiOrMenu::panelToolTip(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->toolTip() : QString();
}

// Creates the timers stopped and files them by name. Only Timer1 gets its slot here; startUp() and
// onTimer1() start several of the others, each once the things it depends on are in place.
void mdiOrMenu::buildTimers()
{
    struct T {
        const char *name;
        int interval;
        bool singleShot;
    } timers[] = {
        {"Timer1", 1000, true},         {"tmrComm", 5000, false},          {"tmrButton", 50, false},
        {"tmrNewPatients", 30000, false}, {"tmrChkDischarge", 10000, false}, {"tmrChkClaimSlip", 10000, false},
        {"tmrDCRInstructions", 10000, false}, {"tmrDischarge", 50, false},  {"tmrClaimSlip", 50, false},
        // The room-transfer timer has no tick action; a zero interval would
        // keep the event loop spinning for nothing.
        {"tmrDCRInsMeds", 500, false},  {"tmrRoomTransfer", 60000, false},
    };
    for (const T &t : timers) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QLatin1String(t.name));
        timer->setInterval(t.interval);
        timer->setSingleShot(t.singleShot);
        m_timers.insert(timer->objectName(), timer);
    }
    connect(m_timers.value(QStringLiteral("Timer1")), &QTimer::timeout, this, &mdiOrMenu::onTimer1);
}

// Without hiding, the name is shown as it is. With hiding, an exact match with the live server is
// tested first and then the test server, so a name configured as both reads "LIVE SERVER". A name
// that matches neither becomes "UNKNOWN SERVER", which keeps the real name off the screen in every
// hidden case.
QString mdiOrMenu::serverLabel(bool hideServerIP, const QString &serverName, const QString &liveServer,
                               const QString &testServer)
{
    if (!hideServerIP)
        return serverName;
    if (serverName == liveServer)
        return QStringLiteral("LIVE SERVER");
    if (serverName == testServer)
        return QStringLiteral("TEST SERVER");
    return QStringLiteral("UNKNOWN SERVER");
}

// The closing blank separates the title from the version that startUp() appends; for the message
// boxes it is trimmed off again. Case and outer blanks of the client name do not matter, so " zaq
// " also selects the second ward.
QString mdiOrMenu::titleFor(const QString &clientName)
{
    return clientName.trimmed().toUpper() == QLatin1String("ZAQ") ? QStringLiteral("Ostrel Kelvor - Tarvish Ward ")
                                                                  : QStringLiteral("Ostrel Kelvor - Nexwald Ward ");
}

// Shrinks a window that is larger than the area, each direction on its own. A window at left 100
// and 1200 wide in an area from 0 to 1024 moves to left 0 and becomes 1024 wide, while a height
// that fits stays as it is. A window small enough is not moved, even if part of it lies outside.
QRect mdiOrMenu::fitToWorkArea(const QRect &window, const QRect &workArea)
{
    QRect r = window;
    if (workArea.width() < r.width()) {
        r.moveLeft(workArea.left());
        r.setWidth(workArea.width());
    }
    if (workArea.height() < r.height()) {
        r.moveTop(workArea.top());
        r.setHeight(workArea.height());
    }
    return r;
}

// Runs the start in a fixed order and gives false at the first step that cannot be done without;
// the caller must not go on then. Whatever was set up by that point is taken down by shutdown(),
// at the latest from the destructor.
bool mdiOrMenu::startUp()
{
    // 1. One copy per desktop.
    m_instance = std::make_unique<app::SingleInstance>(instanceLockName);
    if (!m_instance->tryLock()) {
        ui::msgBox(QStringLiteral("Program is already loaded."), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
        return false;
    }
    // The registration comes before the first component is created, because the calls below ask
    // for components by their registered identifiers.
    shell::registerShellComponents();

    // 2-4. The current-user component signs the user in and opens the connection.
    gIsSessionStarted = false;
    gSession = components::createObjectAs<clsCurrentuser>(QLatin1String(shell::progid::CurrentUser));
    if (!gSession)
        return false;
    gSession->PasswordDeptCode = QStringLiteral("NWX");
    gSession->hwndParentForm = this;
    // Asked twice on purpose: the first test skips the sign-in if the component is already
    // connected, the second finds out whether the sign-in led to a connection.
    if (!gSession->Connected())
        gSession->ShowMain();
    if (!gSession->Connected()) {
        // A settings file that cannot be used has already been named, with
        // its line, by the component: one message, not a vaguer second one.
        if (gSession->settingsError().isEmpty())
            ui::msgBox(QStringLiteral("Connection failed."), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
        return false;
    }

    // 5-6.
    gCanPrintReport = true;
    m_timers.value(QStringLiteral("tmrRoomTransfer"))->start();
    m_polls->roomTransferButton()->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon));
    // From here on onActivate() may query the database, and shutdown() passes this flag on when
    // the components are released.
    gIsSessionStarted = true;
    m_timers.value(QStringLiteral("tmrButton"))->start();
    m_timers.value(QStringLiteral("tmrComm"))->start();
    // These are the values for every site but ZAQ; step 13 replaces both.
    gStationCode = QStringLiteral("NWX");
    gStationName = QStringLiteral("Nexwald Ward");

    // 7. The background picture; without it the designed colour stays.
    const QPixmap background(app::applicationFolder() + QStringLiteral("/Main Menu1.jpg"));
    // A missing or unreadable file gives a null pixmap, which is not an error.
    if (!background.isNull())
        m_mdi->setBackground(background);

    if (!::ui::guarded([&] {
        // 8-9. Server time and settings. A failed settings load stops the
        // program rather than running with every protective switch off.
        db::Connection &conn = gSession->sqlConnection();
        GetServerDateTime();
        LoadSettingsFrom(conn);

        // 10. Status bar.
        m_panels[1]->setText(gSession->Initial());
        m_panels[2]->setText(gSession->EmployeeName());
        m_panels[6]->setToolTip(QLocale().toString(gServerNow.date(), QLocale::LongFormat));
        m_panels[7]->setText(QStringLiteral("Server Name") + QStringLiteral(" : ")
                             + serverLabel(gParameters.HideServerIP(), gSession->servername(), gParameters.LiveServer(),
                                           gParameters.TestServer()));

        // 11. Every command waits up to two minutes.
        conn.setCommandTimeout(120);
    }))
        return false;

    // 12. Menus by site and switches.
    if (gClientName == QLatin1String("HIPTO"))
        m_items.value(QStringLiteral("mnuPriceList"))->setVisible(true);
    // The switches come from the settings, so the visibility can only be decided after step 9.
    m_items.value(QStringLiteral("mnuCF4"))->setVisible(gParameters.ShowCF4());
    m_items.value(QStringLiteral("mnuFluidIO"))->setVisible(gParameters.ShowFluidIO());

    // 13. Site ZAQ runs the second ward.
    if (gClientName.trimmed().toUpper() == QLatin1String("ZAQ")) {
        // Name and code change together: the code selects the data of the reports, and the name is
        // printed on them.
        gStationName = QStringLiteral("Tarvish Ward");
        gStationCode = QStringLiteral("QOVA");
    }
    setWindowTitle(titleFor(gClientName) + shell::programVersion());
    // The boxes without a title of their own carry the program's title.
    ui::setApplicationTitle(titleFor(gClientName).trimmed());

    // 14. Components 2 to 10.
    gOrderDrugList = shell::CreateComObject(QLatin1String(gIsByGeneric ? shell::progid::ListGeneric : shell::progid::ListDrugs));
    gPatientSearch = shell::CreateComObject(QLatin1String(shell::progid::PatientSearch));
    gDrug = shell::CreateComObject(QLatin1String(shell::progid::Drug));
    gDrugList = shell::CreateComObject(QLatin1String(shell::progid::ListDrugs));
    gLabResultViewer = shell::CreateComObject(QLatin1String(shell::progid::LabResultViewer));
    gKeyPressFilter = components::createObjectAs<components::KeyPressFilter>(QLatin1String(shell::progid::KeyPress));
    gCodeSearch = shell::CreateComObject(QLatin1String(shell::progid::CodeSearch));
    gKeyPressFilter2 = components::createObjectAs<components::KeyPressFilter>(QLatin1String(shell::progid::KeyPress));
    gICDCodeSearch = shell::CreateComObject(QLatin1String(shell::progid::ICDCodeSearch));
    // The pointers are tested together before any of them is used; the steps below call them
    // without further tests.
    if (!gOrderDrugList || !gPatientSearch || !gDrug || !gDrugList || !gLabResultViewer || !gKeyPressFilter || !gCodeSearch
        || !gKeyPressFilter2 || !gICDCodeSearch)
        return false;

    // 15-16.
    if (gParameters.ShowCF4())
        gCF4 = &gSession->getKelvorclasses().getClsCF4();
    m_items.value(QStringLiteral("mnuLogs"))->setVisible(gParameters.showUserLogs());

    // 17. The new-patients poll runs once at once.
    if (gParameters.ShowNewPatients()) {
        m_timers.value(QStringLiteral("tmrNewPatients"))->start();
        // The timer waits its full 30 seconds before the first tick, so without this call the list
        // of new patients would come half a minute late.
        m_polls->runPoll(shell::PollKind::NewPatients);
    }

    // 18. Components 11 to 17.
    gActivityRequests = shell::CreateComObject(QLatin1String(shell::progid::ActivityRequest));
    gActivityResults = shell::CreateComObject(QLatin1String(shell::progid::ActivityResults));
    gConfinementResults = shell::CreateComObject(QLatin1String(shell::progid::ConfinementResults));
    gConfinement = shell::CreateComObject(QLatin1String(shell::progid::Confinement));
    gChargeSlipList = shell::CreateComObject(QLatin1String(shell::progid::ChargeSlip));
    gIssuedMedicines = shell::CreateComObject(QLatin1String(shell::progid::IssuedMedicines));
    gPatientInfo = shell::CreateComObject(QLatin1String(shell::progid::PatientInfo));
    if (!gActivityRequests || !gActivityResults || !gConfinementResults || !gConfinement || !gChargeSlipList
        || !gIssuedMedicines || !gPatientInfo)
        return false;

    // 19-20.
    db::Connection &conn = gSession->sqlConnection();
    gICDCodeSearch->setActiveConnection(conn);
    gCodeSearch->setProperty(QStringLiteral("MTS_Server"), gMtsServerName);
    gCodeSearch->setProperty(QStringLiteral("SearchMode"), true);
    gCodeSearch->Initialize_Classes();
    gCodeSearch->InitConnection(conn);
    gCodeSearch->setProperty(QStringLiteral("CompanyName"), gHospitalName);
    // The nursing-activity components read over the shared connection too;
    // without it the chart's request and result lists could not load.
    for (auto *g : {&gActivityRequests, &gActivityResults, &gConfinementResults, &gConfinement})
        (*g)->InitConnection(conn);

    // 21. The hand-over chain stops silently at the first refusal.
    const bool chained = gPatientSearch->InitConnection(conn, gMtsServerName) && gDrug->InitConnect(conn)
                         && gOrderDrugList->InitConnection(conn) && gPatientInfo->InitConnect(conn)
                         && gIssuedMedicines->InitConnection(conn) && gChargeSlipList->InitConnection(conn);
    // The chain gives true only if all six components accepted the connection; after a refusal the
    // later ones are not asked. The result is not returned, so a broken chain does not stop the
    // program.
    if (chained) {
        // By generic name, the list is connected first and gets the property only if that worked.
        // Otherwise the property is set at once and the connection comes from the block below.
        if (gIsByGeneric) {
            if (gDrugList->InitConnection(conn))
                gDrugList->setProperty(QStringLiteral("DrugsORCSR"), false);
        } else {
            gDrugList->setProperty(QStringLiteral("DrugsORCSR"), false);
        }
    }
    // The item pick list reads over the shared connection whatever the
    // by-generic switch says; without it every pick list of the charge,
    // receivable and supply windows answers with a connection error.
    if (!gDrugList->connection())
        gDrugList->InitConnection(conn);

    // 22-23.
    gSession->getKelvorclasses().UseClasses = true;
    gSession->getKelvorclasses().InitWithDB(conn);
    gIsAssistantLoaded = false;
    // The timer fires once, a second later, from the event loop. The splash, the patient list and
    // the assistant therefore open after startUp() has returned.
    m_timers.value(QStringLiteral("Timer1"))->start();

    // There may be no screen at all, and then there is nothing to watch.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &mdiOrMenu::onDisplayChanged);
    return true;
}

// The second half of the start. The polls are started first, then the splash and the patient list
// are called if they are set, and the assistant comes last.
void mdiOrMenu::onTimer1()
{
    m_timers.value(QStringLiteral("Timer1"))->stop();
    m_timers.value(QStringLiteral("tmrChkDischarge"))->start();
    m_timers.value(QStringLiteral("tmrChkClaimSlip"))->start();
    m_timers.value(QStringLiteral("tmrDCRInstructions"))->start();
    if (showSplash)
        showSplash(*this);
    if (showPatientList)
        showPatientList(*this);
    // Asking whether the discharge timer still runs is a way of asking whether the program is
    // still up. If a hook above ran an event loop and the window was closed in it, shutdown() has
    // stopped the timers, and no assistant is created for a program that is ending.
    if (m_timers.value(QStringLiteral("tmrChkDischarge"))->isActive() && !gIsAssistantLoaded && loadAssistant) {
        loadAssistant(*this);
        gIsAssistantLoaded = true;
    }
}

void mdiOrMenu::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains the focus and when it loses it; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onActivate();
}

void mdiOrMenu::onActivate()
{
    // The window can become active before the sign-in is complete, when there is no connection to
    // read from yet.
    if (!gIsSessionStarted || !gSession)
        return;
    ::ui::guarded([&] {
        const db::Recordset rs = gSession->sqlConnection().open(QStringLiteral("Select * from STATION..tbNWXChargeSlip"));
        // Only the first row is read. An empty table leaves the label with its former text.
        if (!rs.eof())
            m_lblChargeSlip->setText(rs.text(QStringLiteral("Chargeslip")).trimmed());
    });
}

void mdiOrMenu::onDisplayChanged()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The active child is fitted if there is one, otherwise whichever window of the program is
    // active.
    QWidget *w = m_mdi->activeSubWindow() ? static_cast<QWidget *>(m_mdi->activeSubWindow()) : QApplication::activeWindow();
    if (!w)
        return;
    // A child's position is measured from the work area's own corner and a top-level window's from
    // the desktop, so each needs the matching rectangle; mixing the two would move the window by
    // the offset between them.
    const QRect area = m_mdi->activeSubWindow() ? m_mdi->viewport()->rect() : screen->availableGeometry();
    w->setGeometry(fitToWorkArea(w->geometry(), area));
}

void mdiOrMenu::mnuChargeSlip_Click()
{
    // The number series is set by the nurse who signs in here; a cancelled
    // or refused sign-in ends the setting rather than falling back to the
    // desktop's user.
    if (!frmTransaction_UserValidation::ask(this, 0))
        return;
    try {
        // The user id is passed on so that the right is tested for the nurse who has just signed
        // in here. mnuRecvbles_Click() leaves it out and so tests the signed-in user.
        if (!CheckUserRight(rights::ChargeSlipSetting, gValidatedUserId)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right for Charge Slip Setting!"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Message"));
            return;
        }
    } catch (const db::DbError &e) {
        // A right that could not be read is treated like a refusal: the error is shown and the
        // window stays closed.
        ShowErrorMessage(e);
        return;
    }
    openWindow(QStringLiteral("frmChargeSlipVerification"));
}

void mdiOrMenu::mnuUser_Click()
{
    if (!gSession)
        return;
    bool allowed = gSession->checkusersettings();
    if (!allowed) {
        ui::msgBox(QStringLiteral("Invalid Password"), ui::Buttons::Ok, ui::Icon::Critical);
        // A correct second attempt opens the editor after all.
        allowed = gSession->checkusersettings();
    }
    // The second attempt is the last, and its failure ends without another message.
    if (!allowed)
        return;
    // Created only after the check, because the constructor copies the administrator's code from
    // the session and would not notice one that signs in later.
    frmUserRights editor(this);
    ui::execModal(editor);
}

void mdiOrMenu::mnuLogs_Click()
{
    frmUserLogs::showWindow(this);
}

void mdiOrMenu::mnuRecvbles_Click()
{
    gCanPrintReport = true;
    try {
        if (!CheckUserRight(rights::ReceivableUpdate)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right for Receivable Entry!"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Message"));
            return;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    // The receivable search chooses its own patient; the items of the
    // patient list's patient wait until the list chooses one again.
    for (const char *name : {"mnuInfo", "mnuLedger", "mnuRS"})
        m_items.value(QLatin1String(name))->setEnabled(false);
    openWindow(QStringLiteral("frmRecievable"));
}

void mdiOrMenu::mnuCF4_Click()
{
    // Nothing follows the handler: a return inside leaves the item.
    ui::guarded([&] {
        // The exception is thrown inside the guard, so the nurse sees a message instead of the
        // program using a null session.
        if (!gSession)
            throw std::runtime_error("Nobody is signed in.");
        clsCF4 &cf4 = gSession->getKelvorclasses().getClsCF4();
        // The patient, the ward and the report settings are filled in at each choice, because the
        // patient may have changed since the entry was last opened.
        cf4.IdNum = gAdmissionId;
        cf4.StationID = gStationCode;
        cf4.Title = QStringLiteral("PhilHealth CF4 Entries ") + QStringLiteral(" - ") + gPatientName + QStringLiteral(" ( ")
                    + gAdmissionId + QStringLiteral(" )");
        cf4.ShowPrint = gParameters.NursePrintCF4();
        cf4.HospitalName = gHospitalName;
        cf4.HospitalAddress = gHospitalAddress;
        cf4.ReportPath = app::reportsFolder();
        cf4.EmployeeCode = gSession->EmployeeCode();
        cf4.ShowEntry(this);
    });
}

void mdiOrMenu::mnuAssessment_Click()
{
    try {
        if (!CheckUserRight(rights::CashAssessment)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right for Assessment Entry!"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Message"));
            return;
        }
        db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_NWX_ChargingCodes"));
        // Filled as a local record and copied to m_walkIn only when every row has been read, so a
        // failure halfway leaves the former setup as it was.
        WalkInAssessment setup;
        for (; !rs.eof(); rs.moveNext()) {
            // Tested before a row is added: exactly as many departments as there are labels pass,
            // and the first one beyond raises the error instead of being left out unseen.
            if (setup.departments.size() == kWalkInDepartmentLabels)
                throw std::runtime_error(QStringLiteral("The ward charges to more departments than the assessment entry "
                                                        "can show (%1).")
                                             .arg(kWalkInDepartmentLabels)
                                             .toStdString());
            // An id "LB" with the name "Laboratory  " becomes "LB - Laboratory".
            setup.departments << rs.text(QStringLiteral("RevenueID")) + QStringLiteral(" - ")
                                     + rs.text(QStringLiteral("ItemName")).trimmed();
        }
        setup.deptCode = gStationCode;
        setup.caption = QStringLiteral("ASSESSMENT ENTRY");
        m_walkIn = setup;
    } catch (const db::DbError &e) {
        // A database error has its own handler ahead of the general one, so it reaches
        // ShowErrorMessage() as its own type. Both handlers return before the window is opened, so
        // it never starts with a half-read setup.
        ShowErrorMessage(e);
        return;
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
        return;
    }
    openWindow(QStringLiteral("frmAssessmentEntry"));
}

// Runs one report from its row in the table: access right, dates, preparation, opening, naming,
// showing. A refusal, a cancelled prompt or an error ends it at that point, so no procedure runs
// for a report the user may not see. A name without a row does nothing.
void mdiOrMenu::printReport(const QString &item)
{
    const ReportItem *r = reportItem(item);
    if (!r)
        return;
    // Nothing follows the handler: a return inside leaves the item.
    ui::guarded([&] {
        // An empty right skips the check altogether, and with it the access to the database.
        if (*r->right && !CheckUserRight(QLatin1String(r->right))) {
            ui::msgBox(QLatin1String(r->refusal), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Message"));
            return;
        }
        ReportValues values;
        if (*r->datePrompt) {
            // A cancelled prompt ends the report silently.
            if (!frmReport::askDates(QLatin1String(r->datePrompt), this))
                return;
            // The prompt leaves its answer in globals; it is copied here so that the parameter
            // function depends only on what it is handed.
            values.dateFrom = gReportDateFrom;
            values.dateTo = gReportDateTo;
        }
        if (r->preparation != Preparation::None) {
            // The day is the server's, read now: a desktop left running past
            // midnight prints the new day.
            values.serverDate = GetServerDateTime().date();
            if (r->preparation == Preparation::Census)
                shell::PrepareCensusByStation(values.serverDate);
            else
                shell::PrepareDischargeList(values.serverDate);
        }
        OpenCrystalReport(reportTemplatePath(QLatin1String(r->templateFile)), r->parameters(values));
        // A viewer without a caption goes by its menu item in the Window
        // menu, and by the patient for a patient's report.
        if (!*r->caption) {
            // This runs after the report is opened and before it is shown. The menu item is used
            // without a test, so every row without a caption needs an item of the same name. The
            // request status of a patient appears as "Request Status - " followed by the patient's
            // name.
            gReport.windowMenuText = menuItem(item)->text().remove(QLatin1Char('&'));
            if (item == QLatin1String("mnuLedger") || item == QLatin1String("mnuRS"))
                gReport.windowMenuText += QStringLiteral(" - ") + gSelectedPatient.patientName.trimmed();
        }
        ShowCrystalReport(r->groupTree, QLatin1String(r->caption), false, false);
    });
}

void mdiOrMenu::loadAgent()
{
    // A second call keeps the existing assistant, so there is never more than one and its
    // double-click is connected once.
    if (m_agent)
        return;
    // The window is its parent, so it is deleted with the window at the latest; shutdown()
    // normally does so earlier.
    m_agent = new Assistant(QLatin1String(Assistant::kCharacterId),
                            app::resourcesFolder() + QLatin1Char('/') + QLatin1String(Assistant::kPictureFile), this);
    m_agent->setWorkArea(m_mdi);
    connect(m_agent, &Assistant::DblClick, m_polls, &AlertPolls::Agent1_DblClick);
}

void mdiOrMenu::closeEvent(QCloseEvent *event)
{
    m_mdi->closeAllSubWindows();
    // A child that refused to close is still listed. The close is then called off before anything
    // has been shut down, and the program goes on as before.
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    shutdown();
    event->accept();
}

// Takes the program down in the reverse spirit of startUp(). It also has to work after a start
// that failed halfway, so it relies on flags and null tests rather than on everything being there.
void mdiOrMenu::shutdown()
{
    if (m_shutDown)
        return;
    // Set before the work begins, so that a call arriving while windows are being closed below
    // returns at once instead of releasing things twice.
    m_shutDown = true;
    // The timers stop first; a tick during the next steps could otherwise reach a component that
    // has just been released.
    for (QTimer *t : std::as_const(m_timers))
        t->stop();
    // Both flags are handed over as they stood during the run, so gIsSessionStarted must not be
    // cleared before this call.
    shell::releaseComponents(gIsSessionStarted, gParameters.ShowCF4());
    // Windows left open outside the workspace (the user logs, a viewer)
    // must not keep the program alive.
    UnloadAllForms(this);
    if (gIsAssistantLoaded) {
        // Setting the pointer to null lets loadAgent() see that there is no assistant any more.
        delete m_agent;
        m_agent = nullptr;
    }
    gIsAssistantLoaded = false;
    gIsSessionStarted = false;
    // The lock is given up last, so a new copy cannot start while this one is still releasing its
    // components. It is null if startUp() was never called.
    if (m_instance)
        m_instance->release();
}
