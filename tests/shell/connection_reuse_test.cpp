// Each sign-in attempt reads the settings anew: the open connection serves
// only the database they still name, and where the demo file lies is judged
// again, once an attempt.
#include "shell/SignInFixture.h"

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
    EXPECT_EQ(status->text(), QStringLiteral("Cannot reach the database: Login timeout expired. Check the server and "
                                             "port named in the connection settings (%1: server db01, port 1433) and "
                                             "this computer's network, or call IT.")
                                  .arg(QDir::toNativeSeparators(settingsFile)));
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

