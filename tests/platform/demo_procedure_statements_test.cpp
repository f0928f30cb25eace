#include "builder/HospitalDb.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/ProcedureCatalog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <optional>

using testsupport::DemoDbTest;

namespace {

// A procedure's statements are prepared at its first call and kept by the
// connection for the next ones. What the kept statements must not change:
// each call answers by its own arguments and the file as it is now, a failed
// call leaves nothing behind, and another desktop's saves are seen.
class KeptProcedureStatements : public DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        conn().runNativeScript(hospitaldb::schemaToSqlite(
            "CREATE TABLE STATION..tbProbe (Code varchar(5), N int)"));
        m_procs = std::make_shared<db::ProcedureCatalog>();
        m_procs->add(db::ProcedureCatalog::parseSource(
            "CREATE PROCEDURE STATION..sp_Probe @Code varchar(10), @N int AS "
            "INSERT INTO STATION..tbProbe (Code, N) VALUES (@Code, @N); "
            "SELECT * FROM STATION..tbProbe WHERE Code = LEFT(@Code, 5) ORDER BY N"));
        // One that only reads: prepared whole before its first call runs, to
        // learn that it takes no write lock, and kept from then on.
        m_procs->add(db::ProcedureCatalog::parseSource(
            "CREATE PROCEDURE STATION..sp_ProbeRead @N int, @Code varchar(10) AS "
            "SELECT * FROM STATION..tbProbe WHERE Code = @Code AND N >= @N ORDER BY N"));
        m_procs->add(db::ProcedureCatalog::parseSource(
            "CREATE PROCEDURE STATION..sp_ProbeUndeclared @Code varchar(10) AS "
            "SELECT * FROM STATION..tbProbe WHERE Code = @Other"));
        m_conn = open();
    }
    std::unique_ptr<db::DemoConnection> open()
    {
        db::DemoOptions o;
        o.path = database().path();
        o.procedures = m_procs;
        o.clock = wardMorning();
        o.busyTimeoutMs = 1000;
        return db::DemoConnection::open(o);
    }
    // The rows the probe answers for a call, "N" of each, and its columns.
    static std::string probe(db::DemoConnection &c, const char *code, int n)
    {
        db::Recordset rs = c.callProcedure("STATION..sp_Probe", {QString::fromLatin1(code), n});
        QStringList out = rs.columnNames();
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("N");
        return out.join(u' ').toStdString();
    }
    std::shared_ptr<db::ProcedureCatalog> m_procs;
    std::unique_ptr<db::DemoConnection> m_conn;
};

TEST_F(KeptProcedureStatements, EachCallAnswersByItsArgumentsAndTheSchemaAsItIsNow)
{
    EXPECT_EQ(probe(*m_conn, "A", 1), "Code N 1");
    EXPECT_EQ(probe(*m_conn, "B", 5), "Code N 5");
    EXPECT_EQ(probe(*m_conn, "A", 2), "Code N 1 2");
    // A column and an index made between two calls: the kept "SELECT *"
    // answers the table as it is now.
    m_conn->runNativeScript("ALTER TABLE STATION__tbProbe ADD COLUMN Note TEXT; "
                            "CREATE INDEX STATION__tbProbe__ix_code ON STATION__tbProbe (Code)");
    EXPECT_EQ(probe(*m_conn, "A", 3), "Code N Note 1 2 3");
    // More statements of other kinds than the connection's cache keeps:
    // the procedure's own are not let go with them.
    for (int i = 0; i < 300; ++i)
        m_conn->open(QStringLiteral("SELECT %1 AS X").arg(i));
    EXPECT_EQ(probe(*m_conn, "B", 6), "Code N Note 5 6");
}

// The same for a procedure that only reads, and for a statement the
// connection keeps: each answers by its arguments and with the table's
// columns as they are now, though the columns are read again only when the
// table has changed.
TEST_F(KeptProcedureStatements, AReadingProcedureAndAKeptStatementAnswerTheSchemaAsItIsNow)
{
    const auto read = [&](const char *code, int from) {
        db::Recordset rs = m_conn->callProcedure("STATION..sp_ProbeRead", {from, QString::fromLatin1(code)});
        QStringList out = rs.columnNames();
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("N");
        return out.join(u' ').toStdString();
    };
    const auto selectAll = [&] {
        return m_conn->open("SELECT * FROM STATION..tbProbe ORDER BY N").columnNames().join(u' ').toStdString();
    };
    EXPECT_EQ(read("E", 0), "Code N");
    probe(*m_conn, "E", 1);
    probe(*m_conn, "E", 2);
    probe(*m_conn, "F", 3);
    EXPECT_EQ(read("E", 0), "Code N 1 2");
    EXPECT_EQ(read("E", 2), "Code N 2");
    EXPECT_EQ(read("F", 0), "Code N 3");
    EXPECT_EQ(selectAll(), "Code N");
    m_conn->runNativeScript("ALTER TABLE STATION__tbProbe ADD COLUMN Note TEXT");
    EXPECT_EQ(read("E", 0), "Code N Note 1 2");
    EXPECT_EQ(selectAll(), "Code N Note");
    // As many columns as before, one of them named anew.
    m_conn->runNativeScript("ALTER TABLE STATION__tbProbe RENAME COLUMN Note TO Remark");
    EXPECT_EQ(read("E", 0), "Code N Remark 1 2");
    EXPECT_EQ(selectAll(), "Code N Remark");
    // Another desktop's row is seen by the kept statement.
    probe(*open(), "E", 4);
    EXPECT_EQ(read("E", 2), "Code N Remark 2 4");
    // A marker that names no parameter is refused at every call.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(m_conn->callProcedure("STATION..sp_ProbeUndeclared", {QStringLiteral("E")}), db::DbError);
    EXPECT_EQ(read("F", 0), "Code N Remark 3");
}

