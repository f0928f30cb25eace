#include "builder/HospitalDb.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/Param.h"
#include "support/AnotherProgram.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <ostream>

// Two programs of one computer on one demo file. The engine's locks on the
// file belong to a process, and closing any descriptor of the file drops
// all of them: were the program to open and close the file beside the
// engine, another program closing the file would take itself for the last
// one and delete the log the program still writes its saves into. A second
// connection of the same process cannot show that, nor can a fork (it
// inherits the engine's table of locks): the other programs here are copies
// of this test program, started anew.

namespace {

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
    QString peer(const QString &query) { return testsupport::anotherProgramLooks(m_path, query); }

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
