#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

class AlertPolls;
class Assistant;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace app {
class SingleInstance;
}

// The main window: a multiple-document frame in which the patient list, the
// chart and the entry windows open as child windows. Loading it is the
// program's start-up; closing it ends the program.
class mdiOrMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiOrMenu(QWidget *parent = nullptr);
    ~mdiOrMenu() override;

    // The start-up sequence. False when the program must end (a second
    // copy, a sign-in that gave no connection, settings that cannot be read).
    bool startUp();

    QMdiArea *mdiArea() const { return m_mdi; }
    QTimer *timer(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    // The text of a status-bar panel, 1 to 8.
    QString panelText(int panel) const;
    QString panelToolTip(int panel) const;
    // Whether a panel shows its caption dark (a lock key that is on) rather
    // than greyed out.
    bool panelLit(int panel) const;
    // Panels 4 and 5 follow Caps Lock and Num Lock: lit while the key is on,
    // greyed out while it is off or where the platform cannot say. Runs on
    // each tick of the status clock and when a lock key is released in the
    // program.
    void refreshLockPanels();

    // The lock file that keeps a second copy from starting (tests use their own).
    static void setInstanceLockName(const QString &name);
    // What the one-shot timer shows (splash, patient list, assistant); later
    // windows register here. Tests replace them. The assistant is loaded by
    // loadAgent unless replaced.
    static inline std::function<void(mdiOrMenu &)> showSplash;
    static inline std::function<void(mdiOrMenu &)> showPatientList;
    static std::function<void(mdiOrMenu &)> loadAssistant;

    // The windows of the later subsystems open through openers that their
    // subsystems register under the window's name ("frmInfo",
    // "frmRecievable", "frmDischargeComm", ...). An opener of a modal window
    // returns when the window has closed. The patient list ("frmSearch") is
    // showPatientList. A null opener removes the window's opener.
    using Opener = std::function<void(mdiOrMenu &)>;
    static void setOpener(const QString &windowName, Opener opener);
    static Opener opener(const QString &windowName);
    // Runs the window's opener; a window whose subsystem has not registered
    // one yet is answered with a box saying that the function is not
    // available yet. Errors of the window are shown in the common error box.
    // Answers whether an opener ran.
    bool openWindow(const QString &windowName);

    // What the hidden "&Assessment Entry" item hands the walk-in assessment
    // window before its opener runs: the captions of its department labels
    // (lblDepartment(0), (1), ...), its lblDeptCode and its caption.
    struct WalkInAssessment {
        QStringList departments;
        QString deptCode;
        QString caption;
    };
    const WalkInAssessment &walkInAssessment() const { return m_walkIn; }
    // The walk-in window has nine department labels.
    static constexpr int kWalkInDepartmentLabels = 9;

    // The toolbar's buttons by key ("Open", "Report", "Exit") and their
    // drop-down items by key ("Audit", "Month", "Diet", "Census",
    // "Discharge", "Exit").
    QToolButton *toolbarButton(const QString &key) const;
    QAction *toolbarMenuItem(const QString &key) const;

    // The alert buttons and their polls.
    AlertPolls &alertPolls() const { return *m_polls; }
    // The assistant character (Agent1); null until the one-shot timer has
    // loaded it.
    Assistant *assistant() const { return m_agent; }
    // Loads the character under its id from the application folder.
    void loadAgent();

    // Panel 8's server label.
    static QString serverLabel(bool hideServerIP, const QString &serverName, const QString &liveServer,
                               const QString &testServer);
    // The caption's title for a client code (site ZAQ runs the second ward).
    static QString titleFor(const QString &clientName);
    // Fits a window's geometry into the desktop work area.
    static QRect fitToWorkArea(const QRect &window, const QRect &workArea);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void buildTimers();
    void onTimer1();
    void onActivate();
    void onDisplayChanged();
    void shutdown();
    void buildToolbar();
    void mnuChargeSlip_Click();
    void mnuUser_Click();
    void mnuLogs_Click();
    void mnuRecvbles_Click();
    void mnuCF4_Click();
    void mnuAssessment_Click();
    void printReport(const QString &item);
    void notAvailableYet(const QString &function);
    void showActiveChildInTitle();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);

    QMdiArea *m_mdi;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_lblChargeSlip = nullptr;
    QList<QLabel *> m_panels;
    QHash<QString, QTimer *> m_timers;
    QHash<QString, QAction *> m_items;
    QHash<QString, QToolButton *> m_toolButtons;
    QHash<QString, QAction *> m_toolMenuItems;
    AlertPolls *m_polls = nullptr;
    Assistant *m_agent = nullptr;
    WalkInAssessment m_walkIn;
    std::unique_ptr<app::SingleInstance> m_instance;
    bool m_shutDown = false;
};
