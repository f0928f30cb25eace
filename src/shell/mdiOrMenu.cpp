#include "shell/mdiOrMenu.h"

#include "platform/app/Folders.h"
#include "platform/app/ProgramLog.h"
#include "platform/app/SingleInstance.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Version.h"
#include "shell/clsParameters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

QString instanceLockName = QString::fromLatin1(app::SingleInstance::defaultLockName);

} // namespace

void mdiOrMenu::setInstanceLockName(const QString &name)
{
    instanceLockName = name;
}

mdiOrMenu::mdiOrMenu(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiOrMenu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(54, 89, 131));
    setCentralWidget(m_mdi);
    setWindowTitle(QStringLiteral("Ostrel Kelvor"));
    buildMenus();
    buildStatusBar();
    buildTimers();
}

mdiOrMenu::~mdiOrMenu()
{
    shutdown();
}

QAction *mdiOrMenu::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    m_items.insert(name, a);
    return a;
}

QAction *mdiOrMenu::menuItem(const QString &name) const
{
    return m_items.value(name);
}

QTimer *mdiOrMenu::timer(const QString &name) const
{
    return m_timers.value(name);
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
        m_items.insert(name, m->menuAction());
        return m;
    };
    QMenu *file = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(addItem(file, QStringLiteral("mnuOpen"), QStringLiteral("&Open")), &QAction::triggered, this,
            [this] { showPatientList ? showPatientList(*this) : notAvailableYet(QStringLiteral("The patient list")); });
    connect(addItem(file, QStringLiteral("mnuChargeSlip"), QStringLiteral("Charge Slip Setting")), &QAction::triggered, this,
            [this] { notAvailableYet(QStringLiteral("Charge Slip Setting")); });
    connect(addItem(file, QStringLiteral("mnuUser"), QStringLiteral("User Settings")), &QAction::triggered, this,
            &mdiOrMenu::mnuUser_Click);
    connect(addItem(file, QStringLiteral("mnuLogs"), QStringLiteral("User Logs")), &QAction::triggered, this,
            &mdiOrMenu::mnuLogs_Click);

    QMenu *reports = menu(QStringLiteral("mnuReports"), QStringLiteral("R&eports"));
    addItem(reports, QStringLiteral("mnuDetailed"), QStringLiteral("Income Report (Detailed)"));
    addItem(reports, QStringLiteral("mnuSummary"), QStringLiteral("Income Report (Summary)"));
    addItem(reports, QStringLiteral("mnuPriceList"), QStringLiteral("Price List"))->setVisible(false);
    addItem(reports, QStringLiteral("mnuLedger"), QStringLiteral("Patient's Ledger"))->setEnabled(false);
    for (const auto &[name, caption] : {std::pair{"mnuAudit", "Audit Report"}, {"mnuMonthly", "Monthly Report"},
                                        {"mnuDiet", "Diet List"}, {"mnuCensus", "Census Report"},
                                        {"mnuDischarge", "Discharges for the Day"}}) {
        QAction *a = addItem(reports, QLatin1String(name), QLatin1String(caption));
        a->setVisible(false);
        a->setEnabled(false);
    }

    QMenu *inquiry = menu(QStringLiteral("mnuInquiry"), QStringLiteral("&Inquiry"));
    addItem(inquiry, QStringLiteral("mnuCF4"), QStringLiteral("CF4 (Philhealth)"));
    addItem(inquiry, QStringLiteral("mnuFluidIO"), QStringLiteral("Fluid Input and Output"))->setVisible(false);
    addItem(inquiry, QStringLiteral("mnuDischargeNoticeStatus"), QStringLiteral("Patient Discharge Notice Status"));
    addItem(inquiry, QStringLiteral("mnuInfo"), QStringLiteral("Personal Info"))->setEnabled(false);
    addItem(inquiry, QStringLiteral("mnuRS"), QStringLiteral("Request Status"))->setEnabled(false);

    QAction *recv = bar->addAction(QStringLiteral("&Receivable Update"));
    recv->setObjectName(QStringLiteral("mnuRecvbles"));
    m_items.insert(recv->objectName(), recv);

    QMenu *maintained = menu(QStringLiteral("mnuMaintained"), QStringLiteral("&Maintained Room"));
    maintained->menuAction()->setVisible(false);
    addItem(maintained, QStringLiteral("mnuChange"), QStringLiteral("Change Maintained Room"))->setEnabled(false);
    addItem(maintained, QStringLiteral("mnuCancel"), QStringLiteral("Cancel Maintained Room"))->setEnabled(false);

    QAction *assessment = bar->addAction(QStringLiteral("&Assessment Entry"));
    assessment->setObjectName(QStringLiteral("mnuAssessment"));
    assessment->setVisible(false);
    assessment->setEnabled(false);
    m_items.insert(assessment->objectName(), assessment);

    QMenu *window = menu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        window->clear();
        for (QMdiSubWindow *w : m_mdi->subWindowList()) {
            QAction *a = window->addAction(w->windowTitle());
            a->setCheckable(true);
            a->setChecked(w == m_mdi->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
        }
    });

    QMenu *exitMenu = menu(QStringLiteral("mnuExit"), QStringLiteral("&Exit"));
    connect(addItem(exitMenu, QStringLiteral("mnuExitApps"), QStringLiteral("Exit Application")), &QAction::triggered, this,
            &QWidget::close);

    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_lblChargeSlip = new QLabel(this);
    m_lblChargeSlip->setObjectName(QStringLiteral("lblChageSLip_1"));
    m_lblChargeSlip->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 15.75pt;"));
    m_lblChargeSlip->hide();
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
        bar->addPermanentWidget(l, QLatin1String(name) == QLatin1String("Menu") ? 1 : 0);
        m_panels << l;
    }
    m_panels[0]->setText(QStringLiteral("USER'S INITIAL "));
    m_panels[7]->setText(QStringLiteral("Server Name"));
    m_panels[3]->setText(QStringLiteral("CAPS"));
    m_panels[4]->setText(QStringLiteral("NUM"));
    // Clock and date panels show the desktop's local time.
    auto *clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("tmrStatusClock"));
    auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        m_panels[5]->setText(QLocale::c().toString(now.time(), QStringLiteral("h:mm AP")));
        m_panels[6]->setText(QLocale::c().toString(now.date(), QStringLiteral("M/d/yyyy")));
    };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);
}

