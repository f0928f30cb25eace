#include "shell/frmLogin.h"
#include "platform/ui/EscKey.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/DbRefusal.h"
#include "platform/ui/KeyFilter.h"
#include "shell/ConnectTask.h"
#include "shell/clsCurrentuser.h"
#include "ui_frmLogin.h"

#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>


frmLogin::frmLogin(clsCurrentuser &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmLogin>()), m_session(session)
{
    ui->setupUi(this);
    ::ui::KeyFilter::install(ui->txtUserID, ::ui::KeyFilter::NoQuote);
    // The demo database's users are demo data, shown so that anybody can try
    // the program. Only those who can sign in here are listed (the second
    // ward's nurse works at a station this desktop never signs in to).
    ui->lblDemoUsers->setText(tr("Demo users (user ID / password): ADMIN / admin123 (administrator, user rights), "
                                 "CNURSE / charge123 (charge nurse, supervisor), SNURSE / nurse123 (staff nurse), "
                                 "TNURSE / nurse123 (nurse trainee: views results, does not print them)."));
    showSettings();
    // Wide enough that the hint and the messages under the fields wrap into
    // a few lines, whatever the length of the database's name above them.
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::confirm);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
    ::ui::setCancelButton(this, ui->cmdCancel);
    m_task = new shell::ConnectTask(this);
    connect(m_task, &shell::ConnectTask::progress, this, &frmLogin::showStatus);
    connect(m_task, &shell::ConnectTask::connected, this, [this] {
        setConnecting(false);
        m_session.setConnection(m_task->takeConnection());
        signInWith(ui->txtUserID->text().trimmed(), ui->txtPassword->text());
    });
    connect(m_task, &shell::ConnectTask::failed, this, [this](const QString &message, bool reached) {
        setConnecting(false);
        showRefusal(message, reached);
        ui->txtPassword->clear();
        ui->txtPassword->setFocus();
    });
}

frmLogin::~frmLogin() = default;

// Enter moves from the user ID to the password and confirms anywhere else,
// once per key: the fields do not also pass it on to the default button
// (which signed in a second time, with the password just cleared), and
// while connecting it does nothing (the focus is then on Cancel, which Enter
// must not press: only Cancel itself, Space on it, or Esc give up).
void frmLogin::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (m_connecting)
        return;
    if (focusWidget() == ui->txtUserID)
        ui->txtPassword->setFocus();
    else if (focusWidget() == ui->cmdCancel)
        reject();
    else
        confirm();
}

void frmLogin::showSettings()
{
    const ConnectionSettings &s = m_session.settings();
    // Settings that cannot be used name no database: what was read from
    // them before is not what the next OK connects to.
    if (!m_session.settingsError().isEmpty()) {
        ui->lblServer->setText(tr("Database: none, the connection settings (%1) cannot be used")
                                   .arg(QDir::toNativeSeparators(ConnectionSettings::defaultPath())));
        ui->lblDemoUsers->setHidden(true);
        fitToTexts();
        return;
    }
    const bool demo = s.backend == ConnectionSettings::Backend::Demo;
    ui->lblServer->setText(demo ? tr("Demo database: %1").arg(s.effectiveDemoFile())
                                : tr("Server: %1   Database: %2").arg(s.shownServer(), s.shownDatabase()));
    // The demo users are listed only while the demo database is in use.
    ui->lblDemoUsers->setHidden(!demo);
    fitToTexts();
}

void frmLogin::confirm()
{
    if (m_connecting)
        return;
    showStatus(QString());
    const QString user = ui->txtUserID->text().trimmed();
    if (user.isEmpty()) {
        showStatus(tr("Please enter your user ID."));
        ui->txtUserID->setFocus();
        return;
    }
    try {
        // The attempt reads the settings file again: the screen names what
        // it now connects to.
        const ConnectionOpener opener = m_session.connectionOpener(user, ui->txtPassword->text());
        showSettings();
        if (opener.open) {
            // The opening runs on a worker, so the screen keeps answering.
            // One that may take long (a server, the demo file's first
            // build) is waited for by the event loop that runs the screen;
            // an existing demo file, which opens at once unless another
            // program holds it or the disk is slow, is waited for here, so
            // that the sign-in is over when the click is.
            if (!opener.quick) {
                setConnecting(true, tr("Connecting to the database... (Cancel gives up)"));
                m_task->start(opener.open);
                return;
            }
            setConnecting(true, tr("Opening the demo database... (Cancel gives up)"));
            QEventLoop wait;
            m_waitInPlace = &wait;
            connect(m_task, &shell::ConnectTask::connected, &wait, &QEventLoop::quit);
            connect(m_task, &shell::ConnectTask::failed, &wait, &QEventLoop::quit);
            m_task->start(opener.open);
            wait.exec();
            m_waitInPlace = nullptr;
            return;
        }
    } catch (const db::DbError &e) {
        showSettings();
        if (!m_session.settingsError().isEmpty()) {
            app::programLog(QStringLiteral("Sign-in: the connection settings cannot be used: ") + e.description());
            showStatus(tr("The connection settings cannot be used: %1 Correct the file and sign in again.")
                           .arg(e.description()));
        } else {
            showRefusal(e.description(), db::reachedAndRefused(e));
        }
        ui->txtPassword->clear();
        ui->txtPassword->setFocus();
        return;
    }
    signInWith(user, ui->txtPassword->text());
}

