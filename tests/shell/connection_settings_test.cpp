// The sign-in's connecting: connection settings that cannot be used are said
// (file and line) and never replaced by the demo database; a named demo file
// that is missing is an error; the connection is opened without blocking the
// sign-in screen, which can give the attempt up. (The settings file's reader
// is tested in settings_file_reader_test.cpp.)
#include "platform/app/ProgramLog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "builder/HospitalDb.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/DemoFolderDisk.h"
#include "shell/ConnectTask.h"
#include "shell/SettingsFile.h"
#include "shell/clsCurrentuser.h"
#include "shell/frmLogin.h"
#include "shell/SettingsFileWriter.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Answers which folders lie in a network folder in place of the system:
// those under `network`, none else; those under `untold` lie on a file
// system the program does not know.
class NetworkFolders {
public:
    explicit NetworkFolders(const QStringList &network, const QStringList &untold = {})
    {
        db::setFolderDiskProbe([network, untold, asked = m_asked](const QString &path) {
            ++*asked;
            for (const QString &folder : network)
                if (path.startsWith(folder))
                    return db::FolderDisk{QStringLiteral("cifs"), QStringLiteral("//files/homes"), folder};
            for (const QString &folder : untold)
                if (path.startsWith(folder))
                    return db::FolderDisk{QStringLiteral("fuse.wardfs"), QStringLiteral("wardfs"), folder};
            return db::FolderDisk{QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), QStringLiteral("/")};
        });
    }
    ~NetworkFolders() { db::setFolderDiskProbe(nullptr); }
    NetworkFolders(const NetworkFolders &) = delete;
    NetworkFolders &operator=(const NetworkFolders &) = delete;

    // How often the system was asked where a folder lies (each asking reads
    // its mount table).
    int asked() const { return *m_asked; }

private:
    std::shared_ptr<std::atomic<int>> m_asked = std::make_shared<std::atomic<int>>(0);
};

// An environment variable set for the test's time.
class EnvSet {
public:
    EnvSet(const char *name, const QString &value)
        : m_name(name), m_previous(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvSet()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    EnvSet(const EnvSet &) = delete;
    EnvSet &operator=(const EnvSet &) = delete;

private:
    const char *m_name;
    QByteArray m_previous;
    bool m_had;
};

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class SignInConnecting : public testsupport::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        ConnectionSettings cs;
        cs.demoFile = database().path();
        m_session.setSettings(cs);
        m_session.PasswordDeptCode = QStringLiteral("NWX");
    }
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    clsCurrentuser m_session;
};

TEST_F(SignInConnecting, AMissingNamedDemoFileIsAnErrorNotANewHospital)
{
    const NetworkFolders none({});  // the user's data folder too is on this computer's own disk
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.demoFile = dir.filePath(QStringLiteral("typo.db"));
    m_session.setSettings(cs);
    try {
        m_session.connect(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
        ADD_FAILURE() << "connected";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(cs.demoFile)) << e.what();
        EXPECT_TRUE(e.description().contains("does not exist")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(cs.demoFile));
}

namespace {

// Runs SQL on a file as another program would (SQLite's own default
// journal, not the demo database's).
void runOnFile(const QString &path, const char *sql)
{
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(handle);
}

// Another program's database as that program leaves it when it stops in the
// middle of a transaction: the file with pages of the unfinished work in it
// and, beside it, the journal to roll them back.
void leaveUnfinishedTransaction(const QString &path)
{
    const QString working = path + QStringLiteral(".working");
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(working.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const auto run = [handle](const char *sql) {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    };
    run("PRAGMA journal_mode = DELETE; CREATE TABLE ledger (a); INSERT INTO ledger VALUES ('keep me');");
    // A one-page cache writes the unfinished rows into the file itself.
    run("PRAGMA cache_size = 1; BEGIN;");
    for (int i = 0; i < 500; ++i)
        run("INSERT INTO ledger VALUES (printf('%.200c', 'x'))");
    EXPECT_TRUE(QFile::copy(working, path));
    EXPECT_TRUE(QFile::copy(working + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
    run("ROLLBACK");
    sqlite3_close(handle);
    QFile::remove(working);
}

QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The default demo file's place under a data folder of the test's own.
class DataHome {
public:
    explicit DataHome(const QString &path) : m_previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", path.toLocal8Bit());
    }
    ~DataHome()
    {
        if (m_previous.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previous);
    }

private:
    QByteArray m_previous;
};

} // namespace

// Only a demo file that holds nothing (left empty by an interrupted copy or
// a full disk) is made anew from the seed, and the nurse signs in, at this
// start and the next. A file with tables of its own and none of the
// hospital's (a mistyped demoFile naming another program's database, or such
// a file at the default place) is refused at every start with a message
// naming it, and nothing in it is changed: not its journal mode, nor the
// journal of a transaction its program left unfinished.
TEST_F(SignInConnecting, OnlyADemoFileThatHoldsNothingIsMadeAnew)
{
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make;
        bool madeAnew;
    } cases[] = {
        {"an empty file",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         true},
        {"a database without any table",
         [](const QString &path) { runOnFile(path, "CREATE TABLE gone (x); DROP TABLE gone; PRAGMA user_version = 7;"); },
         true},
        {"another program's database, a table and a row",
         [](const QString &path) { runOnFile(path, "CREATE TABLE ledger (a); INSERT INTO ledger VALUES ('keep me');"); },
         false},
        {"another program's database in write-ahead logging",
         [](const QString &path) {
             runOnFile(path, "PRAGMA journal_mode = WAL; CREATE TABLE ledger (a); INSERT INTO ledger VALUES ('keep me');");
         },
         false},
        {"another program's database left in the middle of a transaction", leaveUnfinishedTransaction, false},
    };
    for (const bool named : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(named ? "named by demoFile" : "at the default place");
            SCOPED_TRACE(c.what);
            QTemporaryDir dir;
            DataHome home(dir.path());
            ConnectionSettings cs;
            if (named)
                cs.demoFile = dir.filePath(QStringLiteral("other.db"));
            const QString path = cs.effectiveDemoFile();
            ASSERT_TRUE(path.startsWith(dir.path())) << path.toStdString();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            c.make(path);
            ASSERT_TRUE(QFile::exists(path));
            const QByteArray before = fileDigest(path);
            const QByteArray journalBefore = fileDigest(path + QStringLiteral("-journal"));
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                clsCurrentuser session;
                session.setSettings(cs);
                session.PasswordDeptCode = QStringLiteral("NWX");
                try {
                    session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
                    EXPECT_TRUE(c.madeAnew) << "signed in on another program's database";
                    EXPECT_TRUE(session.signIn(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
                    EXPECT_EQ(session.sqlConnection().open("SELECT COUNT(*) FROM STATION..tbNWXChargeSlip").integer(0), 1);
                } catch (const db::DbError &e) {
                    EXPECT_FALSE(c.madeAnew) << e.what();
                    EXPECT_TRUE(e.description().contains(path + QStringLiteral(" is not a demo hospital database")))
                        << e.what();
                    EXPECT_TRUE(e.description().contains("ledger")) << e.what();
                    // Moving a named file away leaves the setting naming a
                    // file that does not exist, not a new demo database.
                    EXPECT_EQ(e.description().contains("move this file away"), !named) << e.what();
                    EXPECT_FALSE(session.Connected());
                }
            }
            if (c.madeAnew)
                continue;
            EXPECT_EQ(fileDigest(path), before);
            EXPECT_EQ(fileDigest(path + QStringLiteral("-journal")), journalBefore);
            // The other program still reads its row (rolling back its own
            // unfinished work first, where it left some).
            sqlite3 *handle = nullptr;
            ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            sqlite3_stmt *stmt = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT a FROM ledger", -1, &stmt, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
            EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "keep me");
            sqlite3_finalize(stmt);
            sqlite3_close(handle);
        }
    }
}

// A file that is not a database at all (a text file) is said as a damaged
// demo database, with the way out that holds for it: at the default place a
// new demo database is made at the next start once it is deleted; a file
// named by demoFile is not made anew (it would then not exist), so another
// copy or the default demo database is the way out. The file is left as it
// is either way.
TEST_F(SignInConnecting, ADamagedDemoFileIsSaidWithTheWayOutThatHoldsForIt)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by demoFile" : "at the default place");
        QTemporaryDir dir;
        DataHome home(dir.path());
        ConnectionSettings cs;
        if (named)
            cs.demoFile = dir.filePath(QStringLiteral("notes.txt"));
        const QString path = cs.effectiveDemoFile();
        ASSERT_TRUE(path.startsWith(dir.path())) << path.toStdString();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Ward notes, not a database.\n").repeated(200));
        }
        const QByteArray before = fileDigest(path);
        clsCurrentuser session;
        session.setSettings(cs);
        session.PasswordDeptCode = QStringLiteral("NWX");
        try {
            session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            ADD_FAILURE() << "signed in on a text file";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::Damaged) << e.what();
            EXPECT_TRUE(e.description().contains(path)) << e.what();
            EXPECT_EQ(e.description().contains("at the next start a new demo database is made"), !named) << e.what();
            EXPECT_EQ(e.description().contains("named by demoFile in the connection settings"), named) << e.what();
            if (named)
                EXPECT_TRUE(e.description().contains("remove the setting to use the default demo database")) << e.what();
        }
        EXPECT_FALSE(session.Connected());
        EXPECT_EQ(fileDigest(path), before);
    }
}

