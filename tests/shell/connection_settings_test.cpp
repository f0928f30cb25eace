// The sign-in's connecting: connection settings that cannot be used are said
// (file and line) and never replaced by the demo database; a named demo file
// that is missing is an error; a demo file's contents are judged before it
// is used. (The settings file's reader is tested in
// settings_file_reader_test.cpp; the sign-in screen in signin_screen_test.cpp,
// where the demo file may lie in demo_file_place_test.cpp, the open
// connection's reuse in connection_reuse_test.cpp.)
#include "shell/SignInFixture.h"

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
        const QString path = textFileAsDemoFile(cs, dir, named);
        ASSERT_FALSE(path.isEmpty());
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