void frmLogin::signInWith(const QString &user, const QString &password)
{
    try {
        if (m_session.signIn(user, password)) {
            accept();
            return;
        }
        // Kept for IT, as every refusal at sign-in is: who was refused,
        // never the password typed.
        app::programLog(QStringLiteral("Sign-in refused for user %1: invalid user ID or password, or the user may not "
                                       "work at this station.")
                            .arg(user));
        showStatus(tr("Invalid user ID or password, or the user may not work at this station."));
    } catch (const db::DbError &e) {
        showRefusal(e.description(), db::reachedAndRefused(e));
    }
    ui->txtPassword->clear();
    ui->txtPassword->setFocus();
}

void frmLogin::setConnecting(bool on, const QString &notice)
{
    m_connecting = on;
    ui->txtUserID->setEnabled(!on);
    ui->txtPassword->setEnabled(!on);
    ui->cmdOK->setEnabled(!on);
    if (on) {
        showStatus(notice);
        ui->cmdCancel->setFocus();
    }
}

void frmLogin::showStatus(const QString &text)
{
    ui->lblError->setText(text);
    fitToTexts();
}

void frmLogin::showRefusal(const QString &description, bool reached)
{
    // A database reached and refused (a demo file where it may not lie,
    // missing, read-only, damaged or another program's) is said by the
    // refusal's own words, which say what was found; only one that could
    // not be reached is said to be out of reach.
    if (reached) {
        // Not "reached": a demo file that is missing was never opened.
        app::programLog(QStringLiteral("Sign-in: the database is not used: ") + description);
        showStatus(description);
        return;
    }
    app::programLog(QStringLiteral("Sign-in: cannot reach the database: ") + description);
    const ConnectionSettings &s = m_session.settings();
    if (s.backend == ConnectionSettings::Backend::Demo) {
        showStatus(tr("Cannot reach the database: %1").arg(description));
        return;
    }
    // The driver's words say what failed, not what the nurse can do about
    // it: the server is named in the settings file, and its network.
    const QString said = description.trimmed();
    const bool ended = said.endsWith(QLatin1Char('.')) || said.endsWith(QLatin1Char('!'));
    const QString named = s.connectionString.trimmed().isEmpty()
                              ? tr("%1: server %2, port %3")
                                    .arg(QDir::toNativeSeparators(m_session.settingsFile()), s.server)
                                    .arg(s.port)
                              : tr("%1, in its connection text").arg(QDir::toNativeSeparators(m_session.settingsFile()));
    showStatus(tr("Cannot reach the database: %1%2 Check the server and port named in the connection settings (%3) "
                  "and this computer's network, or call IT.")
                   .arg(said, ended ? QString() : QStringLiteral("."), named));
}

void frmLogin::fitToTexts()
{
    // A window does not grow by itself when a wrapped label needs another
    // line: the lines below it would be cut.
    if (!isVisible())
        return;  // the first showing sizes the window to its texts
    QLayout *const l = layout();
    l->invalidate();
    l->activate();
    // Nor does it shrink back when a long message gives way to a short one:
    // the lines would stand spread apart over the height left.
    const int needed = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
    if (height() != needed)
        resize(width(), qMax(needed, minimumHeight()));
}

void frmLogin::reject()
{
    if (m_connecting) {
        m_task->cancel();
        setConnecting(false);
        showStatus(tr("Connecting was cancelled."));
        ui->txtPassword->setFocus();
        if (m_waitInPlace)
            m_waitInPlace->quit();
        return;
    }
    QDialog::reject();
}
