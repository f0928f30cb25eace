#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using testsupport::DemoDbTest;

namespace {

int countLogs(db::Connection &c)
{
    return int(c.open("SELECT COUNT(*) AS N FROM STATION..tbStationLogs").integer("N"));
}

QString hospitalName(db::Connection &c)
{
    return c.open("SELECT TOP 1 Company FROM PATIENT_DATA..tbHospitalInfo").text("Company");
}

} // namespace

TEST_F(DemoDbTest, HostileTextIsStoredAndFoundLiterally)
{
    const QString values[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("'; DROP TABLE x; --"),
        QStringLiteral("'; DELETE STATION..tbStationLogs; --"),
        QStringLiteral("100% sure_"),
        QStringLiteral("Peña, José Ñino — ünïcödé"),
    };
    // The server's cut of an argument longer than its parameter, emulated
    // (the program's calls refuse such an argument first).
    conn().setRefuseCutArguments(false);
    for (const QString &v : values) {
        conn().callProcedure("STATION..sp_Save_Station_Logs", {v, v, "nurse1", "NWX"});
        const db::Recordset rs = conn().open("SELECT Idnum, Remarks FROM STATION..tbStationLogs WHERE Remarks = ?", {v});
        ASSERT_EQ(rs.recordCount(), 1) << v.toStdString();
        EXPECT_EQ(rs.text("Remarks"), v);
        EXPECT_EQ(rs.text("idnum"), v.left(20));  // cut to its varchar(20) parameter
    }
    EXPECT_EQ(countLogs(conn()), int(std::size(values)));
    // A LIKE pattern built from bound text matches its wildcard literally
    // only where the caller means it to.
    EXPECT_EQ(conn().open("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE ? + '%'", {"100%"}).integer(0), 1);
}

