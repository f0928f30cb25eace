// The discharge order on a hospital-size demo database: the plain order's
// Send with its checks (unpaid assessments, open oxygen tank, the notice
// re-read and written in one transaction), the diagnosis-code keyword list,
// and the CDF figures of a patient with 5,000 billing transactions. Target:
// each at most 100 ms (median); "median_ms" is the median of the timed
// calls, "within_target" 1 when it meets the target.
//
// The database is the generator's hospital with the discharge order's rows
// added: the diagnosis catalogues at hospital size (BenchSupport.h), a notice for each shared past stay (BenchSupport.h), 200,000
// assessment lines and two million billing transactions over them, and the
// CDF patient's own transactions.
//
// NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "discharge/cdf/CdfSummary.h"
#include "discharge/order/DischargeNotice.h"
#include "discharge/order/ICDCodeSearch.h"
#include "platform/db/SqlServerEmulation.h"
#include "rules/SaveGates.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kAssessments = 200000;
constexpr int kTransactions = 2000000;
constexpr int kCdfPatientTransactions = 5000;
const QString kCdfAdmission = QStringLiteral("8000001");
const QString kCdfPatient = QStringLiteral("K0000001");

const char *const kWords[] = {"ACUTE", "CHRONIC", "PNEUMONIA", "FEVER", "INFECTION", "DISEASE", "SYNDROME", "FRACTURE",
                              "OF", "LUNG", "KIDNEY", "HEART", "LIVER", "UNSPECIFIED", "WITH", "WITHOUT",
                              "COMPLICATION", "HYPERTENSION", "DIABETES", "GASTROENTERITIS", "ANEMIA", "STAGE"};
const char *const kRevenues[] = {"LB", "PH", "CS", "XR", "US", "RM", "OR", "MD", "PY", "SS", "CP", "DS", "NU", "PT"};

bool hasOrderRows(db::DemoConnection &conn)
{
    try {
        return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM BILLING__tbBillPatientTransaction")).value(0).toInt()
               > 1000000;
    } catch (const db::DbError &) {
        return false;
    }
}

void addOrderRows(db::DemoConnection &conn)
{
    bench::Picker pick;
    auto words = [&](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString::fromLatin1(kWords[pick(int(std::size(kWords)))]);
        return out.join(QLatin1Char(' '));
    };
    const QDateTime now = QDateTime::currentDateTime();
    bench::addDiagnosisCatalogues(conn);
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    QStringList ids, hospnums;
    for (const QString &id : bench::sharedPastStays(conn)) {
        ids << id;
        hospnums << conn.runNative(QStringLiteral("SELECT HospNum FROM PATIENT_DATA__tbPatient WHERE IDNum = ?"), {id}).text(0);
    }
    for (int i = 0; i < ids.size(); ++i)
        conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS, "
                                      "ORDEREDDATE, BILLUPTO, FINALDIAGNOSIS, PATIENTTYPE) VALUES (?, ?, 'NURSE', ?, ?, ?, ?, 'I')"),
                       {ids.at(i), db::demoDateTimeText(now.addDays(-pick(700))),
                        QString::fromLatin1(i % 10 == 0 ? "F" : "Y"), db::demoDateTimeText(now.addDays(-pick(700))),
                        db::demoDateTimeText(now.addDays(-pick(700))), words(4)});
    for (int i = 0; i < kAssessments; ++i)
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, "
                                      "Amount, TransDate, RecordStatus, Status) VALUES (?, ?, ?, 'ITEM', 1, 100, ?, 'A', ?)"),
                       {QString::number(5000000 + i), ids.at(pick(int(ids.size()))),
                        QString::fromLatin1(pick(5) == 0 ? "IC" : "LB"), db::demoDateTimeText(now.addDays(-pick(700))),
                        pick(10) ? QVariant(QStringLiteral("Given")) : QVariant()});
    for (int i = 0; i < kTransactions; ++i) {
        const int a = pick(int(ids.size()));
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillPatientTransaction (IdNum, HospNum, RevenueID, ItemID, "
                                      "DrCr, LGRP, LocationID, hemorequest, Amount, TransDate) "
                                      "VALUES (?, ?, ?, 'ITEM', 'C', 'I', ?, NULL, ?, ?)"),
                       {ids.at(a), hospnums.at(a), QString::fromLatin1(kRevenues[pick(int(std::size(kRevenues)))]),
                        QString::number(pick(120)), 10 + pick(5000), db::demoDateTimeText(now.addDays(-pick(700)))});
    }
    for (int i = 0; i < kCdfPatientTransactions; ++i)
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillPatientTransaction (IdNum, HospNum, RevenueID, ItemID, "
                                      "DrCr, LGRP, LocationID, hemorequest, Amount, TransDate) "
                                      "VALUES (?, ?, ?, 'ITEM', 'C', 'I', ?, ?, ?, ?)"),
                       {kCdfAdmission, kCdfPatient, QString::fromLatin1(kRevenues[pick(int(std::size(kRevenues)))]),
                        QString::number(pick(120)), pick(3) == 0 ? QVariant(1) : QVariant(), 10 + pick(5000),
                        db::demoDateTimeText(now.addDays(-pick(30)))});
    for (int i = 0; i < 12; ++i)
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbParsCDFTransaction (hospnum, Amount) VALUES (?, 20000)"),
                       {kCdfPatient});
    conn.runNative(QStringLiteral("INSERT INTO BILLING__tbParsCDFUtilized (hospnum, Amount) VALUES (?, 35000)"), {kCdfPatient});
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "discharge order rows added\n");
}

