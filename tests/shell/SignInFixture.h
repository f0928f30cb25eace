#pragma once

// What the sign-in's tests share: answers for where folders lie, the
// default demo file's place under a folder of the test's own, the screen
// driven as the nurse drives it, and a fixture with a ward's demo database.
#include "platform/app/ProgramLog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "builder/HospitalDb.h"
#include "platform/db/DbRefusal.h"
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

inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}


inline QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A text file where the settings look for the demo database: the one named
// by demoFile, or the default place under the test's own data folder. Its
// path, or empty when it could not be written.
inline QString textFileAsDemoFile(ConnectionSettings &cs, const QTemporaryDir &dir, bool named)
{
    if (named)
        cs.demoFile = dir.filePath(QStringLiteral("notes.txt"));
    const QString path = cs.effectiveDemoFile();
    if (!path.startsWith(dir.path()) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QByteArray("Ward notes, not a database.\n").repeated(200));
    return path;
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



// Runs the UI thread's events until `done`, woken by each event (the
// outcome of a connecting attempt arrives as one): no clock involved.
template <typename Done>
void runEventsUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}



// Types a user and password on the sign-in screen and presses OK, as the
// nurse does; returns once the attempt is over (an opening waited for in the
// click, or one run on its worker).
inline void signInOnScreen(frmLogin &dlg, const QString &user, const QString &password)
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