TEST_F(DemoDbTest, TextComparesLikeTheServer)
{
    conn().callProcedure("STATION..sp_Save_Station_Logs", {"a-1001", "x", "Nurse1", "nwx"});
    struct Case {
        const char *probe;
        int found;
    } cases[] = {
        {"A-1001", 1}, {"a-1001   ", 1}, {"A-1001", 1}, {" a-1001", 0}, {"a-100", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(conn().open("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ?", {c.probe}).integer(0), c.found)
            << c.probe;
    EXPECT_EQ(conn().open("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE StationID = 'NWX' AND UserID = 'NURSE1'").integer(0), 1);
}

TEST_F(DemoDbTest, EmptyTextForANumberIsStoredAsZero)
{
    conn().runNativeScript(hospitaldb::schemaToSqlite(
        "CREATE TABLE STATION..tbQty (Name varchar(10), Qty int, Amount money, Flag bit)"));
    conn().execute("INSERT INTO STATION..tbQty (Name, Qty, Amount, Flag) VALUES (?, ?, ?, ?)", {"", "", " ", ""});
    db::Recordset rs = conn().open("SELECT Name, Qty, Amount, Flag FROM STATION..tbQty");
    EXPECT_EQ(rs.text("Name"), "");
    EXPECT_FALSE(rs.isNull("Name"));
    for (const char *col : {"Qty", "Amount", "Flag"}) {
        EXPECT_NE(rs.value(col).typeId(), QMetaType::QString) << col;
        EXPECT_EQ(rs.integer(col), 0) << col;
    }
    conn().execute("UPDATE STATION..tbQty SET Qty = ?", {"5"});
    conn().execute("UPDATE STATION..tbQty SET Amount = ?", {""});
    rs = conn().open("SELECT Qty, Amount FROM STATION..tbQty");
    EXPECT_EQ(rs.integer("Qty"), 5);
    EXPECT_EQ(rs.text("Amount"), "0");
}

TEST_F(DemoDbTest, RolledBackTransactionLeavesEveryHospitalDatabaseUnchanged)
{
    const QString name = hospitalName(conn());
    {
        db::Transaction tx(conn(), db::Hold::ownRecordOnly());
        conn().callProcedure("STATION..sp_Save_Station_Logs", {"1", "x", "u", "NWX"});
        conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?", {"Changed"});
        EXPECT_EQ(hospitalName(conn()), "Changed");
        tx.rollback();
    }
    EXPECT_EQ(countLogs(conn()), 0);
    EXPECT_EQ(hospitalName(conn()), name);

    // A guard that goes out of scope by an error rolls back too.
    try {
        db::Transaction tx(conn(), db::Hold::ownRecordOnly());
        conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?", {"Changed"});
        conn().execute("INSERT INTO STATION..tbNoSuchTable (x) VALUES (1)");
        tx.commit();
    } catch (const db::DbError &) {
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(hospitalName(conn()), name);

    // Committed work is seen by another desktop.
    {
        db::Transaction tx(conn(), db::Hold::ownRecordOnly());
        conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?", {"Committed"});
        tx.commit();
    }
    EXPECT_EQ(hospitalName(*database().openAnother()), "Committed");
}

// Every save says where its transaction begins what it holds; on a test
// connection a write in a transaction that said nothing is refused, naming
// the fault, so that a save written without it fails its tests.
TEST_F(DemoDbTest, AWriteInATransactionThatDeclaredNoHoldIsRefused)
{
    ASSERT_TRUE(conn().refusesUndeclaredWrites());
    const auto write = [this] { conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?", {"Written"}); };
    const QString undeclared = db::Connection::undeclaredWriteText();
    struct Case {
        const char *what;
        std::function<void()> save;
        QString refusal;  // empty: written
    } cases[] = {
        {"bare transaction", [&] { conn().beginTransaction(); write(); conn().commitTransaction(); }, undeclared},
        {"declared only by an inner transaction",
         [&] {
             conn().beginTransaction();
             db::Transaction inner(conn(), db::Hold::admission("261101"));
             write();
             inner.commit();
             conn().commitTransaction();
         },
         db::Connection::innerHoldText(db::Hold::admission("261101").resource)},
        {"an inner transaction holding another admission than the outer one",
         [&] {
             db::Transaction tx(conn(), db::Hold::admission("261101"));
             db::Transaction inner(conn(), db::Hold::admission("261102"));
             write();
             inner.commit();
             tx.commit();
         },
         db::Connection::innerHoldText(db::Hold::admission("261102").resource)},
        {"an inner transaction holding what the outer one holds",
         [&] {
             db::Transaction tx(conn(), {db::Hold::patient("104211"), db::Hold::admission("261101")});
             db::Transaction inner(conn(), db::Hold::admission("261101"));
             db::Transaction own(conn(), db::Hold::ownRecordOnly());
             write();
             own.commit();
             inner.commit();
             tx.commit();
         },
         QString()},
        {"an admission held",
         [&] {
             db::Transaction tx(conn(), db::Hold::admission("261101"));
             write();
             tx.commit();
         },
         QString()},
        {"a record of its own",
         [&] {
             db::Transaction tx(conn(), db::Hold::ownRecordOnly());
             write();
             tx.commit();
         },
         QString()},
        {"the walk-ins held",
         [&] {
             db::Transaction tx(conn(), db::Hold::walkIns());
             write();
             tx.commit();
         },
         QString()},
        {"a statement on its own", [&] { write(); }, QString()},
        {"a procedure on its own",
         [&] {
             conn().callProcedure("STATION..sp_Save_Station_Logs",
                                  {QStringLiteral("261101"), QStringLiteral("Written"), QStringLiteral("SNURSE"),
                                   QStringLiteral("NWX")});
         },
         QString()},
        {"a bare transaction that only reads", [&] { conn().beginTransaction(); hospitalName(conn()); conn().commitTransaction(); },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.save();
            EXPECT_EQ(c.refusal, QString());
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description(), c.refusal);
        }
        if (conn().inTransaction())
            conn().rollbackTransaction();
    }
}

// A save that needs several names takes them in one order, whichever order
// it lists them in.
TEST_F(DemoDbTest, ASaveTakesItsNamesInOneOrder)
{
    for (const QList<db::Hold> &holds : {QList<db::Hold>{db::Hold::room("318"), db::Hold::admission("261101")},
                                         QList<db::Hold>{db::Hold::admission("261101"), db::Hold::room("318")}}) {
        db::Transaction tx(conn(), holds);
        EXPECT_EQ(conn().heldNames(),
                  (QStringList{"NursingStation/admission/261101", "NursingStation/room/318"}));
    }
    EXPECT_FALSE(conn().inTransaction());
}

// The server's locks on the demo file: another desktop's save runs beside
// this one's when they hold no name in common, between this save's read and
// its write, and after it when they share one. A read-then-write counter
// shows which: beside, one of the two additions is lost.
TEST_F(DemoDbTest, TheOtherDesktopsSaveRunsBesideOneHeldOnAnotherName)
{
    conn().runNativeScript(hospitaldb::schemaToSqlite("CREATE TABLE STATION..tbCounter (N int)"));
    conn().execute("INSERT INTO STATION..tbCounter (N) VALUES (0)");
    const auto add = [](db::Connection &c, const QList<db::Hold> &holds) {
        db::Transaction tx(c, holds);
        const int n = int(c.open("SELECT N FROM STATION..tbCounter").integer(0));
        c.execute("UPDATE STATION..tbCounter SET N = ?", {n + 1});
        tx.commit();
    };
    const db::Hold stay = db::Hold::admission("261101");
    const db::Hold otherStay = db::Hold::admission("261102");
    const db::Hold patient = db::Hold::patient("104211");
    struct Case {
        const char *what;
        QList<db::Hold> mine, theirs;
        int counted;
    } cases[] = {
        {"no name in common: beside", {stay}, {otherStay}, 1},
        {"one name: after", {stay}, {stay}, 2},
        {"one of two names in common: after", {stay, patient}, {patient, otherStay}, 2},
        {"nothing held by the other save: beside", {stay}, {db::Hold::ownRecordOnly()}, 1},
    };
    auto other = database().openAnother();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute("UPDATE STATION..tbCounter SET N = 0");
        bool ran = false;
        conn().setOtherSaveAfterHold(*other, [&](db::Connection &o) {
            add(o, c.theirs);
            ran = true;
        });
        add(conn(), c.mine);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(other->inTransaction());
        EXPECT_EQ(conn().open("SELECT N FROM STATION..tbCounter").integer(0), c.counted);
    }
    // A save refused under its hold, having written nothing, still let the
    // other one in.
    bool ran = false;
    conn().setOtherSaveAfterHold(*other, [&](db::Connection &o) {
        add(o, {otherStay});
        ran = true;
    });
    {
        db::Transaction tx(conn(), stay);
        conn().open("SELECT N FROM STATION..tbCounter");
    }
    EXPECT_TRUE(ran);
}

TEST_F(DemoDbTest, TransactionsNestLikeTheServer)
{
    // Bare transactions, as the layer itself begins them.
    conn().setRefuseUndeclaredWrites(false);
    conn().beginTransaction();
    conn().beginTransaction();
    conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?", {"Inner"});
    conn().commitTransaction();  // only counts down
    EXPECT_TRUE(conn().inTransaction());
    conn().rollbackTransaction();  // undoes the inner work too
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_NE(hospitalName(conn()), "Inner");
    EXPECT_THROW(conn().commitTransaction(), db::DbError);
    EXPECT_THROW(conn().rollbackTransaction(), db::DbError);
}

// A statement the engine refuses may take the whole transaction with it
// (a trigger that rolls back, a full disk) or only itself: the program's
// count says open either way, the engine tells which.
TEST_F(DemoDbTest, TheEngineTellsWhetherItUndidTheTransaction)
{
    const struct {
        const char *refusal;
        bool stillOpen;
    } cases[] = {{"ABORT", true}, {"ROLLBACK", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        conn().runNativeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON STATION__tbStationLogs "
                                              "BEGIN SELECT RAISE(%1, 'refused'); END;")
                                   .arg(QLatin1String(c.refusal)));
        {
            db::Transaction tx(conn(), db::Hold::admission(QStringLiteral("261101")));
            EXPECT_TRUE(conn().transactionStillOpen());
            conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?", {"Written"});
            EXPECT_TRUE(conn().transactionStillOpen());
            EXPECT_THROW(conn().execute("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, ?)",
                                        {"261101", "X"}),
                         db::DbError);
            EXPECT_TRUE(conn().inTransaction());
            EXPECT_EQ(conn().transactionStillOpen(), c.stillOpen);
        }
        EXPECT_FALSE(conn().transactionStillOpen());
        EXPECT_NE(hospitalName(conn()), "Written");
        conn().runNativeScript(QStringLiteral("DROP TRIGGER refuse;"));
    }
}

TEST_F(DemoDbTest, TwoDesktopsNeverDrawTheSameNumber)
{
    constexpr int kDraws = 1000;
    QList<std::int64_t> drawn[2];
    std::exception_ptr failure[2];
    auto work = [&](int i) {
        try {
            auto c = database().openAnother();
            for (int n = 0; n < kDraws; ++n) {
                // Half the draws inside a caller's transaction, as a posting does.
                if (n % 2) {
                    db::Transaction tx(*c, db::Hold::ownRecordOnly());
                    drawn[i] << c->drawNextNumber("STATION..tbNWXChargeSlip", "ChargeSlip");
                    tx.commit();
                } else {
                    drawn[i] << c->drawNextNumber("STATION..tbNWXChargeSlip", "ChargeSlip");
                }
            }
        } catch (...) {
            failure[i] = std::current_exception();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    for (auto &f : failure)
        if (f)
            std::rethrow_exception(f);
    QSet<std::int64_t> all;
    for (auto &list : drawn)
        for (auto n : list)
            all.insert(n);
    EXPECT_EQ(all.size(), 2 * kDraws);
    EXPECT_EQ(conn().open("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").integer(0), 100000 + 2 * kDraws);
}

TEST_F(DemoDbTest, NumberDrawnInARolledBackTransactionIsGivenBack)
{
    const auto first = conn().drawNextNumber("STATION..tbNWXChargeSlip", "AssessNum");
    {
        db::Transaction tx(conn(), db::Hold::ownRecordOnly());
        EXPECT_EQ(conn().drawNextNumber("STATION..tbNWXChargeSlip", "AssessNum"), first + 1);
    }
    EXPECT_EQ(conn().drawNextNumber("STATION..tbNWXChargeSlip", "AssessNum"), first + 1);
    EXPECT_THROW(conn().drawNextNumber("STATION..tbNWXChargeSlip", "AssessNum; DROP"), db::DbError);
    EXPECT_THROW(conn().drawNextNumber("STATION..tbNoSuchTable", "AssessNum"), db::DbError);
}

class FixedClockTest : public DemoDbTest {
protected:
    db::ClockSetting clock() const override
    {
        db::ClockSetting c;
        c.fixed = db::clockReading(QDate(2026, 3, 1), QTime(23, 59, 30));
        return c;
    }
};

TEST_F(FixedClockTest, ServerClockCanBeFixedAndOffset)
{
    const QDateTime fixed = db::clockReading(QDate(2026, 3, 1), QTime(23, 59, 30));
    EXPECT_EQ(conn().serverNow(), fixed);
    EXPECT_EQ(conn().open("SELECT GETDATE() AS Now").dateTime("Now"), fixed);
    conn().callProcedure("STATION..sp_Save_Station_Logs", {"1", "x", "u", "NWX"});
    EXPECT_EQ(conn().open("SELECT Transdate FROM STATION..tbStationLogs").dateTime(0), fixed);

    db::ClockSetting moved = conn().clock();
    moved.offsetSeconds = 60;
    conn().setClock(moved);
    EXPECT_EQ(conn().open("SELECT getdate()").dateTime(0), fixed.addSecs(60));

    EXPECT_EQ(db::ClockSetting::fromText("fixed:2026-03-01T08:00:00").now(), db::clockReading(QDate(2026, 3, 1), QTime(8, 0)));
    EXPECT_EQ(db::ClockSetting::fromText("offset:-3600").offsetSeconds, -3600);
    EXPECT_THROW(db::ClockSetting::fromText("tomorrow"), db::DbError);
}

TEST_F(DemoDbTest, ProcedureArgumentsAreCheckedLikeTheServer)
{
    EXPECT_THROW(conn().callProcedure("STATION..sp_Save_Station_Logs", {"1", "x", "u", "NWX", "extra"}), db::DbError);
    try {
        conn().callProcedure("STATION..sp_Save_Station_Logs", {"1", "x"});
        FAIL() << "too few arguments accepted";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(),
                  "Procedure or function 'sp_Save_Station_Logs' expects parameter '@UserID', which was not supplied.");
    }
    EXPECT_THROW(conn().callProcedure("STATION..sp_NoSuchProcedure"), db::DbError);
    // Any spelling of the name reaches the same procedure; arguments are
    // converted to the declared types.
    conn().callProcedure("station.dbo.SP_SAVE_STATION_LOGS", {12345, db::Decimal(7), db::Null, "NWX"});
    const db::Recordset rs = conn().open("SELECT Idnum, Remarks, UserID FROM STATION..tbStationLogs");
    EXPECT_EQ(rs.value("Idnum").toString(), "12345");
    EXPECT_EQ(rs.text("Remarks"), "7");
    EXPECT_TRUE(rs.isNull("UserID"));

    EXPECT_TRUE(conn().procedureExists("STATION..sp_Save_Station_Logs"));
    EXPECT_FALSE(conn().procedureExists("STATION..sp_Nope"));
    EXPECT_EQ(conn().procedureParameterCount("[STATION].[dbo].[sp_Save_Station_Logs]"), 4);
    EXPECT_EQ(conn().procedureParameterCount("STATION..sp_Nope"), -1);
}

TEST(ProcedureCatalog, ParsesDeclarationsAndDefaults)
{
    const db::EmulatedProcedure p = db::ProcedureCatalog::parseSource(
        "-- comment\nCREATE PROCEDURE Station..sp_X\n  @A varchar(10),\n  @B int = 5,\n  @C money = NULL,\n"
        "  @D varchar(5) = 'it''s'\nAS\nSELECT @A AS A, @B AS B, @C AS C, @D AS D;");
    EXPECT_EQ(p.fullName, "STATION..sp_X");
    ASSERT_EQ(p.parameters.size(), 4);
    EXPECT_EQ(p.parameters[1].type, "int");
    EXPECT_EQ(p.parameters[1].defaultValue.toLongLong(), 5);
    EXPECT_TRUE(p.parameters[2].hasDefault);
    EXPECT_FALSE(p.parameters[2].defaultValue.isValid());
    EXPECT_EQ(p.parameters[3].defaultValue.toString(), "it's");
    EXPECT_THROW(db::ProcedureCatalog::parseSource("SELECT 1"), db::DbError);

    struct Conv {
        QVariant in;
        const char *type;
        QVariant out;
    } convs[] = {
        {QString(""), "int", qlonglong(0)},
        {QString(" 12 "), "int", qlonglong(12)},
        {QString("True"), "bit", qlonglong(1)},
        {qlonglong(7), "varchar", QString("7")},
        {QString("12.5"), "money", 12.5},
    };
    for (const auto &c : convs)
        EXPECT_EQ(db::ProcedureCatalog::convertArgument(c.in, c.type, "p"), c.out) << c.type;
    EXPECT_THROW(db::ProcedureCatalog::convertArgument(QString("abc"), "int", "p"), db::DbError);
    EXPECT_THROW(db::ProcedureCatalog::convertArgument(QString("1.5"), "int", "p"), db::DbError);
}

TEST_F(DemoDbTest, RecordsetKeepsNullApartAndFindsColumnsAnyCase)
{
    conn().execute("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES (?, ?, ?)", {"A1", "", db::Null});
    db::Recordset rs = conn().open(
        "SELECT Idnum AS [TRANS. NO], Remarks AS [Request No.], UserID, 12.5 AS Amount FROM STATION..tbStationLogs");
    EXPECT_EQ(rs.columnNames(), QStringList({"TRANS. NO", "Request No.", "UserID", "Amount"}));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("trans. no"), "A1");
    EXPECT_FALSE(rs.isNull("Request No."));
    EXPECT_TRUE(rs.isNull("USERID"));
    EXPECT_EQ(rs.text("UserID"), "");
    EXPECT_EQ(rs.number("UserID"), db::Decimal(0));
    EXPECT_EQ(rs.number("Amount"), *db::Decimal::parse("12.5"));
    EXPECT_EQ(rs.text(3), "12.5");
    EXPECT_THROW(rs.value("NoSuchColumn"), db::DbError);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(0), db::DbError);

    const db::Recordset none = conn().open("SELECT Idnum FROM STATION..tbStationLogs WHERE 1 = 0");
    EXPECT_TRUE(none.eof());
    EXPECT_TRUE(none.bof());
    EXPECT_EQ(none.columnNames(), QStringList({"Idnum"}));
}