bench::HospitalDatabase gDatabase({hasOrderRows, addOrderRows});

void BM_PlainSend(benchmark::State &state)
{
    auto conn = gDatabase.open();
    // A generated admission whose final order billing has not processed yet
    // (none of its notices taken on or revoked by billing).
    const QString admission =
        conn->runNative(QStringLiteral("SELECT IDNUM FROM STATION__TBNURSEDISCHARGENOTICE N WHERE RECORDSTATUS = 'F' "
                                       "AND IDNUM >= '9000000' AND NOT EXISTS (SELECT 1 FROM "
                                       "STATION__TBNURSEDISCHARGENOTICE B WHERE B.IDNUM = N.IDNUM "
                                       "AND B.RECORDSTATUS IN ('P', 'Y', 'R')) ORDER BY IDNUM LIMIT 1"))
            .text(0);
    // The order is refused while a request is pending: each Send's
    // transaction (rolled back after it) first has the sections process the
    // admission's pending requests, untimed.
    const auto settleRequests = [&] {
        conn->beginTransaction();
        conn->execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' "
                                     "WHERE IDNum = ? AND ISNULL(RecordStatus, '') = ''"),
                      {admission});
    };
    discharge::NoticeValues v;
    v.admissionId = admission;
    v.user = QStringLiteral("SNURSE");
    v.orderedDate = QDateTime::currentDateTime();
    v.billUpTo = v.orderedDate;
    v.operationDate = v.orderedDate;
    v.finalDiagnosis = QStringLiteral("PNEUMONIA");
    v.status = QStringLiteral("F");
    v.patientName = QStringLiteral("PATIENT, BENCH");
    v.patientType = QStringLiteral("I");
    // Each Send runs in a transaction rolled back after it (untimed): a sent
    // notice cannot be sent again. Its commit's flush to disk is therefore
    // not in the time; db_layer_bench's BM_CommitOneRow measures it.
    settleRequests();
    bench::timed(state, [&] {
        benchmark::DoNotOptimize(discharge::hasUnpaidAssessments(*conn, admission, QStringLiteral("IC")));
        benchmark::DoNotOptimize(discharge::hasOpenOxygenTank(*conn, admission));
        const discharge::NoticeRecord atOpening = discharge::DischargeNotice::check(*conn, admission);
        v.noticeDate = conn->serverNow();
        try {
            return discharge::DischargeNotice::sendIfUnchanged(*conn, atOpening, v) == discharge::WriteOutcome::Written
                       ? 1
                       : 0;
        } catch (const rules::SaveRefused &) {
            return 0;  // refused by its conditions: not done
        }
    }, bench::kAfterWarmUp, [&] {
        conn->rollbackTransaction();
        settleRequests();
    }, [&](int written) {
        return written == 1 && discharge::DischargeNotice::check(*conn, admission).exists;
    });
    conn->rollbackTransaction();
}

void BM_IcdKeywordList(benchmark::State &state)
{
    auto conn = gDatabase.open();
    ICDCodeSearch search;
    search.clsICD.isphilhealth = true;
    int rows = 0;
    bench::timed(
        state, [&] { rows = search.matching(*conn, QStringLiteral("PNEUMONIA")).recordCount(); },
        bench::kAfterWarmUp, {}, [&] { return rows > 0; });
    state.counters["rows"] = rows;
}

void BM_CdfSummary(benchmark::State &state)
{
    auto conn = gDatabase.open();
    bench::timed(
        state, [&] { return ComputeCdfSummary(*conn, kCdfAdmission, kCdfPatient).hasBalance ? 1 : 0; },
        bench::kAfterWarmUp);
}

BENCHMARK(BM_PlainSend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdKeywordList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdfSummary)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
