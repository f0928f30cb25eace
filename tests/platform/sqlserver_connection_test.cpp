#include "platform/db/SqlServerConnection.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <functional>

using db::Decimal;
using db::DbError;
using db::Recordset;
using db::SqlServerConnection;
using db::SqlServerOptions;

namespace {

// Messages of unixODBC and of this layer when a driver is not there at all.
bool isMissingDriver(const QString &text)
{
    return text.contains(QLatin1String("Can't open lib")) || text.contains(QLatin1String("Data source name not found"))
        || text.contains(QLatin1String("(QODBC) is not installed"));
}

SqlServerOptions wardOptions()
{
    SqlServerOptions o;
    o.server = QStringLiteral("db01.ward.local");
    o.database = QStringLiteral("STATION");
    o.user = QStringLiteral("nurse_app");
    o.password = QStringLiteral("s3cret-Pw");
    o.hostName = QStringLiteral("WARD3-PC");
    return o;
}

// ---------------------------------------------------------------------------
// Connection text

struct ConnectionTextCase {
    const char *name;
    std::function<void(SqlServerOptions &)> change;
    QString expected;
};

TEST(SqlServerConnectionText, BuiltFromFields)
{
    const QString tail = QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;APP=Nursing Station;WSID=WARD3-PC");
    const QString head = QStringLiteral("DRIVER={FreeTDS};SERVER=db01.ward.local;PORT=1433;DATABASE=STATION;UID=nurse_app;");
    const ConnectionTextCase cases[] = {
        {"FreeTDS fields", [](SqlServerOptions &) {}, head + "PWD=s3cret-Pw;" + tail},
        {"semicolon braced", [](SqlServerOptions &o) { o.password = "pa;ss"; }, head + "PWD={pa;ss};" + tail},
        {"closing brace inside braces doubled", [](SqlServerOptions &o) { o.password = "pa;ss}word"; },
         head + "PWD={pa;ss}}word};" + tail},
        {"leading brace braced", [](SqlServerOptions &o) { o.password = "{pass"; }, head + "PWD={{pass};" + tail},
        {"brace that needs no quoting left alone", [](SqlServerOptions &o) { o.password = "pa}ss{"; },
         head + "PWD=pa}ss{;" + tail},
        {"blanks at the ends braced", [](SqlServerOptions &o) { o.password = " pass "; }, head + "PWD={ pass };" + tail},
        {"named instance leaves the port to the browser",
         [](SqlServerOptions &o) { o.server = "db01\\WARD"; },
         "DRIVER={FreeTDS};SERVER=db01\\WARD;DATABASE=STATION;UID=nurse_app;PWD=s3cret-Pw;" + tail},
        {"host,port keeps its own port", [](SqlServerOptions &o) { o.server = "db01,1500"; },
         "DRIVER={FreeTDS};SERVER=db01,1500;DATABASE=STATION;UID=nurse_app;PWD=s3cret-Pw;" + tail},
        {"Microsoft driver takes the port after a comma",
         [](SqlServerOptions &o) { o.driver = "ODBC Driver 18 for SQL Server"; },
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=db01.ward.local,1433;DATABASE=STATION;UID=nurse_app;"
         "PWD=s3cret-Pw;APP=Nursing Station;WSID=WARD3-PC"},
        {"FreeTDS named by its library path",
         [](SqlServerOptions &o) { o.driver = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"; },
         "DRIVER={/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so};SERVER=db01.ward.local;PORT=1433;DATABASE=STATION;"
         "UID=nurse_app;PWD=s3cret-Pw;" + tail},
        {"no login and no TDS version",
         [](SqlServerOptions &o) { o.user.clear(); o.password.clear(); o.tdsVersion.clear(); },
         "DRIVER={FreeTDS};SERVER=db01.ward.local;PORT=1433;DATABASE=STATION;"
         "ClientCharset=UTF-8;APP=Nursing Station;WSID=WARD3-PC"},
        {"application name with a semicolon", [](SqlServerOptions &o) { o.applicationName = "Ward;3"; },
         head + "PWD=s3cret-Pw;TDS_Version=7.4;ClientCharset=UTF-8;APP={Ward;3};WSID=WARD3-PC"},
        {"raw text passed through untouched",
         [](SqlServerOptions &o) { o.connectionString = "DSN=Hospital;UID=x;PWD={a;b}"; },
         "DSN=Hospital;UID=x;PWD={a;b}"},
    };
    for (const auto &c : cases) {
        SqlServerOptions o = wardOptions();
        c.change(o);
        EXPECT_EQ(SqlServerConnection::buildConnectionString(o), c.expected) << c.name;
    }
}

TEST(SqlServerConnectionText, HostNameDefaultsToTheMachine)
{
    SqlServerOptions o = wardOptions();
    o.hostName.clear();
    EXPECT_EQ(SqlServerConnection::connectionStringValue(SqlServerConnection::buildConnectionString(o), "WSID"),
              QSysInfo::machineHostName());
}

// Whatever a password holds, reading the built text back as ODBC does gives
// the password, and the keywords after it are not swallowed.
TEST(SqlServerConnectionText, AwkwardPasswordsReadBackIntact)
{
    const QString passwords[] = {"pa;ss", "pa;ss}word", "{pass", "pa}ss", " pass ", "a=b;c=d", "}{;", "x}}", "{}"};
    for (const QString &pw : passwords) {
        SqlServerOptions o = wardOptions();
        o.password = pw;
        const QString text = SqlServerConnection::buildConnectionString(o);
        EXPECT_EQ(SqlServerConnection::connectionStringValue(text, "PWD"), pw) << text.toStdString();
        EXPECT_EQ(SqlServerConnection::connectionStringValue(text, "TDS_Version"), "7.4") << text.toStdString();
    }
}

TEST(SqlServerConnectionText, ValueOfAKeyword)
{
    struct Case {
        QString text, keyword, expected;
    };
    const Case cases[] = {
        {"DRIVER={SQLite3};Database=/tmp/a.db", "DATABASE", "/tmp/a.db"},
        {"Server = db01 ; Database=X", "server", "db01"},
        {"PWD={a;b}}c};UID=u", "UID", "u"},
        {"PWD={a;b}}c};UID=u", "PWD", "a;b}c"},
        {"DRIVER={FreeTDS};SERVER=db01", "DATABASE", ""},
        {"", "SERVER", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlServerConnection::connectionStringValue(c.text, c.keyword), c.expected) << c.text.toStdString();
}

// ---------------------------------------------------------------------------
// Statement texts

TEST(SqlServerStatementText, ProcedureCall)
{
    struct Case {
        QString name;
        int args;
        QString expected;
    };
    const Case cases[] = {
        {"STATION..sp_Name", 0, "EXEC [STATION]..[sp_Name]"},
        {"station.dbo.sp_Name", 1, "EXEC [STATION]..[sp_Name] ?"},
        {"sp_Name", 3, "EXEC [sp_Name] ?, ?, ?"},
        {"[STATION].[dbo].[sp Name]", 2, "EXEC [STATION]..[sp Name] ?, ?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlServerConnection::procedureCallText(c.name, c.args), c.expected) << c.name.toStdString();
}

TEST(SqlServerStatementText, ProcedureNamesThatAreNotIdentifiersRejected)
{
    const QString names[] = {"", "sp_Name; DROP TABLE x", "STATION..sp_Name --", "a.b.c.d", "sp'Name", "[sp]Name]"};
    for (const QString &name : names)
        EXPECT_THROW(SqlServerConnection::procedureCallText(name, 1), DbError) << name.toStdString();
}

TEST(SqlServerStatementText, NextNumber)
{
    EXPECT_EQ(SqlServerConnection::nextNumberText("STATION..CHARGE_SERIES", "LAST_NO"),
              "DECLARE @drawn TABLE (drawn_value bigint); "
              "UPDATE TOP (1) [STATION].dbo.[CHARGE_SERIES] SET [LAST_NO] = CAST([LAST_NO] AS bigint) + 1 "
              "OUTPUT inserted.[LAST_NO] INTO @drawn; "
              "SELECT drawn_value FROM @drawn");
    EXPECT_TRUE(SqlServerConnection::nextNumberText("CHARGE_SERIES", "LAST_NO")
                    .contains("UPDATE TOP (1) dbo.[CHARGE_SERIES] SET"));
}

TEST(SqlServerStatementText, NextNumberRejectsNamesThatAreNotIdentifiers)
{
    const QString columns[] = {"", "LAST_NO]", "LAST NO", "1ST", "x;--", "[LAST_NO]"};
    for (const QString &column : columns)
        EXPECT_THROW(SqlServerConnection::nextNumberText("STATION..SERIES", column), DbError) << column.toStdString();
    EXPECT_THROW(SqlServerConnection::nextNumberText("STATION..SERIES; DROP TABLE x", "LAST_NO"), DbError);
}

// A save's hold on SQL Server: an exclusive application lock owned by the
// transaction (the server lets it go at the commit or rollback), taken in
// the station database whatever database the desktop's settings open, so
// that every desktop's save meets on it; its resource and wait bound, its
// wait shorter than the command's timeout; a lock not granted refuses the
// save with a clear text.
TEST(SqlServerStatementText, HoldIsTheTransactionsApplicationLock)
{
    const QString sql = SqlServerConnection::holdText();
    EXPECT_EQ(sql, "DECLARE @result int; "
                   "EXEC @result = STATION..sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                   "@LockOwner = 'Transaction', @LockTimeout = ?; "
                   "SELECT @result AS Result");
    EXPECT_EQ(db::Hold::admission(" 261113 ").resource, "NursingStation/admission/261113");

    const struct {
        int commandTimeout, waitMs;
    } waits[] = {{120, 30000}, {0, 30000}, {10, 9000}, {1, 0}};
    for (const auto &w : waits)
        EXPECT_EQ(SqlServerConnection::holdWaitMs(w.commandTimeout), w.waitMs) << w.commandTimeout;

    // Another desktop's save in the way is a busy refusal, which the error
    // box shows without the notice to IT; any other answer is a fault.
    using Kind = db::DbError::Kind;
    const struct {
        int result;
        const char *refusal;
        Kind kind;
    } results[] = {
        {-1, "Another desktop is saving for this patient. Nothing was saved: please try again in a moment.", Kind::Busy},
        {-2, "Another desktop is saving for this patient. Nothing was saved: please try again in a moment.", Kind::Busy},
        {-3,
         "Another desktop was saving for this patient at the same time (deadlock). Nothing was saved: please try again.",
         Kind::Busy},
        {-999, "The server refused the save's lock (sp_getapplock answered -999). Nothing was saved.", Kind::Statement},
    };
    EXPECT_EQ(SqlServerConnection::holdRefusal(0), "");
    EXPECT_EQ(SqlServerConnection::holdRefusal(1), "");
    for (const auto &r : results) {
        EXPECT_EQ(SqlServerConnection::holdRefusal(r.result), r.refusal) << r.result;
        EXPECT_EQ(SqlServerConnection::holdRefusalKind(r.result), r.kind) << r.result;
    }
}

// ---------------------------------------------------------------------------
// Values as the ODBC driver hands them over

TEST(SqlServerDriverValues, ConvertedToTheProgramsTypes)
{
    struct Case {
        const char *name;
        QMetaType::Type fieldType;
        int sqlType;
        QVariant value;
        QVariant expected;  // a Decimal, a qlonglong, a double, ... or invalid for NULL
    };
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
    const Case cases[] = {
        {"decimal text", QMetaType::Double, SQL_DECIMAL, QString("1234567.8912"),
         QVariant::fromValue(Decimal::fromUnits(12345678912))},
        {"numeric without leading zero", QMetaType::Double, SQL_NUMERIC, QString(".5000"),
         QVariant::fromValue(Decimal::fromUnits(5000))},
        {"negative money", QMetaType::Double, SQL_DECIMAL, QString("-0.0001"),
         QVariant::fromValue(Decimal::fromUnits(-1))},
        {"decimal as a double from a low-precision driver", QMetaType::Double, SQL_DECIMAL, QVariant(2.5),
         QVariant::fromValue(Decimal::fromUnits(25000))},
        {"decimal beyond the four-place range keeps its digits", QMetaType::Double, SQL_DECIMAL,
         QString("123456789012345678901234.5"), QString("123456789012345678901234.5")},
        {"float from FreeTDS", QMetaType::Double, SQL_DOUBLE, QString("0.1"), QVariant(0.1)},
        {"float from Microsoft's driver", QMetaType::Double, SQL_FLOAT, QString("1e-07"), QVariant(1e-07)},
        {"real", QMetaType::Float, SQL_REAL, QString("2.5"), QVariant(2.5)},
        {"int", QMetaType::Int, SQL_INTEGER, QVariant(42), QVariant(qlonglong(42))},
        {"bit", QMetaType::UInt, SQL_BIT, QVariant(1u), QVariant(qlonglong(1))},
        {"bigint", QMetaType::LongLong, SQL_BIGINT, QVariant(qlonglong(9007199254740993LL)),
         QVariant(qlonglong(9007199254740993LL))},
        {"date", QMetaType::QDate, SQL_TYPE_DATE, QVariant(QDate(2024, 3, 1)),
         QVariant(db::clockReading(QDate(2024, 3, 1)))},
        {"datetime", QMetaType::QDateTime, SQL_TYPE_TIMESTAMP, QVariant(stamp), QVariant(db::clockReading(stamp))},
        {"datetime in an hour New York skips", QMetaType::QDateTime, SQL_TYPE_TIMESTAMP,
         QVariant(QDateTime(QDate(2027, 3, 14), QTime(2, 30))),
         QVariant(db::clockReading(QDate(2027, 3, 14), QTime(2, 30)))},
        {"empty text is not NULL", QMetaType::QString, SQL_VARCHAR, QVariant(QString("")), QVariant(QString(""))},
        {"NULL text", QMetaType::QString, SQL_VARCHAR, QVariant(QMetaType::fromType<QString>()), QVariant()},
        {"NULL decimal", QMetaType::Double, SQL_DECIMAL, QVariant(QMetaType::fromType<double>()), QVariant()},
    };
    for (const auto &c : cases) {
        QSqlField field(QStringLiteral("f"), QMetaType(c.fieldType));
        field.setSqlType(c.sqlType);
        const QVariant got = SqlServerConnection::fromDriverValue(c.value, field);
        ASSERT_EQ(got.isValid(), c.expected.isValid()) << c.name;
        if (!c.expected.isValid())
            continue;
        ASSERT_EQ(got.userType(), c.expected.userType()) << c.name << ": " << got.typeName();
        if (c.expected.userType() == qMetaTypeId<Decimal>())
            EXPECT_EQ(got.value<Decimal>(), c.expected.value<Decimal>()) << c.name;
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Connecting

TEST(SqlServerConnect, FailureNamesTheDriverProblemButNotThePassword)
{
    struct Case {
        const char *name;
        SqlServerOptions options;
    };
    SqlServerOptions byFields = wardOptions();
    byFields.driver = QStringLiteral("NoSuchDriver");
    byFields.password = QStringLiteral("Ward;Secret}42");
    SqlServerOptions byText;
    byText.connectionString = QStringLiteral("DRIVER={NoSuchDriver};SERVER=db01;UID=u;PWD={Ward;Secret}}42}");
    const Case cases[] = {{"fields", byFields}, {"raw text", byText}};
    const qsizetype connectionsBefore = QSqlDatabase::connectionNames().size();
    for (const auto &c : cases) {
        try {
            SqlServerConnection::connect(c.options);
            ADD_FAILURE() << c.name << ": connected to a driver that does not exist";
        } catch (const DbError &e) {
            EXPECT_FALSE(e.description().isEmpty()) << c.name;
            EXPECT_FALSE(e.description().contains(QLatin1String("Secret"))) << c.name << ": " << e.what();
            EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore) << c.name << ": name not released";
        }
    }
}

// FreeTDS itself, against a port where nothing listens: the login fails with
// FreeTDS's text, and the awkward password neither breaks the connection text
// nor shows up in the message.
TEST(SqlServerConnect, FreeTdsRefusalKeepsThePasswordOut)
{
    SqlServerOptions o = wardOptions();
    o.server = QStringLiteral("127.0.0.1");
    o.port = 1;
    o.password = QStringLiteral("Ward;Secret}42");
    o.loginTimeoutSeconds = 3;
    try {
        SqlServerConnection::connect(o);
        FAIL() << "connected to a closed port";
    } catch (const DbError &e) {
        if (isMissingDriver(e.description()))
            GTEST_SKIP() << "The FreeTDS ODBC driver is not registered in odbcinst.ini (package tdsodbc): "
                         << e.what();
        EXPECT_TRUE(e.description().contains(QLatin1String("FreeTDS"))) << e.what();
        EXPECT_FALSE(e.description().contains(QLatin1String("Secret"))) << e.what();
    }
}

// ---------------------------------------------------------------------------
// The real ODBC path: Qt's ODBC driver, unixODBC and the SQLite ODBC driver
// in place of SQL Server's. The SQLite driver understands neither EXEC nor
// sys.procedures nor UPDATE ... OUTPUT, so those stay with the texts above.

class SqlServerOverOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QString missing;
        m_conn = connectTo(m_dir.filePath(QStringLiteral("ward.db")), &missing);
        if (!missing.isEmpty())
            GTEST_SKIP() << "The SQLite3 ODBC driver is not registered in odbcinst.ini (package libsqliteodbc); "
                            "the ODBC path is not exercised: "
                         << missing.toStdString();
        ASSERT_TRUE(m_conn);
        m_conn->execute(QStringLiteral(
            "CREATE TABLE notes (id integer, body varchar(200), taken_at timestamp, done bit)"));
    }

    static std::unique_ptr<SqlServerConnection> connectTo(const QString &file, QString *missingDriver = nullptr,
                                                          const QString &driverOptions = {})
    {
        SqlServerOptions o;
        o.connectionString = QStringLiteral("DRIVER={SQLite3};Database=%1").arg(file) + driverOptions;
        try {
            return SqlServerConnection::connect(o);
        } catch (const DbError &e) {
            if (missingDriver && isMissingDriver(e.description()))
                *missingDriver = e.description();
            else
                ADD_FAILURE() << "connect: " << e.what();
        }
        return nullptr;
    }

    int count(const QString &where = QStringLiteral("1 = 1"), const db::Params &params = {})
    {
        const Recordset rs = m_conn->open(QStringLiteral("SELECT COUNT(*) FROM notes WHERE ") + where, params);
        return int(rs.integer(0));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SqlServerConnection> m_conn;
};

TEST_F(SqlServerOverOdbc, BoundTextIsStoredAndFoundLiterally)
{
    const QString texts[] = {
        "O'Brien", "'; DROP TABLE notes; --", "100%", "_", "Müller-Łukasiewicz Ñandú", "東京 病棟", "a\"b", "",
    };
    int id = 0;
    for (const QString &t : texts)
        EXPECT_EQ(m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {++id, t}), 1) << t.toStdString();
    id = 0;
    for (const QString &t : texts) {
        ++id;
        const Recordset rs = m_conn->open("SELECT id, body FROM notes WHERE body = ?", {t});
        ASSERT_EQ(rs.recordCount(), 1) << t.toStdString();
        EXPECT_EQ(rs.integer("id"), id) << t.toStdString();
        EXPECT_EQ(rs.value("body").toString(), t);
    }
    EXPECT_EQ(count(), int(std::size(texts)));
}

TEST_F(SqlServerOverOdbc, NullAndEmptyTextKeptApart)
{
    m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {1, db::Null});
    m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {2, ""});
    const Recordset rs = m_conn->open("SELECT body FROM notes ORDER BY id");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.at(0, 0).isValid());
    EXPECT_TRUE(rs.at(1, 0).isValid());
    EXPECT_EQ(rs.at(1, 0).typeId(), QMetaType::QString);
    EXPECT_EQ(count("body IS NULL"), 1);
    EXPECT_EQ(count("body = ?", {""}), 1);
}

// Bound as its plain text, a Decimal keeps every digit; a double would turn
// the largest amount into 9.22337203685478e+14. The column is text because
// SQLite itself would turn a decimal column's value into a double, and the
// SQLite driver reports decimal columns as text anyway: the conversion of SQL
// Server's decimal columns to Decimal is covered by SqlServerDriverValues.
TEST_F(SqlServerOverOdbc, DecimalBoundExactly)
{
    m_conn->execute("CREATE TABLE charges (id integer, amount varchar(40))");
    const Decimal amounts[] = {*Decimal::parse("1234567.8912"), *Decimal::parse("-0.0001"),
                               *Decimal::parse("922337203685477.5807")};
    int id = 0;
    for (const Decimal &a : amounts)
        m_conn->execute("INSERT INTO charges (id, amount) VALUES (?, ?)", {++id, a});
    Recordset rs = m_conn->open("SELECT amount FROM charges ORDER BY id");
    ASSERT_EQ(rs.recordCount(), int(std::size(amounts)));
    for (const Decimal &a : amounts) {
        EXPECT_EQ(rs.text("amount"), a.toPlainString());
        EXPECT_EQ(rs.number("amount"), a) << rs.text("amount").toStdString();
        rs.moveNext();
    }
    EXPECT_EQ(m_conn->open("SELECT id FROM charges WHERE amount = ?", {amounts[2]}).integer(0), 3);
}

TEST_F(SqlServerOverOdbc, DateTimeRoundTrip)
{
    const QDateTime at = db::clockReading(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
    m_conn->execute("INSERT INTO notes (id, taken_at) VALUES (?, ?)", {1, at});
    m_conn->execute("INSERT INTO notes (id, taken_at) VALUES (?, ?)", {2, QDate(2024, 3, 1)});
    const Recordset rs = m_conn->open("SELECT taken_at FROM notes ORDER BY id");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.at(0, 0).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs.at(0, 0).toDateTime(), at);
    EXPECT_EQ(rs.at(1, 0).toDateTime(), db::clockReading(QDate(2024, 3, 1)));
    EXPECT_EQ(count("taken_at > ?", {db::clockReading(QDate(2024, 2, 29))}), 2);

    // The driver hands a reading over as the desktop's local time: one in
    // the hour New York skips (the tests' desktop's zone) comes back as the
    // reading it was, not as an invalid time.
    const QDateTime skipped = db::clockReading(QDate(2027, 3, 14), QTime(2, 30));
    m_conn->execute("INSERT INTO notes (id, taken_at) VALUES (?, ?)", {3, skipped});
    EXPECT_EQ(m_conn->open("SELECT taken_at FROM notes WHERE id = 3").at(0, 0).toDateTime(), skipped);
}

TEST_F(SqlServerOverOdbc, WholeNumbersAndBooleans)
{
    m_conn->execute("INSERT INTO notes (id, done) VALUES (?, ?)", {7, true});
    m_conn->execute("INSERT INTO notes (id, done) VALUES (?, ?)", {8, false});
    const Recordset rs = m_conn->open("SELECT id, done FROM notes ORDER BY id");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.at(0, 0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.at(0, 0).toLongLong(), 7);
    EXPECT_EQ(rs.at(0, 1).toLongLong(), 1);
    EXPECT_EQ(rs.at(1, 1).toLongLong(), 0);
}

TEST_F(SqlServerOverOdbc, RowsAffected)
{
    for (int id = 1; id <= 3; ++id)
        m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {id, "x"});
    EXPECT_EQ(m_conn->execute("UPDATE notes SET body = ? WHERE id <= ?", {"y", 2}), 2);
    EXPECT_EQ(m_conn->execute("DELETE FROM notes WHERE id = ?", {99}), 0);
}

