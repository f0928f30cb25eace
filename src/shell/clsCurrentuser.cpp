#include "shell/clsCurrentuser.h"

#include "builder/HospitalDb.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DbRefusal.h"
#include "platform/db/DemoFolderDisk.h"
#include "platform/db/SqlServerConnection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WaitNotice.h"
#include "shell/SettingsFile.h"
#include "shell/SignInCheck.h"
#include "shell/frmLogin.h"
#include "shell/modEncryption.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

// ---------------------------------------------------------------- settings

namespace {

// The first part of an ODBC connection text that is not keyword=value (a
// braced value may hold ';' and '}}'); empty when every part is one.
QString partWithoutKeyword(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype p = i;
        qsizetype eq = -1;
        while (p < s.size() && s[p] != QLatin1Char(';')) {
            if (s[p] == QLatin1Char('=') && eq < 0) {
                eq = p++;
                while (p < s.size() && s[p] == QLatin1Char(' '))
                    ++p;
                if (p < s.size() && s[p] == QLatin1Char('{')) {
                    for (++p; p < s.size(); ++p) {
                        if (s[p] != QLatin1Char('}'))
                            continue;
                        if (p + 1 < s.size() && s[p + 1] == QLatin1Char('}')) {
                            ++p;
                            continue;
                        }
                        ++p;
                        break;
                    }
                }
                continue;
            }
            ++p;
        }
        const QString part = s.mid(i, p - i).trimmed();
        if (!part.isEmpty() && eq < 0)
            return part;
        i = p + 1;
    }
    return QString();
}

// The connection text of the file, read from its line whole: an ODBC text
// is made of ';'-separated parts, which the INI rules would take for the
// start of a remark. Unquoted, the text runs to the end of the line;
// between double quotes (as save() writes it) \" and \\ stand for a quote
// and a backslash, and a remark may follow the closing quote.
QString connectionText(const shell::SettingsFileLines &lines)
{
    const QString key = QStringLiteral("database/connectionString");
    const QString raw = lines.rawValue(key);
    QString text;
    if (raw.startsWith(QLatin1Char('"'))) {
        qsizetype i = 1;
        bool closed = false;
        while (i < raw.size()) {
            const QChar c = raw[i];
            if (c == QLatin1Char('\\') && i + 1 < raw.size()
                && (raw[i + 1] == QLatin1Char('\\') || raw[i + 1] == QLatin1Char('"'))) {
                text += raw[i + 1];
                i += 2;
                continue;
            }
            if (c == QLatin1Char('"')) {
                closed = true;
                const QString rest = raw.mid(i + 1).trimmed();
                if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(';')) && !rest.startsWith(QLatin1Char('#')))
                    lines.fail(key, QStringLiteral("text after the closing quote of the connection text: %1").arg(rest));
                break;
            }
            text += c;
            ++i;
        }
        if (!closed)
            lines.fail(key, QStringLiteral("the connection text has no closing quote."));
    } else {
        text = raw;
    }
    const QString stray = partWithoutKeyword(text);
    if (!stray.isEmpty())
        lines.fail(key, QStringLiteral("'%1' is not a keyword=value part of a connection text (a remark after an "
                                       "unquoted connection text is read as part of it: put the text between double "
                                       "quotes or the remark on a line of its own).")
                            .arg(stray.left(80)));
    return text;
}

