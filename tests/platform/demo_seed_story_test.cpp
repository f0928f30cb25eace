#include "builder/HospitalDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <gtest/gtest.h>

using testsupport::DemoDbTest;

namespace {

// The first column of every row, sorted and joined, to show what is wrong.
std::string column(db::Connection &c, const QString &sql, const db::Params &params = {})
{
    QStringList out;
    for (db::Recordset rs = c.open(sql, params); !rs.eof(); rs.moveNext())
        out << rs.text(0).trimmed();
    out.sort();
    return out.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(DemoSeedClock, TheSeedsWrittenDatesMoveByWholeDaysToTheServerClock)
{
    const QDateTime seed = hospitaldb::seedInstant();
    const struct {
        QDateTime now;
        int days;
    } cases[] = {
        {seed, 0},
        {seed.addSecs(-60), -1},
        {seed.addSecs(24 * 3600 - 1), 0},
        {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), -288},
        {QDateTime(QDate(2027, 3, 14), QTime(5, 0)), 89},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hospitaldb::seedDayShift(c.now), c.days) << c.now.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(hospitaldb::shiftSeedDates(
                  QStringLiteral("VALUES ('2026-12-14 04:45:00', '2024-01-01', 'O''NEIL', '12/13/2026', "
                                 "'see 2026-12-13 08:00:00', '2026-12-01T08:15')"),
                  -1),
              QStringLiteral("VALUES ('2026-12-13 04:45:00', '2023-12-31', 'O''NEIL', '12/13/2026', "
                             "'see 2026-12-13 08:00:00', '2026-11-30T08:15')"));
}

// The demo hospital made on a server clock far before or after the seed's
// day, or at the edge of its morning, still agrees with itself: nothing that
// has happened stands in the server's future, and each admission's events
// follow the admission.
TEST(DemoSeedClock, EverySeededDateFollowsTheServerClockTheFileIsMadeFor)
{
    const QDateTime clocks[] = {
        QDateTime(QDate(2026, 3, 1), QTime(8, 0)),
        QDateTime(QDate(2027, 9, 20), QTime(23, 30)),
        hospitaldb::seedInstant().addDays(40),
        hospitaldb::seedInstant().addSecs(-60),
    };
    // Date columns of events that have happened when the ward is seen.
    const struct {
        const char *table, *column;
    } happened[] = {
        {"PATIENT_DATA..tbPatient", "AdmDate"},
        {"PATIENT_DATA..tbPatient", "DcrDate"},
        {"PATIENT_DATA..tbPatient", "BillingDate"},
        {"PATIENT_DATA..tbPatient", "StationAcknowledged"},
        {"PATIENT_DATA..tbOutPatient", "AdmDate"},
        {"PATIENT_DATA..tbOutPatient", "DcrDate"},
        {"PATIENT_DATA..tbER_Admitting_Communication", "SentDate"},
        {"PATIENT_DATA..tbMaster", "BirthDate"},
        {"STATION..TBNURSEDISCHARGENOTICE", "NoticeDate"},
        {"STATION..TBNURSEDISCHARGENOTICE", "ORDEREDDATE"},
        {"STATION..tbNurseCommunicationFile", "RequestDate"},
        {"STATION..tbNurseLogBook", "TransDate"},
        {"STATION..tbOpenCloseTank", "OpeningTime"},
        {"BILLING..tbBillDailyBill", "TransDate"},
        {"BILLING..tbCashAssessment", "TransDate"},
        {"BILLING..tbBillClaimSlip", "ClaimSlipDate"},
        {"BILLING..tbBillDischargeSlip", "SlipDate"},
        {"INVENTORY..tbInvStockcard", "TransDate"},
        {"INVENTORY..tbCSROxygen", "TransDate"},
    };
    // Events of an admission that cannot come before it.
    const struct {
        const char *table, *column, *admission;
    } afterAdmission[] = {
        {"STATION..TBNURSEDISCHARGENOTICE", "NoticeDate", "IDNUM"},
        {"STATION..TBNURSEDISCHARGENOTICE", "ORDEREDDATE", "IDNUM"},
        {"PATIENT_DATA..tbPatient", "DcrDate", "IDNum"},
        {"PATIENT_DATA..tbPatient", "StationAcknowledged", "IDNum"},
        {"STATION..tbNurseLogBook", "TransDate", "IDNum"},
        {"BILLING..tbBillDailyBill", "TransDate", "IDNum"},
        {"INVENTORY..tbInvStockcard", "TransDate", "IDNum"},
    };
    for (const QDateTime &fixed : clocks) {
        SCOPED_TRACE(fixed.toString(Qt::ISODate).toStdString());
        QTemporaryDir dir;
        db::ClockSetting clock;
        clock.fixed = fixed;
        auto conn = hospitaldb::openDemoDatabase(dir.filePath(QStringLiteral("hospital.db")), clock);
        const QDateTime now = conn->serverNow();
        for (const auto &h : happened)
            EXPECT_EQ(column(*conn,
                             QStringLiteral("SELECT %2 FROM %1 WHERE %2 > ?")
                                 .arg(QLatin1String(h.table), QLatin1String(h.column)),
                             {now}),
                      "")
                << h.table << "." << h.column;
        for (const auto &a : afterAdmission)
            EXPECT_EQ(column(*conn, QStringLiteral("SELECT E.%3 FROM %1 E JOIN PATIENT_DATA..tbPatient P "
                                                   "ON P.IDNum = E.%3 WHERE E.%2 < P.AdmDate")
                                        .arg(QLatin1String(a.table), QLatin1String(a.column),
                                             QLatin1String(a.admission))),
                      "")
                << a.table << "." << a.column;
        // Written dates keep their time of day and their distance from one
        // another: the night's admissions of the seed's day stay the night's.
        const QDateTime admitted =
            conn->open(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '261142'")).dateTime(0);
        EXPECT_EQ(admitted.time(), QTime(4, 45));
        EXPECT_LT(admitted, now);
        EXPECT_GT(admitted, now.addDays(-2));
    }
}

// Where two windows read one fact from two tables, the seed writes it in
// both: a medicine charged to the patient was issued from the pharmacy's
// stock card (so that it can be returned); every admission carries the class
// row its prices are read from, ordinary patients at their room's class (so
// that an exam costs the same on every path); every slip of the nurses' log
// book stands on the patient's bill (so that the statement of account shows
// it); and a standing discharge notice's final diagnosis is the one in the
// history the discharge instructions read.
TEST_F(DemoDbTest, TheSeedWritesEachFactInEveryTableThatHoldsIt)
{
    EXPECT_EQ(column(conn(), QStringLiteral("SELECT DISTINCT L.IDNum + ' ' + L.ItemID + ' ' + L.ReferenceNum "
                                            "FROM STATION..tbNurseLogBook L WHERE L.RevenueID = 'PH' "
                                            "AND L.Quantity > 0 AND NOT EXISTS (SELECT 1 FROM "
                                            "INVENTORY..tbInvStockcard S WHERE S.IDNum = L.IDNum "
                                            "AND S.ItemID = L.ItemID AND S.Refnum = L.ReferenceNum "
                                            "AND S.Quantity > 0)")),
              "");
    EXPECT_EQ(column(conn(), QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P WHERE NOT EXISTS "
                                            "(SELECT 1 FROM STATION..tbNursePatientClass C WHERE C.IDNum = P.IDNum)")),
              "");
    EXPECT_EQ(column(conn(), QStringLiteral("SELECT DISTINCT L.IDNum + ' ' + L.ReferenceNum FROM STATION..tbNurseLogBook L "
                                            "WHERE NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B "
                                            "WHERE B.IDNum = L.IDNum AND B.Refnum = L.ReferenceNum)")),
              "");
    EXPECT_EQ(column(conn(), QStringLiteral("SELECT N.IDNUM FROM STATION..TBNURSEDISCHARGENOTICE N "
                                            "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = N.IDNUM "
                                            "WHERE ISNULL(N.FINALDIAGNOSIS, '') <> '' AND ISNULL(N.RECORDSTATUS, '') <> 'R' "
                                            "AND ISNULL(H.FinalDiagnosis, '') <> N.FINALDIAGNOSIS")),
              "");
    // A row written for an admission names the admission's patient: its
    // hospital number, and on an assessment the name as the chart shows it.
    for (const char *table : {"BILLING..tbCashAssessment", "STATION..tbNurseLogBook", "INVENTORY..tbInvStockcard"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(column(conn(), QStringLiteral("SELECT DISTINCT X.IDNum + ' ' + ISNULL(X.HospNum, '(none)') FROM %1 X "
                                                "INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = X.IDNum "
                                                "WHERE ISNULL(X.HospNum, '') <> P.HospNum")
                                     .arg(QLatin1String(table))),
                  "");
    }
    EXPECT_EQ(column(conn(), QStringLiteral("SELECT DISTINCT X.IDNum + ' ' + X.PatientName FROM BILLING..tbCashAssessment X "
                                            "INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = X.IDNum "
                                            "INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                            "WHERE X.PatientName <> M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName")),
              "");
}
