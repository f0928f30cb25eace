// What a ward's older demo file lacks of the schema (columns, indexes) is
// added at its opening under one hold of the file's write lock: asked for
// again once it is had, and waited for once however many are missing. A
// file that keeps the schema's mark is not looked at.
#include "builder/HospitalDb.h"
#include "builder/SchemaUpgrade.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>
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
    static constexpr int kMark = 4711;
    static hospitaldb::ProgramSchema schemaIndexes()
    {
        hospitaldb::ProgramSchema schema;
        schema.indexes = {
            {QStringLiteral("IX_ADMISSION"), QStringLiteral(R"(CREATE INDEX "ix_admission" ON staged (admission))")},
            {QStringLiteral("IX_REQUEST"), QStringLiteral(R"(CREATE INDEX "ix_request" ON staged (request))")}};
        return schema;
    }
    // Brings the file up to `schema`; how often the schema was asked for.
    int upgrade(const hospitaldb::ProgramSchema &schema)
    {
        int asked = 0;
        hospitaldb::upgradeSchema(conn(), kMark, [&]() -> const hospitaldb::ProgramSchema & {
            ++asked;
            return schema;
        });
        return asked;
    }
    QStringList columnsOf(const char *table)
    {
        const db::Recordset rs =
            conn().runNative(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table)));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString();
        return out;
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
    upgrade(schemaIndexes());
    EXPECT_EQ(indexesHeld(), (QStringList{"ix_admission", "ix_request"}));
    EXPECT_FALSE(log().contains("cannot be made")) << log().toStdString();
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), kMark);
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
    upgrade(schemaIndexes());
    other.exec("ROLLBACK");
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(indexesHeld().isEmpty());
    EXPECT_TRUE(log().contains("missing columns and indexes were not added")) << log().toStdString();
    // Without its mark: the next opening tries again.
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), 0);
}

// A column the schema gained after the file was made: the older file gets
// only the columns its tables lack (another program adding one of them
// while this one waits for the write lock included), a table the file does
// not have is left alone. The file then keeps the schema's mark, and its
// next opening reads nothing of the schema and takes no lock.
TEST_F(OlderFile, OnlyTheMissingColumnsAreAddedAndAMarkedFileIsLeftAlone)
{
    hospitaldb::ProgramSchema schema;
    schema.columns = {
        {QStringLiteral("staged"), QStringLiteral("admission"), QStringLiteral(R"("admission" TEXT)")},
        {QStringLiteral("STAGED"), QStringLiteral("Result"),
         QStringLiteral(R"("Result" TEXT CONSTRAINT "len|t|Result" CHECK (length(rtrim("Result")) <= 2))")},
        {QStringLiteral("staged"), QStringLiteral("Reason"), QStringLiteral(R"("Reason" TEXT)")},
        {QStringLiteral("not_in_file"), QStringLiteral("x"), QStringLiteral(R"("x" TEXT)")},
    };
    QStringList holds;
    conn().setBeforeLockHook([&](const QString &resource) {
        holds << resource;
        if (holds.size() == 1) {
            Other other(path());
            other.exec(R"(ALTER TABLE staged ADD COLUMN "reason" TEXT)");
        }
    });
    EXPECT_EQ(upgrade(schema), 1);
    EXPECT_EQ(columnsOf("staged"), (QStringList{"admission", "request", "reason", "Result"}));
    EXPECT_EQ(holds.size(), 1);
    EXPECT_FALSE(log().contains("cannot be added")) << log().toStdString();
    // The server's length limit comes with the column.
    EXPECT_THROW(conn().runNative(QStringLiteral("INSERT INTO staged (Result) VALUES ('abc')")), db::DbError);
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), kMark);

    // The next opening: the hook is armed again, so that a lock taken would
    // be seen.
    holds.clear();
    conn().setBeforeLockHook([&](const QString &resource) { holds << resource; });
    EXPECT_EQ(upgrade(schema), 0);
    EXPECT_TRUE(holds.isEmpty());
}

// A file another program marked, or one without a mark, that holds all of
// the schema: looked at once under the lock, nothing added, then marked.
// One that another program marked with this schema's mark while this one
// waited for the lock is not looked at.
TEST_F(OlderFile, AFileMarkedOtherwiseIsLookedAtOnceAndMarked)
{
    conn().runNativeScript(QStringLiteral(R"(CREATE INDEX "ix_admission" ON staged (admission);
CREATE INDEX "ix_request" ON staged (request);)"));
    for (const int held : {0, 99}) {
        SCOPED_TRACE(held);
        hospitaldb::writeSchemaMark(conn(), held);
        const qint64 before = conn().runNative(QStringLiteral("PRAGMA schema_version")).at(0, 0).toLongLong();
        EXPECT_EQ(upgrade(schemaIndexes()), 1);
        EXPECT_EQ(conn().runNative(QStringLiteral("PRAGMA schema_version")).at(0, 0).toLongLong(), before);
        EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), kMark);
    }

    hospitaldb::writeSchemaMark(conn(), 99);
    conn().setBeforeLockHook([this](const QString &) {
        Other other(path());
        other.exec("PRAGMA user_version = 4711");
    });
    EXPECT_EQ(upgrade(schemaIndexes()), 0);
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), kMark);
}