// A demo file named by demoFile that is not there. A named file is where
// the nurse's work is: a typing error must not silently give a new, empty
// hospital there, so a missing one is refused, saying how to begin a new one
// on purpose. The words lead to a sign-in: where the default place is
// refused (a network folder, or one the program cannot tell is on this
// computer's own disk), removing the setting would only meet that refusal,
// so they say to name a file on this computer's own disk instead. file: the
// named file as it is opened, absolute; look: the sign-in's look at where
// files lie.
[[noreturn]] void refuseMissingNamedDemoFile(const ConnectionSettings &settings, const QString &file,
                                             const QString &settingsFile, db::FolderLook &look)
{
    const QString head = QStringLiteral("The demo database file %1 named by demoFile in the connection settings (%2) "
                                        "does not exist")
                             .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(settingsFile));
    // A relative name is read from whatever folder the program was started
    // in, which is seldom where the nurse looked.
    const QString relative = QDir::isRelativePath(settings.effectiveDemoFile())
                                 ? QStringLiteral(" (demoFile=%1 is read from the program's working folder %2: name the "
                                                  "file by its whole path)")
                                       .arg(settings.demoFile, QDir::toNativeSeparators(QDir::currentPath()))
                                 : QString();
    const QString defaultFile = ConnectionSettings().effectiveDemoFile();
    const db::FolderVerdict defaultPlace = db::folderVerdictOf(defaultFile, &look);
    const bool defaultRefused = defaultPlace != db::FolderVerdict::OwnDisk;
    const QString elsewhere =
        defaultPlace == db::FolderVerdict::Network
            ? QStringLiteral("the default demo database, %1, lies in a network folder and cannot be used")
                  .arg(QDir::toNativeSeparators(defaultFile))
            : QStringLiteral("the default demo database, %1, lies in a folder that the program cannot tell is on this "
                             "computer's own disk, and cannot be used")
                  .arg(QDir::toNativeSeparators(defaultFile));
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString fix = defaultRefused ? QStringLiteral("Correct the setting: name a file in an existing folder on "
                                                           "this computer's own disk (%1).")
                                                 .arg(elsewhere)
                                           : QStringLiteral("Correct the setting, or remove it to use the default "
                                                            "demo database.");
        throw db::DbRefusal(QStringLiteral("%1, nor does its folder %2%3. %4")
                                .arg(head, QDir::toNativeSeparators(folder), relative, fix));
    }
    const QString fix =
        defaultRefused
            ? QStringLiteral("Correct the setting to name a file on this computer's own disk (%1).").arg(elsewhere)
            : QStringLiteral("Correct the setting, or remove it to use the default demo database.");
    throw db::DbRefusal(QStringLiteral("%1%2. %3 To begin a new demo database by that name, make an empty file there "
                                       "and sign in again: an empty file is made into a new demo database.")
                            .arg(head, relative, fix));
}

