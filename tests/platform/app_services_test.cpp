/*
 * Checks the program's basic services: the lock that admits one running instance, the folders, the
 * program log and the ending of the program. The application folder, the log path and the
 * terminate hook are settings shared by the whole process, so each test that changes one puts it
 * back. The lock tests work on files in temporary folders of their own.
 */
#include "platform/app/Folders.h"
#include "platform/app/ProgramLog.h"
#include "platform/app/SingleInstance.h"
#include "platform/app/Terminate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A file that cannot be opened reads as an empty string, so the check on the text fails instead of
// the read.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstIsReleased)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = dir.filePath("station.lock");
    app::SingleInstance first(lock);
    app::SingleInstance second(lock);

    EXPECT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock());  // asking again keeps it
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());

    first.release();
    EXPECT_TRUE(second.tryLock());
    // Releasing does not reserve the lock: the first instance is now refused like any newcomer.
    EXPECT_FALSE(first.tryLock());
}

TEST(SingleInstance, LongRunningInstanceIsNeverTakenForStale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = dir.filePath("station.lock");
    app::SingleInstance first(lock);
    ASSERT_TRUE(first.tryLock());
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Makes the lock file look two days old. A lock judged by its age would be taken over here
        // although its owner is still running.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                  QFileDevice::FileModificationTime));
    }
    app::SingleInstance second(lock);
    EXPECT_FALSE(second.tryLock());
}

TEST(SingleInstance, LockLeftByADeadProcessIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = dir.filePath("station.lock");

    // Qt's own lock file, made to name a process that has ended.
    QString content;
    {
        // The content is copied while the lock is held, because QLockFile removes its file when it
        // is destroyed at the end of this block.
        QLockFile real(lock);
        ASSERT_TRUE(real.tryLock(0));
        content = readAll(lock);
    }
    QProcess proc;
    proc.start("true", {});
    ASSERT_TRUE(proc.waitForStarted());
    const qint64 deadPid = proc.processId();
    // Waiting for the end matters: only then does the number belong to a process that is gone.
    ASSERT_TRUE(proc.waitForFinished());
    QStringList lines = content.split('\n');
    // The first line of Qt's lock file is the process number; the other lines are kept as Qt wrote
    // them.
    lines[0] = QString::number(deadPid);
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n').toUtf8());
    }

    app::SingleInstance instance(lock);
    EXPECT_TRUE(instance.tryLock());
}

TEST(SingleInstance, NameWithoutFolderLivesInTheLockFolder)
{
    app::SingleInstance instance("ns-test.lock");
    EXPECT_EQ(instance.lockFilePath(), QDir(app::SingleInstance::lockFolder()).filePath("ns-test.lock"));
    EXPECT_FALSE(app::SingleInstance::lockFolder().isEmpty());
}

TEST(Folders, ApplicationFolderAndTheFoldersBesideIt)
{
    EXPECT_EQ(app::applicationFolder(), QCoreApplication::applicationDirPath());
    app::setApplicationFolder("/opt/station/");
    EXPECT_EQ(app::applicationFolder(), "/opt/station");
    EXPECT_EQ(app::reportsFolder(), "/opt/station/reports");
    EXPECT_EQ(app::resourcesFolder(), "/opt/station/resources");
    // A null path brings back the default, the folder of the executable.
    app::setApplicationFolder(QString());
    EXPECT_EQ(app::applicationFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(app::hostName(), QSysInfo::machineHostName());
}

class ProgramLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Neither logs nor sub exists yet, so the first write has to create both.
        path = dir.filePath("logs/sub/nursing-station.log");
        app::setProgramLogPath(path);
    }
    void TearDown() override { app::setProgramLogPath(QString()); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ProgramLogTest, AppendsTimestampedLinesCreatingTheFolder)
{
    EXPECT_EQ(app::programLogPath(), path);
    app::programLog("first failure");
    app::programLog("statement failed\nSELECT 1\r\nFROM x");
    const QStringList lines = readAll(path).split('\n', Qt::SkipEmptyParts);
    // One line for the first message and three for the second. \n and \r\n both split it, and
    // continuation lines are indented by four blanks and carry no time.
    ASSERT_EQ(lines.size(), 4);
    const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    EXPECT_TRUE(stamped.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" first failure"));
    EXPECT_TRUE(lines[1].endsWith(" statement failed"));
    EXPECT_EQ(lines[2], "    SELECT 1");
    EXPECT_EQ(lines[3], "    FROM x");
}

TEST_F(ProgramLogTest, DefaultPathIsInTheApplicationDataFolder)
{
    app::setProgramLogPath(QString());
    EXPECT_TRUE(app::programLogPath().endsWith("/nursing-station.log"));
}

TEST(Terminate, HookReceivesTheExitCodeAndCanBeRestored)
{
    int seen = -1;
    app::TerminateHook previous = app::setTerminateHook([&](int code) { seen = code; });
    app::terminateProgram(3);
    EXPECT_EQ(seen, 3);
    // Setting a hook returns the one it replaces, so this both restores the former hook and hands
    // back the test's own. The lambda refers to the local seen and must not stay installed after
    // the test.
    app::TerminateHook mine = app::setTerminateHook(previous);
    EXPECT_TRUE(bool(mine));
}

TEST(TerminateDeathTest, DefaultEndsTheProgramWithTheCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this body again in a child process, which
    // ends through std::exit past every destructor: a folder of its own would
    // stay in the temp folder. The child writes into the parent's folder,
    // named in the environment it inherits.
    static const char kFolder[] = "NS_TERMINATE_TEST_FOLDER";
    // Filled only in the parent, whose destructor then removes the folder. The child finds the
    // variable set and leaves this empty.
    std::optional<QTemporaryDir> own;
    QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty()) {
        own.emplace();
        ASSERT_TRUE(own->isValid());
        folder = own->path();
        qputenv(kFolder, folder.toLocal8Bit());
    }
    const QString log = QDir(folder).filePath("end.log");
    app::setProgramLogPath(log);
    EXPECT_EXIT(app::terminateProgram(5), ::testing::ExitedWithCode(5), "");
    app::setProgramLogPath(QString());
    qunsetenv(kFolder);
    // The child wrote this log before it ended; the parent can read it only because both used the
    // same folder.
    EXPECT_TRUE(readAll(log).contains("exit code 5")) << "the child made a folder of its own";
}