// LongNames=1: by default the SQLite driver cuts a column name at its last
// dot (it takes the part before for a table name); SQL Server's drivers hand
// an alias over as written.
TEST_F(SqlServerOverOdbc, ColumnNamesWithBlanksAndDots)
{
    auto longNames = connectTo(m_dir.filePath(QStringLiteral("ward.db")), nullptr, QStringLiteral(";LongNames=1"));
    ASSERT_TRUE(longNames);
    const Recordset rs = longNames->open("SELECT ? AS [TRANS. NO], ? AS [Patient Name]", {12, "x"});
    EXPECT_EQ(rs.columnNames(), QStringList({"TRANS. NO", "Patient Name"}));
    EXPECT_EQ(rs.integer("trans. no"), 12);
    EXPECT_EQ(rs.text("Patient Name"), "x");
}

TEST_F(SqlServerOverOdbc, EmptyResultKeepsItsColumns)
{
    const Recordset rs = m_conn->open("SELECT id, body FROM notes WHERE id = ?", {1});
    EXPECT_TRUE(rs.isEmpty());
    EXPECT_EQ(rs.columnNames(), QStringList({"id", "body"}));
}

TEST_F(SqlServerOverOdbc, RolledBackTransactionLeavesTheTableUnchanged)
{
    m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {1, "kept"});
    m_conn->beginTransaction();
    EXPECT_TRUE(m_conn->inTransaction());
    m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {2, "gone"});
    m_conn->execute("UPDATE notes SET body = ? WHERE id = ?", {"changed", 1});
    m_conn->rollbackTransaction();
    EXPECT_FALSE(m_conn->inTransaction());
    const Recordset rs = m_conn->open("SELECT id, body FROM notes");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("body"), "kept");
}

