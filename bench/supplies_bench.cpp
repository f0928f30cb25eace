// Pharmacy requests and administered medicines on a hospital-size demo
// database. Every pharmacy line typed, every request save and every opening
// of the administered-medicines window runs these. Target: each at most
// 100 ms (median); the counter "median_ms" is the median of the timed
// calls, "within_target" is 1 when it meets the target.
//
// The database is the generator's hospital with years of medicines added:
// pharmacy and central-supply requests (pending and processed), pharmacy
// issues on the stock card, the ward's medicine lines and administrations,
// spread over its shared past stays and the admission the benchmark times
// (BenchSupport.h).
//
// NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h); NS_BENCH_ISSUE_ROWS the number of stock-card issues (default 1,000,000;
// half as many requests, one or two administrations per issue). The
// five-line request save runs on a hospital a tenth of its size too
// (TenthHospital, with a tenth of the medicines), beside it, so that a plan
// that reads a whole table at one size shows.
#include "BenchSupport.h"
#include "charges/IssueLeft.h"
#include "charges/clsDrug.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/ui/CellTable.h"
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"
#include "shell/Components.h"
#include "supplies/RequestEntry.h"
#include "supplies/RequestSave.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace {

// The admission every timed call works on: a generated past stay of this
// benchmark's own, with its share of the medicines (one issue in 50,000,
// about twenty; at least one when fewer are asked).
const QString kAdmission = QString::fromLatin1(bench::kMedicinesAdmission);
constexpr int kOwnShare = 50000;

int issueRows()
{
    const QByteArray n = qgetenv("NS_BENCH_ISSUE_ROWS");
    return n.isEmpty() ? 1000000 : n.toInt();
}

bool hasMedicineRows(db::DemoConnection &conn, int issues)
{
    // Its own issues ("M...A"): the charges benchmark adds stock-card rows
    // of its own to the same file.
    return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM INVENTORY__tbInvStockcard WHERE Refnum LIKE 'M%A'"))
               .value(0)
               .toInt()
           >= issues / 2;
}

void addMedicineRows(db::DemoConnection &conn, int n)
{
    bench::Picker pick;
    std::vector<QString> admissions = bench::sharedPastStays(conn);
    // A hospital too small to have past stays besides the timed one (a share
    // of a small one tried out) gives its medicines to the timed one.
    if (admissions.empty())
        admissions.push_back(kAdmission);
    const char *const medicines[] = {"PARA500", "AMOX500", "CEFTX1G", "MEFE500", "10001", "HEPA5000"};
    const char *const supplies[] = {"GAUZE44", "IVSET", "SYR-3CC", "GLOVES-M"};
    const QDateTime start = QDateTime::currentDateTime().addDays(-3 * 365);
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    for (int i = 0; i < n; ++i) {
        const QString id = i % kOwnShare == 0 ? kAdmission : admissions[size_t(pick(int(admissions.size())))];
        const QString item = QString::fromLatin1(medicines[pick(6)]);
        const QString slip = QStringLiteral("M%1A").arg(i);
        const QString when = db::demoDateTimeText(start.addSecs(qint64(i) * 90));
        conn.runNative(QStringLiteral("INSERT INTO INVENTORY__tbInvStockcard (Refnum, LocationID, ItemID, Quantity, "
                                      "TransDate, IDNum, Amount, UserID, DosageID, RevenueID, TransType, PatientType, "
                                      "QuantityRec, HomeMeds) VALUES (?, 'PHMAIN', ?, 6, ?, ?, 30, 'PHARM01', 'Q6', 'PH', "
                                      "'', 'I', 0, 0)"),
                       {slip, item, when, id});
        const qint64 sequence = conn.runNative(QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong();
        // The ward has brought most issues into its medicine lines (all of
        // the timed admission's) and given one or two doses of each.
        if (id == kAdmission || pick(10) != 0) {
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNursePatientMedicines (IDNum, ItemID, RequestNum, "
                                          "SequenceNumber, RefNum, QuantityPosted, QuantityRec) VALUES (?, ?, ?, ?, ?, 6, 0)"),
                           {id, item, QString::number(sequence), sequence, slip});
        }
        for (int d = 0, doses = 1 + pick(2); d < doses; ++d)
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, "
                                          "RequestNum, DateAdministered, AdministeredBy, EnteredBy, TransRequestNum, "
                                          "Remarks, DateEntered) VALUES (?, ?, 1, ?, ?, 'NURSE', 'NURSE', ?, '', ?)"),
                           {id, item, QString::number(sequence), when, slip, when});
        if (i % 2 == 0) {
            const bool pharmacy = pick(4) != 0;
            const QString requested = pharmacy ? item : QString::fromLatin1(supplies[pick(4)]);
            const bool pending = pick(10) == 0;
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                          "Description, Quantity, Amount, StationID, RequestDate, RequestBy, RecordStatus, "
                                          "ProcessBy, ProcessDate, TransactionKey) VALUES (?, ?, ?, ?, 'GENERATED ITEM', 2, "
                                          "10, 'NWX', ?, 'NURSE', ?, ?, ?, ?)"),
                           {QStringLiteral("B-%1").arg(i), id, pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"),
                            requested, when, pending ? QVariant() : QVariant(QStringLiteral("X")),
                            pending ? QVariant() : QVariant(QStringLiteral("PHARM01")), pending ? QVariant() : QVariant(when),
                            QStringLiteral("BK-%1").arg(i)});
        }
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "%d issues with their lines, doses and requests added\n", n);
}