TEST_F(DemoDbTest, ErrorsCarryTheDatabasesDescription)
{
    struct Case {
        const char *sql;
        const char *mentions;
    } cases[] = {
        {"SELECT * FROM STATION..tbNoSuchTable", "tbNoSuchTable"},
        {"SELECT * FROM STATION..tbStationLogs CROSS APPLY x", "APPLY"},
        {"SELECT NOSUCHFUNCTION(1)", "NOSUCHFUNCTION"},
        {"SELECT ? AS A", "parameter"},
    };
    for (const auto &c : cases) {
        try {
            conn().open(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.mentions), Qt::CaseInsensitive))
                << c.sql << " -> " << e.description().toStdString();
        }
    }
}

TEST(DemoDatabase, BuildsFromItsFilesAndReplacesAnOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/hospital.db");
    auto conn = hospitaldb::openDemoDatabase(path);
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM STATION..tbNWXChargeSlip").integer(0), 1);
    conn->execute("DELETE STATION..tbNWXChargeSlip");
    conn.reset();
    hospitaldb::createDemoDatabase(path);
    conn = hospitaldb::openDemoDatabase(path);
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM STATION..tbNWXChargeSlip").integer(0), 1);
    EXPECT_FALSE(hospitaldb::schemaFiles().isEmpty());
    EXPECT_GE(hospitaldb::catalog()->size(), 1);
}