// Only the outermost commit commits: a second connection does not see the
// row after the inner one.
TEST_F(SqlServerOverOdbc, NestedCommitCommitsAtTheOutermost)
{
    auto other = connectTo(m_dir.filePath(QStringLiteral("ward.db")));
    ASSERT_TRUE(other);
    const auto seenByOther = [&] { return int(other->open("SELECT COUNT(*) FROM notes").integer(0)); };

    m_conn->beginTransaction();
    m_conn->beginTransaction();
    m_conn->execute("INSERT INTO notes (id) VALUES (?)", {1});
    m_conn->commitTransaction();
    EXPECT_TRUE(m_conn->inTransaction());
    EXPECT_EQ(seenByOther(), 0);
    m_conn->commitTransaction();
    EXPECT_FALSE(m_conn->inTransaction());
    EXPECT_EQ(seenByOther(), 1);
}

TEST_F(SqlServerOverOdbc, InnerRollbackUndoesEverything)
{
    m_conn->beginTransaction();
    m_conn->execute("INSERT INTO notes (id) VALUES (?)", {1});
    m_conn->beginTransaction();
    m_conn->execute("INSERT INTO notes (id) VALUES (?)", {2});
    m_conn->rollbackTransaction();
    EXPECT_FALSE(m_conn->inTransaction());
    EXPECT_EQ(count(), 0);
    // The outer level's commit now has nothing to commit, as on SQL Server.
    try {
        m_conn->commitTransaction();
        FAIL() << "commit after the rollback";
    } catch (const DbError &e) {
        EXPECT_EQ(e.description(), "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    }
}

TEST_F(SqlServerOverOdbc, CommitOrRollbackWithoutTransactionThrows)
{
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const Case cases[] = {
        {[&] { m_conn->commitTransaction(); }, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."},
        {[&] { m_conn->rollbackTransaction(); },
         "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for: " << c.message.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.description(), c.message);
        }
    }
}

TEST_F(SqlServerOverOdbc, TransactionGuardRollsBackUnlessCommitted)
{
    {
        db::Transaction t(*m_conn, db::Hold::ownRecordOnly());
        m_conn->execute("INSERT INTO notes (id) VALUES (?)", {1});
    }
    EXPECT_FALSE(m_conn->inTransaction());
    EXPECT_EQ(count(), 0);
    {
        db::Transaction t(*m_conn, db::Hold::ownRecordOnly());
        m_conn->execute("INSERT INTO notes (id) VALUES (?)", {2});
        t.commit();
    }
    EXPECT_EQ(count(), 1);
}

// A save that decides from what it reads begins its transaction with its
// hold: the application lock is the first statement sent in the
// transaction, before any read (the SQLite driver refuses the T-SQL, and the
// error carries what was sent), the test seam's moment comes just before it,
// and a hold that fails leaves no transaction open. Outside a transaction a
// hold is refused without sending anything.
TEST_F(SqlServerOverOdbc, AHoldIsTheFirstStatementOfItsTransaction)
{
    QStringList seen;
    m_conn->setBeforeLockHook([&](const QString &resource) { seen << resource; });
    EXPECT_THROW(m_conn->hold(db::Hold::admission("261113")), DbError);
    EXPECT_TRUE(seen.isEmpty());
    try {
        db::Transaction tx(*m_conn, db::Hold::admission("261113"));
        m_conn->execute("INSERT INTO notes (id) VALUES (?)", {1});
        tx.commit();
        ADD_FAILURE() << "the SQLite driver accepted T-SQL";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sql(), SqlServerConnection::holdText());
    }
    EXPECT_EQ(seen, QStringList{"NursingStation/admission/261113"});
    EXPECT_FALSE(m_conn->inTransaction());
    EXPECT_EQ(count(), 0);
}

// The server keeps declared lengths itself (it cuts an argument to its
// parameter and refuses a value too long for its column); the layer passes
// every text whole so that the server's rule is the one that applies, and
// refuses a text holding NUL, which the driver would cut there, before it
// reaches the driver, as the demo database does.
TEST_F(SqlServerOverOdbc, TextsReachTheServerWholeAndNulIsRefused)
{
    const QString longText = QString(5000, QLatin1Char('x')) + QStringLiteral("ÑÑ😀");
    m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {1, longText});
    EXPECT_EQ(m_conn->open("SELECT body FROM notes WHERE id = 1").text(0), longText);

    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    for (const bool rows : {true, false}) {
        try {
            if (rows)
                m_conn->open("SELECT id FROM notes WHERE body = ?", {withNul});
            else
                m_conn->execute("INSERT INTO notes (id, body) VALUES (?, ?)", {2, withNul});
            ADD_FAILURE() << "NUL accepted";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.description().contains("Parameter 2") || e.description().contains("Parameter 1")) << e.what();
            EXPECT_TRUE(e.description().contains("NUL")) << e.what();
        }
    }
    try {
        m_conn->callProcedure("STATION..sp_Save_Station_Logs", {"1", withNul});
        ADD_FAILURE() << "NUL accepted by a procedure call";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains("Parameter 2")) << e.what();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(SqlServerOverOdbc, BadStatementThrowsTheDriversText)
{
    struct Case {
        QString sql;
        QString fragment;
    };
    const Case cases[] = {
        {"SELEC id FROM notes", "syntax error"},
        {"SELECT id FROM no_such_table", "no such table"},
        {"INSERT INTO notes (no_such_column) VALUES (?)", "no_such_column"},
    };
    for (const auto &c : cases) {
        for (const bool rows : {true, false}) {
            try {
                if (rows)
                    m_conn->open(c.sql, {1});
                else
                    m_conn->execute(c.sql, {1});
                ADD_FAILURE() << "no error for " << c.sql.toStdString();
            } catch (const DbError &e) {
                EXPECT_TRUE(e.description().contains(c.fragment)) << e.what();
                EXPECT_EQ(e.sql(), c.sql);
            }
        }
    }
    // The connection is still usable afterwards.
    EXPECT_EQ(count(), 0);
}

