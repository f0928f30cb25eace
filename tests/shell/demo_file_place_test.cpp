// Where the demo file may lie, as the sign-in says it: a network folder, a
// missing named file and its folder, "~", a relative name and a link, each
// with words that, followed, lead to a sign-in.
#include "shell/SignInFixture.h"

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
    // The log keeps the same words, and does not call a file that is not
    // there a database that was reached.
    {
        QFile logFile(local.filePath(QStringLiteral("program.log")));
        ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(logFile.readAll());
        EXPECT_TRUE(logged.contains(QStringLiteral("Sign-in: the database is not used: The demo database file %1 named "
                                                   "by demoFile")
                                        .arg(file)))
            << logged.toStdString();
        EXPECT_FALSE(logged.contains(QStringLiteral("reached"))) << logged.toStdString();
    }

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