QString mdiOrMenu::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

QString mdiOrMenu::panelToolTip(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->toolTip() : QString();
}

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
        {"tmrDCRInsMeds", 500, false},  {"tmrRoomTransfer", 0, false},
    };
    for (const T &t : timers) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QLatin1String(t.name));
        timer->setInterval(t.interval);
        timer->setSingleShot(t.singleShot);
        m_timers.insert(timer->objectName(), timer);
    }
    connect(m_timers.value(QStringLiteral("Timer1")), &QTimer::timeout, this, &mdiOrMenu::onTimer1);
    connect(m_timers.value(QStringLiteral("tmrNewPatients")), &QTimer::timeout, this, [this] {
        if (newPatientsPoll)
            newPatientsPoll(*this);
    });
}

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

QString mdiOrMenu::titleFor(const QString &clientName)
{
    return clientName.trimmed().toUpper() == QLatin1String("ZAQ") ? QStringLiteral("Ostrel Kelvor - Tarvish Ward ")
                                                                  : QStringLiteral("Ostrel Kelvor - Nexwald Ward ");
}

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

bool mdiOrMenu::startUp()
{
    // 1. One copy per desktop.
    m_instance = std::make_unique<app::SingleInstance>(instanceLockName);
    if (!m_instance->tryLock()) {
        ui::msgBox(QStringLiteral("Program is already loaded."), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
        return false;
    }
    shell::registerShellComponents();

    // 2-4. The current-user component signs the user in and opens the connection.
    gIsSessionStarted = false;
    gSession = components::createObjectAs<clsCurrentuser>(QLatin1String(shell::progid::CurrentUser));
    if (!gSession)
        return false;
    gSession->PasswordDeptCode = QStringLiteral("NWX");
    gSession->hwndParentForm = this;
    if (!gSession->Connected())
        gSession->ShowMain();
    if (!gSession->Connected()) {
        ui::msgBox(QStringLiteral("Connection failed."), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
        return false;
    }

    // 5-6.
    gCanPrintReport = true;
    m_timers.value(QStringLiteral("tmrRoomTransfer"))->start();
    gIsSessionStarted = true;
    m_timers.value(QStringLiteral("tmrButton"))->start();
    m_timers.value(QStringLiteral("tmrComm"))->start();
    gStationCode = QStringLiteral("NWX");
    gStationName = QStringLiteral("Nexwald Ward");

    // 7. The background picture; without it the designed colour stays.
    const QPixmap background(app::applicationFolder() + QStringLiteral("/Main Menu1.jpg"));
    if (!background.isNull())
        m_mdi->setBackground(background);

    try {
        // 8-9. Server time and settings. A failed settings load stops the
        // program rather than running with every protective switch off.
        db::Connection &conn = gSession->sqlConnection();
        gServerNow = conn.serverNow();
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
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }

    // 12. Menus by site and switches.
    if (gClientName == QLatin1String("HIPTO"))
        m_items.value(QStringLiteral("mnuPriceList"))->setVisible(true);
    m_items.value(QStringLiteral("mnuCF4"))->setVisible(gParameters.ShowCF4());
    m_items.value(QStringLiteral("mnuFluidIO"))->setVisible(gParameters.ShowFluidIO());

    // 13. Site ZAQ runs the second ward.
    if (gClientName.trimmed().toUpper() == QLatin1String("ZAQ")) {
        gStationName = QStringLiteral("Tarvish Ward");
        gStationCode = QStringLiteral("QOVA");
    }
    setWindowTitle(titleFor(gClientName) + shell::programVersion());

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
        if (newPatientsPoll)
            newPatientsPoll(*this);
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

    // 21. The hand-over chain stops silently at the first refusal.
    const bool chained = gPatientSearch->InitConnection(conn, gMtsServerName) && gDrug->InitConnect(conn)
                         && gOrderDrugList->InitConnection(conn) && gPatientInfo->InitConnect(conn)
                         && gIssuedMedicines->InitConnection(conn) && gChargeSlipList->InitConnection(conn);
    if (chained) {
        if (gIsByGeneric) {
            if (gDrugList->InitConnection(conn))
                gDrugList->setProperty(QStringLiteral("DrugsORCSR"), false);
        } else {
            gDrugList->setProperty(QStringLiteral("DrugsORCSR"), false);
        }
    }

    // 22-23.
    gSession->getKelvorclasses().UseClasses = true;
    gSession->getKelvorclasses().InitWithDB(conn);
    gIsAssistantLoaded = false;
    m_timers.value(QStringLiteral("Timer1"))->start();

    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &mdiOrMenu::onDisplayChanged);
    return true;
}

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
    if (m_timers.value(QStringLiteral("tmrChkDischarge"))->isActive() && !gIsAssistantLoaded && loadAssistant) {
        loadAssistant(*this);
        gIsAssistantLoaded = true;
    }
}