TEST_F(SqlServerOverOdbc, QueryTimeoutReachesTheOdbcStatement)
{
    QSqlQuery odbc(QSqlDatabase::database(m_conn->connectionName(), false));
    ASSERT_TRUE(odbc.prepare("SELECT id FROM notes"));
    EXPECT_TRUE(SqlServerConnection::applyQueryTimeout(odbc, 30));

    // A statement of another Qt driver carries no ODBC handle and is left alone.
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("timeout-probe"));
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        if (sqlite.open()) {
            QSqlQuery other(sqlite);
            ASSERT_TRUE(other.prepare("SELECT 1"));
            EXPECT_FALSE(SqlServerConnection::applyQueryTimeout(other, 30));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("timeout-probe"));
}

TEST_F(SqlServerOverOdbc, NamesComeFromTheRawConnectionText)
{
    EXPECT_EQ(m_conn->databaseName(), m_dir.filePath(QStringLiteral("ward.db")));
    EXPECT_EQ(m_conn->serverName(), QString());
    EXPECT_EQ(m_conn->hostName(), QSysInfo::machineHostName());
    EXPECT_EQ(m_conn->backend(), db::Connection::Backend::SqlServer);

    SqlServerOptions o;
    o.connectionString =
        QStringLiteral("DRIVER={SQLite3};Database=%1;WSID=WARD3-PC").arg(m_dir.filePath(QStringLiteral("ward.db")));
    EXPECT_EQ(SqlServerConnection::connect(o)->hostName(), "WARD3-PC");
}

