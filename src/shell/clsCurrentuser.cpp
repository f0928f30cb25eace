#include "shell/clsCurrentuser.h"

#include "builder/HospitalDb.h"
#include "platform/db/SqlServerConnection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/SignInCheck.h"
#include "shell/frmLogin.h"
#include "shell/modEncryption.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

// ---------------------------------------------------------------- settings

QString ConnectionSettings::defaultPath()
{
    const QByteArray env = qgetenv("NURSING_STATION_CONNECTION");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/connection.ini");
}

ConnectionSettings ConnectionSettings::load(const QString &path)
{
    ConnectionSettings s;
    QSettings ini(path, QSettings::IniFormat);
    const QString backend = ini.value(QStringLiteral("database/backend"), QStringLiteral("demo")).toString().trimmed();
    s.backend = backend.compare(QLatin1String("sqlserver"), Qt::CaseInsensitive) == 0 ? Backend::SqlServer : Backend::Demo;
    s.demoFile = ini.value(QStringLiteral("database/demoFile")).toString();
    s.clock = ini.value(QStringLiteral("database/clock")).toString();
    s.driver = ini.value(QStringLiteral("database/driver"), s.driver).toString();
    s.server = ini.value(QStringLiteral("database/server")).toString();
    s.port = ini.value(QStringLiteral("database/port"), s.port).toInt();
    s.database = ini.value(QStringLiteral("database/database"), s.database).toString();
    s.tdsVersion = ini.value(QStringLiteral("database/tdsVersion"), s.tdsVersion).toString();
    s.connectionString = ini.value(QStringLiteral("database/connectionString")).toString();
    s.signInIsServerLogin = ini.value(QStringLiteral("database/signInIsServerLogin"), s.connectionString.isEmpty()).toBool();
    s.scrambleKey = ini.value(QStringLiteral("security/scrambleKey"), QString::fromLatin1(modEncryption::kDefaultKey)).toString();
    s.scrambleStartValue = ini.value(QStringLiteral("security/scrambleStartValue"), modEncryption::kDefaultStartValue).toInt();
    s.userAdminDeptCode = ini.value(QStringLiteral("security/userAdminDeptCode"), s.userAdminDeptCode).toString().trimmed();
    return s;
}

void ConnectionSettings::save(const QString &path) const
{
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/backend"), backend == Backend::SqlServer ? QStringLiteral("sqlserver") : QStringLiteral("demo"));
    ini.setValue(QStringLiteral("database/demoFile"), demoFile);
    ini.setValue(QStringLiteral("database/clock"), clock);
    ini.setValue(QStringLiteral("database/driver"), driver);
    ini.setValue(QStringLiteral("database/server"), server);
    ini.setValue(QStringLiteral("database/port"), port);
    ini.setValue(QStringLiteral("database/database"), database);
    ini.setValue(QStringLiteral("database/tdsVersion"), tdsVersion);
    ini.setValue(QStringLiteral("database/connectionString"), connectionString);
    ini.setValue(QStringLiteral("database/signInIsServerLogin"), signInIsServerLogin);
    ini.setValue(QStringLiteral("security/scrambleKey"), scrambleKey);
    ini.setValue(QStringLiteral("security/scrambleStartValue"), scrambleStartValue);
    ini.setValue(QStringLiteral("security/userAdminDeptCode"), userAdminDeptCode);
}

QString ConnectionSettings::effectiveDemoFile() const
{
    if (!demoFile.isEmpty())
        return demoFile;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/demo-hospital.db");
}

// ---------------------------------------------------------------- claim form

void kelvorclasses::InitWithDB(db::Connection &conn)
{
    m_cf4.connection = &conn;
}

bool clsCF4::ValidateRequirements()
{
    if (!connection)
        return false;
    const db::Recordset rs = connection->open(
        QStringLiteral("SELECT COUNT(*) AS Missing FROM MEDICARE..tbCF4Requirements WHERE IDNum = ? AND ISNULL(IsComplete, 0) = 0"),
        {IdNum.trimmed()});
    return rs.integer(QStringLiteral("Missing")) == 0;
}