void mdiOrMenu::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onActivate();
}

void mdiOrMenu::onActivate()
{
    if (!gIsSessionStarted || !gSession)
        return;
    try {
        const db::Recordset rs = gSession->sqlConnection().open(QStringLiteral("Select * from STATION..tbNWXChargeSlip"));
        if (!rs.eof())
            m_lblChargeSlip->setText(rs.text(QStringLiteral("Chargeslip")).trimmed());
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
}

void mdiOrMenu::onDisplayChanged()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QWidget *w = m_mdi->activeSubWindow() ? static_cast<QWidget *>(m_mdi->activeSubWindow()) : QApplication::activeWindow();
    if (!w)
        return;
    const QRect area = m_mdi->activeSubWindow() ? m_mdi->viewport()->rect() : screen->availableGeometry();
    w->setGeometry(fitToWorkArea(w->geometry(), area));
}

void mdiOrMenu::mnuUser_Click()
{
    if (!gSession)
        return;
    if (gSession->checkusersettings()) {
        notAvailableYet(QStringLiteral("User Settings"));
        return;
    }
    ui::msgBox(QStringLiteral("Invalid Password"), ui::Buttons::Ok, ui::Icon::Critical);
    // A correct second attempt opens the editor after all.
    if (gSession->checkusersettings())
        notAvailableYet(QStringLiteral("User Settings"));
}

void mdiOrMenu::mnuLogs_Click()
{
    notAvailableYet(QStringLiteral("User Logs"));
}

void mdiOrMenu::closeEvent(QCloseEvent *event)
{
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    shutdown();
    event->accept();
}

void mdiOrMenu::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    for (QTimer *t : std::as_const(m_timers))
        t->stop();
    shell::releaseComponents(gIsSessionStarted, gParameters.ShowCF4());
    if (gIsAssistantLoaded && loadAssistant) {
        // The assistant belongs to the main window and goes with it.
        gIsAssistantLoaded = false;
    }
    gIsSessionStarted = false;
    if (m_instance)
        m_instance->release();
}
