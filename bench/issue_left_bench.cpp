// What is left of a stay's issues on a hospital-size demo database, where the
// nurse waits for it: the clinical summary's medications, the medication
// sheet's list of medicines issued, a dose saved in Entry for Administered
// Medicines and a one-line return posted, each on a stay of 600 issues; and
// the opening of Entry for Administered Medicines and a line picked in it,
// on stays of 70, 210, 600 and 1,800 issues. Each works out what is left of the stay's issues (or of
// the one it uses up) in one pass that grows with them. Target: each at most
// 100 ms (median) at 600 issues; "median_ms" is the median of the timed
// calls, "within_target" is 1 when it meets the target, "us_per_issue" the
// median over the stay's issues, so that the sizes show whether the time
// grows with the stay or faster.
//
// The database is the generator's hospital with stays of the benchmark's
// own: N medicine issues on 0.9 N slips (a slip in ten issues the item on a
// second line), each on a medicine line with one to three doses, and
// returns, revocations, open return requests and unused quantities among
// them. NS_BENCH_DB and the generator's settings choose the generated file,
// shared with the other benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "charges/IssueLeft.h"
#include "charges/clsDrug.h"
#include "chart/Confinement.h"
#include "platform/db/ClockReading.h"
#include "platform/db/SqlServerEmulation.h"
#include "returns/ReturnPosting.h"
#include "rules/SaveGates.h"
#include "shell/Components.h"
#include "platform/ui/FlexGrid.h"
#include "shell/report/ReportTemplate.h"
#include "supplies/AdministeredMeds.h"
#include "supplies/frmAdministeredMeds.h"

#include <QApplication>
#include <QDir>
#include <chrono>
#include <memory>
#include <cstdio>

