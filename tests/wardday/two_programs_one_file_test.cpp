#include "builder/HospitalDb.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/Param.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

// Two programs of one computer on one demo file. The engine's locks on the
// file belong to a process, and closing any descriptor of the file drops
// all of them: were the program to open and close the file beside the
// engine, another program closing the file would take itself for the last
// one and delete the log the program still writes its saves into. A second
// connection of the same process cannot show that, nor can a fork (it
// inherits the engine's table of locks): the other programs here are copies
// of this test program, started anew.

namespace {

// Set in the copies of this test program that a test starts: the file the
// copy looks at as another program would, and the query it runs on it.
const char *const kPeerFile = "NS_TEST_PEER_FILE";
const char *const kPeerQuery = "NS_TEST_PEER_QUERY";

// What the engine's own shell does with `sqlite3 FILE "select ..."`: opens
// the file for reading and writing, runs the query, closes it. Before that,
// whether another process holds the engine's shared lock on the file (what
// every connection in write-ahead logging keeps while it is open). Prints
// "peer: locked <value>" or "peer: unlocked <value>" (the test program
// prints lines of its own too).
int runAsPeer(const QByteArray &file, const QByteArray &query)
{
    bool locked = false;
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The engine's shared lock: a read lock on the bytes just past its
        // pending and reserved bytes, at the first gigabyte of the file.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000 + 2;
        lock.l_len = 510;
        locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        // This program holds no lock of its own on the file yet: closing
        // its descriptor drops nothing.
        ::close(fd);
    }
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("cannot open: %s\n", sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return 1;
    }
    sqlite3_stmt *stmt = nullptr;
    std::string value;
    int rc = sqlite3_prepare_v2(handle, query.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char *text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char *>(text) : "NULL";
    }
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok)
        std::printf("query failed: %s\n", sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    if (!ok)
        return 1;
    std::printf("peer: %s %s\n", locked ? "locked" : "unlocked", value.c_str());
    return 0;
}

db::ClockSetting wardMorning()
{
    db::ClockSetting c;
    c.fixed = db::clockReading(QDate(2026, 12, 14), QTime(10, 0));
    return c;
}

// How the program came to have the file open.
enum class Opening {
    NewFile,          // made at this opening, as at a ward's first start
    OpenedAgain,      // a file this version made, opened again
    BroughtUpToDate,  // a file an older version marked, brought up to date
    BesideAnother,    // opened again while another connection of this program has it open
    // An older version's file, which the opening reads before it brings it
    // up to date (its header, its names), while another connection of this
    // program has it open and holds the lock: a read of the file beside the
    // engine would drop that lock, and nothing after would take it again.
    BroughtUpToDateBesideAnother,
};

struct OpeningCase {
    const char *name;
    Opening opening;
};

void PrintTo(const OpeningCase &c, std::ostream *os)
{
    *os << c.name;
}

class TwoProgramsOneFile : public ::testing::TestWithParam<OpeningCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("ward.db"));
    }

    // Another program's look at the file; its printed answer.
    QString peer(const QString &query)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPeerFile), m_path);
        env.insert(QString::fromLatin1(kPeerQuery), query);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))});
        const bool ran = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QString printed = QString::fromLocal8Bit(p.readAll());
        static const QLatin1String kAnswer("peer: ");
        for (const QString &line : printed.split(QLatin1Char('\n')))
            if (ran && line.startsWith(kAnswer))
                return line.mid(kAnswer.size()).trimmed();
        return QStringLiteral("the other program failed: ") + printed;
    }

    // The file as a version of the program with another schema left it.
    void markedByAnOlderVersion()
    {
        hospitaldb::createDemoDatabase(m_path, wardMorning());
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(handle, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }

    QTemporaryDir m_dir;
    QString m_path;
};

// Whatever way the program opened the file, another program's look at it
// leaves the program's lock and log in place, and the program's next save is
// in the file for a third program to see.
TEST_P(TwoProgramsOneFile, AnotherProgramsLookLeavesThisOnesLogAndLock)
{
    const QByteArray peerFile = qgetenv(kPeerFile);
    if (!peerFile.isEmpty()) {
        // One of the other programs.
        const int code = runAsPeer(peerFile, qgetenv(kPeerQuery));
        std::fflush(stdout);
        std::_Exit(code);
    }

    switch (GetParam().opening) {
    case Opening::NewFile:
        break;
    case Opening::OpenedAgain:
    case Opening::BesideAnother:
        hospitaldb::createDemoDatabase(m_path, wardMorning());
        break;
    case Opening::BroughtUpToDate:
    case Opening::BroughtUpToDateBesideAnother:
        markedByAnOlderVersion();
        break;
    }
    if (HasFatalFailure())
        return;
    std::unique_ptr<db::DemoConnection> first;
    if (GetParam().opening == Opening::BesideAnother)
        first = hospitaldb::openDemoDatabase(m_path, wardMorning());
    if (GetParam().opening == Opening::BroughtUpToDateBesideAnother) {
        // The engine's connection alone, which leaves the file as the older
        // version marked it.
        db::DemoOptions options;
        options.path = m_path;
        first = db::DemoConnection::open(options);
        ASSERT_EQ(first->runNative(QStringLiteral("PRAGMA user_version")).integer(0), 1);
    }
    const auto conn = hospitaldb::openDemoDatabase(m_path, wardMorning());
    ASSERT_GT(conn->open(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoUsers")).integer(0), 0);
    ASSERT_TRUE(QFileInfo::exists(m_path + QStringLiteral("-wal")));

    // The engine's shell would answer the same.
    const QString looked = peer(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    EXPECT_TRUE(looked.startsWith(QStringLiteral("locked "))) << looked.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_path + QStringLiteral("-wal")));

    conn->execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, ?)"),
                  {db::Param(QStringLiteral("PEER-1")), db::Param(QStringLiteral("saved after the look"))});
    EXPECT_EQ(peer(QStringLiteral("SELECT Remarks FROM STATION__tbStationLogs ORDER BY rowid DESC LIMIT 1")).toStdString(),
              "locked saved after the look");
    EXPECT_TRUE(QFileInfo::exists(m_path + QStringLiteral("-wal")));
}

INSTANTIATE_TEST_SUITE_P(Openings, TwoProgramsOneFile,
                         ::testing::Values(OpeningCase{"NewFile", Opening::NewFile},
                                           OpeningCase{"OpenedAgain", Opening::OpenedAgain},
                                           OpeningCase{"BroughtUpToDate", Opening::BroughtUpToDate},
                                           OpeningCase{"BesideAnother", Opening::BesideAnother},
                                           OpeningCase{"BroughtUpToDateBesideAnother",
                                                       Opening::BroughtUpToDateBesideAnother}),
                         [](const ::testing::TestParamInfo<OpeningCase> &info) { return info.param.name; });

} // namespace