TEST_F(SignInConnecting, ASettingsFileThatCannotBeUsedStopsTheSignIn)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[database]\nbackend=sqlsrv\n");
    qputenv("NURSING_STATION_CONNECTION", path.toLocal8Bit());
    clsCurrentuser session;
    qunsetenv("NURSING_STATION_CONNECTION");
    EXPECT_TRUE(session.settingsError().contains(path + QStringLiteral(", line 2")));
    session.ShowMain();
    EXPECT_FALSE(session.Connected());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains("unknown backend 'sqlsrv'"));
    EXPECT_EQ(dialogs.count(), 0);  // no sign-in screen on the demo database
    EXPECT_THROW(session.connect(QStringLiteral("SNURSE"), QStringLiteral("nurse123")), db::DbError);
}

namespace {

// A connection that only says when it is closed, and on which thread.
class ClosingProbe : public db::Connection {
public:
    explicit ClosingProbe(std::atomic<QThread *> &closedOn) : m_closedOn(closedOn) {}
    ~ClosingProbe() override { m_closedOn = QThread::currentThread(); }
    Backend backend() const override { return Backend::SqlServer; }
    db::Recordset open(const QString &, const db::Params &) override { throw db::DbError("probe"); }
    int execute(const QString &, const db::Params &) override { throw db::DbError("probe"); }
    db::Recordset callProcedure(const QString &, const db::Params &) override { throw db::DbError("probe"); }
    void beginTransaction() override {}
    void commitTransaction() override {}
    void rollbackTransaction() override {}
    bool inTransaction() const override { return false; }
    bool procedureExists(const QString &) override { return false; }
    int procedureParameterCount(const QString &) override { return -1; }
    std::int64_t drawNextNumber(const QString &, const QString &) override { return 0; }
    QDateTime serverNow() override { return {}; }
    QString serverName() const override { return {}; }
    QString databaseName() const override { return {}; }
    QString hostName() const override { return {}; }

private:
    std::atomic<QThread *> &m_closedOn;
};

} // namespace

