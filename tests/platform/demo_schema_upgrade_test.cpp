// The indexes a ward's older demo file lacks are made at its opening under
// one hold of the file's write lock: asked for again once it is had, and
// waited for once however many are missing.
#include "builder/MissingIndexes.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A file of one table that lacks both of its indexes, opened as the program
// opens it, with the program's log in the same folder.
class OlderFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::setProgramLogPath(m_dir.filePath(QStringLiteral("program.log")));
        db::DemoOptions opts;
        opts.path = path();
        m_conn = db::DemoConnection::open(opts);
        m_conn->runNativeScript(QStringLiteral("CREATE TABLE staged (admission TEXT, request TEXT)"));
    }
    void TearDown() override
    {
        m_conn.reset();
        app::setProgramLogPath(QString());
    }
    QString path() const { return m_dir.filePath(QStringLiteral("ward.db")); }
    db::DemoConnection &conn() { return *m_conn; }
    static QList<hospitaldb::SchemaIndex> schemaIndexes()
    {
        return {{QStringLiteral("IX_ADMISSION"), QStringLiteral(R"(CREATE INDEX "ix_admission" ON staged (admission))")},
                {QStringLiteral("IX_REQUEST"), QStringLiteral(R"(CREATE INDEX "ix_request" ON staged (request))")}};
    }
    QStringList indexesHeld()
    {
        const db::Recordset rs =
            conn().runNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString();
        return out;
    }
    QByteArray log()
    {
        QFile f(m_dir.filePath(QStringLiteral("program.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Another program's connection to the same file.
    struct Other {
        sqlite3 *db = nullptr;
        explicit Other(const QString &path) { sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr); }
        ~Other() { sqlite3_close(db); }
        void exec(const char *sql)
        {
            char *err = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
                ADD_FAILURE() << sql << ": " << (err ? err : "?");
                sqlite3_free(err);
            }
        }
    };

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::DemoConnection> m_conn;
};

} // namespace

// Two programs opening the older file together: the other makes one of the
// indexes while this one waits for the write lock. This one asks again once
// it has the lock, makes only the other, and logs nothing.
TEST_F(OlderFile, TheMissingIndexesAreAskedForAgainUnderTheWriteLock)
{
    conn().setBeforeLockHook([this](const QString &) {
        Other other(path());
        other.exec(R"(CREATE INDEX "ix_admission" ON staged (admission))");
    });
    hospitaldb::addMissingIndexes(conn(), schemaIndexes());
    EXPECT_EQ(indexesHeld(), (QStringList{"ix_admission", "ix_request"}));
    EXPECT_FALSE(log().contains("cannot be made")) << log().toStdString();
}

// Another program's save keeps the file's write lock past the wait: the
// opening waits once for all the missing indexes, not once for each, and
// the file opens without them.
TEST_F(OlderFile, AFileBusyWithAnotherSaveIsWaitedForOnce)
{
    Other other(path());
    other.exec("BEGIN IMMEDIATE");
    conn().setBusyTimeout(50);
    conn().setWaitNoticeAfter(0);
    int waits = 0;
    conn().setWaitObserver([&waits](bool waiting) {
        if (!waiting)
            ++waits;
    });
    hospitaldb::addMissingIndexes(conn(), schemaIndexes());
    other.exec("ROLLBACK");
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(indexesHeld().isEmpty());
    EXPECT_TRUE(log().contains("missing indexes were not made")) << log().toStdString();
}

// A column the schema gained after the file was made: the older file gets
// only the columns its tables lack (another program adding one of them
// while this one waits for the write lock included), a table the file does
// not have is left alone, and an up-to-date file takes no lock at all.
TEST_F(OlderFile, OnlyTheMissingColumnsAreAddedAndAnUpToDateFileIsLeftAlone)
{
    const QList<hospitaldb::SchemaColumn> columns = {
        {QStringLiteral("staged"), QStringLiteral("admission"), QStringLiteral(R"("admission" TEXT)"), QString()},
        {QStringLiteral("STAGED"), QStringLiteral("Result"),
         QStringLiteral(R"("Result" TEXT CONSTRAINT "len|t|Result" CHECK (length(rtrim("Result")) <= 2))"), QString()},
        {QStringLiteral("staged"), QStringLiteral("Reason"), QStringLiteral(R"("Reason" TEXT)"), QString()},
        {QStringLiteral("not_in_file"), QStringLiteral("x"), QStringLiteral(R"("x" TEXT)"), QString()},
    };
    QStringList holds;
    conn().setBeforeLockHook([&](const QString &resource) {
        holds << resource;
        if (holds.size() == 1) {
            Other other(path());
            other.exec(R"(ALTER TABLE staged ADD COLUMN "reason" TEXT)");
        }
    });
    hospitaldb::addMissingColumns(conn(), columns);
    const auto columnsOf = [this](const char *table) {
        const db::Recordset rs =
            conn().runNative(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table)));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString();
        return out;
    };
    EXPECT_EQ(columnsOf("staged"), (QStringList{"admission", "request", "reason", "Result"}));
    EXPECT_EQ(holds.size(), 1);
    EXPECT_FALSE(log().contains("cannot be added")) << log().toStdString();
    // The server's length limit comes with the column.
    EXPECT_THROW(conn().runNative(QStringLiteral("INSERT INTO staged (Result) VALUES ('abc')")), db::DbError);

    holds.clear();
    hospitaldb::addMissingColumns(conn(), columns);
    EXPECT_TRUE(holds.isEmpty());
}
