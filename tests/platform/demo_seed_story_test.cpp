#include "builder/HospitalDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using testsupport::DemoDbTest;

namespace {

// The first column of every row, sorted and joined, to show what is wrong.
// The demo database made in `dir` and opened on a server clock fixed at
// `fixed`.
std::unique_ptr<db::DemoConnection> seededUnder(const QTemporaryDir &dir, const QDateTime &fixed)
{
    db::ClockSetting clock;
    clock.fixed = fixed;
    return hospitaldb::openDemoDatabase(dir.filePath(QStringLiteral("hospital.db")), clock);
}

std::string column(db::Connection &c, const QString &sql, const db::Params &params = {})
{
    QStringList out;
    for (db::Recordset rs = c.open(sql, params); !rs.eof(); rs.moveNext())
        out << rs.text(0).trimmed();
    out.sort();
    return out.join(QStringLiteral(", ")).toStdString();
}

// Every date column of every table that holds rows of an admission (a table
// with an IDNum column), read from the schema the demo file is made of, so
// that a table or column added later is checked too.
struct DatedColumn {
    QString table, admission, column;
};

std::vector<DatedColumn> admissionDateColumns()
{
    static const QRegularExpression createTable(QStringLiteral(R"(CREATE TABLE (\w+\.\.\w+) \((.*?)\n\);)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression columnLine(QStringLiteral(R"(^\s*\[?(\w+)\]?\s+(\w+))"),
                                               QRegularExpression::MultilineOption);
    std::vector<DatedColumn> out;
    for (const QString &file : hospitaldb::schemaFiles()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto t = createTable.globalMatch(text); t.hasNext();) {
            const auto table = t.next();
            QString admission;
            QStringList dates;
            for (auto c = columnLine.globalMatch(table.captured(2)); c.hasNext();) {
                const auto column = c.next();
                const QString type = column.captured(2).toLower();
                if (column.captured(1).compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0)
                    admission = column.captured(1);
                else if (type == QLatin1String("datetime") || type == QLatin1String("smalldatetime")
                         || type == QLatin1String("date"))
                    dates << column.captured(1);
            }
            if (!admission.isEmpty())
                for (const QString &d : dates)
                    out.push_back({table.captured(1), admission, d});
        }
    }
    return out;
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
    // Every dated row of an admission (its claim slips and CDF uses among
    // them) follows the admission, except the emergency room's notice that
    // asks for it.
    const std::vector<DatedColumn> dated = admissionDateColumns();
    const auto checked = [&dated](const char *table, const char *column) {
        for (const DatedColumn &d : dated)
            if (d.table == QLatin1String(table) && d.column == QLatin1String(column))
                return true;
        return false;
    };
    EXPECT_TRUE(checked("BILLING..tbBillClaimSlip", "ClaimSlipDate"));
    EXPECT_TRUE(checked("BILLING..tbParsCDFUtilized", "TransDate"));
    EXPECT_TRUE(checked("STATION..tbNurseLogBook", "TransDate"));
    EXPECT_TRUE(checked("STATION..TBNURSEDISCHARGENOTICE", "ORDEREDDATE"));
    const auto before = [](const DatedColumn &d) {
        return d.table == QLatin1String("PATIENT_DATA..tbER_Admitting_Communication") && d.column == QLatin1String("SentDate");
    };
    for (const QDateTime &fixed : clocks) {
        SCOPED_TRACE(fixed.toString(Qt::ISODate).toStdString());
        QTemporaryDir dir;
        auto conn = seededUnder(dir, fixed);
        const QDateTime now = conn->serverNow();
        for (const auto &h : happened)
            EXPECT_EQ(column(*conn,
                             QStringLiteral("SELECT %2 FROM %1 WHERE %2 > ?")
                                 .arg(QLatin1String(h.table), QLatin1String(h.column)),
                             {now}),
                      "")
                << h.table << "." << h.column;
        for (const DatedColumn &d : dated) {
            if (before(d))
                continue;
            // An empty date is a step not taken yet.
            for (const char *admissions : {"PATIENT_DATA..tbPatient", "PATIENT_DATA..tbOutPatient"})
                EXPECT_EQ(column(*conn, QStringLiteral("SELECT E.%3 FROM %1 E JOIN %4 P ON P.IDNum = E.%3 "
                                                       "WHERE E.%2 IS NOT NULL AND E.%2 <> '' AND E.%2 < P.AdmDate")
                                            .arg(d.table, d.column, d.admission, QLatin1String(admissions))),
                          "")
                    << d.table.toStdString() << "." << d.column.toStdString() << " before " << admissions;
        }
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

// What one window shows of a result, an assessment or a return, the others
// show of it too: each result the results tabs list and each verified result
// stands on the ward's request it answers, and a resulted one on a request
// marked resulted (so that the list of exams with results names it and its
// date requested is the request's); each line of a cash assessment names a
// code the assessment window looks its department up in (the pharmacy's
// items, the doctors, the department's services); and every department a
// row is written under has a name for the statement and the lists to show.
TEST_F(DemoDbTest, EachResultAssessmentAndDepartmentIsFoundWhereTheWindowsLookForIt)
{
    const struct {
        const char *table, *request, *filter;
    } results[] = {
        {"RADIOLOGY..tbXRResult", "Requestnum", ""},
        {"RADIOLOGY..tbUlResult", "Requestnum", ""},
        {"RADIOLOGY..tbCTResult", "Requestnum", ""},
        {"LABORATORY..tbLabResult", "RequestNum", ""},
        // A package's exams are resulted under the package's request.
        {"HEARTSTATION..tbHSResult", "RequestNum", "AND X.PackageRequestNum IS NULL"},
        {"REHAB..tbPTResult", "RequestNum", ""},
        {"NUCLEAR..tbNMResult", "RequestNum", ""},
        {"PULMONARY..tbPulmoResult", "RequestNum", ""},
        {"NEUROLOGY..tbNeuroResult", "RequestNum", ""},
    };
    for (const auto &r : results)
        EXPECT_EQ(column(conn(), QStringLiteral("SELECT DISTINCT X.IDNum + ' ' + X.%2 FROM %1 X WHERE X.IDNum IS NOT NULL %3 "
                                                "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseCommunicationFile C "
                                                "WHERE C.IDNum = X.IDNum AND C.RequestNum = X.%2 AND C.ResultDate IS NOT NULL)")
                                     .arg(QLatin1String(r.table), QLatin1String(r.request), QLatin1String(r.filter))),
                  "")
            << r.table;
    EXPECT_EQ(column(conn(), QStringLiteral("SELECT V.IDNum + ' ' + V.RequestNum FROM STATION..tbNurseVerifiedResults V "
                                            "WHERE NOT EXISTS (SELECT 1 FROM STATION..tbNurseCommunicationFile C "
                                            "WHERE C.IDNum = V.IDNum AND C.RequestNum = V.RequestNum AND C.ResultDate IS NOT NULL)")),
              "");

    EXPECT_EQ(column(conn(), QStringLiteral(
                                 "SELECT A.Refnum + ' ' + A.RevenueID + ' ' + A.ItemID FROM BILLING..tbCashAssessment A "
                                 "INNER JOIN STATION..tbNurseChargingDepartments D ON D.RevenueID = A.RevenueID AND D.Status = 'A' "
                                 "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = A.RevenueID "
                                 "WHERE (ISNULL(R.LocationID, '') <> '' AND NOT EXISTS "
                                 "(SELECT 1 FROM INVENTORY..tbInvMaster M WHERE M.ItemID = A.ItemID)) "
                                 "OR (A.RevenueID = 'MD' AND NOT EXISTS "
                                 "(SELECT 1 FROM BUILD_FILE..tbCoDoctor X WHERE X.DoctorID = A.ItemID)) "
                                 "OR (ISNULL(R.LocationID, '') = '' AND A.RevenueID <> 'MD' AND NOT EXISTS "
                                 "(SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue O WHERE O.OtherRevenueID = A.ItemID "
                                 "AND O.OtherSectionID = A.RevenueID))")),
              "");

    for (const char *table : {"STATION..tbNurseLogBook", "INVENTORY..tbInvStockcard", "BILLING..tbBillDailyBill",
                              "BILLING..tbCashAssessment", "BILLING..tbBillPatientTransaction",
                              "STATION..tbNurseCommunicationFile", "INVENTORY..TBPHARMACOMMUNICATION"})
        EXPECT_EQ(column(conn(), QStringLiteral("SELECT DISTINCT X.RevenueID FROM %1 X WHERE ISNULL(X.RevenueID, '') <> '' "
                                                "AND NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoRevenueCode R "
                                                "WHERE R.RevenueID = X.RevenueID AND ISNULL(R.ItemName, '') <> '')")
                                     .arg(QLatin1String(table))),
                  "")
            << table;
}

// Each number series' counter holds the next number to give: past every
// number of its series the seed has written, so that the number a window
// shows before a save is the one the save writes; the credit memos and the
// assessments go on from their last number. (The charge slips start a new
// block shared with billing and inventory.)
TEST_F(DemoDbTest, EachNumberCounterStandsPastTheNumbersAlreadyWritten)
{
    const auto numbers = [this](const QString &sql, const QString &pattern) {
        const QRegularExpression re(QStringLiteral("^") + pattern + QStringLiteral("$"));
        std::vector<qint64> out;
        for (db::Recordset rs = conn().open(sql); !rs.eof(); rs.moveNext()) {
            const auto m = re.match(rs.text(0).trimmed());
            if (m.hasMatch())
                out.push_back(m.captured(1).toLongLong());
        }
        return out;
    };
    const struct {
        const char *counter;
        QStringList written;
        const char *pattern;
        bool continues;
    } series[] = {
        {"SELECT CreditMemo FROM INVENTORY..tbInvCreditMemo",
         {"SELECT CreditMemoNum FROM INVENTORY..tbInvStockcard", "SELECT CreditMemo FROM INVENTORY..TBPHARMACOMMUNICATION"},
         "(\\d+)", true},
        {"SELECT AssessNum FROM STATION..tbNWXChargeSlip", {"SELECT Refnum FROM BILLING..tbCashAssessment"}, "WX(\\d+)", true},
        {"SELECT ChargeSlip FROM STATION..tbNWXChargeSlip",
         {"SELECT ReferenceNum FROM STATION..tbNurseLogBook", "SELECT Refnum FROM BILLING..tbBillDailyBill",
          "SELECT Refnum FROM INVENTORY..tbInvStockcard", "SELECT Refnum FROM BILLING..tbCashAssessment"},
         "C(\\d+)A", false},
    };
    for (const auto &s : series) {
        SCOPED_TRACE(s.counter);
        const std::vector<qint64> counter = numbers(QString::fromLatin1(s.counter), QStringLiteral("(\\d+)"));
        ASSERT_EQ(counter.size(), 1u);
        std::vector<qint64> written;
        for (const QString &sql : s.written)
            for (qint64 n : numbers(sql, QString::fromLatin1(s.pattern)))
                written.push_back(n);
        ASSERT_FALSE(written.empty());
        for (qint64 n : written)
            EXPECT_LT(n, counter.front());
        if (s.continues)
            EXPECT_EQ(counter.front(), *std::max_element(written.begin(), written.end()) + 1);
    }
}

// The operating room's board and the ward's requests tell one story: each
// request the operating room confirmed is booked at the requested time under
// its procedure and patient, each booking of a patient is such a request,
// each status is spelled one way, and a confirmed or revoked request names
// who did it and when.
TEST_F(DemoDbTest, TheOperatingRoomBoardHoldsTheConfirmedRequests)
{
    struct Booking {
        QDateTime start;
        QString procedure, patient;
    };
    std::vector<Booking> board;
    static const QRegularExpression booked(QStringLiteral(R"(^(.+) - ([^()]+) \()"));
    for (db::Recordset rs = conn().open(QStringLiteral("SELECT StartTime, Description FROM SCHEDULE..tbORSchedule"));
         !rs.eof(); rs.moveNext()) {
        const auto m = booked.match(rs.text(1).trimmed());
        if (m.hasMatch())
            board.push_back({rs.dateTime(0), m.captured(1).trimmed(), m.captured(2).trimmed()});
    }
    QStringList patients;
    for (db::Recordset rs = conn().open(QStringLiteral("SELECT LastName + ', ' + FirstName FROM PATIENT_DATA..tbMaster"));
         !rs.eof(); rs.moveNext())
        patients << rs.text(0).trimmed();

    static const QRegularExpression requested(QStringLiteral("Procedure :(.+) Surgeon"));
    std::vector<Booking> confirmed;
    for (db::Recordset rs = conn().open(QStringLiteral(
             "SELECT R.IDNum, R.Status, R.ScheduleTime, R.Description, M.LastName + ', ' + M.FirstName, "
             "ISNULL(R.ConfirmedBy, ''), R.ConfirmDate, ISNULL(R.RevokedBy, ''), R.RevokeDate "
             "FROM SCHEDULE..tbORScheduleRequest R LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum"));
         !rs.eof(); rs.moveNext()) {
        const QString status = rs.text(1);
        SCOPED_TRACE((rs.text(0) + QLatin1Char(' ') + status).toStdString());
        EXPECT_TRUE(QStringList({"Pending", "Confirmed", "Revoked"}).contains(status));
        const bool isConfirmed = status.trimmed().toUpper() == QLatin1String("CONFIRMED");
        const bool isRevoked = status.trimmed().toUpper() == QLatin1String("REVOKED");
        EXPECT_EQ(!rs.text(5).trimmed().isEmpty(), isConfirmed);
        EXPECT_EQ(!rs.isNull(6), isConfirmed);
        EXPECT_EQ(!rs.text(7).trimmed().isEmpty(), isRevoked);
        EXPECT_EQ(!rs.isNull(8), isRevoked);
        if (isConfirmed)
            confirmed.push_back({rs.dateTime(2), requested.match(rs.text(3)).captured(1).trimmed(), rs.text(4).trimmed()});
    }
    ASSERT_FALSE(confirmed.empty());
    const auto same = [](const Booking &a, const Booking &b) {
        return a.start == b.start && a.procedure == b.procedure && a.patient == b.patient;
    };
    for (const Booking &r : confirmed) {
        SCOPED_TRACE((r.procedure + QLatin1Char(' ') + r.patient).toStdString());
        EXPECT_TRUE(std::any_of(board.begin(), board.end(), [&](const Booking &b) { return same(b, r); }));
    }
    for (const Booking &b : board) {
        if (!patients.contains(b.patient))
            continue;  // a walk-in's booking, of no ward
        SCOPED_TRACE((b.procedure + QLatin1Char(' ') + b.patient).toStdString());
        EXPECT_TRUE(std::any_of(confirmed.begin(), confirmed.end(), [&](const Booking &r) { return same(b, r); }));
    }
}

// The money the ward's windows show tells the story its records tell, on a
// demo file made under any server clock: every stock-card movement of an
// admission (issue, adjustment, credit memo) stands on the patient's bill
// under its slip, an issue at the item's price for the kind of admission and
// under its department's own revenue code (a credit code only credits);
// every oxygen reading and every request a section charged (processed,
// resulted, or charged when ordered) is on the bill, a revoked one netted
// out; a slip number belongs to one patient; the chart header, the patient
// master and the insurance rules see one membership; a resulted request has
// its result; an assessed item is in a catalogue; and an item a request
// window offers has stock where that window looks (one glove kept out of
// stock on purpose).
TEST(DemoSeedStory, TheSeedsMoneyAndRecordsTellOneStory)
{
    const QDateTime clocks[] = {
        hospitaldb::seedInstant(),
        QDateTime(QDate(2026, 3, 1), QTime(8, 0)),
        QDateTime(QDate(2027, 9, 20), QTime(23, 30)),
        hospitaldb::seedInstant().addSecs(-60),
    };
    const QString admissions = QStringLiteral("(SELECT IDNum FROM PATIENT_DATA..tbPatient UNION "
                                              "SELECT IDNum FROM PATIENT_DATA..tbOutPatient)");
    const struct {
        const char *fact;
        QString sql;
        const char *expected;
    } facts[] = {
        {"each stock-card movement is on the bill",
         QStringLiteral("SELECT S.IDNum + ' ' + S.Refnum + ' ' + S.ItemID + ' ' + ISNULL(S.TransType, '') "
                        "FROM INVENTORY..tbInvStockcard S WHERE S.IDNum IN %1 AND NOT EXISTS "
                        "(SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IDNum = S.IDNum AND B.Refnum = S.Refnum "
                        "AND B.ItemID = S.ItemID AND B.RevenueID = S.RevenueID AND B.Quantity = S.Quantity "
                        "AND ABS(B.Amount - S.Amount) < 0.005)")
             .arg(admissions),
         ""},
        // The class: a special patient's F, an HMO member's H while the HMO
        // rates are on, A for an admission the ward does not classify or an
        // ordinary visit, the room's class otherwise; the international
        // tenth last; the flags in their exact letter case, as the program
        // reads them. (The oxygen is charged by its readings.)
        {"each service and exam on the bill is at the patient's price for it",
         QStringLiteral("SELECT B.IDNum + ' ' + B.Refnum + ' ' + B.ItemID + ' ' + CAST(B.Amount AS varchar(20)) "
                        "FROM BILLING..tbBillDailyBill B "
                        "INNER JOIN (SELECT 'LB' AS Dept, LabexamID AS Code, RateA, RateB, RateC, RateD, RateE, RateF, "
                        "RateG, RateH FROM BUILD_FILE..tbCoLabExam "
                        "UNION ALL SELECT 'XR', XrayexamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoXrayExam "
                        "UNION ALL SELECT 'US', UltraexamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoUltraExam "
                        "UNION ALL SELECT 'CT', CtExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoCTExam "
                        "UNION ALL SELECT 'HS', HSExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoHSExam "
                        "UNION ALL SELECT 'NU', NucExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoNucExam "
                        "UNION ALL SELECT 'PT', PTExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoPTExam "
                        "UNION ALL SELECT 'PA', RTSExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoRTSExam "
                        "UNION ALL SELECT 'NE', NeuroExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                        "FROM BUILD_FILE..tbCoNeuroExam "
                        "UNION ALL SELECT OtherSectionID, OtherRevenueID, RateA, RateB, RateC, RateD, RateE, RateF, "
                        "RateG, RateH FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherSectionID <> 'OX') X "
                        "ON X.Dept = B.RevenueID AND X.Code = B.ItemID "
                        "INNER JOIN (SELECT IDNum, RoomID, 'I' AS Kind FROM PATIENT_DATA..tbPatient "
                        "UNION ALL SELECT IDNum, RoomID, 'O' FROM PATIENT_DATA..tbOutPatient) A ON A.IDNum = B.IDNum "
                        "LEFT OUTER JOIN STATION..tbNursePatientClass K ON K.IDNum = A.IDNum "
                        "LEFT OUTER JOIN RADIOLOGY..tbRadPatientClass H ON H.IDNum = A.IDNum AND RTRIM(H.Class) = 'P' "
                        "LEFT OUTER JOIN STATION..tbNurseSetup HR ON HR.Field = 'EnableNWXHMORate' "
                        "AND HR.value = '1' AND HR.status = '1' "
                        "LEFT OUTER JOIN STATION..tbNurseSetup IR ON IR.Field = 'NWXAllowInternationalRate' "
                        "AND IR.value = '1' AND IR.status = '1' "
                        "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = A.RoomID "
                        "WHERE NOT ISNULL(ABS(B.Amount - B.Quantity * (CASE "
                        "CASE WHEN HR.Field IS NOT NULL AND H.IDNum IS NOT NULL THEN 'H' WHEN K.IDNum IS NULL THEN 'A' "
                        "WHEN K.isSpecial IN (1, 9) THEN 'F' WHEN K.isSpecial = 0 AND A.Kind = 'O' THEN 'A' "
                        "ELSE ISNULL(R.RoomClassID, '') END "
                        "WHEN 'A' THEN X.RateA WHEN 'B' THEN X.RateB WHEN 'C' THEN X.RateC WHEN 'D' THEN X.RateD "
                        "WHEN 'E' THEN X.RateE WHEN 'F' THEN X.RateF WHEN 'G' THEN X.RateG WHEN 'H' THEN X.RateH END) "
                        "* (CASE WHEN IR.Field IS NOT NULL AND RTRIM(K.isInternational) = 'Y' THEN 1.1 ELSE 1 END)), 1) < 0.005"),
         ""},
        {"each oxygen reading is on the bill with its charge",
         QStringLiteral("SELECT O.IDNum + ' ' + O.RefNum FROM INVENTORY..tbCSROxygen O WHERE O.IDNum IN %1 "
                        "AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IDNum = O.IDNum "
                        "AND B.Refnum = O.RefNum AND B.ItemID = O.ItemID AND ABS(B.Amount - O.Amount) < 0.005)")
             .arg(admissions),
         ""},
        {"each request the pharmacy or the central supply served has its issue",
         QStringLiteral("SELECT C.IDNum + ' ' + C.RequestNum FROM STATION..tbNurseCommunicationFile C "
                        "WHERE C.IDNum IN %1 AND ISNULL(C.RecordStatus, '') = 'X' AND C.RevenueID IN (SELECT "
                        "R.RevenueID FROM BUILD_FILE..tbCoRevenueCode R WHERE ISNULL(R.LocationID, '') <> '') "
                        "AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard S WHERE S.IDNum = C.IDNum "
                        "AND S.ItemID = C.ItemID AND S.Quantity > 0)")
             .arg(admissions),
         ""},
        {"an issue is priced at the item's price for the kind of admission",
         QStringLiteral("SELECT S.IDNum + ' ' + S.Refnum + ' ' + S.ItemID FROM INVENTORY..tbInvStockcard S "
                        "INNER JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                        "LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = S.IDNum "
                        "LEFT OUTER JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = S.IDNum "
                        "WHERE S.Quantity > 0 AND ISNULL(S.TransType, '') = '' AND ((P.IDNum IS NOT NULL "
                        "AND ABS(S.Amount - S.Quantity * M.SellingPriceIn) >= 0.005 AND NOT EXISTS (SELECT 1 "
                        "FROM INVENTORY..tbInvRoomClassPrice X INNER JOIN BUILD_FILE..tbCoRoom R "
                        "ON R.RoomClassID = X.RoomClassID WHERE R.RoomID = P.RoomID AND X.ItemID = S.ItemID "
                        "AND ABS(S.Amount - S.Quantity * X.SellingPrice) < 0.005)) "
                        "OR (O.IDNum IS NOT NULL AND ABS(S.Amount - S.Quantity * M.SellingPriceOut) >= 0.005))"),
         ""},
        {"each credit memo credits the bill under a credit code",
         QStringLiteral("SELECT S.IDNum + ' ' + S.CreditMemoNum FROM INVENTORY..tbInvStockcard S "
                        "WHERE ISNULL(S.CreditMemoNum, '') <> '' AND (S.Quantity >= 0 OR S.RevenueID NOT IN ('PC', 'CC'))"),
         ""},
        {"an issue is filed under its department, not a credit code",
         QStringLiteral("SELECT S.IDNum + ' ' + S.Refnum + ' ' + S.ItemID FROM INVENTORY..tbInvStockcard S "
                        "WHERE S.Quantity > 0 AND S.RevenueID IN ('PC', 'CC') "
                        "UNION SELECT L.IDNum + ' ' + L.ReferenceNum + ' ' + L.ItemID FROM STATION..tbNurseLogBook L "
                        "WHERE L.Quantity > 0 AND L.RevenueID IN ('PC', 'CC')"),
         ""},
        // Requests billed under one slip (a laboratory slip of several
        // exams) are added up by slip and exam; what the pharmacy and the
        // central supply serve is billed from their stock card.
        {"each charged request is on the bill, a revoked one netted out",
         QStringLiteral("SELECT K.IDNum + ' ' + K.Slip + ' ' + K.ItemID FROM (SELECT C.IDNum, C.RevenueID, C.ItemID, "
                        "CASE WHEN ISNULL(C.ReferenceNum, '') <> '' THEN C.ReferenceNum ELSE C.RequestNum END AS Slip, "
                        "SUM(CASE WHEN ISNULL(C.RecordStatus, '') = 'R' THEN 0 ELSE C.Amount END) AS Due "
                        "FROM STATION..tbNurseCommunicationFile C WHERE C.IDNum IN %1 AND C.RevenueID NOT IN (SELECT "
                        "R.RevenueID FROM BUILD_FILE..tbCoRevenueCode R WHERE ISNULL(R.LocationID, '') <> '') "
                        "AND (C.Charged = 1 "
                        "OR ISNULL(C.RecordStatus, '') = 'X' OR C.ResultDate IS NOT NULL) "
                        "GROUP BY C.IDNum, C.RevenueID, C.ItemID, "
                        "CASE WHEN ISNULL(C.ReferenceNum, '') <> '' THEN C.ReferenceNum ELSE C.RequestNum END) K "
                        "WHERE ABS(ISNULL((SELECT SUM(B.Amount) FROM BILLING..tbBillDailyBill B WHERE B.IDNum = K.IDNum "
                        "AND B.RevenueID = K.RevenueID AND B.ItemID = K.ItemID AND B.Refnum = K.Slip), 0) - K.Due) >= 0.005")
             .arg(admissions),
         ""},
        {"a slip number belongs to one patient",
         QStringLiteral("SELECT X.Refnum FROM (SELECT ReferenceNum AS Refnum, IDNum FROM STATION..tbNurseLogBook "
                        "UNION SELECT Refnum, IDNum FROM BILLING..tbBillDailyBill "
                        "UNION SELECT Refnum, IDNum FROM INVENTORY..tbInvStockcard "
                        "UNION SELECT Refnum, IDNum FROM BILLING..tbCashAssessment "
                        "UNION SELECT RefNum, IDNum FROM INVENTORY..tbCSROxygen "
                        "UNION SELECT ReferenceNum, IDNum FROM STATION..tbNurseCommunicationFile "
                        "UNION SELECT ChargeSlip, IDNum FROM STATION..tbNurseVerifiedResults "
                        "UNION SELECT ChargeSlip, IDNum FROM LABORATORY..tbLabResult) X "
                        "WHERE ISNULL(X.Refnum, '') <> '' GROUP BY X.Refnum HAVING COUNT(DISTINCT X.IDNum) > 1"),
         ""},
        {"the chart header, the patient master and the ward's class row agree on the membership",
         QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P "
                        "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum "
                        "LEFT OUTER JOIN PATIENT_DATA..tbMaster2 M2 ON M2.Hospnum = P.HospNum "
                        "LEFT OUTER JOIN STATION..tbNursePatientClass K ON K.IDNum = P.IDNum "
                        "WHERE P.DcrDate IS NULL AND (CASE WHEN LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) <> '' "
                        "THEN 1 ELSE 0 END <> CASE WHEN ISNULL(M2.Philhealth, '0') = '1' THEN 1 ELSE 0 END "
                        "OR CASE WHEN ISNULL(M2.Philhealth, '0') = '1' THEN 1 ELSE 0 END "
                        "<> CASE WHEN ISNULL(K.PHICMember, 0) = 1 THEN 1 ELSE 0 END)"),
         ""},
        {"the story's members are members",
         QStringLiteral("SELECT P2.IDNum FROM PATIENT_DATA..tbPatient2 P2 "
                        "INNER JOIN STATION..tbNursePatientClass K ON K.IDNum = P2.IDNum "
                        "WHERE P2.IDNum IN ('261131', '261132') AND LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) <> '' "
                        "AND K.PHICMember = 1"),
         "261131, 261132"},
        {"a resulted or verified request has its result",
         QStringLiteral("SELECT C.IDNum + ' ' + C.RequestNum FROM STATION..tbNurseCommunicationFile C "
                        "WHERE ISNULL(C.RecordStatus, '') <> 'R' AND (C.ResultDate IS NOT NULL OR EXISTS (SELECT 1 FROM "
                        "STATION..tbNurseVerifiedResults V WHERE V.IDNum = C.IDNum AND V.RequestNum = C.RequestNum)) "
                        "AND NOT EXISTS (SELECT 1 FROM (SELECT IDNum, RequestNum FROM LABORATORY..tbLabResult "
                        "UNION SELECT IDNum, Requestnum FROM RADIOLOGY..tbXRResult "
                        "UNION SELECT IDNum, Requestnum FROM RADIOLOGY..tbUlResult "
                        "UNION SELECT IDNum, Requestnum FROM RADIOLOGY..tbCTResult "
                        "UNION SELECT IDNum, RequestNum FROM HEARTSTATION..tbHSResult "
                        "UNION SELECT IDNum, PackageRequestNum FROM HEARTSTATION..tbHSResult "
                        "UNION SELECT IDNum, RequestNum FROM REHAB..tbPTResult "
                        "UNION SELECT IDNum, RequestNum FROM NUCLEAR..tbNMResult "
                        "UNION SELECT IDNum, RequestNum FROM PULMONARY..tbPulmoResult "
                        "UNION SELECT IDNum, RequestNum FROM NEUROLOGY..tbNeuroResult) R "
                        "WHERE R.IDNum = C.IDNum AND R.RequestNum = C.RequestNum)"),
         ""},
        {"each assessed item is in a catalogue",
         QStringLiteral("SELECT A.Refnum + ' ' + A.RevenueID + ' ' + A.ItemID FROM BILLING..tbCashAssessment A "
                        "WHERE NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvMaster M WHERE M.ItemID = A.ItemID) "
                        "AND NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoDoctor D WHERE D.DoctorID = A.ItemID) "
                        "AND NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue O WHERE O.OtherRevenueID = A.ItemID "
                        "AND O.OtherSectionID = A.RevenueID) "
                        "AND NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoCTExam X WHERE A.RevenueID = 'CT' AND X.CtExamID = A.ItemID) "
                        "AND NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoHSExam X WHERE A.RevenueID = 'HS' AND X.HSExamID = A.ItemID)"),
         ""},
        {"an active item has stock where its request window looks",
         QStringLiteral("SELECT M.ItemID FROM INVENTORY..tbInvMaster M WHERE ISNULL(M.Status, 0) = 0 AND NOT EXISTS "
                        "(SELECT 1 FROM INVENTORY..tbInvStock S WHERE S.ItemID = M.ItemID AND S.OnHand > 0 "
                        "AND S.LocationID = CASE WHEN EXISTS (SELECT 1 FROM INVENTORY..tbInvStock C "
                        "WHERE C.ItemID = M.ItemID AND C.LocationID = 'CSR') THEN 'CSR' ELSE 'PHMAIN' END)"),
         "GLOVES-M"},
    };
    for (const QDateTime &fixed : clocks) {
        SCOPED_TRACE(fixed.toString(Qt::ISODate).toStdString());
        QTemporaryDir dir;
        auto conn = seededUnder(dir, fixed);
        for (const auto &f : facts)
            EXPECT_EQ(column(*conn, f.sql), f.expected) << f.fact;
    }
}