// The seed's rows that stand relative to the present are made on the server
// clock the file is opened on (the settings' clock), not on the desktop's:
// they keep their distance from that clock, and nothing that has happened
// stands in its future.
TEST(DemoDatabase, SeededDatesFollowTheServerClockTheFileIsMadeFor)
{
    QTemporaryDir dir;
    db::ClockSetting clock;
    clock.fixed = db::clockReading(QDate(2026, 12, 14), QTime(10, 0));
    auto conn = hospitaldb::openDemoDatabase(dir.filePath("hospital.db"), clock);
    const QDateTime now = conn->serverNow();
    ASSERT_EQ(now, *clock.fixed);
    EXPECT_EQ(conn->open("SELECT NoticeDate FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261131'").dateTime(0),
              now.addSecs(-3 * 3600));
    EXPECT_EQ(conn->open("SELECT ORDEREDDATE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261130'").dateTime(0),
              now.addSecs(-3600));
    EXPECT_EQ(conn->open("SELECT RequestDate FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'LB-260390'")
                  .dateTime(0),
              now.addSecs(-30 * 3600));
    const struct {
        const char *table, *column;
    } happened[] = {
        {"STATION..TBNURSEDISCHARGENOTICE", "NoticeDate"},
        {"STATION..TBNURSEDISCHARGENOTICE", "ORDEREDDATE"},
        {"STATION..tbNurseCommunicationFile", "RequestDate"},
        {"STATION..tbNurseLogBook", "TransDate"},
        {"BILLING..tbCashAssessment", "TransDate"},
        {"INVENTORY..tbInvStockcard", "TransDate"},
        {"BILLING..tbBillClaimSlip", "ClaimSlipDate"},
        {"BILLING..tbBillDischargeSlip", "SlipDate"},
    };
    for (const auto &h : happened)
        EXPECT_EQ(conn->open(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > ?")
                                 .arg(QLatin1String(h.table), QLatin1String(h.column)),
                             {now})
                      .integer(0),
                  0)
            << h.table << "." << h.column;
}