// A number the engine refuses to add to a table with rows (NOT NULL
// without a default) beside one it takes: the refused column is logged and left out whole, the table's
// triggers are made again from the columns it has, so that a row is still
// written (and '' given for a number is still stored as 0). The file is not
// marked: its next opening tries again.
TEST_F(OlderFile, AColumnThatCannotBeAddedIsLeftOutWholeAndTheTriggersNameOnlyTheColumnsHeld)
{
    conn().runNativeScript(QStringLiteral("CREATE TABLE stock (Item TEXT, Amount REAL);\n")
                           + hospitaldb::emptyNumberTriggers(QStringLiteral("stock"), {QStringLiteral("Amount")})
                           + QStringLiteral("INSERT INTO stock VALUES ('SYRINGE', 2);"));
    hospitaldb::ProgramSchema schema;
    schema.columns = {
        {QStringLiteral("stock"), QStringLiteral("Qty"), QStringLiteral(R"("Qty" REAL NOT NULL)"), true},
        {QStringLiteral("stock"), QStringLiteral("Price"), QStringLiteral(R"("Price" REAL)"), true},
    };
    upgrade(schema);
    EXPECT_EQ(columnsOf("stock"), (QStringList{"Item", "Amount", "Price"}));
    EXPECT_TRUE(log().contains("stock.Qty cannot be added")) << log().toStdString();
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), 0);

    EXPECT_NO_THROW(conn().runNative(QStringLiteral("INSERT INTO stock (Item, Amount, Price) VALUES ('GAUZE', '', '')")));
    const db::Recordset row =
        conn().runNative(QStringLiteral("SELECT typeof(Amount), typeof(Price) FROM stock WHERE Item = 'GAUZE'"));
    EXPECT_EQ(row.at(0, 0).toString() + u'|' + row.at(0, 1).toString(), "real|real");
    EXPECT_NO_THROW(conn().runNative(QStringLiteral("UPDATE stock SET Price = ''")));
    EXPECT_EQ(upgrade(schema), 1);
}

// The mark is written in the write-ahead log; the file itself gets it at
// a checkpoint, which never comes while another desktop keeps the file open
// or after a program ended before its own. The opening copies it into the
// file, so that the next one finds it in the header: when it marks the
// file, and when it finds the mark only in the log.
TEST_F(OlderFile, TheMarkReachesTheFileItselfWhileAnotherDesktopKeepsItOpen)
{
    conn().runNativeScript(QStringLiteral(R"(CREATE INDEX "ix_admission" ON staged (admission);
CREATE INDEX "ix_request" ON staged (request);)"));
    Other desktop(path());
    desktop.exec("SELECT COUNT(*) FROM staged");
    EXPECT_EQ(upgrade(schemaIndexes()), 1);
    EXPECT_EQ(hospitaldb::headerSchemaMark(path()), kMark);

    // An earlier opening marked it and was ended before any checkpoint.
    desktop.exec("PRAGMA wal_autocheckpoint = 0; PRAGMA user_version = 99");
    ASSERT_NE(hospitaldb::headerSchemaMark(path()), 99);
    int asked = 0;
    hospitaldb::upgradeSchema(conn(), 99, [&]() -> const hospitaldb::ProgramSchema & {
        ++asked;
        static const hospitaldb::ProgramSchema none;
        return none;
    });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(hospitaldb::headerSchemaMark(path()), 99);
}

// A table that got a number at an opening whose remaking of its triggers
// failed keeps its old triggers and the file no mark; the next opening
// finds the column there and makes the triggers again before it marks the
// file, so that '' written into the new number is stored as 0.
TEST_F(OlderFile, TriggersWhoseRemakingFailedAreMadeAgainBeforeTheFileIsMarked)
{
    conn().runNativeScript(QStringLiteral("CREATE TABLE stock (Item TEXT, Amount REAL);\n")
                           + hospitaldb::emptyNumberTriggers(QStringLiteral("stock"), {QStringLiteral("Amount")}));
    hospitaldb::ProgramSchema schema;
    schema.columns = {{QStringLiteral("stock"), QStringLiteral("Price"), QStringLiteral(R"("Price" REAL)"), true}};
    // The engine refuses to make a trigger at this opening.
    const auto noTriggers = [](void *, int action, const char *, const char *, const char *, const char *) {
        return action == SQLITE_CREATE_TRIGGER ? SQLITE_DENY : SQLITE_OK;
    };
    sqlite3_set_authorizer(conn().handle(), noTriggers, nullptr);
    upgrade(schema);
    sqlite3_set_authorizer(conn().handle(), nullptr, nullptr);
    EXPECT_EQ(columnsOf("stock"), (QStringList{"Item", "Amount", "Price"}));
    EXPECT_TRUE(log().contains("triggers of stock cannot be made again")) << log().toStdString();
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), 0);

    EXPECT_EQ(upgrade(schema), 1);
    EXPECT_EQ(hospitaldb::schemaMarkOf(conn()), kMark);
    conn().runNative(QStringLiteral("INSERT INTO stock (Item, Amount, Price) VALUES ('GAUZE', '', '')"));
    const db::Recordset row =
        conn().runNative(QStringLiteral("SELECT typeof(Amount), typeof(Price) FROM stock WHERE Item = 'GAUZE'"));
    EXPECT_EQ(row.at(0, 0).toString() + u'|' + row.at(0, 1).toString(), "real|real");
}

