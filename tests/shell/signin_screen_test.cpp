// The sign-in screen: it answers while the connection is opened on a worker
// and can give the attempt up, takes Enter as the nurse means it, and says
// what happened in words that stay whole.
#include "shell/SignInFixture.h"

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
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath(QStringLiteral("program.log"));
    app::setProgramLogPath(logPath);
    frmLogin dlg(m_session);
    dlg.show();
    auto *password = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("lblError"));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
    password->setText(QStringLiteral("wrong-Pa55"));
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    app::setProgramLogPath(QString());
    EXPECT_EQ(attempts, QStringList{"wrong-Pa55"});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(status->text(), "Invalid user ID or password, or the user may not work at this station.");
    EXPECT_TRUE(password->text().isEmpty());
    // The refusal is in the program's log, naming the user, never the
    // password.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("Sign-in refused for user SNURSE: invalid user ID or password")))
        << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("wrong-Pa55"))) << logged.toStdString();

    password->setText(QStringLiteral("nurse123"));
    QTest::keyClick(password, Qt::Key_Enter);
    EXPECT_EQ(attempts, (QStringList{"wrong-Pa55", "nurse123"}));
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


namespace {

// An opening that fails as given, on the worker or in the click.
std::function<ConnectionOpener(const QString &, const QString &)> failingWith(std::function<void()> fail, bool quick)
{
    return [fail, quick](const QString &, const QString &) {
        ConnectionOpener o;
        o.quick = quick;
        o.open = [fail](const auto &...) -> std::unique_ptr<db::Connection> {
            fail();
            return nullptr;
        };
        return o;
    };
}

} // namespace

// A database reached and refused (a folder it may not write to, a damaged
// file) is said in its own words, whichever way the opening ran; only one
// out of reach is said to be so, and a server out of reach names where it
// is set and the next step.
TEST_F(SignInConnecting, TheScreenSaysWhatWasFoundAndWhatToDoNext)
{
    const QString settingsFile = QDir::toNativeSeparators(m_session.settingsFile());
    ConnectionSettings server;
    server.backend = ConnectionSettings::Backend::SqlServer;
    server.server = QStringLiteral("wardsql");
    server.port = 1450;
    ConnectionSettings viaText = server;
    viaText.connectionString = QStringLiteral("DSN=HospitalSql");
    const QString readOnly = QStringLiteral("The folder /srv/ward of the demo database cannot be written (it is "
                                            "read-only for this user).");
    const struct {
        const char *what;
        ConnectionSettings settings;
        std::function<void()> fail;
        QString says;
    } cases[] = {
        {"a refusal", ConnectionSettings(), [=] { throw db::DbRefusal(readOnly); }, readOnly},
        {"a damaged file", ConnectionSettings(),
         [] { throw db::DbError(QStringLiteral("The demo database d.db is damaged."), {}, db::DbError::Kind::Damaged); },
         QStringLiteral("The demo database d.db is damaged.")},
        {"a demo file out of reach", ConnectionSettings(),
         [] { throw db::DbError(QStringLiteral("Cannot open the demo database d.db: disk I/O error")); },
         QStringLiteral("Cannot reach the database: Cannot open the demo database d.db: disk I/O error")},
        {"a server out of reach", server,
         [] {
             throw db::DbError(QStringLiteral("[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable "
                                              "or does not exist"));
         },
         QStringLiteral("Cannot reach the database: [FreeTDS][SQL Server]Unable to connect: Adaptive Server is "
                        "unavailable or does not exist. Check the server and port named in the connection settings "
                        "(%1: server wardsql, port 1450) and this computer's network, or call IT.")
             .arg(settingsFile)},
        {"a data source out of reach", viaText,
         [] { throw db::DbError(QStringLiteral("Login timeout expired.")); },
         QStringLiteral("Cannot reach the database: Login timeout expired. Check the server and port named in the "
                        "connection settings (%1, in its connection text) and this computer's network, or call IT.")
             .arg(settingsFile)},
        {"a server that refused", server, [=] { throw db::DbRefusal(QStringLiteral("Login failed for user 'SNURSE'.")); },
         QStringLiteral("Login failed for user 'SNURSE'.")},
    };
    for (const auto &c : cases) {
        for (const bool quick : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (quick ? ", waited for in the click" : ", on the worker"));
            m_session.setSettings(c.settings);
            m_session.openerOverride = failingWith(c.fail, quick);
            frmLogin dlg(m_session);
            dlg.show();
            signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblError"))->text(), c.says);
        }
    }
}

// A damaged demo file is said on the screen in the program's words, with
// the way out that holds for it.
TEST_F(SignInConnecting, ADamagedDemoFilesWordsOnTheScreen)
{
    const NetworkFolders none({});
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by demoFile" : "at the default place");
        QTemporaryDir dir;
        DataHome home(dir.path());
        ConnectionSettings cs;
        const QString path = textFileAsDemoFile(cs, dir, named);
        ASSERT_FALSE(path.isEmpty());
        m_session.setSettings(cs);
        m_session.setConnection(nullptr);
        frmLogin dlg(m_session);
        dlg.show();
        signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
        EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblError"))->text(),
                  named ? QStringLiteral("The demo database %1 named by demoFile in the connection settings is damaged "
                                         "(file is not a database). Close the program and put a sound copy of the demo "
                                         "database in its place, or remove the setting to use the default demo "
                                         "database.")
                              .arg(path)
                        : QStringLiteral("The demo database %1 is damaged (file is not a database). Close the program and "
                                         "delete that file (and its -wal and -shm files, if any): at the next start a "
                                         "new demo database is made from the seed data.")
                              .arg(path));
        EXPECT_FALSE(m_session.Connected());
    }
}

// After a long refusal a short one takes the screen back to the height it
// has for the short one, its lines as close as ever, not spread over the
// height the long one needed.
TEST_F(SignInConnecting, AfterALongRefusalTheScreenTakesBackItsHeight)
{
    const QString longWords = QStringLiteral("The demo database cannot be used here. ").repeated(12).trimmed();
    const QString shortWords = QStringLiteral("The demo database cannot be used here.");
    const auto refusing = [this](const QString &words) {
        m_session.openerOverride = failingWith([words] { throw db::DbRefusal(words); }, false);
    };
    frmLogin fresh(m_session);
    fresh.show();
    refusing(shortWords);
    signInOnScreen(fresh, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));

    frmLogin dlg(m_session);
    dlg.show();
    refusing(longWords);
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    const int grown = dlg.height();
    refusing(shortWords);
    signInOnScreen(dlg, QStringLiteral("SNURSE"), QStringLiteral("nurse123"));

    EXPECT_GT(grown, fresh.height());
    EXPECT_EQ(dlg.height(), fresh.height());
    for (QLabel *label : dlg.findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        const auto *same = fresh.findChild<QLabel *>(label->objectName());
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(label->geometry(), same->geometry());
    }
}