// The demo hospital tells one story: every admission has its history record
// (but the one kept without it for the discharge's refusal), and the doctors'
// fees saved with a discharge order are there for every order the ward saved
// or sent, and for no admission without one (a revoked order took its fees).
TEST_F(DemoDbTest, TheSeedHasNoContradictions)
{
    const auto ids = [&](const char *sql) {
        QStringList out;
        for (db::Recordset rs = conn().open(QString::fromLatin1(sql)); !rs.eof(); rs.moveNext())
            out << rs.text(0).trimmed();
        out.sort();
        return out;
    };
    EXPECT_EQ(ids("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H "
                  "ON H.IDNum = P.IDNum WHERE H.IDNum IS NULL"),
              QStringList{"261123"});
    EXPECT_EQ(ids("SELECT DISTINCT F.IDNUM FROM STATION..TBNURSEPROFFEES F LEFT OUTER JOIN "
                  "STATION..TBNURSEDISCHARGENOTICE N ON N.IDNUM = F.IDNUM "
                  "WHERE N.IDNUM IS NULL OR ISNULL(N.RECORDSTATUS, '') = 'R'"),
              QStringList{});
    EXPECT_EQ(ids("SELECT N.IDNUM FROM STATION..TBNURSEDISCHARGENOTICE N WHERE ISNULL(N.RECORDSTATUS, '') <> 'R' "
                  "AND NOT EXISTS (SELECT 1 FROM STATION..TBNURSEPROFFEES F WHERE F.IDNUM = N.IDNUM)"),
              QStringList{});
}

