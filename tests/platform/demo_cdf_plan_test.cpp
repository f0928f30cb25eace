#include "builder/HospitalDb.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/ProcedureCatalog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <vector>

using testsupport::DemoDbTest;

namespace {

// Post Charges and Cash Assessment work out the stay's CDF figures at every
// opening, through billing's kidney searches over years of bill lines: each
// of their reads of billing's transactions, the daily bill and the doctors'
// fees looks the stay's rows up by its number, with the statistics of a new
// demo file, of a hospital a tenth of the generated one and of the whole.
TEST_F(DemoDbTest, TheKidneySearchesLookTheStaysBillLinesUpByItsNumber)
{
    struct Stat {
        const char *table, *index, *stat;  // a row of sqlite_stat1
    };
    const struct {
        const char *statistics;
        std::vector<Stat> rows;
    } cases[] = {
        {"none", {}},
        {"a tenth of the hospital",
         {{"BILLING__tbBillPatientTransaction", "BILLING__tbBillPatientTransaction__ix_idnum", "200000 40"},
          {"BILLING__tbBillDailyBill", "BILLING__tbBillDailyBill__ix_refnum", "100000 1"},
          {"BILLING__tbBillDailyBill", "BILLING__tbBillDailyBill__ix_idnum", "100000 20"},
          {"STATION__TBNURSEPROFFEES", "STATION__TBNURSEPROFFEES__ix_idnum", "5000 2 1"}}},
        {"the hospital",
         {{"BILLING__tbBillPatientTransaction", "BILLING__tbBillPatientTransaction__ix_idnum", "2000000 40"},
          {"BILLING__tbBillDailyBill", "BILLING__tbBillDailyBill__ix_refnum", "1000000 1"},
          {"BILLING__tbBillDailyBill", "BILLING__tbBillDailyBill__ix_idnum", "1000000 20"},
          {"STATION__TBNURSEPROFFEES", "STATION__TBNURSEPROFFEES__ix_idnum", "50000 2 1"}}},
    };
    const struct {
        const char *procedure;
        const char *admission, *visit;
    } searches[] = {
        {"BILLING..sp_billing_search_for_patient_transactions_Kidney", "261113", ""},
        {"BILLING..sp_billing_search_for_patient_transactions_Kidney_Consolidated", "", "45002B"},
    };
    const QStringList tables = {QStringLiteral("BILLING__tbBillPatientTransaction"),
                                QStringLiteral("BILLING__tbBillDailyBill"), QStringLiteral("STATION__TBNURSEPROFFEES")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statistics);
        conn().runNative(QStringLiteral("ANALYZE"));
        conn().runNative(QStringLiteral("DELETE FROM sqlite_stat1"));
        for (const Stat &row : c.rows)
            conn().runNative(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                             {QLatin1String(row.table), QLatin1String(row.index), QLatin1String(row.stat)});
        conn().runNative(QStringLiteral("ANALYZE sqlite_schema"));
        for (const auto &s : searches) {
            SCOPED_TRACE(s.procedure);
            const db::EmulatedProcedure *proc = hospitaldb::catalog()->find(QLatin1String(s.procedure));
            ASSERT_NE(proc, nullptr);
            const QHash<QString, QVariant> args{{QStringLiteral("idnum"), QLatin1String(s.admission)},
                                                {QStringLiteral("opdidnum"), QLatin1String(s.visit)}};
            db::Recordset plan = conn().runNative(QStringLiteral("EXPLAIN QUERY PLAN ") + proc->body(), {}, &args);
            QStringList read;
            for (; !plan.eof(); plan.moveNext()) {
                const QString step = plan.text(QStringLiteral("detail"));
                const QString table = step.section(u' ', 1, 1);
                if (!(step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH ")))
                    || !tables.contains(table))
                    continue;
                read << table;
                EXPECT_TRUE(step.startsWith(QLatin1String("SEARCH")) && step.contains(QLatin1String("__ix_idnum"))
                            && step.contains(QLatin1String("=?")))
                    << step.toStdString();
            }
            read.sort();
            QStringList all = tables;
            all.sort();
            EXPECT_EQ(read, all);
        }
    }
}

} // namespace
