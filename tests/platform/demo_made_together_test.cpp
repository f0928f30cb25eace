#include "builder/HospitalDb.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Set in the copies of this test program that the test starts: the demo
// file each copy opens.
const char *const kChildFile = "NS_TEST_DEMO_FILE_MADE_TOGETHER";

db::ClockSetting wardMorning()
{
    db::ClockSetting c;
    c.fixed = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    return c;
}

// What a desktop opening the file sees of it: the hospital's users, or the
// error it would show.
QString openAndRead(const QString &path)
{
    try {
        auto conn = hospitaldb::openDemoDatabase(path, wardMorning(), {}, true);
        return QStringLiteral("users: %1").arg(
            conn->open(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoUsers")).integer(0));
    } catch (const db::DbError &e) {
        return e.description();
    }
}

} // namespace

// Desktops started at the same moment on one new, empty demo file (each a
// program of its own, and two threads in each): every one of them opens the
// ward, one build of the file serves them all, and the file is never gone.
TEST(DemoDatabaseMadeTogether, ProgramsStartedAtOnceOnANewFileAllOpenIt)
{
    const QString childFile = qEnvironmentVariable(kChildFile);
    if (!childFile.isEmpty()) {
        // One of the programs: two of its threads open the file at once.
        std::latch start(2);
        std::vector<std::future<QString>> opened;
        for (int i = 0; i < 2; ++i)
            opened.push_back(std::async(std::launch::async, [&] {
                start.arrive_and_wait();
                return openAndRead(childFile);
            }));
        const QString seen = openAndRead(childFile);
        for (auto &o : opened)
            EXPECT_EQ(o.get().toStdString(), seen.toStdString());
        EXPECT_TRUE(seen.startsWith(QStringLiteral("users: "))) << seen.toStdString();
        EXPECT_NE(seen, QStringLiteral("users: 0"));
        return;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ward.db"));
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    std::vector<std::unique_ptr<QProcess>> programs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFile), path);
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=DemoDatabaseMadeTogether.ProgramsStartedAtOnceOnANewFileAllOpenIt")});
        programs.push_back(std::move(p));
    }
    for (auto &p : programs) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    EXPECT_TRUE(openAndRead(path).startsWith(QStringLiteral("users: "))) << openAndRead(path).toStdString();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".building")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
}

// A program that finds the file being made says it waits for the other
// program's build, then opens what that build made, without a build of its
// own.
TEST(DemoDatabaseMadeTogether, AProgramWaitsForTheOtherBuildAndOpensWhatItMade)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.db"));
    hospitaldb::createDemoDatabase(made, wardMorning());
    const QString path = dir.filePath(QStringLiteral("ward.db"));
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    // The other program's build, as far as its lock goes.
    QLockFile other(path + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));

    std::promise<void> waiting;
    std::atomic<int> ownSteps{0};
    auto opened = std::async(std::launch::async, [&] {
        bool told = false;
        const auto progress = [&](int done, int total) {
            EXPECT_GT(total, 0);
            if (done > 0)
                ++ownSteps;
            else if (!told) {
                told = true;
                waiting.set_value();
            }
        };
        auto conn = hospitaldb::openDemoDatabase(path, wardMorning(), progress, true);
        return conn->open(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoUsers")).integer(0);
    });
    // Until it says it waits (a build of its own instead ends the wait).
    const std::future<void> told = waiting.get_future();
    while (told.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready
           && opened.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    }
    ASSERT_EQ(told.wait_for(std::chrono::milliseconds(0)), std::future_status::ready)
        << "opened without waiting for the other program's build";
    // The other build ends: its file takes the place of the empty one.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(made, path));
    other.unlock();
    EXPECT_GT(opened.get(), 0);
    EXPECT_EQ(ownSteps.load(), 0);
}
