#include "builder/HospitalDb.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/ProcedureCatalog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <vector>

using testsupport::DemoDbTest;

namespace {

// Every desktop runs the discharge sheets' poll every few seconds for years:
// it must read the ward's stays still admitted and those discharged today,
// never the ward's past stays. Each read of the admissions and of the visits
// seeks the ward's index by its station and discharge date, with the
// statistics of a new demo file, with those of a ward thousands of stays old,
// and with statistics older than the stays.
TEST_F(DemoDbTest, TheDischargeSheetsPollSeeksTheWardsStaysByTheirDischargeDate)
{
    const db::EmulatedProcedure *proc = hospitaldb::catalog()->find(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"));
    ASSERT_NE(proc, nullptr);
    const QHash<QString, QVariant> station{{QStringLiteral("stationcode"), QStringLiteral("NWX")}};
    struct Stat {
        const char *table, *index, *stat;  // a row of sqlite_stat1
    };
    const struct {
        const char *statistics;
        std::vector<Stat> rows;
    } cases[] = {
        {"none", {}},
        {"a ward with years of stays",
         {{"PATIENT_DATA__tbPatient", "PATIENT_DATA__tbPatient__ix_station", "50000 4000 2"},
          {"PATIENT_DATA__tbOutPatient", "PATIENT_DATA__tbOutPatient__ix_station", "30000 22000 2"}}},
        // Analyzed when the hospital had a few visits: a scan of the visits
        // in the order of their numbers looks cheaper than a seek and a sort.
        {"statistics older than the visits",
         {{"PATIENT_DATA__tbPatient", "PATIENT_DATA__tbPatient__ix_station", "50000 4000 2"},
          {"PATIENT_DATA__tbOutPatient", "sqlite_autoindex_PATIENT_DATA__tbOutPatient_1", "7 1"},
          {"PATIENT_DATA__tbOutPatient", "PATIENT_DATA__tbOutPatient__ix_station", "7 4 2"},
          {"PATIENT_DATA__tbOutPatient", "PATIENT_DATA__tbOutPatient__ix_room", "7 2"},
          {"PATIENT_DATA__tbOutPatient", "PATIENT_DATA__tbOutPatient__ix_hospnum", "7 1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statistics);
        conn().runNative(QStringLiteral("ANALYZE"));
        conn().runNative(QStringLiteral("DELETE FROM sqlite_stat1"));
        for (const Stat &row : c.rows)
            conn().runNative(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                             {QLatin1String(row.table), QLatin1String(row.index), QLatin1String(row.stat)});
        conn().runNative(QStringLiteral("ANALYZE sqlite_schema"));

        db::Recordset plan = conn().runNative(QStringLiteral("EXPLAIN QUERY PLAN ") + proc->body(), {}, &station);
        int seeks = 0;
        for (; !plan.eof(); plan.moveNext()) {
            const QString step = plan.text(QStringLiteral("detail"));
            const QString read = step.section(u' ', 1, 1);
            if (!(step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH ")))
                || (read != QLatin1String("P") && read != QLatin1String("O")))
                continue;
            ++seeks;
            EXPECT_TRUE(step.startsWith(QLatin1String("SEARCH")) && step.contains(QLatin1String("__ix_station"))
                        && step.contains(QLatin1String("DcrDate")))
                << step.toStdString();
        }
        // The still admitted and the day's discharges, of the admissions and
        // of the visits.
        EXPECT_EQ(seeks, 4);
    }
}

} // namespace
