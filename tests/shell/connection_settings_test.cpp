// The connection settings file and the sign-in's connecting: a file that
// cannot be used is said (file and line) and never replaced by the demo
// database; a named demo file that is missing is an error; the connection is
// opened without blocking the sign-in screen, which can give the attempt up.
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "builder/HospitalDb.h"
#include "shell/SettingsFile.h"
#include "shell/clsCurrentuser.h"
#include "shell/frmLogin.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("connection.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

} // namespace

TEST(ConnectionSettingsFile, OnlyAMissingFileMeansTheDemoDatabase)
{
    QTemporaryDir dir;
    const ConnectionSettings missing = ConnectionSettings::load(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(missing.backend, ConnectionSettings::Backend::Demo);
    EXPECT_TRUE(missing.demoFile.isEmpty());

    // What save() writes reads back, comments and blank lines allowed.
    ConnectionSettings s;
    s.backend = ConnectionSettings::Backend::SqlServer;
    s.server = QStringLiteral("db01");
    s.port = 1500;
    s.connectionString = QStringLiteral("DSN=Hospital;APP=x");
    s.signInIsServerLogin = false;
    const QString path = dir.filePath(QStringLiteral("saved.ini"));
    s.save(path);
    {
        QFile f(path);
        f.open(QIODevice::Append);
        f.write("\n; a comment\n# another\n\n");
    }
    const ConnectionSettings back = ConnectionSettings::load(path);
    EXPECT_EQ(back.backend, ConnectionSettings::Backend::SqlServer);
    EXPECT_EQ(back.server, "db01");
    EXPECT_EQ(back.port, 1500);
    EXPECT_EQ(back.connectionString, "DSN=Hospital;APP=x");
    EXPECT_FALSE(back.signInIsServerLogin);
}

TEST(ConnectionSettingsFile, AFileThatCannotBeUsedNamesItsLineAndProblem)
{
    struct Case {
        const char *what;
        QByteArray text;
        QString says;  // after "<file>, line "
    } cases[] = {
        {"garbage", "\x01\x02garbage\x7f\n", "1: not a setting"},
        {"binary", QByteArray("[database]\nbackend=demo\n\0\0\xff\xfe", 28), "3: this is not text"},
        {"unknown backend", "[database]\n\nbackend=sqlsrv\nserver=db01\n", "3: unknown backend 'sqlsrv'"},
        {"misspelt key", "[database]\nbackend=sqlserver\nsevrer=db01\n", "3: unknown setting 'sevrer' in [database]"},
        {"key in another case", "[database]\nBackend=sqlserver\n", "2: unknown setting 'Backend'"},
        {"unknown section", "[databse]\nbackend=sqlserver\n", "1: unknown section [databse]"},
        {"key outside a section", "backend=sqlserver\n", "1: the setting backend is outside any section"},
        {"bad port", "[database]\nbackend=sqlserver\nserver=db01\nport=14x3\n", "4: '14x3' is not a whole number"},
        {"bad flag", "[database]\nsignInIsServerLogin=perhaps\n", "2: 'perhaps' is neither true nor false"},
        {"bad clock", "[database]\nclock=tomorrow\n", "2: Invalid clock setting"},
        {"server missing", "[database]\nbackend=sqlserver\n", "2: the sqlserver backend needs a server"},
        {"bad start value", "[security]\nscrambleStartValue=7\n", "2: the start value must be 0 or from 16 to 255"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir, c.text);
        try {
            ConnectionSettings::load(path);
            ADD_FAILURE() << "accepted";
        } catch (const shell::SettingsFileError &e) {
            EXPECT_TRUE(e.text().startsWith(path + QStringLiteral(", line ") + c.says)) << e.what();
        }
    }
}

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