namespace {

const QString kAdmission = QString::fromLatin1(bench::kIssueLeftAdmission);
constexpr int kIssues = 600;
// The stays the window's opening is timed on, by their number of issues.
constexpr int kStaySizes[] = {70, 210, kIssues, 1800};

QString stayOf(int issues)
{
    return issues == kIssues ? kAdmission : QStringLiteral("L%1").arg(issues, 7, 10, QLatin1Char('0'));
}
const char *const kMedicines[] = {"PARA500", "AMOX500", "CEFTX1G", "MEFE500", "10001", "HEPA5000"};

// The issue the dose and the return use up: nothing came back of it.
constexpr int kUsedIssue = 1;

QString slipOf(int i, int issues = kIssues)
{
    // A slip in ten issues the item a second time, on a line of its own.
    const int n = i % 10 == 9 ? i - 1 : i;
    return issues == kIssues ? QStringLiteral("LL%1A").arg(n) : QStringLiteral("L%1S%2A").arg(issues).arg(n);
}
QString itemOf(int i)
{
    return QString::fromLatin1(kMedicines[(i % 10 == 9 ? i - 1 : i) % 6]);
}

bool hasStay(db::DemoConnection &conn, const QString &id)
{
    return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA__tbPatient WHERE IDNum = ?"), {id})
               .value(0)
               .toInt()
           > 0;
}

bool hasStays(db::DemoConnection &conn)
{
    for (const int issues : kStaySizes)
        if (!hasStay(conn, stayOf(issues)))
            return false;
    return true;
}

void addStay(db::DemoConnection &conn, int issues)
{
    const QString id = stayOf(issues);
    bench::Picker pick;
    const QDateTime admitted(QDate(2024, 3, 1), QTime(8, 0));
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    // A past stay, discharged and billed: in no ward's lists.
    conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                  "RoomID, StationID) VALUES (?, 'G-LEFT', ?, ?, ?, '301', 'NWX')"),
                   {id, db::demoDateTimeText(admitted), db::demoDateTimeText(admitted.addDays(60)),
                    db::demoDateTimeText(admitted.addDays(61))});
    for (int i = 0; i < issues; ++i) {
        const QString slip = slipOf(i, issues), item = itemOf(i);
        const QString when = db::demoDateTimeText(admitted.addSecs(qint64(i) * 2 * 3600));
        conn.runNative(QStringLiteral("INSERT INTO INVENTORY__tbInvStockcard (Refnum, LocationID, ItemID, Quantity, "
                                      "TransDate, IDNum, HospNum, Amount, UserID, DosageID, RoomID, RevenueID, TransType, "
                                      "PatientType, QuantityRec, HomeMeds) VALUES (?, 'PHMAIN', ?, 10, ?, ?, 'G-LEFT', 50, "
                                      "'PHARM01', 'TID', '301', 'PH', '', 'I', ?, ?)"),
                       {slip, item, when, id, i % 11 == 5 ? 1 : 0, i % 11 == 5 ? 1 : 0});
        const qint64 sequence = conn.runNative(QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong();
        conn.runNative(QStringLiteral("INSERT INTO STATION__tbNursePatientMedicines (IDNum, ItemID, RequestNum, "
                                      "SequenceNumber, RefNum, QuantityPosted, QuantityRec) VALUES (?, ?, ?, ?, ?, 10, 0)"),
                       {id, item, QString::number(sequence), sequence, slip});
        int given = 0;
        for (int d = 0, doses = 1 + pick(3); d < doses; ++d, ++given)
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, "
                                          "RequestNum, DateAdministered, AdministeredBy, EnteredBy, TransRequestNum, "
                                          "Remarks, DateEntered) VALUES (?, ?, 1, ?, ?, 'SNURSE', 'SNURSE', ?, '', ?)"),
                           {id, item, QString::number(sequence), when, QString::number(sequence), when});
        if (i == kUsedIssue)
            continue;
        const auto movement = [&](int quantity, const char *revenue, const char *kind, const QString &memo) {
            conn.runNative(QStringLiteral("INSERT INTO INVENTORY__tbInvStockcard (Refnum, LocationID, ItemID, Quantity, "
                                          "TransDate, IDNum, HospNum, Amount, UserID, RevenueID, TransType, PatientType, "
                                          "CreditMemoNum) VALUES (?, 'PHMAIN', ?, ?, ?, ?, 'G-LEFT', ?, 'SNURSE', ?, ?, "
                                          "'I', ?)"),
                           {slip, item, quantity, when, id, quantity * 5, QLatin1String(revenue),
                            QLatin1String(kind), memo});
        };
        if (i % 5 == 2)
            movement(-2, "PC", "", QStringLiteral("CM-L%1").arg(i));
        if (i % 17 == 3)
            movement(-(10 - given - (i % 5 == 2 ? 2 : 0)), "PH", "D", QString());
        if (i % 7 == 4)
            conn.runNative(QStringLiteral("INSERT INTO INVENTORY__TBPHARMACOMMUNICATION (IDNum, ChargeSlip, ItemID, "
                                          "QtyReturned, Amount, RevenueID, CreditMemo, RequestDate) "
                                          "VALUES (?, ?, ?, 1, 5, 'PC', ?, ?)"),
                           {id, slip, item, QStringLiteral("RQ-L%1").arg(i), when});
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "a stay of %d issues added\n", issues);
}

void addStays(db::DemoConnection &conn)
{
    for (const int issues : kStaySizes)
        if (!hasStay(conn, stayOf(issues)))
            addStay(conn, issues);
}

bench::HospitalDatabase gDatabase({hasStays, addStays});

// The clinical summary's medications page.
void BM_SummaryMedications(benchmark::State &state, int issues)
{
    const QString id = stayOf(issues);
    auto conn = gDatabase.open();
    chartrecords::clsConfinementResults results;
    results.InitConnection(*conn);
    bench::timed(state, [&] { return results.GetConfinementResults(id, QStringLiteral("1")); }, bench::kAfterWarmUp);
    state.counters["us_per_issue"] = state.counters["median_ms"] * 1000.0 / issues;
}