void clsCF4::ShowEntry(QWidget *parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("frmCF4Entry"));
    dlg.setWindowTitle(Title.isEmpty() ? QStringLiteral("Claim Form 4") : Title);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(QStringLiteral("%1\n%2\nAdmission: %3").arg(HospitalName, HospitalAddress, IdNum), &dlg));
    auto *text = new QPlainTextEdit(&dlg);
    text->setObjectName(QStringLiteral("txtRequirements"));
    text->setReadOnly(true);
    QStringList lines;
    try {
        if (connection) {
            db::Recordset rs = connection->open(
                QStringLiteral("SELECT Requirement, ISNULL(IsComplete, 0) AS IsComplete FROM MEDICARE..tbCF4Requirements "
                               "WHERE IDNum = ? ORDER BY Requirement"),
                {IdNum.trimmed()});
            for (; !rs.eof(); rs.moveNext())
                lines << (rs.boolean(QStringLiteral("IsComplete")) ? QStringLiteral("[done]    ") : QStringLiteral("[missing] "))
                             + rs.text(QStringLiteral("Requirement"));
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    text->setPlainText(lines.isEmpty() ? QStringLiteral("No claim-form requirements are recorded for this admission.")
                                       : lines.join(QLatin1Char('\n')));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    dlg.resize(480, 360);
    ui::execModal(dlg);
}

// ---------------------------------------------------------------- component

clsCurrentuser::clsCurrentuser() : m_settings(ConnectionSettings::load()) {}

clsCurrentuser::~clsCurrentuser() = default;

db::Connection &clsCurrentuser::sqlConnection() const
{
    if (!m_conn)
        throw db::DbError(QStringLiteral("The connection to the database is not open."));
    return *m_conn;
}

QString clsCurrentuser::servername() const
{
    return m_conn ? m_conn->serverName() : QString();
}

QString clsCurrentuser::Database() const
{
    return m_conn ? m_conn->databaseName() : QString();
}

QString clsCurrentuser::scramble(const QString &password) const
{
    const QString key = m_settings.scrambleKey.isEmpty() ? QString::fromLatin1(modEncryption::kDefaultKey) : m_settings.scrambleKey;
    const int start = m_settings.scrambleStartValue ? m_settings.scrambleStartValue : modEncryption::kDefaultStartValue;
    return modEncryption::ScramblePassword(QStringLiteral("E"), key, password, start);
}

void clsCurrentuser::connect(const QString &userId, const QString &password)
{
    if (m_conn && !(m_settings.backend == ConnectionSettings::Backend::SqlServer && m_settings.signInIsServerLogin))
        return;
    m_conn.reset();
    if (m_settings.backend == ConnectionSettings::Backend::Demo) {
        m_conn = hospitaldb::openDemoDatabase(m_settings.effectiveDemoFile(), db::ClockSetting::fromText(m_settings.clock));
        return;
    }
    db::SqlServerOptions o;
    o.driver = m_settings.driver;
    o.server = m_settings.server;
    o.port = m_settings.port;
    o.database = m_settings.database;
    o.tdsVersion = m_settings.tdsVersion;
    o.connectionString = m_settings.connectionString;
    if (m_settings.signInIsServerLogin) {
        o.user = userId.trimmed();
        o.password = password;
        m_serverUser = o.user;
    }
    m_conn = db::SqlServerConnection::connect(o);
}

bool clsCurrentuser::signIn(const QString &userId, const QString &password)
{
    const auto user = shell::checkUserDepartmentAccess(sqlConnection(), userId, password, PasswordDeptCode);
    if (!user)
        return false;
    m_employeeCode = userId.trimmed();
    m_employeeName = QStringLiteral("%1 %2 %3").arg(user->firstName, user->middleName, user->lastName).simplified();
    QString initials;
    for (const QString &part : {user->firstName, user->middleName, user->lastName})
        if (!part.trimmed().isEmpty())
            initials += part.trimmed().at(0).toUpper();
    m_initial = initials;
    m_station = user->station.isEmpty() ? PasswordDeptCode : user->station;
    m_connected = true;
    return true;
}

void clsCurrentuser::ShowMain()
{
    frmLogin dlg(*this, hwndParentForm);
    if (ui::execModal(dlg) != QDialog::Accepted)
        m_connected = false;
}

bool clsCurrentuser::checkRightsAdministrator(const QString &userId, const QString &password)
{
    m_rightsAdministrator.clear();
    // Without a department code every check would be refused by the database
    // anyway; say no without asking it.
    if (userId.trimmed().isEmpty() || m_settings.userAdminDeptCode.trimmed().isEmpty())
        return false;
    if (!shell::checkUserDepartmentAccess(sqlConnection(), userId, password, m_settings.userAdminDeptCode))
        return false;
    m_rightsAdministrator = userId.trimmed();
    return true;
}

bool clsCurrentuser::checkusersettings()
{
    m_rightsAdministrator.clear();
    QDialog dlg(hwndParentForm);
    dlg.setObjectName(QStringLiteral("frmUserSettingsCheck"));
    dlg.setWindowTitle(QStringLiteral("User Settings"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *caption = new QLabel(QStringLiteral("User rights are edited by a user-rights administrator.\n"
                                              "Enter the administrator's user ID and password:"),
                               &dlg);
    caption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(caption);
    auto *form = new QFormLayout;
    auto *id = new QLineEdit(&dlg);
    id->setObjectName(QStringLiteral("txtUserID"));
    id->setMaxLength(20);
    auto *pwd = new QLineEdit(&dlg);
    pwd->setObjectName(QStringLiteral("txtPassword"));
    pwd->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User ID:"), id);
    form->addRow(QStringLiteral("Password:"), pwd);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(id, &QLineEdit::returnPressed, pwd, qOverload<>(&QWidget::setFocus));
    QObject::connect(pwd, &QLineEdit::returnPressed, &dlg, &QDialog::accept);
    layout->addWidget(buttons);
    id->setFocus();
    if (ui::execModal(dlg) != QDialog::Accepted)
        return false;
    try {
        return checkRightsAdministrator(id->text(), pwd->text());
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
}

void clsCurrentuser::adopt(std::unique_ptr<db::Connection> conn, const QString &employeeCode, const QString &employeeName,
                           const QString &initial, const QString &station)
{
    m_conn = std::move(conn);
    m_employeeCode = employeeCode;
    m_employeeName = employeeName;
    m_initial = initial;
    m_station = station;
    m_connected = m_conn != nullptr;
}