TEST_F(KeptProcedureStatements, AFailedCallUndoesItsWorkAndTheNextCallsRunWhole)
{
    // The insert is refused for a code longer than its column: the
    // procedure fails in the middle, at its first statement, on every path.
    const struct {
        const char *path;
        bool inCallersTransaction;
        bool callerCommits;
    } paths[] = {
        {"a call of its own", false, false},
        {"inside the caller's transaction, committed", true, true},
        {"inside the caller's transaction, rolled back", true, false},
    };
    int kept = 0;
    for (const auto &p : paths) {
        SCOPED_TRACE(p.path);
        std::optional<db::Transaction> tx;
        if (p.inCallersTransaction)
            tx.emplace(*m_conn, db::Hold::ownRecordOnly());
        ASSERT_NO_THROW(probe(*m_conn, "C", 1));
        EXPECT_THROW(probe(*m_conn, "TOOLONG", 2), db::DbError);
        ASSERT_NO_THROW(probe(*m_conn, "C", 3));
        if (p.inCallersTransaction) {
            // No statement of the procedure is left running: the caller's
            // transaction still ends either way.
            if (p.callerCommits)
                EXPECT_NO_THROW(tx->commit());
            else
                EXPECT_NO_THROW(tx->rollback());
        }
        if (!p.inCallersTransaction || p.callerCommits)
            kept += 2;
        EXPECT_EQ(m_conn->open("SELECT COUNT(*) FROM STATION..tbProbe WHERE Code = 'C'").integer(0), kept);
        EXPECT_EQ(m_conn->open("SELECT COUNT(*) FROM STATION..tbProbe WHERE N = 2").integer(0), 0);
    }
}

// Two desktops calling the same procedure, one after the other: each sees
// the other's rows, and neither's kept statements hold the file.
TEST_F(KeptProcedureStatements, TwoConnectionsKeepTheirOwnStatementsAndSeeEachOthersSaves)
{
    auto other = open();
    EXPECT_EQ(probe(*m_conn, "D", 1), "Code N 1");
    EXPECT_EQ(probe(*other, "D", 2), "Code N 1 2");
    EXPECT_EQ(probe(*m_conn, "D", 3), "Code N 1 2 3");
    {
        db::Transaction tx(*other, db::Hold::ownRecordOnly());
        EXPECT_EQ(probe(*other, "D", 4), "Code N 1 2 3 4");
        tx.rollback();
    }
    EXPECT_EQ(probe(*m_conn, "D", 5), "Code N 1 2 3 5");
    m_conn.reset();
    EXPECT_EQ(probe(*other, "D", 6), "Code N 1 2 3 5 6");
}

// A body is translated at the procedure's first use, not when the catalogue
// is read; one that does not translate still says so, naming the procedure,
// at every call and when the whole catalogue is checked.
TEST(LazyProcedureTranslation, ABodyThatDoesNotTranslateFailsLoudlyAtItsUse)
{
    db::ProcedureCatalog catalog;
    catalog.add(db::ProcedureCatalog::parseSource("CREATE PROCEDURE STATION..sp_Good @A int AS SELECT @A + 1 AS B"));
    ASSERT_NO_THROW(catalog.add(db::ProcedureCatalog::parseSource(
        "CREATE PROCEDURE STATION..sp_Broken @A int AS SELECT @A AS B WHERE @@ROWCOUNT = 0")));
    EXPECT_EQ(catalog.find("STATION..sp_Good")->body(), "SELECT ns_add(@A, 1) AS B");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            catalog.find("STATION..sp_Broken")->body();
            ADD_FAILURE() << "the broken body translated";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith("Procedure STATION..sp_Broken: ")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("@@ROWCOUNT")) << e.description().toStdString();
        }
    }
    EXPECT_THROW(catalog.translateAll(), db::DbError);
}

// Every procedure of the demo database translates, and each of its
// statements is one the demo database can prepare: a broken procedure file
// is caught here, not at the nurse's first use of its window.
TEST_F(DemoDbTest, EveryProcedureOfTheDemoDatabaseTranslatesAndPrepares)
{
    const auto catalog = hospitaldb::catalog();
    ASSERT_NO_THROW(catalog->translateAll());
    int checked = 0;
    for (const QString &name : catalog->names()) {
        const db::EmulatedProcedure *proc = catalog->find(name);
        if (proc->native)
            continue;
        SCOPED_TRACE(name.toStdString());
        QHash<QString, QVariant> unbound;
        for (const db::ProcedureParameter &p : proc->parameters)
            unbound.insert(p.name.toLower(), QVariant());
        for (const QString &statement : proc->body().split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
            EXPECT_NO_THROW(conn().runNative(QStringLiteral("EXPLAIN ") + statement, {}, &unbound))
                << statement.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace
