/*
 * Checks a T-SQL to SQLite translator in two ways: by the text it produces or the error it throws,
 * and by running its output on an in-memory SQLite database. The text tests walk tables of
 * statements and hand each one straight to translate. The run tests share a fixture that registers
 * the emulation functions and collation before creating the tables that need them. Its statements
 * then pass through translate, prepare, bind and step, and the rows are flattened to one string
 * for comparison. A fixed clock and host name keep the answers that depend on them repeatable.
 */
#include "platform/db/DbError.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/db/TsqlTranslator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include <variant>
#include <vector>

using db::tsql::TranslateOptions;
using db::tsql::translate;

namespace {

// Converts to UTF-8, so the result compares directly with the char literals of the tables,
// accented letters included, and gtest can print it on a mismatch.
std::string text(const QString &s) { return s.toStdString(); }

// The comparison is exact: spacing, the case of keywords and the choice of brackets in the output
// all count.
struct Rewrite {
    const char *tsql;
    const char *sqlite;
};

// ------------------------------------------------------------------ text of the translation

TEST(TsqlTranslate, RewritesEachConstructToTheExpectedSqlite)
{
    // The TOP count moves to a LIMIT at the end of its own SELECT, inside the parentheses of a
    // subquery. In SQLite a LIMIT after a UNION cuts the whole result, so a member with TOP is
    // wrapped as SELECT * FROM (... LIMIT 1). Arithmetic becomes nested calls because T-SQL's '+'
    // also joins text and shifts dates. The nesting has to keep precedence and left grouping: a +
    // b * c - d gives ns_sub(ns_add(a, ns_mul(b, c)), d).
    const Rewrite cases[] = {
        // database-qualified names
        {"SELECT a FROM station..tbNurseSetup", "SELECT a FROM STATION__tbNurseSetup"},
        {"SELECT a FROM Station.dbo.tbX", "SELECT a FROM STATION__tbX"},
        {"SELECT a FROM [station].[dbo].[tbX]", "SELECT a FROM STATION__tbX"},
        {"SELECT a FROM station.DBO.[tb X]", "SELECT a FROM [STATION__tb X]"},
        {"SELECT a FROM [station]..[tbX]", "SELECT a FROM STATION__tbX"},
        {"SELECT x.a, x.* FROM station..tbX x", "SELECT x.a, x.* FROM STATION__tbX x"},
        {"SELECT x.a FROM station..tbX AS x", "SELECT x.a FROM STATION__tbX AS x"},
        // a column qualified by the bare object name gets that name as alias
        {"SELECT tbX.a FROM station..tbX", "SELECT tbX.a FROM STATION__tbX AS tbX"},
        {"SELECT a FROM tbX", "SELECT a FROM tbX"},
        // TOP
        {"SELECT TOP 5 a FROM t ORDER BY a DESC", "SELECT a FROM t ORDER BY a DESC LIMIT 5"},
        {"SELECT TOP (1) a FROM t WHERE b = ?", "SELECT a FROM t WHERE b = ? LIMIT 1"},
        {"SELECT DISTINCT TOP 3 a FROM t", "SELECT DISTINCT a FROM t LIMIT 3"},
        {"SELECT TOP (?) a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a LIMIT ?"},
        {"SELECT a, (SELECT TOP 1 b FROM u WHERE u.k = t.k ORDER BY b) AS fb FROM t",
         "SELECT a, (SELECT b FROM u WHERE u.k = t.k ORDER BY b LIMIT 1) AS fb FROM t"},
        {"SELECT TOP 1 a FROM t UNION ALL SELECT b FROM u ORDER BY 1",
         "SELECT * FROM (SELECT a FROM t LIMIT 1) UNION ALL SELECT b FROM u ORDER BY 1"},
        {"SELECT a FROM t UNION SELECT TOP 2 b FROM u ORDER BY a",
         "SELECT a FROM t UNION SELECT * FROM (SELECT b FROM u LIMIT 2) ORDER BY a"},
        {"SELECT a FROM t WHERE a IN (SELECT TOP 3 b FROM u ORDER BY c)",
         "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY c LIMIT 3)"},
        // simple function renames
        {"SELECT ISNULL(a, 0), GETDATE(), HOST_NAME(), CURRENT_TIMESTAMP FROM t",
         "SELECT IFNULL(a, 0), ns_getdate(), ns_host_name(), ns_getdate() FROM t"},
        // CONVERT / CAST
        {"SELECT CONVERT(varchar(10), d, 101) FROM t", "SELECT ns_convert('varchar(10)', d, 101) FROM t"},
        {"SELECT CONVERT(VARCHAR, d) FROM t", "SELECT ns_convert('varchar(30)', d) FROM t"},
        {"SELECT CONVERT(nvarchar(max), d) FROM t", "SELECT ns_convert('nvarchar(max)', d) FROM t"},
        {"SELECT CONVERT(int, a), CONVERT(money, b), CONVERT(datetime, c, 103) FROM t",
         "SELECT ns_convert('int', a), ns_convert('money', b), ns_convert('datetime', c, 103) FROM t"},
        {"SELECT CAST(a AS decimal(10, 2)), CAST(b + 1 AS varchar(5)) FROM t",
         "SELECT ns_convert('decimal(10,2)', a), ns_convert('varchar(5)', ns_add(b, 1)) FROM t"},
        // dates
        {"SELECT DATEPART(dw, d), DATEPART(yy, d), YEAR(d), MONTH(d), DAY(d) FROM t",
         "SELECT ns_datepart('weekday', d), ns_datepart('year', d), ns_datepart('year', d), "
         "ns_datepart('month', d), ns_datepart('day', d) FROM t"},
        {"SELECT DATEADD(dd, -1, GETDATE()), DATEDIFF(mi, a, b) FROM t",
         "SELECT ns_dateadd('day', -1, ns_getdate()), ns_datediff('minute', a, b) FROM t"},
        // the overloaded operators
        {"SELECT a + b + c FROM t", "SELECT ns_add(ns_add(a, b), c) FROM t"},
        {"SELECT a + b * c - d FROM t", "SELECT ns_sub(ns_add(a, ns_mul(b, c)), d) FROM t"},
        {"SELECT a - b + c FROM t", "SELECT ns_add(ns_sub(a, b), c) FROM t"},
        {"SELECT (a + b) * c / 2 % 7 FROM t", "SELECT ns_mod(ns_div(ns_mul((ns_add(a, b)), c), 2), 7) FROM t"},
        {"SELECT -a + b, a + -1, a - - - 1 FROM t", "SELECT ns_add(-a, b), ns_add(a, -1), ns_sub(a, - -1) FROM t"},
        {"SELECT a + b total, a + b AS [Sum] FROM t", "SELECT ns_add(a, b) total, ns_add(a, b) AS [Sum] FROM t"},
        {"SELECT CASE WHEN a + 1 > 0 THEN 'x' ELSE 'y' END + b FROM t",
         "SELECT ns_add(CASE WHEN ns_add(a, 1) > 0 THEN 'x' ELSE 'y' END, b) FROM t"},
        {"SELECT a FROM t WHERE b LIKE '%' + ? + '%' AND c = d + 1",
         "SELECT a FROM t WHERE b LIKE ns_add(ns_add('%', ?), '%') AND c = ns_add(d, 1)"},
        {"SELECT COUNT(*) * 2, SUM(a) + MAX(b) FROM t", "SELECT ns_mul(COUNT(*), 2), ns_add(SUM(a), MAX(b)) FROM t"},
        {"SELECT UPPER(a + 'x') FROM t", "SELECT ns_upper(ns_add(a, 'x')) FROM t"},
        // comparisons without a column get the server collation
        {"SELECT a FROM t WHERE ISNULL(b, '') = ''", "SELECT a FROM t WHERE IFNULL(b, '') = '' COLLATE SQLSERVER"},
        {"SELECT a FROM t WHERE b = ? AND ? = 1 AND LTRIM(c) IN ('x', 'y')",
         "SELECT a FROM t WHERE b = ? AND ? = 1 AND LTRIM(c) COLLATE SQLSERVER IN ('x', 'y')"},
        {"SELECT a FROM t ORDER BY ISNULL(b, '') DESC, a",
         "SELECT a FROM t ORDER BY IFNULL(b, '') COLLATE SQLSERVER DESC, a"},
        // DELETE
        {"DELETE station..tbX WHERE a = 1", "DELETE FROM STATION__tbX WHERE a = 1"},
        {"delete from station..tbX where a = ?", "DELETE FROM STATION__tbX WHERE a = ?"},
        // pass-through of the common syntax
        {"SELECT a FROM t;", "SELECT a FROM t"},
        {"SELECT a -- the key\nFROM /* the /* nested */ table */ t", "SELECT a FROM t"},
        {"SELECT N'Ünïcode', 'a + b -- no comment', 'it''s' FROM t",
         "SELECT 'Ünïcode', 'a + b -- no comment', 'it''s' FROM t"},
        {"SELECT a AS [Doctor's ID], \"b\" FROM t", "SELECT a AS [Doctor's ID], [b] FROM t"},
        {"SELECT [Order], Limit, [a]]b], Bed#, x.Ward$ FROM t", "SELECT [Order], [Limit], \"a]b\", [Bed#], x.[Ward$] FROM t"},
        {"SELECT TOP 10 * FROM t", "SELECT * FROM t LIMIT 10"},
        {"SELECT a FROM t WITH (NOLOCK) WHERE b = 1", "SELECT a FROM t WHERE b = 1"},
        {"SELECT x.a FROM station..tbX x (NOLOCK) INNER JOIN station..tbY y WITH (NOLOCK, ROWLOCK) ON y.k = x.k "
         "LEFT OUTER JOIN station..tbZ z ON z.k = y.k AND z.f = 1 LEFT JOIN u ON LEFT(u.c, 1) = x.c",
         "SELECT x.a FROM STATION__tbX x INNER JOIN STATION__tbY y ON y.k = x.k "
         "LEFT OUTER JOIN STATION__tbZ z ON z.k = y.k AND z.f = 1 LEFT JOIN u ON ns_left(u.c, 1) = x.c"},
        {"SELECT a FROM t, u WHERE t.k = u.k", "SELECT a FROM t, u WHERE t.k = u.k"},
        {"SELECT a FROM (SELECT TOP 2 a FROM t ORDER BY a) s", "SELECT a FROM (SELECT a FROM t ORDER BY a LIMIT 2) s"},
        {"select top 2 a from station..tbx where a is not null and b not like 'x%' order by a",
         "SELECT a FROM STATION__tbx WHERE a IS NOT NULL AND b NOT LIKE 'x%' ORDER BY a LIMIT 2"},
        {"SELECT a FROM t WHERE b BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM u WHERE u.k = t.k)",
         "SELECT a FROM t WHERE b BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM u WHERE u.k = t.k)"},
        {"SELECT c, COUNT(*), COUNT(DISTINCT a), SUM(b), AVG(b), MIN(a) FROM t GROUP BY c HAVING COUNT(*) > 1",
         "SELECT c, COUNT(*), COUNT(DISTINCT a), SUM(b), ns_avg(b), MIN(a) FROM t GROUP BY c HAVING COUNT(*) > 1"},
        {"SELECT CASE a WHEN 1 THEN 'one' WHEN 2 THEN 'two' END FROM t",
         "SELECT CASE a WHEN 1 THEN 'one' WHEN 2 THEN 'two' END FROM t"},
        {"SELECT CASE LTRIM(a) WHEN 'x' THEN 1 ELSE 0 END FROM t",
         "SELECT CASE LTRIM(a) COLLATE SQLSERVER WHEN 'x' THEN 1 ELSE 0 END FROM t"},
        {"SELECT IIF(a > 1, 'y', 'n') FROM t", "SELECT CASE WHEN a > 1 THEN 'y' ELSE 'n' END FROM t"},
        // SELECT alias = expression
        {"SELECT Total = a + b, [Net Amount] = c, 'Label' = d FROM t",
         "SELECT ns_add(a, b) AS Total, c AS [Net Amount], d AS 'Label' FROM t"},
        // INSERT / UPDATE
        {"INSERT INTO station..tbX (a, [b c]) VALUES (?, GETDATE())",
         "INSERT INTO STATION__tbX (a, [b c]) VALUES (?, ns_getdate())"},
        {"INSERT station..tbX VALUES (1, 'a'), (2, 'b')", "INSERT INTO STATION__tbX VALUES (1, 'a'), (2, 'b')"},
        {"INSERT INTO station..tbX (a) SELECT TOP 1 b FROM station..tbY WHERE c = ? ORDER BY b",
         "INSERT INTO STATION__tbX (a) SELECT b FROM STATION__tbY WHERE c = ? ORDER BY b LIMIT 1"},
        {"UPDATE station..tbX SET a = a + 1, b = ? WHERE c = ?",
         "UPDATE STATION__tbX SET a = ns_add(a, 1), b = ? WHERE c = ?"},
        {"UPDATE station..tbX SET a = 1 WHERE tbX.b = 2", "UPDATE STATION__tbX AS tbX SET a = 1 WHERE tbX.b = 2"},
        // the text functions
        {"SELECT LEN(a), SUBSTRING(a, 2, 3), RIGHT(a, 2), CHARINDEX('x', a, 2), LOWER(a), LTRIM(RTRIM(a)), "
         "REPLACE(a, 'x', 'y'), ROUND(b, 2), ABS(b), COALESCE(a, b, 'z'), NULLIF(a, ''), SPACE(2), "
         "REPLICATE('-', 3), STR(b, 6, 2), FLOOR(b), CEILING(b), DATENAME(mm, d) FROM t",
         "SELECT ns_len(a), ns_substring(a, 2, 3), ns_right(a, 2), ns_charindex('x', a, 2), ns_lower(a), "
         "LTRIM(RTRIM(a)), ns_replace(a, 'x', 'y'), ns_round(b, 2), ABS(b), COALESCE(a, b, 'z'), NULLIF(a, ''), "
         "ns_space(2), ns_replicate('-', 3), ns_str(b, 6, 2), ns_floor(b), ns_ceiling(b), ns_datename('month', d) "
         "FROM t"},
        // an index named for a database's table is the one the demo reads it through
        {"SELECT a FROM station..tbX x WITH (NOLOCK, INDEX(ix_a)) WHERE a = ?",
         "SELECT a FROM STATION__tbX x INDEXED BY STATION__tbX__ix_a WHERE a = ?"},
        // a character's code compares without the collation: it sees case
        {"SELECT a FROM t WHERE UNICODE(RIGHT(a, 1)) = 66", "SELECT a FROM t WHERE unicode(ns_right(a, 1)) = 66"},
    };
    // On the collation rows above: SQLite compares a column by the collation it was declared with,
    // but a function result carries none. That is why IFNULL(b, '') = '' gets COLLATE SQLSERVER
    // while b = ? is left as it is.
    for (const Rewrite &c : cases) {
        // Adds the statement to any failure reported in this pass of the loop, since the line
        // number alone would not tell the rows apart.
        SCOPED_TRACE(c.tsql);
        // A refused statement is recorded as a failure of its own row, and the loop goes on.
        // Uncaught, the exception would end the test and hide the results of the later rows.
        try {
            EXPECT_EQ(text(translate(QString::fromUtf8(c.tsql))), c.sqlite);
        } catch (const db::DbError &e) {
            ADD_FAILURE() << "threw: " << text(e.description());
        }
    }
}

// Covers the two relaxations meant for procedure bodies. The same syntax is turned down in the
// refusal table, where these options are off.
TEST(TsqlTranslate, ProcedureBodiesMayUseNamedParametersAndSeveralStatements)
{
    TranslateOptions options;
    options.allowNamedParameters = true;
    options.allowMultipleStatements = true;
    // The empty statement between the two semicolons is dropped, and the remaining ones are joined
    // by a semicolon and a line break, with no semicolon after the last.
    EXPECT_EQ(text(translate(QStringLiteral("DELETE FROM station..tbX WHERE a = @a;; "
                                            "INSERT INTO station..tbX (a) VALUES (@a + 1);"),
                             options)),
              "DELETE FROM STATION__tbX WHERE a = @a;\nINSERT INTO STATION__tbX (a) VALUES (ns_add(@a, 1))");
    // a named TOP count is bound by name, so it may move behind other parameters
    EXPECT_EQ(text(translate(QStringLiteral("SELECT TOP (@n) a FROM t WHERE b = @b"), options)),
              "SELECT a FROM t WHERE b = @b LIMIT @n");
}

// The description has to carry both the construct and the full statement, and sql() has to return
// the input unchanged rather than a partly translated text.
TEST(TsqlTranslate, MessageNamesTheConstructAndQuotesTheStatement)
{
    const QString sql = QStringLiteral("SELECT a FROM t WHERE b = @@ROWCOUNT");
    try {
        translate(sql);
        // Reached only if translate returns normally; without it, a translator that accepted the
        // statement would pass this test unnoticed.
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(text(e.description()), "Unsupported T-SQL construct: @@ROWCOUNT in: " + text(sql));
        EXPECT_EQ(e.sql(), sql);
    }
}

// One statement that must be turned down, with the part of the message that says why.
struct Refusal {
    const char *tsql;
    const char *construct; // must appear in the error text
    // Set for the variable assignments, so that they are judged as assignments and not turned down
    // merely for containing a named parameter.
    bool namedParameters = false;
};

// The translator has to throw on syntax it can't carry over, because passing it through could run
// with another meaning or fail later with a less helpful SQLite message.
TEST(TsqlTranslate, RefusesWhatItDoesNotKnow)
{
    // TOP (?) is refused beside other '?' because parameters are bound by position and the count
    // moves to the end. With the values 5 and 'x', WHERE b = ? LIMIT ? would compare b with 5 and
    // use 'x' as the limit. A lone TOP (?) keeps its position, and a named count is bound by name,
    // so both are accepted elsewhere in these tests. An index hint is likewise accepted only in a
    // narrow form: a single index on a database-qualified table in a SELECT passes, while a bare
    // table, two indexes or an UPDATE is refused.
    const Refusal cases[] = {
        {"SELECT TOP 10 PERCENT a FROM t", "TOP … PERCENT"},
        {"SELECT TOP 5 WITH TIES a FROM t ORDER BY a", "TOP … WITH TIES"},
        {"SELECT TOP 1.5 a FROM t", "TOP with a count"},
        {"SELECT TOP (?) a FROM t WHERE b = ?", "TOP (?) ahead of other '?' parameters"},
        {"SELECT TOP (?) a FROM t ORDER BY CHARINDEX(?, a)", "TOP (?) ahead of other '?' parameters"},
        {"SELECT a FROM t WHERE b = @b", "named parameter @b"},
        {"SELECT 1; SELECT 2", "multiple statements"},
        {"SELECT a FROM t SELECT b FROM u", "second statement without ';' (SELECT)"},
        {"UPDATE t SET a = 1 DELETE FROM u", "second statement without ';' (DELETE)"},
        {"UPDATE t SET a = u.b FROM t JOIN u ON u.k = t.k", "UPDATE … FROM"},
        {"DELETE t FROM t JOIN u ON u.k = t.k", "DELETE … FROM"},
        {"SELECT FOO(a) FROM t", "function FOO"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", "function ROW_NUMBER"},
        {"SELECT COUNT(*) OVER () FROM t", "window function OVER"},
        {"SELECT station.dbo.fnAge(a) FROM t", "function station.dbo.fnAge"},
        {"SELECT a FROM dbo.t", "name without a database: dbo.t"},
        {"SELECT a FROM srv.station.dbo.t", "four-part name"},
        {"SELECT a FROM station.hr.t", "three-part name"},
        {"INSERT INTO t (a) OUTPUT inserted.a VALUES (1)", "OUTPUT clause"},
        {"UPDATE t SET a = 1 OUTPUT deleted.a WHERE b = 2", "OUTPUT clause"},
        {"MERGE t USING u ON u.k = t.k WHEN MATCHED THEN DELETE", "MERGE"},
        {"SELECT a FROM t CROSS APPLY u", "APPLY"},
        {"SELECT a FROM t OUTER APPLY u", "APPLY"},
        {"SELECT a FROM t PIVOT (SUM(b) FOR c IN ([x])) p", "PIVOT"},
        {"SELECT @@IDENTITY", "@@IDENTITY"},
        {"DECLARE @x int", "DECLARE"},
        {"EXEC station..sp_Get ?", "EXEC"},
        {"EXECUTE sp_Get", "EXECUTE"},
        {"INSERT INTO t EXEC sp_Get", "INSERT … EXEC"},
        {"SELECT a FROM #tmp", "temporary table #tmp"},
        {"SET NOCOUNT ON", "SET NOCOUNT"},
        {"IF EXISTS (SELECT 1 FROM t) SELECT 1", "IF"},
        {"BEGIN SELECT 1 END", "BEGIN … END block"},
        {"BEGIN TRAN", "BEGIN TRANSACTION"},
        {"SELECT a INTO t2 FROM t", "SELECT … INTO"},
        {"SELECT a::b FROM t", "::"},
        {"SELECT a FROM t WHERE b = 'open", "unterminated string literal"},
        {"SELECT a FROM t WHERE (b = 1", "unbalanced '('"},
        {"SELECT a FROM t WHERE b = 1)", "unbalanced ')'"},
        {"SELECT CASE WHEN a = 1 THEN 2 FROM t", "CASE without END"},
        {"SELECT a /* open", "unterminated /* comment"},
        {"SELECT CONVERT(varchar(10), d, 999) FROM t", "CONVERT style 999"},
        {"SELECT CONVERT(varchar(10), d, ?) FROM t", "CONVERT style that is not a whole number"},
        {"SELECT CONVERT(int, d, 101) FROM t", "CONVERT style 101 to int"},
        {"SELECT CONVERT(xml, d) FROM t", "conversion to type xml"},
        {"SELECT CAST(a AS char(max)) FROM t", "char(max)"},
        {"SELECT DATEPART(fortnight, d) FROM t", "DATEPART part fortnight"},
        {"SELECT DATEADD('dd', 1, d) FROM t", "DATEADD part 'dd'"},
        {"SELECT ISNULL(a) FROM t", "function ISNULL with 1 arguments"},
        {"SELECT MAX(a, b) FROM t", "function MAX with 2 arguments"},
        {"SELECT a FROM t ORDER BY a OFFSET 5 ROWS", "OFFSET … FETCH"},
        {"SELECT a FROM t WHERE a = ANY (SELECT b FROM u)", "comparison with ANY"},
        {"SELECT a FROM t WHERE a > ALL (SELECT b FROM u)", "comparison with ALL"},
        {"SELECT a & 1 FROM t", "bitwise operator &"},
        {"UPDATE t SET a += 1", "compound assignment +="},
        {"SELECT a FROM t, u WHERE t.k *= u.k", "compound assignment *="},
        {"SELECT a FROM t WHERE a !< 1", "operator !<"},
        {"SELECT a FROM t EXCEPT SELECT a FROM u", "EXCEPT"},
        {"SELECT a FROM t INTERSECT SELECT a FROM u", "INTERSECT"},
        {"WITH x AS (SELECT 1 AS a) SELECT a FROM x", "WITH (common table expression)"},
        {"SELECT a COLLATE Latin1_General_CS_AS FROM t", "COLLATE"},
        {"SELECT @x = a FROM t", "variable assignment @x", true},
        {"UPDATE t SET @x = a", "variable assignment @x", true},
        {"SELECT 0x1F", "binary literal"},
        {"SELECT $12.50", "money literal"},
        {"SELECT a FROM t FOR XML AUTO", "FOR clause"},
        {"SELECT a FROM t OPTION (RECOMPILE)", "OPTION clause"},
        {"TRUNCATE TABLE t", "TRUNCATE"},
        {"CREATE TABLE t (a int)", "CREATE"},
        {"SELECT a FROM t WITH (INDEX(ix))", "table hint INDEX"},
        {"SELECT a FROM station..tbX WITH (INDEX(ix_a, ix_b))", "table hint INDEX"},
        {"UPDATE station..tbX WITH (INDEX(ix_a)) SET a = 1", "table hint INDEX"},
        {"SELECT a FROM t WITH (TABLOCKX)", "table hint TABLOCKX"},
        {"SELECT a FROM fnRows(1)", "table-valued function fnRows"},
        {"UPDATE TOP (1) t SET a = 1", "UPDATE TOP"},
        {"DELETE TOP (1) FROM t", "DELETE TOP"},
        {"SELECT {fn NOW()}", "ODBC escape sequence"},
        {"SELECT a FROM t WHERE a = ?1", "numbered parameter"},
        {"SELECT a FROM t WHERE b = 1 +", "operator + without a right operand"},
        {"SELECT a FROM t WHERE = 1", "comparison = without two operands"},
        {"SELECT a FROM t WHERE b = 1 GROUP a", "GROUP without BY"},
        {"SELECT a FROM t WHERE b = 1 WHERE c = 2", "misplaced keyword WHERE"},
        {"SELECT a FROM t LEFT HASH JOIN u ON u.k = t.k", "join hint HASH"},
        {"SELECT a FROM t WHERE b IN ()", "empty parentheses"},
        {"SELECT (SELECT 1) UNION (SELECT 2)", "UNION member that is not a plain SELECT"},
        {"", "empty statement"},
        {" ; -- nothing", "empty statement"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.tsql);
        TranslateOptions options;
        // Only this option varies by row; multiple statements stay at the default, which the row
        // "SELECT 1; SELECT 2" relies on.
        options.allowNamedParameters = c.namedParameters;
        try {
            const QString out = translate(QString::fromUtf8(c.tsql), options);
            // Reports the text that was produced, which shows what the translator made of a
            // statement it should have refused.
            ADD_FAILURE() << "translated to: " << text(out);
        } catch (const db::DbError &e) {
            // The construct is looked up as a substring, because the message also quotes the
            // statement. It is decoded as UTF-8 since several expected texts contain an ellipsis
            // character.
            EXPECT_NE(e.description().indexOf(QString::fromUtf8(c.construct)), -1) << text(e.description());
            // Checks the fixed prefix separately, so that an error raised for some other reason
            // can't pass just because its text happens to contain the construct.
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Unsupported T-SQL construct: ")));
        }
    }
}

// The result is a bare name without quoting: "Drug List" keeps its blank here, and the brackets
// appear only in translated SQL, as in [STATION__tb X].
TEST(TsqlTranslate, DemoTableNameUpperCasesOnlyTheDatabase)
{
    EXPECT_EQ(text(db::tsql::demoTableName(QStringLiteral("station"), QStringLiteral("tbNurseSetup"))),
              "STATION__tbNurseSetup");
    EXPECT_EQ(text(db::tsql::demoTableName(QStringLiteral("Pharmacy"), QStringLiteral("Drug List"))),
              "PHARMACY__Drug List");
}

// ------------------------------------------------------------------ the translation run on SQLite

using Arg = std::variant<std::nullptr_t, qint64, double, QString>;

// A small ward table in an in-memory demo database; the server clock
// stands at Saturday 2024-03-16 14:30.
class TranslatedQuery : public ::testing::Test {
protected:
    // The order matters: the connection must be open before anything is registered on it, and the
    // collation must be registered before the tables are created, because SQLite rejects a CREATE
    // TABLE that names a collation it doesn't know.
    void SetUp() override
    {
        // Expected dates are worked out from this reading, so changing it changes them too:
        // GETDATE() - 1 has to give 2024-03-15 14:30:00.
        env.now = [] { return db::clockReading(QDate(2024, 3, 16), QTime(14, 30)); };
        env.hostName = QStringLiteral("WARD-3");
        // A failed assertion here leaves SetUp, so nothing is registered or executed on a
        // connection that did not open; gtest then skips the test body but still calls TearDown.
        ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
        // The environment is handed over by address. As a fixture member it outlives the
        // connection, which TearDown closes before the fixture is destroyed.
        db::registerSqlServerEmulation(handle, &env);
        // The table carries the name that translate gives to station..tbX, which is how the T-SQL
        // of the tests reaches it. The text columns declare the server collation themselves,
        // because comparisons on a plain column are translated without a COLLATE.
        exec("CREATE TABLE STATION__tbX (id INTEGER PRIMARY KEY, name TEXT COLLATE SQLSERVER, qty INTEGER, "
             "price REAL, born TEXT COLLATE SQLSERVER, note TEXT COLLATE SQLSERVER)");
        // The rows hold the edge cases: a NULL note beside a blank one, a trailing blank in 'Gamma
        // ', an accented capital, a NULL price, a zero quantity, a leap day and the last second of
        // the current day. Many expected results depend on these exact values.
        exec("INSERT INTO STATION__tbX VALUES "
             "(1, 'Alpha', 5, 2.5, '2024-03-10 08:00:00', NULL),"
             "(2, 'beta', 3, 10.0, '2024-03-16 23:59:59', 'x'),"
             "(3, 'Gamma ', 0, NULL, '2023-12-31 12:00:00', '   '),"
             "(4, 'ÉCOLE', 7, 1.25, '2024-02-29 00:00:00', 'Note')");
        // Row 1 of the first table has two matches here, row 2 has one and row 3 has none, so an
        // outer join shows repeated rows as well as a NULL.
        exec("CREATE TABLE STATION__tbY (id INTEGER PRIMARY KEY, xid INTEGER, label TEXT COLLATE SQLSERVER)");
        exec("INSERT INTO STATION__tbY VALUES (1, 1, 'one'), (2, 1, 'uno'), (3, 2, 'two')");
    }
    // Runs even after a failed SetUp; closing a null handle does nothing in SQLite.
    void TearDown() override { sqlite3_close(handle); }

    // Runs plain SQLite text without translating it. ASSERT_EQ needs a function that returns void
    // and leaves only this helper, so SetUp still carries on with its next call after a failure.
    void exec(const char *sql)
    {
        char *err = nullptr;
        ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    }

    // The rows as "v|v;v|v", NULL as "NULL"; an SQLite error as "ERROR: …".
    std::string run(const char *tsql, const std::vector<Arg> &args = {})
    {
        // Held in a named variable because constData() must stay valid while SQLite reads it. A
        // DbError from translate is not caught here; it leaves before a statement exists, so there
        // is nothing to finalize.
        const QByteArray sql = translate(QString::fromUtf8(tsql)).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        // If preparing fails, SQLite leaves stmt null, so returning early leaks nothing. The
        // translated SQL is added to the message because the caller only knows the T-SQL.
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("ERROR: ") + sqlite3_errmsg(handle) + " in " + sql.toStdString();
        for (size_t i = 0; i < args.size(); ++i) {
            // SQLite numbers parameters from 1, so args[0] fills the first '?' of the translated
            // text.
            const int k = int(i + 1);
            // get_if gives null unless the variant holds that type, which leaves nullptr for the
            // final branch. Text is bound with SQLITE_TRANSIENT so that SQLite copies it: the
            // temporary UTF-8 array is gone as soon as the bind statement ends, well before the
            // first step.
            if (const auto *v = std::get_if<qint64>(&args[i]))
                sqlite3_bind_int64(stmt, k, *v);
            else if (const auto *d = std::get_if<double>(&args[i]))
                sqlite3_bind_double(stmt, k, *d);
            else if (const auto *s = std::get_if<QString>(&args[i]))
                sqlite3_bind_text(stmt, k, s->toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, k);
        }
        QStringList rows;
        // Declared outside the loop because its last value tells a normal end from an error.
        int rc;
        // Statements that change data return no rows, so a successful INSERT, UPDATE or DELETE
        // gives an empty string, as does a SELECT that finds nothing.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList cells;
            // The type is asked for before the text, since sqlite3_column_text may convert the
            // value and the type is not defined after that. The check also keeps the null pointer
            // of a NULL cell from being read as an empty string.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                cells << (sqlite3_column_type(stmt, c) == SQLITE_NULL
                              ? QStringLiteral("NULL")
                              : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
            rows << cells.join(QLatin1Char('|'));
        }
        std::string out = rows.join(QLatin1Char(';')).toStdString();
        // An error while stepping replaces the rows gathered so far. The message is fetched before
        // finalize, because later calls on the connection can overwrite it.
        if (rc != SQLITE_DONE)
            out = std::string("ERROR: ") + sqlite3_errmsg(handle);
        sqlite3_finalize(stmt);
        return out;
    }

    // Must stay alive as long as the connection, which was given its address.
    db::ServerEnvironment env;
    sqlite3 *handle = nullptr;
};

// A statement, the values for its '?' in order, and the result in the flattened form that run
// returns, which may also be an error text.
struct Outcome {
    const char *tsql;
    std::vector<Arg> args;
    const char *rows;
};

// Shows that the translated text, the registered functions and the collation work together. Errors
// count as answers too: for row 1, qty - 5 is 0, so the division has to fail with the server's
// message instead of giving the NULL that SQLite's own '/' would.
TEST_F(TranslatedQuery, AnswersWhatSqlServerAnswers)
{
    // Several results follow server rules that differ from plain arithmetic. AVG over 5, 3, 0 and
    // 7 is 15 / 4 cut to 3. DATEDIFF counts boundaries crossed, so 23:59:59 to 14:30 on the same
    // day is 14 - 23 = -9 hours, and 2023-12-31 to March 2024 is one year. LEN ignores trailing
    // blanks: 'Gamma ' gives 5 and the blank note 0. Grouping by ISNULL(note, 'X') puts the NULL
    // together with 'x', hence the counts 1, 1 and 2.
    const Outcome cases[] = {
        {"SELECT TOP 2 id FROM station..tbX ORDER BY id DESC", {}, "4;3"},
        {"SELECT TOP (?) id FROM station..tbX ORDER BY id", {qint64(3)}, "1;2;3"},
        {"SELECT TOP 1 id FROM station..tbX WHERE qty > 0 UNION ALL SELECT TOP 1 id FROM station..tbX WHERE qty = 0 "
         "ORDER BY id DESC",
         {},
         "3;1"},
        {"SELECT (SELECT TOP 1 name FROM station..tbX ORDER BY qty DESC)", {}, "ÉCOLE"},
        {"SELECT tbX.id FROM Station.dbo.tbX WHERE tbX.qty = 3", {}, "2"},
        {"SELECT x.id, y.label FROM station..tbX x LEFT OUTER JOIN station..tbY y ON y.xid = x.id "
         "WHERE x.id <= 3 ORDER BY x.id, y.label",
         {},
         "1|one;1|uno;2|two;3|NULL"},
        // the server collation: letter case, trailing blanks, accented capitals
        {"SELECT id FROM station..tbX WHERE name = 'ALPHA' OR name = 'gamma' OR name = ?", {QString("école")},
         "1;3;4"},
        {"SELECT id FROM station..tbX WHERE ISNULL(note, '') = '' ORDER BY id", {}, "1;3"},
        {"SELECT id FROM station..tbX WHERE UPPER(name) IN ('ALPHA', 'beta') ORDER BY id", {}, "1;2"},
        {"SELECT id FROM station..tbX WHERE name LIKE 'é%' OR name LIKE '_ETA'", {}, "2;4"},
        {"SELECT id FROM station..tbX WHERE 'abc' = 'ABC ' AND id = 1", {}, "1"},
        // '+' on text, numbers and dates
        {"SELECT name + '/' + CONVERT(varchar(10), qty) FROM station..tbX WHERE id = 1", {}, "Alpha/5"},
        {"SELECT qty + 1, price + qty, qty + '4' FROM station..tbX WHERE id = 1", {}, "6|7.5|9"},
        {"SELECT born + 1, born - 0.5 FROM station..tbX WHERE id = 1", {}, "2024-03-11 08:00:00|2024-03-09 20:00:00"},
        {"SELECT GETDATE() - 1, HOST_NAME()", {}, "2024-03-15 14:30:00|WARD-3"},
        {"SELECT CASE WHEN qty > 4 THEN 'many' ELSE 'few' END + '!' FROM station..tbX ORDER BY id", {},
         "many!;few!;few!;many!"},
        {"SELECT Total = qty * 2 + 1 FROM station..tbX WHERE id = 2", {}, "7"},
        {"SELECT name + qty FROM station..tbX WHERE id = 1", {},
         "ERROR: Conversion failed when converting the varchar value 'Alpha' to data type int."},
        {"SELECT qty / (qty - 5) FROM station..tbX WHERE id = 1", {}, "ERROR: Divide by zero error encountered."},
        // CONVERT and the date functions
        {"SELECT CONVERT(varchar(10), born, 101), CONVERT(varchar(23), born, 121) FROM station..tbX WHERE id = 4", {},
         "02/29/2024|2024-02-29 00:00:00.000"},
        {"SELECT CONVERT(datetime, CONVERT(varchar(10), born, 101)) FROM station..tbX WHERE id = 2", {},
         "2024-03-16 00:00:00"},
        {"SELECT CAST(price AS int), CAST(qty AS decimal(5, 2)) FROM station..tbX WHERE id = 1", {}, "2|5"},
        {"SELECT DATEPART(dw, born) FROM station..tbX WHERE id IN (1, 2) ORDER BY id", {}, "1;7"},
        {"SELECT DATEDIFF(day, born, GETDATE()), DATEDIFF(hh, born, GETDATE()) FROM station..tbX WHERE id = 2", {},
         "0|-9"},
        {"SELECT DATEDIFF(yy, born, GETDATE()) FROM station..tbX WHERE id = 3", {}, "1"},
        {"SELECT COUNT(*) FROM station..tbX WHERE born >= DATEADD(day, -7, GETDATE())", {}, "2"},
        {"SELECT id FROM station..tbX WHERE YEAR(born) = ? AND MONTH(born) = 2", {qint64(2024)}, "4"},
        // text functions and aggregates
        {"SELECT LEN(name), LEN(note), SUBSTRING(name, 2, 3) FROM station..tbX WHERE id = 3", {}, "5|0|amm"},
        {"SELECT LEFT(name, 2), RIGHT(name, 3), CHARINDEX('PH', name) FROM station..tbX WHERE id = 1", {},
         "Al|pha|3"},
        {"SELECT ROUND(price, 1), ISNULL(note, '-') FROM station..tbX WHERE id = 4", {}, "1.3|Note"},
        {"SELECT AVG(qty), SUM(qty), COUNT(note) FROM station..tbX", {}, "3|15|3"},
        {"SELECT COUNT(*) FROM station..tbX GROUP BY ISNULL(note, 'X') ORDER BY 1", {}, "1;1;2"},
    };
    for (const Outcome &c : cases) {
        SCOPED_TRACE(c.tsql);
        // The rows of the table only read data, so they can share one database and don't depend on
        // each other's order.
        EXPECT_EQ(run(c.tsql, c.args), c.rows);
    }
}

// The steps build on one another and must keep their order. gtest makes a new fixture for each
// test, so the changes don't reach the other one.
TEST_F(TranslatedQuery, ChangesRowsLikeSqlServer)
{
    // qty and note are left out and so start as NULL, which the following update relies on.
    EXPECT_EQ(run("INSERT INTO station..tbX (id, name, born) VALUES (?, N'Zeta', GETDATE())", {qint64(9)}), "");
    // The values fill the '?' from left to right: ISNULL(NULL, 0) + 10 gives 10, 'n' + '1' gives
    // n1, and ZETA finds the stored 'Zeta' through the collation.
    EXPECT_EQ(run("UPDATE station..tbX SET qty = ISNULL(qty, 0) + ?, note = 'n' + ? WHERE name = ?",
                  {qint64(10), QString("1"), QString("ZETA")}),
              "");
    EXPECT_EQ(run("SELECT qty, note, born FROM station..tbX WHERE id = 9"), "10|n1|2024-03-16 14:30:00");
    // Covers the form without FROM, with a column qualified by the bare table name, which resolves
    // only if the renamed table gets that name as an alias.
    EXPECT_EQ(run("DELETE station..tbX WHERE tbX.id = ?", {qint64(9)}), "");
    EXPECT_EQ(run("DELETE FROM station..tbX WHERE qty = 0"), "");
    // Row 9 went with the first delete and row 3, the only one with a quantity of 0, with the
    // second.
    EXPECT_EQ(run("SELECT id FROM station..tbX ORDER BY id"), "1;2;4");
}

} // namespace
