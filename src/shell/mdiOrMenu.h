#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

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

    // The lock file that keeps a second copy from starting (tests use their own).
    static void setInstanceLockName(const QString &name);
    // What the one-shot timer shows (splash, patient list, assistant); later
    // windows register here. Tests replace them.
    static inline std::function<void(mdiOrMenu &)> showSplash;
    static inline std::function<void(mdiOrMenu &)> showPatientList;
    static inline std::function<void(mdiOrMenu &)> loadAssistant;
    // The new-patients poll, run by its timer and once at start-up.
    static inline std::function<void(mdiOrMenu &)> newPatientsPoll;

    // Panel 8's server label.
    static QString serverLabel(bool hideServerIP, const QString &serverName, const QString &liveServer,
                               const QString &testServer);
    // The caption's title for a client code (site ZAQ runs the second ward).
    static QString titleFor(const QString &clientName);
    // Fits a window's geometry into the desktop work area.
    static QRect fitToWorkArea(const QRect &window, const QRect &workArea);

protected:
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
    void mnuUser_Click();
    void mnuLogs_Click();
    void notAvailableYet(const QString &function);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);

    QMdiArea *m_mdi;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_lblChargeSlip = nullptr;
    QList<QLabel *> m_panels;
    QHash<QString, QTimer *> m_timers;
    QHash<QString, QAction *> m_items;
    std::unique_ptr<app::SingleInstance> m_instance;
    bool m_shutDown = false;
};