// The state machine of the sign-in screen while it connects, driven by an
// opening that waits until the test lets it go: the screen answers, says it
// is connecting, gives the attempt up on Cancel, and drops the late
// connection of the given-up attempt (closing it on the UI thread); a new
// attempt signs in.
TEST_F(SignInConnecting, TheScreenAnswersWhileConnectingAndCanGiveUp)
{
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    std::atomic<QThread *> probeClosedOn{nullptr};
    int attempts = 0;
    m_session.openerOverride = [&](const QString &, const QString &) {
        ConnectionOpener o;
        o.quick = false;
        if (++attempts == 1) {
            o.open = [released, &probeClosedOn](const auto &progress) -> std::unique_ptr<db::Connection> {
                progress(QStringLiteral("Still trying..."));
                released.wait();
                return std::make_unique<ClosingProbe>(probeClosedOn);
            };
        } else {
            const QString path = database().path();
            o.open = [path](const auto &) -> std::unique_ptr<db::Connection> {
                return hospitaldb::openDemoDatabase(path);
            };
        }
        return o;
    };

    frmLogin dlg(m_session);
    dlg.show();
    auto *user = dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"));
    auto *password = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    auto *cancel = dlg.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    user->setText(QStringLiteral("SNURSE"));
    password->setText(QStringLiteral("nurse123"));

    ok->click();  // returns at once: the opening waits on its own thread
    EXPECT_TRUE(dlg.connecting());
    EXPECT_TRUE(status->text().startsWith("Connecting")) << status->text().toStdString();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(user->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    ok->click();  // ignored while connecting
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == "Still trying..."; }));

    cancel->click();
    EXPECT_FALSE(dlg.connecting());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(status->text(), "Connecting was cancelled.");
    EXPECT_TRUE(ok->isEnabled());

    ok->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); })) << status->text().toStdString();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(m_session.Connected());
    EXPECT_EQ(m_session.EmployeeCode(), "SNURSE");
    db::Connection *signedIn = &m_session.sqlConnection();

    letGo.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return probeClosedOn.load() != nullptr; }));
    EXPECT_EQ(probeClosedOn.load(), QThread::currentThread());
    EXPECT_EQ(&m_session.sqlConnection(), signedIn);
}

TEST_F(SignInConnecting, AFailedConnectionIsSaidAndTheScreenStaysOpen)
{
    m_session.openerOverride = [](const QString &, const QString &) {
        ConnectionOpener o;
        o.quick = false;
        o.open = [](const auto &) -> std::unique_ptr<db::Connection> {
            throw db::DbError(QStringLiteral("Login timeout expired"));
        };
        return o;
    };
    frmLogin dlg(m_session);
    dlg.show();
    dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
    dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.connecting(); }));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblError"))->text(),
              "Cannot reach the database: Login timeout expired");
    EXPECT_FALSE(m_session.Connected());
}

namespace {

// Runs the UI thread's events until `done`, woken by each event (the
// outcome of a connecting attempt arrives as one): no clock involved.
template <typename Done>
void runEventsUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

// The first start on a fresh desktop: the default demo file does not exist
// yet and is built while the sign-in screen waits. The nurse types as
// usual: Enter in the user ID only moves on, Enter in the password signs in,
// and another Enter while the file is being built gives nothing up (it used
// to press Cancel, which had the focus, and say "Connecting was cancelled.").
TEST_F(SignInConnecting, TheFirstSignInWhileTheDemoFileIsBuiltTakesEnterAsOK)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    struct Restore {
        QByteArray value;
        ~Restore()
        {
            if (value.isEmpty())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", value);
        }
    } restore{previous};
    m_session.setSettings(ConnectionSettings{});
    const QString file = ConnectionSettings{}.effectiveDemoFile();
    ASSERT_TRUE(file.startsWith(home.path())) << file.toStdString();
    ASSERT_FALSE(QFile::exists(file));

    frmLogin dlg(m_session);
    dlg.show();
    auto *user = dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"));
    auto *password = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("CNURSE"));
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_EQ(dlg.focusWidget(), password);
    EXPECT_FALSE(dlg.connecting());
    EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();  // no attempt without the password

    QTest::keyClicks(password, QStringLiteral("charge123"));
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(dlg.connecting());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);  // an impatient second Enter
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(dlg.connecting());

    runEventsUntil([&] { return !dlg.connecting(); });
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << status->text().toStdString();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(m_session.Connected());
    EXPECT_EQ(m_session.EmployeeCode(), "CNURSE");
    EXPECT_TRUE(QFile::exists(file));
}

// Enter gives one attempt: a wrong password is checked once, not a second
// time with the password field just cleared.
TEST_F(SignInConnecting, EnterSignsInOnceAndAWrongPasswordIsSaid)
{
    m_session.setConnection(database().openAnother());
    QStringList attempts;
    m_session.openerOverride = [&](const QString &, const QString &password) {
        attempts << password;
        return ConnectionOpener{};  // the open connection serves
    };
    frmLogin dlg(m_session);
    dlg.show();
    auto *password = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
    password->setText(QStringLiteral("wrong"));
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(attempts, QStringList{"wrong"});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(status->text(), "Invalid user ID or password, or the user may not work at this station.");
    EXPECT_TRUE(password->text().isEmpty());

    password->setText(QStringLiteral("nurse123"));
    QTest::keyClick(password, Qt::Key_Enter);
    EXPECT_EQ(attempts, (QStringList{"wrong", "nurse123"}));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_session.EmployeeCode(), "SNURSE");
}

// An existing demo file normally opens at once, but another program holding
// it or a slow disk can make the opening wait: the screen then says it is
// opening the file and keeps answering (the waits below run inside the
// click), Enter gives nothing up, Esc does, and the late connection of the
// given-up attempt is closed on the UI thread.
TEST_F(SignInConnecting, ASlowOpeningOfTheDemoFileIsSaidAndCanBeGivenUp)
{
    std::promise<void> first, second;
    std::shared_future<void> firstReleased = first.get_future().share();
    std::shared_future<void> secondReleased = second.get_future().share();
    std::atomic<QThread *> probeClosedOn{nullptr};
    int attempts = 0;
    const QString path = database().path();
    m_session.openerOverride = [&](const QString &, const QString &) {
        ConnectionOpener o;
        o.quick = true;
        if (++attempts == 1) {
            o.open = [firstReleased, &probeClosedOn](const auto &) -> std::unique_ptr<db::Connection> {
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    throw db::DbError(QStringLiteral("opened on the UI thread"));  // would wait forever
                firstReleased.wait();
                return std::make_unique<ClosingProbe>(probeClosedOn);
            };
        } else {
            o.open = [secondReleased, path](const auto &) -> std::unique_ptr<db::Connection> {
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    throw db::DbError(QStringLiteral("opened on the UI thread"));
                secondReleased.wait();
                return hospitaldb::openDemoDatabase(path);
            };
        }
        return o;
    };

    frmLogin dlg(m_session);
    dlg.show();
    auto *password = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
    password->setText(QStringLiteral("nurse123"));

    struct Seen {
        bool connecting = false;
        bool okEnabled = true;
        QString status;
    };
    const auto look = [&] { return Seen{dlg.connecting(), ok->isEnabled(), status->text()}; };

    Seen whileWaiting;
    QMetaObject::invokeMethod(
        &dlg,
        [&] {
            whileWaiting = look();
            QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
            QTest::keyClick(&dlg, Qt::Key_Escape);
        },
        Qt::QueuedConnection);
    ok->click();  // returns once the attempt is given up
    ASSERT_TRUE(whileWaiting.connecting) << status->text().toStdString();
    EXPECT_FALSE(whileWaiting.okEnabled);
    EXPECT_TRUE(whileWaiting.status.startsWith("Opening the demo database")) << whileWaiting.status.toStdString();
    EXPECT_FALSE(dlg.connecting());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(status->text(), "Connecting was cancelled.");
    EXPECT_FALSE(m_session.Connected());
    first.set_value();
    runEventsUntil([&] { return probeClosedOn.load() != nullptr; });
    EXPECT_EQ(probeClosedOn.load(), QThread::currentThread());
    EXPECT_FALSE(m_session.Connected());

    Seen secondWait;
    QMetaObject::invokeMethod(
        &dlg,
        [&] {
            secondWait = look();
            second.set_value();
        },
        Qt::QueuedConnection);
    ok->click();  // returns signed in
    EXPECT_TRUE(secondWait.connecting);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << status->text().toStdString();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(m_session.EmployeeCode(), "SNURSE");
}