// A small generated hospital, made once for the tests that read it.
const QString &smallGeneratedHospital()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        hospitaldb::GeneratorOptions o;
        o.patients = 50;
        o.admissions = 80;
        o.stationLogs = 500;
        o.requests = 2000;
        return hospitaldb::generatedDatabase(dir.filePath("big.db"), o);
    }();
    return path;
}

TEST(DemoDatabase, GeneratorFillsTheSameSchemaDeterministically)
{
    QTemporaryDir dir;
    const QString &path = smallGeneratedHospital();
    auto seeded = hospitaldb::openDemoDatabase(dir.filePath("seeded.db"));
    auto conn = hospitaldb::openDemoDatabase(path);
    for (const char *table : {"PATIENT_DATA..tbMaster", "PATIENT_DATA..tbPatient", "STATION..tbStationLogs"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        const int added = int(conn->open(sql).integer(0) - seeded->open(sql).integer(0));
        EXPECT_EQ(added, QLatin1String(table).endsWith(QLatin1String("tbMaster")) ? 50
                         : QLatin1String(table).endsWith(QLatin1String("tbPatient")) ? 80 : 500)
            << table;
    }
    // Every generated log row points at a generated admission.
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM STATION..tbStationLogs L LEFT OUTER JOIN PATIENT_DATA..tbPatient P "
                         "ON P.IDNum = L.Idnum WHERE P.IDNum IS NULL AND L.Idnum LIKE '9%'")
                  .integer(0),
              0);
}