// The rules' name enters the mark: a new name gives every file a new mark,
// so each is looked at again under the new rules, though not one schema
// file changed.
TEST(SchemaMark, ANewNameOfTheRulesGivesANewMark)
{
    const int mark = hospitaldb::schemaMark();
    EXPECT_EQ(hospitaldb::schemaMarkUnder(hospitaldb::kSchemaRules), mark);
    const QByteArray rules(hospitaldb::kSchemaRules);
    for (const QByteArray &other : {QByteArray(), rules + " (2)", rules.toUpper(), QByteArray("other rules")})
        EXPECT_NE(hospitaldb::schemaMarkUnder(other), mark) << '"' << other.toStdString() << '"';
}

// The schema mark hashes the schema files' text and the rules' name: what
// the program makes of the text (columns, limits, triggers, indexes) is
// held by the name alone. So what it makes of a reference schema that has
// every kind of column, default, key and index is recorded under each name
// the rules had; it may not change under a recorded name, and a new name is
// recorded once. Never edit a recorded line: add one.
TEST(SchemaMark, WhatAFileIsMadeOfTheSchemaChangesOnlyWithTheRulesName)
{
    static const char *const kReference = R"(
-- Every kind of column, default, key and index the schema files use.
CREATE TABLE STATION..tbReference (
    RefID int IDENTITY(1,1) PRIMARY KEY,
    Code varchar(10) NOT NULL,
    Name nvarchar(50),
    Flag char(1) DEFAULT 'N',
    Remarks text,
    Notes ntext,
    Kind nchar(2),
    Quantity float DEFAULT 0,
    Cost money,
    Rate smallmoney,
    Share decimal(5, 2),
    Total numeric(12, 2),
    Ratio real,
    Counted bigint,
    Small smallint,
    Tiny tinyint,
    Active bit DEFAULT (1),
    Made datetime DEFAULT (getdate()),
    Shown smalldatetime,
    Day date,
    Stamp datetime2 DEFAULT NULL,
    [Group] varchar(20)
);
CREATE TABLE STATION.dbo.tbReferenceLine (
    RefID int NOT NULL,
    Line int NOT NULL,
    ItemID varchar(20),
    PRIMARY KEY (RefID, Line),
    UNIQUE (ItemID)
);
CREATE INDEX ix_code ON STATION..tbReference (Code);
CREATE UNIQUE INDEX ix_name ON STATION..tbReference (Name, Kind);
CREATE NONCLUSTERED INDEX ix_item ON STATION.dbo.tbReferenceLine (ItemID);
)";
    // Every name the rules have had, with what they made of the reference.
    const struct {
        const char *rules;
        quint32 made;
    } recorded[] = {
        {"missing columns and indexes, other triggers made again", 0x2e3eb22cu},
    };
    QSet<QString> names;
    for (const auto &r : recorded) {
        EXPECT_FALSE(names.contains(QString::fromLatin1(r.rules))) << "recorded twice: " << r.rules;
        names.insert(QString::fromLatin1(r.rules));
    }
    const auto &last = recorded[std::size(recorded) - 1];
    ASSERT_STREQ(last.rules, hospitaldb::kSchemaRules) << "record the rules' new name with what they make";
    quint32 made = 2166136261u;
    for (const char c : hospitaldb::schemaToSqlite(QString::fromLatin1(kReference)).toUtf8()) {
        made ^= quint8(c);
        made *= 16777619u;
    }
    EXPECT_EQ(made, last.made) << "what a file is made of the schema changed: give hospitaldb::kSchemaRules a new "
                                  "name and record it here with what it makes, 0x"
                               << std::hex << made;
}
