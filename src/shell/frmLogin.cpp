#include "shell/frmLogin.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/ui/KeyFilter.h"
#include "shell/ConnectTask.h"
#include "shell/clsCurrentuser.h"
#include "ui_frmLogin.h"

frmLogin::frmLogin(clsCurrentuser &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmLogin>()), m_session(session)
{
    ui->setupUi(this);
    ::ui::KeyFilter::install(ui->txtUserID, ::ui::KeyFilter::NoQuote);
    const ConnectionSettings &s = session.settings();
    if (s.backend == ConnectionSettings::Backend::Demo) {
        ui->lblServer->setText(tr("Demo database: %1").arg(s.effectiveDemoFile()));
        // The demo database's users are demo data, shown so that anybody can
        // try the program. Only those who can sign in here are listed (the
        // second ward's nurse works at a station this desktop never signs
        // in to).
        ui->lblDemoUsers->setText(tr("Demo users (user ID / password): ADMIN / admin123 (administrator, user rights), "
                                     "CNURSE / charge123 (charge nurse, supervisor), SNURSE / nurse123 (staff nurse)."));
    } else {
        ui->lblServer->setText(tr("Server: %1   Database: %2")
                                   .arg(s.connectionString.isEmpty() ? s.server : tr("(data source)"), s.database));
        ui->lblDemoUsers->hide();
    }
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::confirm);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
    m_task = new shell::ConnectTask(this);
    connect(m_task, &shell::ConnectTask::progress, ui->lblError, &QLabel::setText);
    connect(m_task, &shell::ConnectTask::connected, this, [this] {
        setConnecting(false);
        m_session.setConnection(m_task->takeConnection());
        signInWith(ui->txtUserID->text().trimmed(), ui->txtPassword->text());
    });
    connect(m_task, &shell::ConnectTask::failed, this, [this](const QString &message) {
        setConnecting(false);
        app::programLog(QStringLiteral("Sign-in: cannot reach the database: ") + message);
        ui->lblError->setText(tr("Cannot reach the database: %1").arg(message));
        ui->txtPassword->clear();
        ui->txtPassword->setFocus();
    });
    connect(ui->txtUserID, &QLineEdit::returnPressed, ui->txtPassword, qOverload<>(&QWidget::setFocus));
    connect(ui->txtPassword, &QLineEdit::returnPressed, this, &frmLogin::confirm);
}

frmLogin::~frmLogin() = default;

void frmLogin::confirm()
{
    if (m_connecting)
        return;
    ui->lblError->clear();
    const QString user = ui->txtUserID->text().trimmed();
    if (user.isEmpty()) {
        ui->lblError->setText(tr("Please enter your user ID."));
        ui->txtUserID->setFocus();
        return;
    }
    try {
        const ConnectionOpener opener = m_session.connectionOpener(user, ui->txtPassword->text());
        if (opener.open && !opener.quick) {
            setConnecting(true);
            m_task->start(opener.open);
            return;
        }
        if (opener.open)
            m_session.setConnection(opener.open([](const QString &) {}));
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("Sign-in: cannot reach the database: ") + e.description());
        ui->lblError->setText(tr("Cannot reach the database: %1").arg(e.description()));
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
        ui->lblError->setText(tr("Invalid user ID or password, or the user may not work at this station."));
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("Sign-in: cannot reach the database: ") + e.description());
        ui->lblError->setText(tr("Cannot reach the database: %1").arg(e.description()));
    }
    ui->txtPassword->clear();
    ui->txtPassword->setFocus();
}

void frmLogin::setConnecting(bool on)
{
    m_connecting = on;
    ui->txtUserID->setEnabled(!on);
    ui->txtPassword->setEnabled(!on);
    ui->cmdOK->setEnabled(!on);
    if (on) {
        ui->lblError->setText(tr("Connecting to the database... (Cancel gives up)"));
        ui->cmdCancel->setFocus();
    }
}

void frmLogin::reject()
{
    if (m_connecting) {
        m_task->cancel();
        setConnecting(false);
        ui->lblError->setText(tr("Connecting was cancelled."));
        ui->txtPassword->setFocus();
        return;
    }
    QDialog::reject();
}