// A generated stay opens the ward's windows as a seeded one does: its room
// is a room of the catalogue with a price class, its account has its
// department flags, and its history and doctors are there for the header.
TEST(DemoDatabase, GeneratedAdmissionsCarryWhatTheWardsWindowsRead)
{
    auto conn = hospitaldb::openDemoDatabase(smallGeneratedHospital());
    const struct {
        const char *what;
        const char *sql;
    } lacking[] = {
        {"a room with a class",
         "SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
         "WHERE P.IDNum LIKE '9%' AND ISNULL(R.RoomClassID, '') = ''"},
        {"a room of its own ward",
         "SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
         "WHERE P.IDNum LIKE '9%' AND R.StationID <> P.StationID"},
        {"the account's flags",
         "SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P LEFT OUTER JOIN PATIENT_DATA..tbPatient2 F ON F.IDNum = P.IDNum "
         "WHERE P.IDNum LIKE '9%' AND (F.IDNum IS NULL OR F.OkeyPH = 0 OR F.OkeyCS = 0 OR F.OkeyLab = 0)"},
        {"a history",
         "SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H "
         "ON H.IDNum = P.IDNum WHERE P.IDNum LIKE '9%' AND ISNULL(H.ADMDiagnosis, '') = ''"},
        {"doctors, an age and an account",
         "SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum LIKE '9%' AND (AttendingDr1 IS NULL "
         "OR AdmittingDr IS NULL OR ISNULL(Age, '') = '' OR ISNULL(AccountNum, '') = '' OR HowAdmittedID IS NULL)"},
    };
    for (const auto &c : lacking)
        EXPECT_EQ(conn->open(QString::fromLatin1(c.sql)).integer(0), 0) << "admissions without " << c.what;
    // Some accounts are on cash basis for the ward's charges, most are not.
    const qint64 cash = conn->open("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient2 WHERE IDNum LIKE '9%' AND OkeyWX = 0")
                            .integer(0);
    EXPECT_GT(cash, 0);
    EXPECT_LT(cash, 60);
}