bench::HospitalDatabase gDatabase({[](db::DemoConnection &c) { return hasMedicineRows(c, issueRows()); },
                                   [](db::DemoConnection &c) { addMedicineRows(c, issueRows()); }});
// The request save on a hospital a tenth of its size too, with a tenth of
// the medicines, generated beside it at the first use.
bench::HospitalDatabase gTenth(
    {[](db::DemoConnection &c) { return hasMedicineRows(c, issueRows() / bench::kTenthHospital.divisor); },
     [](db::DemoConnection &c) { addMedicineRows(c, issueRows() / bench::kTenthHospital.divisor); }},
    bench::kTenthHospital);

void signInOn(bench::HospitalDatabase &database)
{
    bench::signIn(database);
    bench::installComponent<charges::clsDrug>(gDrug);
    gValidatedUserId = QStringLiteral("SNURSE");
}

void signIn()
{
    signInOn(gDatabase);
}

// An admission the ward may still request for: in the ward today, its
// account open, its pharmacy not cleared and no final discharge order sent
// (the save refuses any other). Empty when the hospital has none.
QString openStay(db::Connection &conn, const supplies::RequestPolicy &policy)
{
    const db::Recordset stays = conn.open(
        QStringLiteral("SELECT TOP 50 IDNum FROM PATIENT_DATA..tbPatient WHERE StationID = 'NWX' AND DcrDate IS NULL "
                       "AND BillingDate IS NULL ORDER BY IDNum"));
    for (int r = 0; r < stays.recordCount(); ++r) {
        const QString id = db::Recordset::valueToText(stays.at(r, 0)).trimmed();
        if (!rules::isAccountClosed(conn, id) && !rules::isDepartmentCleared(conn, id, policy.revenue)
            && !rules::isFinalDischargeOrderSent(conn, id))
            return id;
    }
    return {};
}