// Cancel while the screen says another program is making the demo file
// ends the opening's wait on its worker: the worker does not wait on unseen
// and make the file once the other program lets its lock go.
TEST_F(SignInConnecting, CancelEndsTheWaitForAnotherProgramsBuild)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.demoFile = dir.filePath(QStringLiteral("ward.db"));
    {
        QFile empty(cs.demoFile);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    m_session.setSettings(cs);
    // Another program's build, as far as its lock goes.
    QLockFile other(cs.demoFile + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));

    const ConnectionOpener opener = m_session.connectionOpener(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    ASSERT_TRUE(opener.open);
    auto ended = std::make_shared<std::promise<QString>>();
    std::future<QString> outcome = ended->get_future();
    shell::ConnectTask task;
    QStringList said;
    QObject::connect(&task, &shell::ConnectTask::progress, [&](const QString &text) { said << text; });
    task.start([open = opener.open, ended](const auto &progress,
                                           std::stop_token stop) -> std::unique_ptr<db::Connection> {
        try {
            auto conn = open(progress, stop);
            ended->set_value(QStringLiteral("opened"));
            return conn;
        } catch (const db::DbError &e) {
            ended->set_value(e.description());
            throw;
        }
    });
    runEventsUntil([&] { return !said.isEmpty(); });
    EXPECT_TRUE(said.first().startsWith("Another program is making the demo database")) << said.first().toStdString();

    task.cancel();
    other.unlock();
    EXPECT_EQ(outcome.get().toStdString(), "Connecting was cancelled.");
    EXPECT_EQ(QFileInfo(cs.demoFile).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(cs.demoFile + QStringLiteral(".building")));
}

// Every text of the screen stays whole when a message needs more lines than
// the screen had room for (a short file name makes the screen narrow; a
// missing named file's message is long), and the screen still fits a
// 1366x768 desktop.
TEST_F(SignInConnecting, MessagesAndTheHintAreNeverCut)
{
    struct Case {
        const char *what;
        QString demoFile;
        bool connected;  // the password is checked on the open connection
        const char *says;
    } cases[] = {
        {"wrong password", database().path(), true, "Invalid user ID or password"},
        {"wrong password, short file name", QStringLiteral("d.db"), true, "Invalid user ID or password"},
        {"missing named file", QStringLiteral("d.db"), false, "The demo database file "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionSettings cs;
        cs.demoFile = c.demoFile;
        m_session.setSettings(cs);
        m_session.setConnection(c.connected ? database().openAnother() : nullptr);
        frmLogin dlg(m_session);
        dlg.show();
        auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
        dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
        dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("wrong"));
        dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_TRUE(status->text().startsWith(QLatin1String(c.says))) << status->text().toStdString();
        for (QLabel *label : dlg.findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->objectName().toStdString());
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            else
                EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_TRUE(dlg.rect().contains(label->geometry()))
                << label->y() + label->height() << " > " << dlg.height();
        }
        EXPECT_LE(dlg.width(), 1366);
        EXPECT_LE(dlg.height(), 768);
    }
}

// A demo file in a network folder, named by demoFile or at the default place
// (a home folder on a network disk), is refused at sign-in with the setting
// that moves it to this computer's own disk; nothing is made in the folder.
TEST_F(SignInConnecting, ADemoFileInANetworkFolderIsRefusedWithTheSettingThatMovesIt)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by demoFile" : "default place");
        QTemporaryDir dir;
        const DataHome home(dir.path());
        ConnectionSettings cs;
        if (named) {
            cs.demoFile = dir.filePath(QStringLiteral("ward.db"));
            ASSERT_TRUE(QFile::copy(database().path(), cs.demoFile));
        }
        m_session.setSettings(cs);
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        db::setFolderDiskProbe([folder = dir.path()](const QString &path) {
            return path.startsWith(folder) ? db::FolderDisk{QStringLiteral("cifs"), QStringLiteral("//files/homes"), folder}
                                           : db::FolderDisk{QStringLiteral("ext4"), QStringLiteral("/dev/sda1"),
                                                            QStringLiteral("/")};
        });
        QString said;
        try {
            m_session.connect(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
            ADD_FAILURE() << "connected";
        } catch (const db::DbError &e) {
            said = e.description();
        }
        db::setFolderDiskProbe(nullptr);
        EXPECT_FALSE(m_session.Connected());
        for (const QString &words :
             {QDir::toNativeSeparators(cs.effectiveDemoFile()), QStringLiteral("lies in a network folder"),
              QStringLiteral("demoFile="), QDir::toNativeSeparators(ConnectionSettings::defaultPath()),
              QStringLiteral("SQL Server")})
            EXPECT_TRUE(said.contains(words)) << words.toStdString() << ": " << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("[database]")), !named) << said.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }
}