// The medication sheet's "MEDICINES ISSUED": its template's dataset.
void BM_MedicationSheetList(benchmark::State &state, int issues)
{
    const QString id = stayOf(issues);
    auto conn = gDatabase.open();
    const report::Template sheet =
        report::loadTemplate(QDir(QStringLiteral(NS_REPORTS_DIR)).filePath(QStringLiteral("Medication_Sheet.rpt")));
    const report::Dataset *medicines = nullptr;
    for (const report::Dataset &d : sheet.main.datasets)
        if (d.name == QLatin1String("medicines"))
            medicines = &d;
    if (!medicines) {
        state.SkipWithError("the medication sheet has no dataset \"medicines\"");
        return;
    }
    bench::timed(state, [&] {
        return medicines->sql.isEmpty() ? charges::medicinesHad(*conn, id) : conn->open(medicines->sql, {id});
    }, bench::kAfterWarmUp);
    state.counters["us_per_issue"] = state.counters["median_ms"] * 1000.0 / issues;
}

// A dose of the used issue's line, saved as the window saves it: what is
// left of the line and its issue read again in the transaction. Each save is
// rolled back after it (untimed).
void BM_DoseSave(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const db::Recordset line = conn->runNative(
        QStringLiteral("SELECT RequestNum FROM STATION__tbNursePatientMedicines WHERE IDNum = ? AND RefNum = ?"),
        {kAdmission, slipOf(kUsedIssue)});
    supplies::Administration a;
    a.admissionId = kAdmission;
    a.itemCode = itemOf(kUsedIssue);
    a.lineRequestNum = a.transRequestNum = line.text(0);
    a.quantity = db::Decimal(1);
    a.administeredAt = db::clockReading(QDate(2024, 3, 2), QTime(9, 0));
    a.userId = QStringLiteral("SNURSE");
    // Done when the save wrote the dose: one more row of the line's doses,
    // counted (untimed) before the rollback.
    const auto dosesOfLine = [&] {
        return conn->open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_AdministeredMedicines "
                                         "WHERE IDNum = ? AND ItemID = ? AND RequestNum = ?"),
                          {a.admissionId, a.itemCode, a.lineRequestNum})
            .integer(0);
    };
    const int before = dosesOfLine();
    bench::timed(state, [&] {
        conn->beginTransaction();
        try {
            supplies::saveAdministration(*conn, a, std::nullopt);
        } catch (const supplies::MoreThanLeft &) {
        }
    }, bench::kAfterWarmUp, [&] {
        if (conn->inTransaction())
            conn->rollbackTransaction();
    }, [&] { return dosesOfLine() == before + 1; });
}

// A return of one capsule of the used issue, posted as the return window
// posts it: the credit memo, the stock card, the log book and the bill, the
// issue's left checked in the transaction. Each return is rolled back after
// it (untimed).
void BM_OneLineReturn(benchmark::State &state)
{
    bench::signIn(gDatabase);
    bench::installComponent<charges::clsDrug>(gDrug);
    db::Connection &conn = gSession->sqlConnection();
    returns::ReturnContext ctx;
    ctx.admissionId = kAdmission;
    ctx.hospitalNumber = QStringLiteral("G-LEFT");
    ctx.patientName = QStringLiteral("PATIENT G-LEFT");
    ctx.room = QStringLiteral("301");
    const returns::ReturnLine line{slipOf(kUsedIssue), itemOf(kUsedIssue), QStringLiteral("GENERATED MEDICINE"),
                                   db::Decimal(10), db::Decimal(1), db::Decimal(5)};
    returns::ReturnSigning who;
    who.userId = QStringLiteral("SNURSE");
    who.supervisorId = QStringLiteral("CNURSE");
    who.reason = QStringLiteral("RETURNED UNUSED");
    // A return is refused on a closed account: the stay's billing date is set
    // aside (untimed) while the returns are timed, and put back after them.
    const db::Recordset stay =
        conn.open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {kAdmission});
    const QDateTime billed = stay.eof() || stay.isNull(QStringLiteral("BillingDate"))
                                 ? QDateTime()
                                 : stay.dateTime(QStringLiteral("BillingDate"));
    const auto setBilling = [&](const QDateTime &date) {
        db::Transaction tx(conn, db::Hold::admission(kAdmission));
        conn.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"), {date, kAdmission});
        tx.commit();
    };
    setBilling(QDateTime());
    // Done when the return wrote its stock-card row: the capsule given back
    // on the issue's slip under the credit memo the return answered,
    // counted (untimed) before the rollback.
    QString creditMemo;
    const auto returnedOnStockCard = [&] {
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND Refnum = ? "
                                        "AND ItemID = ? AND CreditMemoNum = ? AND Quantity < 0"),
                         {kAdmission, line.chargeSlip, line.code, creditMemo})
            .integer(0);
    };
    bench::timed(state, [&] {
        creditMemo.clear();
        conn.beginTransaction();
        try {
            creditMemo = returns::postReturns(conn, ctx, {line}, who, db::clockReading(QDate(2024, 3, 2), QTime(9, 0)));
        } catch (const rules::SaveRefused &) {
            // refused by its conditions: nothing written
        }
    }, bench::kAfterWarmUp, [&] { conn.rollbackTransaction(); },
        [&] { return !creditMemo.isEmpty() && returnedOnStockCard() == 1; });
    setBilling(billed);
    bench::signOut();
}