// Save of a pharmacy request of five medicines on an open stay: five
// log-book calls with their request numbers read back, in one transaction.
void BM_FiveLineRequestSave(benchmark::State &state, bench::HospitalDatabase *database)
{
    signInOn(*database);
    const supplies::RequestPolicy policy = supplies::RequestPolicy::forPharmacy();
    ui::MemoryTable t(policy.cols, 1);
    const char *const items[] = {"PARA500", "AMOX500", "CEFTX1G", "MEFE500", "10001"};
    for (const char *item : items) {
        t.appendRow();
        t.setRow(t.lastRow(), {QLatin1String(item), QStringLiteral("GENERATED MEDICINE"), QStringLiteral("BID"),
                               QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("AFTER MEALS"),
                               QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("N")});
    }
    db::Connection &conn = gSession->sqlConnection();
    supplies::RequestSaveInput in;
    in.admissionId = openStay(conn, policy);
    if (in.admissionId.isEmpty()) {
        state.SkipWithError("the hospital has no open stay of ward NWX to request for");
        bench::signOut();
        return;
    }
    in.hospitalNumber = conn.open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                                  {in.admissionId})
                            .text(0)
                            .trimmed();
    in.doctorCode = QStringLiteral("D001");
    in.doctorName = QStringLiteral("SANTIAGO, EMILIO R.");
    in.userId = QStringLiteral("SNURSE");
    in.stationCode = QStringLiteral("NWX");
    // The lines as the window hands them over: each keeps the mark its
    // repeat question left at the tick, which the save holds it to.
    for (int r = 1; r <= t.lastRow(); ++r)
        t.setRowNote(r, bench::tickMark(conn, supplies::requestGatesNow(), {in.admissionId, {}, policy.revenue},
                                        supplies::requestLine(policy, t, r), rules::LineCondition::NotProcessedToday));
    // Each save runs inside a transaction rolled back after it (untimed), so
    // that the admission's requests do not pile up from run to run; it is
    // done when it wrote all five lines: the admission's pharmacy requests
    // counted (untimed) before the rollback. Its commit's flush to disk is
    // therefore not in the time; db_layer_bench's BM_CommitOneRow measures
    // it. A refused save counts as not done.
    const auto requests = [&] {
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                                        "AND RevenueID = ?"),
                         {in.admissionId, policy.revenue})
            .integer(0);
    };
    const int before = requests();
    bench::timed(state, [&] {
        in.serverNow = QDateTime::currentDateTime();
        conn.beginTransaction();
        try {
            supplies::saveRequests(conn, policy, in, t, [](int row) { return row >= 1; });
        } catch (const rules::SaveRefused &) {
        }
    }, {}, [&] {
        if (conn.inTransaction())
            conn.rollbackTransaction();
    }, [&] { return conn.inTransaction() && requests() == before + int(std::size(items)); });
    bench::signOut();
}

// The checks a medicine code runs through before its line is written: the
// pending request, the one processed today, and the unadministered-medicine
// clearance.
void BM_PharmacyCodeChecks(benchmark::State &state)
{
    signIn();
    db::Connection &conn = gSession->sqlConnection();
    bench::timed(state, [&] {
        benchmark::DoNotOptimize(conn.callProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                                                    {kAdmission, QStringLiteral("PARA500"), QStringLiteral("PH")}));
        benchmark::DoNotOptimize(conn.callProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                                                    {kAdmission, QStringLiteral("PARA500"), QStringLiteral("PH")}));
        benchmark::DoNotOptimize(conn.callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                                                    {kAdmission, QStringLiteral("PARA500"), QStringLiteral("2")}));
    }, {}, {}, [&] {
        // The clearance had medicine lines to look through.
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines WHERE IDNum = ?"),
                         {kAdmission})
                   .integer(0)
               > 0;
    });
    bench::signOut();
}

// The administered-medicines window opening for one admission and its first
// line picked: the lines listed, the line's transactions, the first
// transaction's movements and the doses.
void BM_AdministeredMedicinesLoad(benchmark::State &state)
{
    signIn();
    db::Connection &conn = gSession->sqlConnection();
    int lines = 0;
    bench::timed(state, [&] {
        const db::Recordset list = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {kAdmission});
        lines = list.recordCount();
        if (list.eof())
            return;
        const QString item = list.text(0);
        const QString request = list.text(5);
        const db::Recordset trans = conn.callProcedure(
            QStringLiteral("STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem"), {kAdmission, item});
        if (!trans.eof())
            benchmark::DoNotOptimize(conn.callProcedure(QStringLiteral("Inventory.dbo.Drug_ListPostedDrugs"),
                                                        {kAdmission, QStringLiteral("3"), item, trans.text(5)}));
        benchmark::DoNotOptimize(conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_AdministeredMeds_Details"),
                                                    {kAdmission, item, request}));
    }, {}, {}, [&] { return lines > 0; });
    state.counters["lines"] = lines;
    bench::signOut();
}

BENCHMARK_CAPTURE(BM_FiveLineRequestSave, Hospital, &gDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiveLineRequestSave, TenthHospital, &gTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PharmacyCodeChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdministeredMedicinesLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No window is shown: the benchmark runs where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The medicine procedures read the charges' rule of what is left.
    charges::registerMedicineRules();
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