// Whether a connection opened under `was` is the one that `now` asks for:
// the same demo file on the same clock, or the same server and database
// reached the same way.
bool sameDatabase(const ConnectionSettings &was, const ConnectionSettings &now)
{
    if (was.backend != now.backend)
        return false;
    if (now.backend == ConnectionSettings::Backend::Demo)
        return was.effectiveDemoFile() == now.effectiveDemoFile() && was.clock == now.clock;
    return was.driver == now.driver && was.server == now.server && was.port == now.port
           && was.database == now.database && was.tdsVersion == now.tdsVersion
           && was.connectionString == now.connectionString && was.signInIsServerLogin == now.signInIsServerLogin;
}

} // namespace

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
    // Only a missing file means the demo database. A file that is there but
    // cannot be used is said and stops the sign-in: work entered in the demo
    // database while the nurse believes it went to the hospital is lost.
    if (!QFileInfo::exists(path))
        return s;
    static const QStringList known = {
        QStringLiteral("database/backend"),   QStringLiteral("database/demoFile"),
        QStringLiteral("database/clock"),     QStringLiteral("database/driver"),
        QStringLiteral("database/server"),    QStringLiteral("database/port"),
        QStringLiteral("database/database"),  QStringLiteral("database/tdsVersion"),
        QStringLiteral("database/connectionString"), QStringLiteral("database/signInIsServerLogin"),
        QStringLiteral("security/scrambleKey"), QStringLiteral("security/scrambleStartValue"),
        QStringLiteral("security/userAdminDeptCode")};
    // Every value is read as written, by one rule (SettingsFileLines::text):
    // a comma is part of a value, never a list of two (server=db01,1433 is a
    // server with its port, and a scrambler's key with a comma is that key).
    const auto lines = shell::SettingsFileLines::read(path, known);
    const QString backend = lines.text(QStringLiteral("database/backend"), QStringLiteral("demo")).trimmed();
    if (backend.compare(QLatin1String("sqlserver"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::SqlServer;
    else if (backend.compare(QLatin1String("demo"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::Demo;
    else
        lines.fail(QStringLiteral("database/backend"),
                   QStringLiteral("unknown backend '%1' (it is demo or sqlserver).").arg(backend));
    s.demoFile = lines.text(QStringLiteral("database/demoFile"));
    // Written empty it would be taken as left out: the default demo
    // database, a file the nurse never named. Refused as the other keys
    // written empty are.
    if (lines.lineOf(QStringLiteral("database/demoFile")) > 0 && s.demoFile.trimmed().isEmpty())
        lines.fail(QStringLiteral("database/demoFile"),
                   QStringLiteral("the value is empty. Give one, or remove the line for the default (%1).")
                       .arg(QDir::toNativeSeparators(ConnectionSettings().effectiveDemoFile())));
    // A shell would read "~ward/x.db" as ward's home folder; read as written
    // it is a folder "~ward" under whatever folder the program started in.
    if (s.demoFile.startsWith(QLatin1Char('~')) && s.demoFile != QLatin1String("~")
        && !s.demoFile.startsWith(QLatin1String("~/")))
        lines.fail(QStringLiteral("database/demoFile"),
                   QStringLiteral("'%1': only ~ alone and ~/ at the start name the home folder (~user is not read). "
                                  "Name the demo database's file by its whole path.")
                       .arg(s.demoFile.left(80)));
    s.clock = lines.text(QStringLiteral("database/clock"));
    try {
        db::ClockSetting::fromText(s.clock);
    } catch (const db::DbError &e) {
        lines.fail(QStringLiteral("database/clock"), e.description() + QStringLiteral(" (fixed:<date-time> or offset:<seconds>)."));
    }
    // A key written with an empty value would be taken as nothing (no
    // driver, no database, the scrambler without a key, no administrators'
    // department), never as its default: it is refused as a bad value is.
    const auto notEmpty = [&](const QString &key, const QString &fallback) {
        const QString value = lines.text(key, fallback);
        if (value.trimmed().isEmpty())
            lines.fail(key, QStringLiteral("the value is empty. Give one, or remove the line for the default (%1).")
                                .arg(fallback));
        return value;
    };
    s.driver = notEmpty(QStringLiteral("database/driver"), s.driver);
    s.server = lines.text(QStringLiteral("database/server"));
    const auto whole = [&](const QString &key, int fallback, int low, int high) {
        const QString text = lines.text(key, QString::number(fallback)).trimmed();
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < low || n > high)
            lines.fail(key, QStringLiteral("'%1' is not a whole number from %2 to %3.").arg(text).arg(low).arg(high));
        return n;
    };
    s.port = whole(QStringLiteral("database/port"), s.port, 1, 65535);
    s.database = notEmpty(QStringLiteral("database/database"), s.database);
    s.tdsVersion = lines.text(QStringLiteral("database/tdsVersion"), s.tdsVersion).trimmed();
    // The versions FreeTDS knows; any other is dropped by the driver, which
    // then talks a protocol the nurse did not choose. Empty leaves it out of
    // the connection (for a driver that takes none).
    static const QStringList tdsVersions = {QStringLiteral("4.2"), QStringLiteral("5.0"), QStringLiteral("7.0"),
                                            QStringLiteral("7.1"), QStringLiteral("7.2"), QStringLiteral("7.3"),
                                            QStringLiteral("7.4"), QStringLiteral("8.0"), QStringLiteral("auto")};
    if (!s.tdsVersion.isEmpty() && !tdsVersions.contains(s.tdsVersion, Qt::CaseInsensitive))
        lines.fail(QStringLiteral("database/tdsVersion"),
                   QStringLiteral("'%1' is not a protocol version of FreeTDS (%2).")
                       .arg(s.tdsVersion.left(80), tdsVersions.join(QStringLiteral(", "))));
    s.connectionString = connectionText(lines);
    const QString serverLogin =
        lines.text(QStringLiteral("database/signInIsServerLogin"),
                   s.connectionString.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"))
            .trimmed()
            .toLower();
    if (serverLogin == QLatin1String("true") || serverLogin == QLatin1String("1"))
        s.signInIsServerLogin = true;
    else if (serverLogin == QLatin1String("false") || serverLogin == QLatin1String("0"))
        s.signInIsServerLogin = false;
    else
        lines.fail(QStringLiteral("database/signInIsServerLogin"),
                   QStringLiteral("'%1' is neither true nor false.").arg(serverLogin));
    if (s.backend == Backend::SqlServer && s.server.trimmed().isEmpty() && s.connectionString.trimmed().isEmpty())
        lines.fail(QStringLiteral("database/backend"),
                   QStringLiteral("the sqlserver backend needs a server or a connectionString."));
    s.scrambleKey = notEmpty(QStringLiteral("security/scrambleKey"), QString::fromLatin1(modEncryption::kDefaultKey));
    // 0 (as saved when unset) means the default.
    s.scrambleStartValue = whole(QStringLiteral("security/scrambleStartValue"), modEncryption::kDefaultStartValue, 0, 255);
    if (s.scrambleStartValue > 0 && s.scrambleStartValue < 16)
        lines.fail(QStringLiteral("security/scrambleStartValue"), QStringLiteral("the start value must be 0 or from 16 to 255."));
    s.userAdminDeptCode = notEmpty(QStringLiteral("security/userAdminDeptCode"), s.userAdminDeptCode).trimmed();
    return s;
}

void ConnectionSettings::save(const QString &path) const
{
    // Written by the rule load() reads with; the connection text always
    // between quotes (only \" and \\ are escapes there).
    const auto text = [](const QString &value) { return shell::SettingsFileLines::written(value); };
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    const QString kind = backend == Backend::SqlServer ? QStringLiteral("sqlserver") : QStringLiteral("demo");
    QString connection = connectionString;
    connection.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QStringList lines = {QStringLiteral("[database]"), QStringLiteral("backend=") + kind};
    // The default demo file is the line left out: written empty it is refused.
    if (!demoFile.isEmpty())
        lines << QStringLiteral("demoFile=") + text(demoFile);
    lines << QStringList{
        QStringLiteral("clock=") + text(clock),
        QStringLiteral("driver=") + text(driver),
        QStringLiteral("server=") + text(server),
        QStringLiteral("port=") + QString::number(port),
        QStringLiteral("database=") + text(database),
        QStringLiteral("tdsVersion=") + text(tdsVersion),
        QStringLiteral("connectionString=\"") + connection + QLatin1Char('"'),
        QStringLiteral("signInIsServerLogin=") + flag(signInIsServerLogin),
        QString(),
        QStringLiteral("[security]"),
        QStringLiteral("scrambleKey=")
            + text(scrambleKey.isEmpty() ? QString::fromLatin1(modEncryption::kDefaultKey) : scrambleKey),
        QStringLiteral("scrambleStartValue=") + QString::number(scrambleStartValue),
        QStringLiteral("userAdminDeptCode=") + text(userAdminDeptCode),
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 || !file.flush())
        throw shell::SettingsFileError(
            QStringLiteral("The connection settings file %1 cannot be written: %2.").arg(path, file.errorString()));
}

QString ConnectionSettings::shownServer() const
{
    if (connectionString.trimmed().isEmpty())
        return server;
    const QString named = db::SqlServerConnection::connectionStringValue(connectionString, QStringLiteral("SERVER"));
    return named.isEmpty() ? db::SqlServerConnection::connectionStringValue(connectionString, QStringLiteral("SERVERNAME"))
                           : named;
}

QString ConnectionSettings::shownDatabase() const
{
    if (connectionString.trimmed().isEmpty())
        return database;
    return db::SqlServerConnection::connectionStringValue(connectionString, QStringLiteral("DATABASE"));
}

QString ConnectionSettings::effectiveDemoFile() const
{
    // "~" and "~/..." name the home folder as in a shell; nothing else of a
    // shell's is read ("~user", "$HOME" stay as written).
    if (demoFile == QLatin1String("~"))
        return QDir::homePath();
    if (demoFile.startsWith(QLatin1String("~/")))
        return QDir::homePath() + demoFile.mid(1);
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
    // The windows that ask stop without a word of their own: the claim form
    // says what is missing.
    if (!connection) {
        ui::msgBox(QStringLiteral("The claim form (CF4) requirements of this patient cannot be checked."),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
        return false;
    }
    db::Recordset rs = connection->open(
        QStringLiteral("SELECT Requirement FROM MEDICARE..tbCF4Requirements WHERE IDNum = ? AND ISNULL(IsComplete, 0) = 0 "
                       "ORDER BY Requirement"),
        {IdNum.trimmed()});
    if (rs.isEmpty())
        return true;
    QStringList missing;
    for (; !rs.eof(); rs.moveNext())
        missing << QStringLiteral("- ") + rs.text(QStringLiteral("Requirement")).trimmed();
    ui::msgBox(QStringLiteral("The claim form (CF4) of this patient is not complete. Still missing:\r\n")
                   + missing.join(QStringLiteral("\r\n")),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
    return false;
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
    if (!::ui::guarded([&] {
        if (connection) {
            db::Recordset rs = connection->open(
                QStringLiteral("SELECT Requirement, ISNULL(IsComplete, 0) AS IsComplete FROM MEDICARE..tbCF4Requirements "
                               "WHERE IDNum = ? ORDER BY Requirement"),
                {IdNum.trimmed()});
            for (; !rs.eof(); rs.moveNext())
                lines << (rs.boolean(QStringLiteral("IsComplete")) ? QStringLiteral("[done]    ") : QStringLiteral("[missing] "))
                             + rs.text(QStringLiteral("Requirement"));
        }
    }))
        return;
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

clsCurrentuser::clsCurrentuser() : m_settingsFile(ConnectionSettings::defaultPath())
{
    readSettingsFile();
}

void clsCurrentuser::readSettingsFile()
{
    try {
        m_settings = ConnectionSettings::load(m_settingsFile);
        m_settingsError.clear();
    } catch (const shell::SettingsFileError &e) {
        // Shown at the start (or the sign-in) and kept in the log, where IT
        // looks for why the program stopped.
        if (e.text() != m_settingsError)
            app::programLog(QStringLiteral("The connection settings file cannot be used: ") + e.text());
        m_settingsError = e.text();
    }
}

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
    const ConnectionOpener opener = connectionOpener(userId, password);
    if (opener.open)
        setConnection(opener.open([](const QString &) {}));
}

ConnectionOpener clsCurrentuser::connectionOpener(const QString &userId, const QString &password)
{
    // Each sign-in works with the settings file as it is now, so that a
    // nurse who mends it as a refusal advised signs in on the same screen.
    if (m_settingsFromFile)
        readSettingsFile();
    if (!m_settingsError.isEmpty())
        throw db::DbError(m_settingsError);
    if (openerOverride)
        return openerOverride(userId, password);
    // A connection opened under other settings (another demo file or clock,
    // the other back end, another server) is not the one asked for now.
    if (m_conn && !sameDatabase(m_connectionSettings, m_settings))
        m_conn.reset();
    ConnectionOpener opener;
    if (m_settings.backend == ConnectionSettings::Backend::Demo) {
        // A relative name made whole (not cleaned: ".." after a link is the
        // system's to read), so that every word about it names the file
        // opened.
        const QString file = QDir::current().absoluteFilePath(m_settings.effectiveDemoFile());
        const db::ClockSetting clock = db::ClockSetting::fromText(m_settings.clock);
        const bool named = !m_settings.demoFile.isEmpty();
        // One look at where files lie serves the whole attempt: the system's
        // mount table is read once.
        db::FolderLook look;
        try {
            // A file named in a network folder, there or not yet, is refused
            // as such, so that nobody puts a file there only to be refused
            // again. Judged at every attempt, also for the open connection:
            // a share mounted over its folder since would take the saves.
            db::refuseDemoFileInNetworkFolder(file, named, m_settingsFile, &look);
        } catch (const db::DbError &) {
            m_conn.reset();
            throw;
        }
        if (m_conn)
            return opener;
        if (named && !QFileInfo::exists(file))
            refuseMissingNamedDemoFile(m_settings, file, m_settingsFile, look);
        opener.quick = QFileInfo::exists(file);
        opener.open = [file, clock, named](const std::function<void(const QString &)> &progress, std::stop_token stop) {
            return std::unique_ptr<db::Connection>(hospitaldb::openDemoDatabase(
                file, clock,
                [&](int done, int total) {
                    // Step 0: another program is making the same file.
                    progress(done == 0 ? QStringLiteral("Another program is making the demo database (first start); "
                                                        "waiting for it to finish...")
                                       : QStringLiteral("Making the demo database (first start): step %1 of %2...")
                                             .arg(done)
                                             .arg(total));
                },
                named, std::move(stop), hospitaldb::FolderJudged::OnOwnDisk));
        };
        return opener;
    }
    if (m_conn && !m_settings.signInIsServerLogin)
        return opener;
    m_conn.reset();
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
    // The connection is used on the thread that asks for it.
    QThread *const owner = QThread::currentThread();
    opener.quick = false;
    opener.open = [o, owner](const std::function<void(const QString &)> &) {
        auto conn = db::SqlServerConnection::connect(o);
        conn->moveToThread(owner);
        return std::unique_ptr<db::Connection>(std::move(conn));
    };
    return opener;
}

void clsCurrentuser::setConnection(std::unique_ptr<db::Connection> conn)
{
    m_conn = std::move(conn);
    m_connectionSettings = m_settings;
    // A save that waits for another desktop's says so instead of freezing.
    if (auto *demo = dynamic_cast<db::DemoConnection *>(m_conn.get()))
        demo->setWaitObserver(&ui::setDatabaseWaiting);
}

bool clsCurrentuser::signIn(const QString &userId, const QString &password)
{
    const auto user = shell::checkUserDepartmentAccess(sqlConnection(), userId, password, PasswordDeptCode);
    if (!user)
        return false;
    m_employeeCode = userId.trimmed();
    m_employeeName = QStringLiteral("%1 %2 %3").arg(user->firstName, user->middleName, user->lastName).simplified();
    m_employeeFullName = user->fullName();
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
    if (!m_settingsError.isEmpty()) {
        m_connected = false;
        ui::msgBox(m_settingsError + QStringLiteral("\n\nCorrect the file (or remove it to work on the demo database) "
                                                   "and start the program again."),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Connection settings"));
        return;
    }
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
    m_connectionSettings = m_settings;
    m_employeeCode = employeeCode;
    m_employeeName = employeeName;
    m_employeeFullName = employeeName;
    m_initial = initial;
    m_station = station;
    m_connected = m_conn != nullptr;
}