// A raw text naming an ODBC data source: Qt's ODBC driver would put its own
// "DSN=" before it.
TEST_F(SqlServerOverOdbc, DataSourceNameInTheRawText)
{
    const QString ini = m_dir.filePath(QStringLiteral("odbc.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[NsWardTest]\nDriver=SQLite3\nDatabase=%1\n")
                    .arg(m_dir.filePath(QStringLiteral("ward.db")))
                    .toUtf8());
    }
    const QByteArray previous = qgetenv("ODBCINI");
    const bool hadPrevious = qEnvironmentVariableIsSet("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(ini));
    SqlServerOptions o;
    o.connectionString = QStringLiteral("DSN=NsWardTest;");
    try {
        auto viaDsn = SqlServerConnection::connect(o);
        m_conn->execute("INSERT INTO notes (id) VALUES (?)", {5});
        EXPECT_EQ(viaDsn->open("SELECT id FROM notes").integer(0), 5);
    } catch (const DbError &e) {
        ADD_FAILURE() << e.what();
    }
    if (hadPrevious)
        qputenv("ODBCINI", previous);
    else
        qunsetenv("ODBCINI");
}

// The statements only SQL Server understands still go through the same path:
// the SQLite driver refuses them, and the error carries the T-SQL text that
// was sent, names validated and bracketed, values as placeholders.
TEST_F(SqlServerOverOdbc, ServerOnlyStatementsSendTheirTSql)
{
    struct Case {
        const char *name;
        std::function<void()> call;
        QString sql;
    };
    const Case cases[] = {
        {"procedure call", [&] { m_conn->callProcedure("station.dbo.sp_Admit", {1, "x"}); },
         "EXEC [STATION]..[sp_Admit] ?, ?"},
        {"procedure probe", [&] { m_conn->procedureExists("STATION..sp_Admit"); },
         "SELECT COUNT(*) FROM [STATION].sys.procedures WHERE name = ?"},
        // One query, for the procedure the call runs (OBJECT_ID of
        // "[STATION]..[sp_Admit]"), not for every namesake of any schema.
        {"parameter count", [&] { m_conn->procedureParameterCount("STATION..sp_Admit"); },
         "SELECT COUNT(p.parameter_id) FROM [STATION].sys.procedures o LEFT OUTER JOIN [STATION].sys.parameters p "
         "ON p.object_id = o.object_id WHERE o.object_id = OBJECT_ID(?) GROUP BY o.object_id"},
        {"number series", [&] { m_conn->drawNextNumber("STATION..CHARGE_SERIES", "LAST_NO"); },
         SqlServerConnection::nextNumberText("STATION..CHARGE_SERIES", "LAST_NO")},
        {"server clock", [&] { m_conn->serverNow(); }, "SELECT GETDATE()"},
        // Asked inside a transaction; outside one nothing is sent.
        {"transaction still open",
         [&] {
             db::Transaction tx(*m_conn, db::Hold::ownRecordOnly());
             m_conn->transactionStillOpen();
         },
         "SELECT @@TRANCOUNT"},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": the SQLite driver accepted T-SQL";
        } catch (const DbError &e) {
            EXPECT_EQ(e.sql(), c.sql) << c.name;
            EXPECT_FALSE(e.description().isEmpty()) << c.name;
        }
    }
    EXPECT_FALSE(m_conn->transactionStillOpen());
    // Names that are not identifiers never reach the driver.
    EXPECT_THROW(m_conn->callProcedure("sp_Admit; DROP TABLE notes"), DbError);
    EXPECT_THROW(m_conn->drawNextNumber("STATION..CHARGE_SERIES", "LAST_NO]; DROP TABLE notes; --"), DbError);
    EXPECT_EQ(count(), 0);
}