// A named demo file that is missing is refused (a typing error in demoFile
// must not silently give a new, empty hospital where the nurse expects her
// work), also while the default place lies in a network folder, saying how to
// begin a new one there on purpose, which then signs in. A missing folder is
// said as such, and a file named in a network folder gets the network words,
// not "does not exist", so that nobody puts a file there only to be refused
// again. While the default place lies in a network folder, the words do not
// send the nurse back there by removing the setting. Nothing is made.
TEST_F(SignInConnecting, AMissingNamedDemoFileIsRefusedWithWordsThatLeadToASignIn)
{
    enum class Outcome { Missing, FolderMissing, Network };
    // Where the home folder lies: on this computer's own disk, in a network
    // folder, or on a file system the program cannot tell.
    enum class Home { Local, Network, CannotTell };
    const struct {
        const char *what;
        Home home;
        const char *name;  // under the named folder
        bool namedOnNetwork;
        Outcome outcome;
    } cases[] = {
        {"local home, new file", Home::Local, "typo.db", false, Outcome::Missing},
        {"local home, new file in a missing folder", Home::Local, "wrad/demo.db", false, Outcome::FolderMissing},
        {"network home, new file", Home::Network, "dmeo.db", false, Outcome::Missing},
        {"network home, new file in a missing folder", Home::Network, "wrad/demo.db", false, Outcome::FolderMissing},
        {"untold home, new file", Home::CannotTell, "dmeo.db", false, Outcome::Missing},
        {"untold home, new file in a missing folder", Home::CannotTell, "wrad/demo.db", false, Outcome::FolderMissing},
        {"local home, new file in a network folder", Home::Local, "demo.db", true, Outcome::Network},
        {"network home, new file in a network folder", Home::Network, "demo.db", true, Outcome::Network},
        {"network home, new file in a missing network folder", Home::Network, "wrad/demo.db", true, Outcome::Network},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home, named;
        const DataHome data(home.path());
        QStringList network;
        if (c.home == Home::Network)
            network << home.path();
        if (c.namedOnNetwork)
            network << named.path();
        const NetworkFolders folders(network, c.home == Home::CannotTell ? QStringList{home.path()} : QStringList{});
        const bool homeRefused = c.home != Home::Local;
        ConnectionSettings cs;
        cs.demoFile = named.filePath(QLatin1String(c.name));
        clsCurrentuser session;
        session.setSettings(cs);
        session.PasswordDeptCode = QStringLiteral("NWX");
        QString said;
        try {
            session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            ADD_FAILURE() << "connected";
        } catch (const db::DbError &e) {
            said = e.description();
        }
        EXPECT_FALSE(QFileInfo::exists(cs.demoFile));
        EXPECT_TRUE(entriesOf(home.path()).isEmpty());
        EXPECT_TRUE(entriesOf(named.path()).isEmpty());
        switch (c.outcome) {
        case Outcome::Missing:
        case Outcome::FolderMissing: {
            for (const QString &words : {cs.demoFile, QStringLiteral("does not exist"),
                                         QStringLiteral("named by demoFile in the connection settings")})
                EXPECT_TRUE(said.contains(words)) << words.toStdString() << ": " << said.toStdString();
            const QString folder = QFileInfo(cs.demoFile).absolutePath();
            EXPECT_EQ(said.contains(QStringLiteral("nor does its folder %1").arg(folder)),
                      c.outcome == Outcome::FolderMissing)
                << said.toStdString();
            // Removing the setting leads to the default place, which is
            // refused where it lies in a network folder, or in one the
            // program cannot tell is on this computer's own disk: the words
            // say which.
            EXPECT_EQ(said.contains(QStringLiteral("remove it to use the default demo database")), !homeRefused)
                << said.toStdString();
            if (homeRefused)
                EXPECT_TRUE(said.contains(
                    c.outcome == Outcome::FolderMissing
                        ? QStringLiteral("name a file in an existing folder on this computer's own disk")
                        : QStringLiteral("name a file on this computer's own disk")))
                    << said.toStdString();
            EXPECT_EQ(said.contains(QStringLiteral("lies in a network folder")), c.home == Home::Network)
                << said.toStdString();
            EXPECT_EQ(said.contains(QStringLiteral("lies in a folder that the program cannot tell is on this "
                                                   "computer's own disk")),
                      c.home == Home::CannotTell)
                << said.toStdString();
            break;
        }
        case Outcome::Network:
            EXPECT_TRUE(said.contains(QStringLiteral("lies in a network folder"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("does not exist"))) << said.toStdString();
            break;
        }
        if (c.outcome != Outcome::Missing)
            continue;
        // Its advice, followed: an empty file of that name becomes a new demo
        // database.
        EXPECT_TRUE(said.contains(QStringLiteral("make an empty file there and sign in again"))) << said.toStdString();
        {
            QFile empty(cs.demoFile);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        try {
            session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        } catch (const db::DbError &e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(session.signIn(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
        EXPECT_TRUE(entriesOf(home.path()).isEmpty());
    }
}

// "~" and "~/..." in demoFile name the home folder, as in a shell; nothing
// else is expanded (the settings file refuses "~user").
TEST_F(SignInConnecting, ATildeInDemoFileIsTheHomeFolder)
{
    QTemporaryDir home;
    const EnvSet homeIs("HOME", home.path());
    const NetworkFolders none({});
    const struct {
        const char *written;
        QString effective;
    } cases[] = {
        {"~/ward/demo.db", home.path() + QStringLiteral("/ward/demo.db")},
        {"~", home.path()},
        {"/srv/~/demo.db", "/srv/~/demo.db"},
        {"$HOME/demo.db", "$HOME/demo.db"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QByteArray("[database]\ndemoFile=") + c.written + "\n");
        EXPECT_EQ(ConnectionSettings::load(path).effectiveDemoFile(), c.effective);
    }

    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("ward")));
    ASSERT_TRUE(QFile::copy(database().path(), home.filePath(QStringLiteral("ward/demo.db"))));
    ConnectionSettings cs;
    cs.demoFile = QStringLiteral("~/ward/demo.db");
    m_session.setSettings(cs);
    try {
        m_session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    } catch (const db::DbError &e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(m_session.signIn(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
}

namespace {

// Types a user and password on the sign-in screen and presses OK, as the
// nurse does; returns once the attempt is over (an opening waited for in the
// click, or one run on its worker).
void signInOnScreen(frmLogin &dlg, const QString &user, const QString &password)
{
    dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(user);
    dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
    dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    runEventsUntil([&] { return !dlg.connecting(); });
}

// The program's log (which the sign-in screen writes its refusals to) in a
// folder of the test's own, for the test's time.
class LogInto {
public:
    explicit LogInto(const QString &path) { app::setProgramLogPath(path); }
    ~LogInto() { app::setProgramLogPath(QString()); }
    LogInto(const LogInto &) = delete;
    LogInto &operator=(const LogInto &) = delete;
};

} // namespace

// A home folder on a network disk, no settings file: the sign-in refuses the
// default demo file there and says to name a file on this computer's own
// disk by demoFile= in the connection settings. Followed on the same screen
// (no new start), the words lead on at each OK: the file named but not made
// yet is refused, naming it, with how to begin it (and not back to the
// default place); made empty as they say, it signs in. Nothing is made in
// the home folder on the way.
TEST_F(SignInConnecting, TheNetworkRefusalsAdviceFollowedToTheLetterSignsInOnTheSameScreen)
{
    QTemporaryDir home, local;
    const DataHome data(home.path());
    const QString settingsFile = local.filePath(QStringLiteral("connection.ini"));
    const EnvSet settingsPath("NURSING_STATION_CONNECTION", settingsFile);
    const NetworkFolders network({home.path()});
    const LogInto log(local.filePath(QStringLiteral("program.log")));

    clsCurrentuser session;
    session.PasswordDeptCode = QStringLiteral("NWX");
    ASSERT_TRUE(session.settingsError().isEmpty()) << session.settingsError().toStdString();
    frmLogin dlg(session);
    dlg.show();
    auto *server = dlg.findChild<QLabel *>(QStringLiteral("lblServer"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    EXPECT_EQ(server->text(), QStringLiteral("Demo database: ") + ConnectionSettings().effectiveDemoFile());

    signInOnScreen(dlg, QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    ASSERT_TRUE(dlg.isVisible());
    // The file was reached and refused: the words say so, and say what was
    // not made (the program's own log is written in the same folder).
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("The demo database %1 lies in a network folder")
                                              .arg(ConnectionSettings().effectiveDemoFile())))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(
        QStringLiteral("The demo database was neither opened nor made, and no journal file was made beside it.")))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(
        QStringLiteral("by demoFile= in the [database] section of the connection settings (%1)").arg(settingsFile)))
        << status->text().toStdString();

    const QString file = local.filePath(QStringLiteral("ward demo, 1.db"));
    writeFile(local, ("[database]\ndemoFile=" + file + "\n").toUtf8());
    signInOnScreen(dlg, QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(server->text(), QStringLiteral("Demo database: ") + file);
    const QString said = status->text();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The demo database file %1 named by demoFile").arg(file)))
        << said.toStdString();
    for (const QString &words : {file, QStringLiteral("does not exist"), QStringLiteral("on this computer's own disk"),
                                 QStringLiteral("make an empty file there and sign in again")})
        EXPECT_TRUE(said.contains(words)) << words.toStdString() << ": " << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("remove it to use the default demo database"))) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));

    {
        QFile empty(file);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    signInOnScreen(dlg, QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << status->text().toStdString();
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_TRUE(session.Connected());
    EXPECT_EQ(session.EmployeeCode(), "CNURSE");
    EXPECT_EQ(session.sqlConnection().databaseName(), file);
    EXPECT_EQ(session.sqlConnection().open("SELECT COUNT(*) FROM STATION..tbNWXChargeSlip").integer(0), 1);
    EXPECT_TRUE(entriesOf(home.path()).isEmpty()) << entriesOf(home.path()).join(' ').toStdString();
}

// Each OK reads the settings file anew and the screen names what it read: a
// file that has become unusable is said there, with its line; the other back
// end is named and the demo file's open connection is not what it asks for;
// mended to another demo file, the nurse signs in on that file.
TEST_F(SignInConnecting, EachOKReadsTheSettingsFileAnew)
{
    QTemporaryDir dir;
    const NetworkFolders local({});
    const QString first = dir.filePath(QStringLiteral("first.db"));
    const QString second = dir.filePath(QStringLiteral("second.db"));
    ASSERT_TRUE(QFile::copy(database().path(), first));
    ASSERT_TRUE(QFile::copy(database().path(), second));
    const QString settingsFile = dir.filePath(QStringLiteral("connection.ini"));
    const EnvSet settingsPath("NURSING_STATION_CONNECTION", settingsFile);
    writeFile(dir, ("[database]\ndemoFile=" + first + "\n").toUtf8());
    const LogInto log(dir.filePath(QStringLiteral("program.log")));

    clsCurrentuser session;
    session.PasswordDeptCode = QStringLiteral("NWX");
    frmLogin dlg(session);
    dlg.show();
    auto *server = dlg.findChild<QLabel *>(QStringLiteral("lblServer"));
    auto *demoUsers = dlg.findChild<QLabel *>(QStringLiteral("lblDemoUsers"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    EXPECT_EQ(server->text(), QStringLiteral("Demo database: ") + first);
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("wrong"));
    EXPECT_EQ(status->text(), "Invalid user ID or password, or the user may not work at this station.");
    EXPECT_EQ(session.sqlConnection().databaseName(), first);

    writeFile(dir, ("[database]\ndemoFile=" + second + "\nclock=offset:0\nclock=offset:3600\n").toUtf8());
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("The connection settings cannot be used: %1, line 4: the "
                                                         "setting clock in [database] is given a second time (first on "
                                                         "line 3).")
                                              .arg(settingsFile)))
        << status->text().toStdString();
    EXPECT_FALSE(session.Connected());
    // The screen names no file that the unusable settings no longer name.
    EXPECT_EQ(server->text(), QStringLiteral("Database: none, the connection settings (%1) cannot be used").arg(settingsFile));
    EXPECT_FALSE(demoUsers->isVisibleTo(&dlg));
    // The line is read whole, wrapped within the window, not cut at its edge.
    EXPECT_LE(server->minimumSizeHint().width(), server->width());
    EXPECT_GE(server->height(), server->heightForWidth(server->width()));

    // How the server is reached is the test's; what the screen names and
    // what becomes of the demo file's connection are the component's.
    writeFile(dir, "[database]\nbackend=sqlserver\nserver=db01\ndatabase=WARDS\n");
    session.openerOverride = [](const QString &, const QString &) {
        ConnectionOpener o;
        o.quick = false;
        o.open = [](const auto &) -> std::unique_ptr<db::Connection> {
            throw db::DbError(QStringLiteral("Login timeout expired"));
        };
        return o;
    };
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    EXPECT_EQ(server->text(), "Server: db01   Database: WARDS");
    EXPECT_FALSE(demoUsers->isVisible());
    EXPECT_EQ(status->text(), "Cannot reach the database: Login timeout expired");
    session.openerOverride = nullptr;

    writeFile(dir, ("[database]\ndemoFile=" + second + "\n").toUtf8());
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << status->text().toStdString();
    EXPECT_EQ(server->text(), QStringLiteral("Demo database: ") + second);
    EXPECT_TRUE(demoUsers->isVisibleTo(&dlg));
    ASSERT_TRUE(session.Connected());
    EXPECT_EQ(session.sqlConnection().databaseName(), second);
}

// The connection a refused attempt left open serves the next attempt only
// while the settings still name its database: another demo file or clock,
// the other back end, another server is opened anew, and the old connection
// is closed. Settings given by the caller are not replaced by the file's.
TEST_F(SignInConnecting, TheOpenConnectionServesOnlyTheDatabaseTheSettingsStillName)
{
    QTemporaryDir dir;
    const NetworkFolders local({});
    const QString first = dir.filePath(QStringLiteral("first.db"));
    const QString second = dir.filePath(QStringLiteral("second.db"));
    for (const QString &path : {first, second}) {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QByteArray demoFirst = "[database]\ndemoFile=" + first.toUtf8() + "\n";
    const QByteArray demoSecond = "[database]\ndemoFile=" + second.toUtf8() + "\n";
    const QByteArray server = "[database]\nbackend=sqlserver\nserver=db01\nsignInIsServerLogin=false\n";
    const struct {
        const char *what;
        QByteArray before, after;
        bool serves;
    } cases[] = {
        {"the same demo file", demoFirst, demoFirst + "; a remark\n", true},
        {"another demo file", demoFirst, demoSecond, false},
        {"another clock", demoFirst, demoFirst + "clock=offset:3600\n", false},
        {"the other back end", demoFirst, server, false},
        {"the demo file instead of the server", server, demoFirst, false},
        {"the same server", server, server + "port=1433\n", true},
        {"another server", server, "[database]\nbackend=sqlserver\nserver=db02\nsignInIsServerLogin=false\n", false},
        {"another database", server, server + "database=WARDS\n", false},
    };
    const QString settingsFile = dir.filePath(QStringLiteral("connection.ini"));
    const EnvSet settingsPath("NURSING_STATION_CONNECTION", settingsFile);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir, c.before);
        clsCurrentuser session;
        ASSERT_TRUE(session.settingsError().isEmpty()) << session.settingsError().toStdString();
        std::atomic<QThread *> closedOn{nullptr};
        session.setConnection(std::make_unique<ClosingProbe>(closedOn));
        writeFile(dir, c.after);
        const ConnectionOpener opener = session.connectionOpener(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
        EXPECT_EQ(!opener.open, c.serves);
        EXPECT_EQ(closedOn.load() == nullptr, c.serves);
    }

    writeFile(dir, demoFirst);
    clsCurrentuser session;
    ConnectionSettings given;
    given.demoFile = second;
    session.setSettings(given);
    session.connectionOpener(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    EXPECT_EQ(session.settings().demoFile, second);
}

// Every attempt judges where the demo file lies, also when a wrong password
// left its connection open: a share mounted over the folder since is
// refused, the connection closed; unmounted again, the nurse signs in.
TEST_F(SignInConnecting, EveryAttemptJudgesTheDemoFilesFolderAgain)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.demoFile = dir.filePath(QStringLiteral("ward.db"));
    ASSERT_TRUE(QFile::copy(database().path(), cs.demoFile));
    m_session.setSettings(cs);
    std::optional<NetworkFolders> folders(std::in_place, QStringList{});
    const LogInto log(dir.filePath(QStringLiteral("program.log")));
    frmLogin dlg(m_session);
    dlg.show();
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("wrong"));
    EXPECT_EQ(status->text(), "Invalid user ID or password, or the user may not work at this station.");

    folders.reset();
    folders.emplace(QStringList{dir.path()});
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_TRUE(status->text().contains(QStringLiteral("lies in a network folder"))) << status->text().toStdString();
    EXPECT_FALSE(m_session.Connected());
    EXPECT_THROW(m_session.sqlConnection(), db::DbError);

    folders.reset();
    folders.emplace(QStringList{});
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << status->text().toStdString();
    EXPECT_EQ(m_session.EmployeeCode(), "SNURSE");
}

// One sign-in attempt asks the system once where its demo file lies (each
// asking reads the mount table): for a file there, one made from an empty
// file, the default one made at the first start, and the attempt after a
// wrong password. A caller of the opening that did not ask has it asked
// there, once, and refused in a network folder.
TEST_F(SignInConnecting, OneSignInAsksOnceWhereTheDemoFileLies)
{
    enum class Start { Copy, Empty, Missing };
    const struct {
        const char *what;
        bool named;
        Start start;
    } cases[] = {
        {"a named file", true, Start::Copy},
        {"an empty named file", true, Start::Empty},
        {"the default file, there", false, Start::Copy},
        {"the default file, made", false, Start::Missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const DataHome home(dir.path());
        ConnectionSettings cs;
        if (c.named)
            cs.demoFile = dir.filePath(QStringLiteral("ward.db"));
        const QString path = cs.effectiveDemoFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (c.start == Start::Copy)
            ASSERT_TRUE(QFile::copy(database().path(), path));
        if (c.start == Start::Empty) {
            QFile empty(path);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        const NetworkFolders local({});
        clsCurrentuser session;
        session.setSettings(cs);
        session.PasswordDeptCode = QStringLiteral("NWX");
        ASSERT_NO_THROW(session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
        EXPECT_EQ(local.asked(), 1);
        EXPECT_FALSE(session.signIn(QStringLiteral("CNURSE"), QStringLiteral("wrong")));
        ASSERT_NO_THROW(session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
        EXPECT_EQ(local.asked(), 2);
        EXPECT_TRUE(session.signIn(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ward.db"));
    {
        const NetworkFolders local({});
        EXPECT_NO_THROW(hospitaldb::openDemoDatabase(path));
        EXPECT_EQ(local.asked(), 1);
    }
    const NetworkFolders network({dir.path()});
    EXPECT_THROW(hospitaldb::openDemoDatabase(path), db::DbError);
    EXPECT_EQ(network.asked(), 1);
}

#ifdef Q_OS_LINUX
// The system's mount table is read once a sign-in attempt also where the
// attempt asks of more than one folder: a refused missing named file (the
// default place is judged for its words) and a file on a user-space file
// system over a folder (that folder is judged in turn).
TEST_F(SignInConnecting, OneSignInReadsTheMountTableOnce)
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const char *folder : {"home", "disk", "mnt"})
        ASSERT_TRUE(QDir(root).mkpath(QLatin1String(folder)));
    const DataHome home(root + QStringLiteral("/home"));
    // The folder mnt shows the folder disk (bindfs); the rest lies on the
    // root's disk.
    const QByteArray table = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n60 27 0:60 / " + root.toUtf8()
                             + "/mnt rw,relatime - fuse.bindfs " + root.toUtf8() + "/disk rw\n";
    auto reads = std::make_shared<int>(0);
    db::setFolderDiskSystemCalls({[](const QByteArray &) { return QString(); },
                                  [](const QByteArray &) { return std::optional<quint64>(); },
                                  [table, reads] {
                                      ++*reads;
                                      return std::optional<QByteArray>(table);
                                  }});
    struct Restore {
        ~Restore() { db::setFolderDiskSystemCalls({}); }
    } restore;
    const struct {
        const char *what;
        const char *file;  // under the test's folder
        bool there;
    } cases[] = {
        {"a file on this computer's disk", "disk/ward.db", true},
        {"a file on a user-space file system over a folder", "mnt/ward.db", true},
        {"a missing named file", "disk/typo.db", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionSettings cs;
        cs.demoFile = root + QLatin1Char('/') + QLatin1String(c.file);
        if (c.there)
            ASSERT_TRUE(QFile::copy(database().path(), cs.demoFile));
        clsCurrentuser session;
        session.setSettings(cs);
        session.PasswordDeptCode = QStringLiteral("NWX");
        *reads = 0;
        if (c.there) {
            ASSERT_NO_THROW(session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
            EXPECT_TRUE(session.signIn(QStringLiteral("CNURSE"), QStringLiteral("charge123")));
        } else {
            try {
                session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
                ADD_FAILURE() << "connected";
            } catch (const db::DbError &e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("does not exist"))) << e.what();
                EXPECT_TRUE(e.description().contains(QStringLiteral("remove it to use the default demo database")))
                    << e.what();
            }
        }
        EXPECT_EQ(*reads, 1);
    }
}
#endif

// A relative demoFile is read from the program's working folder; its words
// name the whole path it was read as, and say where that was read from
// (a "~user" given by the caller is such a name too).
TEST_F(SignInConnecting, ARelativeDemoFileIsNamedByTheWholePathItWasReadAs)
{
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    struct Restore {
        QString folder;
        ~Restore() { QDir::setCurrent(folder); }
    } restore{previous};
    const QString cwd = QDir::currentPath();
    const NetworkFolders local({});
    const struct {
        const char *written;
        bool folderMissing;
    } cases[] = {
        {"ward.db", false},
        {"~nurse/ward.db", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        ConnectionSettings cs;
        cs.demoFile = QLatin1String(c.written);
        m_session.setSettings(cs);
        QString said;
        try {
            m_session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            ADD_FAILURE() << "connected";
        } catch (const db::DbError &e) {
            said = e.description();
        }
        const QString whole = cwd + QLatin1Char('/') + QLatin1String(c.written);
        for (const QString &words :
             {QStringLiteral("The demo database file %1 named by demoFile").arg(whole),
              QStringLiteral("demoFile=%1 is read from the program's working folder %2").arg(cs.demoFile, cwd)})
            EXPECT_TRUE(said.contains(words)) << words.toStdString() << ": " << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("nor does its folder")), c.folderMissing) << said.toStdString();
    }
    EXPECT_TRUE(entriesOf(cwd).isEmpty());
}

// A demo file that is a link is judged where the link leads; a new demo
// database made in its place is built beside the link and moved over it, so
// where the link itself lies is judged too: an empty file on this computer's
// own disk, linked from a network folder, is not made into a demo database
// that would then lie in the network folder.
TEST_F(SignInConnecting, ADemoFileLinkedFromANetworkFolderIsNotMadeThere)
{
    QTemporaryDir share, local;
    const QString target = local.filePath(QStringLiteral("ward.db"));
    {
        QFile empty(target);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QString link = share.filePath(QStringLiteral("ward.db"));
    ASSERT_TRUE(QFile::link(target, link));
    // As the system answers: for the path with its links followed.
    const QString network = QFileInfo(share.path()).canonicalFilePath();
    db::setFolderDiskProbe([network](const QString &path) {
        if (QFileInfo(path).canonicalFilePath().startsWith(network))
            return db::FolderDisk{QStringLiteral("cifs"), QStringLiteral("//files/homes"), network};
        return db::FolderDisk{QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), QStringLiteral("/")};
    });
    struct Restore {
        ~Restore() { db::setFolderDiskProbe(nullptr); }
    } restore;
    ConnectionSettings cs;
    cs.demoFile = link;
    m_session.setSettings(cs);
    EXPECT_THROW(m_session.connect(QStringLiteral("CNURSE"), QStringLiteral("charge123")), db::DbError);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(entriesOf(share.path()), QStringList{QStringLiteral("ward.db")});
}