TEST_F(DemoDbTest, ParameterProbeRefusesADatabaseThatDoesNotExist)
{
    EXPECT_EQ(conn().procedureParameterCount("STATION..sp_NoSuchProcedure"), -1);
    EXPECT_THROW(conn().procedureParameterCount("NOSUCHDB..sp_Save_Station_Logs"), db::DbError);
    // A database name is matched literally, wildcards included.
    EXPECT_THROW(conn().procedureParameterCount("STATIO_..sp_Save_Station_Logs"), db::DbError);
}

// A result's short texts that repeat share one string; every value must
// still read back exactly as stored: near-identical texts (same length,
// same first and last bytes, a different middle), the empty text, texts
// either side of the longest shared length, non-ASCII ones, and a second
// result whose values differ from the first's in the same rows.
TEST_F(DemoDbTest, RepeatedTextsOfAResultReadBackExactly)
{
    const QString middle = QStringLiteral("ABCDEFGH%1IJKLMNOP");
    const QStringList distinct = {
        middle.arg(u'x'), middle.arg(u'y'), middle.arg(u'z'),
        QString(), QStringLiteral("N0001"), QStringLiteral("N0002"), QStringLiteral("N0010"),
        QString(40, u'q'), QString(41, u'q'), QString(39, u'q') + u'r',
        QStringLiteral("Peña, José"), QStringLiteral("Pena, Jose"), QStringLiteral("ünïcödé ünïcödé ünïcödé ünï"),
    };
    conn().runNativeScript(QStringLiteral("CREATE TABLE t_texts (n INTEGER, a TEXT, b TEXT)"));
    QStringList a, b;
    for (int i = 0; i < 400; ++i) {
        // Column a repeats its values; column b takes them in another order
        // and every eleventh row a text of its own.
        a << distinct[i % distinct.size()];
        b << (i % 11 == 0 ? QStringLiteral("row %1").arg(i) : distinct[(i * 7) % distinct.size()]);
        conn().runNative(QStringLiteral("INSERT INTO t_texts VALUES (?, ?, ?)"), {i, a.last(), b.last()});
    }
    const QString sql = QStringLiteral("SELECT a, b FROM t_texts WHERE n >= ? ORDER BY n");
    for (int from : {0, 5, 0}) {
        SCOPED_TRACE(from);
        const db::Recordset rs = conn().runNative(sql, {from});
        ASSERT_EQ(rs.recordCount(), 400 - from);
        for (int r = 0; r < rs.recordCount(); ++r) {
            ASSERT_EQ(rs.at(r, 0).toString(), a[from + r]) << r;
            ASSERT_EQ(rs.at(r, 1).toString(), b[from + r]) << r;
        }
    }
}