// Entry for Administered Medicines opened for a stay of `issues` issues,
// as the chart opens it, until it is shown with its list filled; the first
// opening after sign-in is timed too ("first_ms").
void BM_AdministeredMedicinesOpen(benchmark::State &state, int issues)
{
    bench::signIn(gDatabase);
    const QString id = stayOf(issues);
    std::unique_ptr<supplies::frmAdministeredMeds> window;
    int lines = 0;
    double firstMs = -1;
    bench::timed(state, [&] {
        const auto start = std::chrono::steady_clock::now();
        window = std::make_unique<supplies::frmAdministeredMeds>(id, QStringLiteral("03/01/2024 08:00:00 AM"));
        window->show();
        QCoreApplication::processEvents();
        if (firstMs < 0)
            firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        auto *list = window->findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
        lines = list && !list->textMatrix(1, 1).isEmpty() ? list->rows() - 1 : 0;
        return lines;
    }, {}, [&] { window.reset(); });
    state.counters["first_ms"] = firstMs;
    state.counters["lines"] = lines;
    state.counters["issues"] = issues;
    state.counters["us_per_issue"] = state.counters["median_ms"] * 1000.0 / issues;
    bench::signOut();
}

// A line picked in Entry for Administered Medicines (the used issue's, of a
// medicine of a sixth of the stay's issues) on a stay of `issues` issues:
// what is left of its issue, its item's transactions with what was given
// under each, the first one's movements and the line's doses. The window is
// opened untimed.
void BM_AdministeredMedicinesPick(benchmark::State &state, int issues)
{
    bench::signIn(gDatabase);
    const QString id = stayOf(issues);
    supplies::frmAdministeredMeds window(id, QStringLiteral("03/01/2024 08:00:00 AM"));
    auto *list = window.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
    auto *transactions = window.findChild<ui::FlexGrid *>(QStringLiteral("mshflexMeds"));
    const QString slip = slipOf(kUsedIssue, issues);
    int row = 0;
    for (int r = 1; list && r < list->rows(); ++r)
        if (list->textMatrix(r, 11).trimmed() == slip)
            row = r;
    if (row == 0) {
        state.SkipWithError("the stay's list has no line of the used issue");
        bench::signOut();
        return;
    }
    bench::timed(state, [&] {
        window.mshFlexList_Click(row);
        return transactions->rows() - 1;
    }, bench::kAfterWarmUp);
    state.counters["issues"] = issues;
    state.counters["us_per_issue"] = state.counters["median_ms"] * 1000.0 / issues;
    bench::signOut();
}

BENCHMARK_CAPTURE(BM_SummaryMedications, 70, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummaryMedications, 210, 210)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummaryMedications, 600, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummaryMedications, 1800, 1800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MedicationSheetList, 70, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MedicationSheetList, 210, 210)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MedicationSheetList, 600, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MedicationSheetList, 1800, 1800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoseSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineReturn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesOpen, 70, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesOpen, 210, 210)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesOpen, 600, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesOpen, 1800, 1800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesPick, 70, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesPick, 210, 210)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesPick, 600, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdministeredMedicinesPick, 1800, 1800)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