// The server cuts a text argument longer than its parameter without a word;
// the connection reads the parameters' declared sizes (here from a stand-in
// of the server's INFORMATION_SCHEMA) and refuses such an argument before
// the call is sent.
TEST_F(SqlServerOverOdbc, ATextArgumentLongerThanItsParameterIsRefusedBeforeTheCall)
{
    m_conn->execute("ATTACH DATABASE ? AS INFORMATION_SCHEMA", {m_dir.filePath(QStringLiteral("schema.db"))});
    m_conn->execute("CREATE TABLE INFORMATION_SCHEMA.PARAMETERS (SPECIFIC_NAME varchar(128), PARAMETER_NAME varchar(128), "
                    "CHARACTER_MAXIMUM_LENGTH integer, ORDINAL_POSITION integer, IS_RESULT varchar(3))");
    const char *const rows[] = {"('sp_Note', '@Id', NULL, 1, 'NO')", "('sp_Note', '@Notes', 10, 2, 'NO')",
                                "('sp_Note', '@Memo', -1, 3, 'NO')"};
    for (const char *row : rows)
        m_conn->execute(QStringLiteral("INSERT INTO INFORMATION_SCHEMA.PARAMETERS VALUES ") + QLatin1String(row));
    struct Case {
        const char *what;
        QString notes;
        QString memo;
        bool refused;
    } cases[] = {
        {"at the size", QString(10, QLatin1Char('n')), QString(9000, QLatin1Char('m')), false},
        {"one over", QString(11, QLatin1Char('n')), QString(), true},
        {"far over", QString(5000, QLatin1Char('n')), QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            m_conn->callProcedure("sp_Note", {1, c.notes, c.memo});
            ADD_FAILURE() << "the SQLite driver accepted EXEC";
        } catch (const DbError &e) {
            if (c.refused) {
                EXPECT_EQ(e.description(), db::Connection::argumentTooLongText("sp_Note", "Notes", 10, int(c.notes.size())));
                EXPECT_TRUE(e.sql().isEmpty()) << e.what();
            } else {
                // Let through: the driver refused the T-SQL that was sent.
                EXPECT_EQ(e.sql(), "EXEC [sp_Note] ?, ?, ?") << e.what();
            }
        }
    }
}

// ODBC will not disconnect in the middle of a transaction: closing rolls it
// back first, or the connection would stay behind holding its locks.
TEST_F(SqlServerOverOdbc, ClosingInsideATransactionRollsBack)
{
    m_conn->beginTransaction();
    m_conn->execute("INSERT INTO notes (id) VALUES (?)", {1});
    m_conn.reset();
    // Timeout (ms): how long the SQLite driver waits for a lock.
    auto again = connectTo(m_dir.filePath(QStringLiteral("ward.db")), nullptr, QStringLiteral(";Timeout=1000"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->open("SELECT COUNT(*) FROM notes").integer(0), 0);
    EXPECT_NO_THROW(again->execute("INSERT INTO notes (id) VALUES (?)", {2}));
}

TEST_F(SqlServerOverOdbc, ConnectionNameIsReleased)
{
    const QString name = m_conn->connectionName();
    EXPECT_TRUE(QSqlDatabase::contains(name));
    m_conn.reset();
    EXPECT_FALSE(QSqlDatabase::contains(name));
}

} // namespace
