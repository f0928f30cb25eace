/*
 * Prepares a benchmark's surroundings and turns its raw times into counters. A HospitalDatabase
 * works out its file and completes it on first use, then hands out connections; signIn moves one
 * of these into the global session, from which later calls take it, and signOut undoes that. The
 * admission queries and the diagnosis catalogue functions let programs add rows without disturbing
 * each other's figures. That depends on repeatable choices: ordered queries, fixed codes and a
 * Picker started afresh for each filling.
 */
#include "BenchSupport.h"

#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "shell/Components.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace bench {

hospitaldb::GeneratorOptions generatorOptions()
{
    hospitaldb::GeneratorOptions o;
    // Writes through the reference into the option itself, so an unset or empty variable leaves
    // the generator's default standing.
    const auto set = [](const char *name, int &value) {
        const QByteArray n = qgetenv(name);
        if (!n.isEmpty())
            value = n.toInt();
    };
    set("NS_BENCH_PATIENTS", o.patients);
    set("NS_BENCH_ADMISSIONS", o.admissions);
    set("NS_BENCH_LOGS", o.stationLogs);
    set("NS_BENCH_REQUESTS", o.requests);
    return o;
}

HospitalDatabase::HospitalDatabase(ExtraRows extra, Share share) : m_extra(extra), m_share(share) {}

const QString &HospitalDatabase::path()
{
    if (!m_path) {
        hospitaldb::GeneratorOptions o = generatorOptions();
        QString file = QString::fromLocal8Bit(qgetenv("NS_BENCH_DB"));
        if (file.isEmpty())
            file = QDir::temp().filePath(QStringLiteral("ns-bench-hospital.db"));
        if (m_share.divisor > 1) {
            // The share's name goes before the last extension: ns-bench-hospital.db becomes
            // ns-bench-hospital.tenth.db in the same folder, so the two sizes never share a file.
            const QFileInfo whole(file);
            file = whole.dir().filePath(whole.completeBaseName() + u'.' + QLatin1String(m_share.name) + u'.'
                                        + whole.suffix());
            // Integer division, applied after the environment's values are read, so a share
            // follows a hospital made smaller there.
            o.patients /= m_share.divisor;
            o.admissions /= m_share.divisor;
            o.stationLogs /= m_share.divisor;
            o.requests /= m_share.divisor;
        }
        hospitaldb::generatedDatabase(file, o);
        // Must be set before open() below, which calls path() again: with m_path still empty that
        // call would start over here and never end.
        m_path = file;
        // Checked once per object, at its first path(); both functions must be given for rows to
        // be added.
        if (m_extra.present && m_extra.add) {
            auto conn = open();
            if (!m_extra.present(*conn))
                m_extra.add(*conn);
        }
    }
    return *m_path;
}

std::unique_ptr<db::DemoConnection> HospitalDatabase::open(Clock clock)
{
    db::DemoOptions o;
    o.path = path();
    o.procedures = hospitaldb::catalog();
    if (clock == Clock::Generated)
        o.clock.fixed = hospitaldb::generatedNow();
    return db::DemoConnection::open(o);
}

std::vector<QString> admissionIds(db::DemoConnection &conn)
{
    std::vector<QString> ids;
    for (db::Recordset rs = conn.runNative(QStringLiteral("SELECT IDNum FROM PATIENT_DATA__tbPatient ORDER BY IDNum"));
         !rs.eof(); rs.moveNext())
        ids.push_back(rs.text(0));
    return ids;
}

QString busiestAdmission(db::DemoConnection &conn)
{
    // Ties go to the lowest IDNum, so the same admission is chosen every time.
    return conn
        .runNative(QStringLiteral("SELECT IDNum FROM STATION__tbNurseCommunicationFile WHERE IDNum >= '9000001' "
                                  "AND RequestNum LIKE 'G-%' GROUP BY IDNum ORDER BY COUNT(*) DESC, IDNum LIMIT 1"))
        .text(0);
}

std::vector<QString> sharedPastStays(db::DemoConnection &conn)
{
    const QString busiest = busiestAdmission(conn);
    std::vector<QString> ids;
    // IDNum compares as text: the upper bound keeps out ids that begin with a letter, such as
    // kIssueLeftAdmission, and the lower one the seeded 261113.
    for (db::Recordset rs = conn.runNative(QStringLiteral("SELECT IDNum FROM PATIENT_DATA__tbPatient WHERE IDNum >= '9000000' "
                                                          "AND IDNum <= '9999999' AND DcrDate IS NOT NULL "
                                                          "AND BillingDate IS NOT NULL ORDER BY IDNum"));
         !rs.eof(); rs.moveNext()) {
        const QString id = rs.text(0);
        if (id != QLatin1String(kMedicinesAdmission) && id != QLatin1String(kChartRecordsAdmission) && id != busiest)
            ids.push_back(id);
    }
    return ids;
}

// Gives each index from 0 its own code: the letter changes fastest, then the two digits, then the
// part after the point. For 2627: 2627 % 26 = 1 gives B, 101 % 100 = 1 gives 01, 2627 / 2600 = 1,
// so B01.1.
QString icdCode(int i)
{
    return QStringLiteral("%1%2.%3").arg(QChar(u'A' + i % 26)).arg(i / 26 % 100, 2, 10, QLatin1Char('0')).arg(i / 2600);
}

bool hasDiagnosisCatalogues(db::DemoConnection &conn)
{
    // Looks for the highest item number, which the seed's seven items don't reach and
    // addDiagnosisCatalogues inserts last, in one transaction with the rest.
    return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurse_BillingCheckListItem WHERE ItemNo = ?"),
                          {kCheckListItems})
               .value(0)
               .toInt()
           > 0;
}

void addDiagnosisCatalogues(db::DemoConnection &conn)
{
    static const char *const kWords[] = {"ACUTE", "CHRONIC", "PNEUMONIA", "FEVER", "INFECTION", "DISEASE", "SYNDROME",
                                         "FRACTURE", "OF", "LUNG", "KIDNEY", "HEART", "LIVER", "UNSPECIFIED", "WITH",
                                         "WITHOUT", "COMPLICATION", "HYPERTENSION", "DIABETES", "GASTROENTERITIS",
                                         "ANEMIA", "STAGE"};
    Picker pick;
    const auto words = [&](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString::fromLatin1(kWords[pick(int(std::size(kWords)))]);
        return out.join(QLatin1Char(' '));
    };
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    conn.runNative(QStringLiteral("INSERT OR IGNORE INTO MEDICARE__tbMedPackage (packageid, Package, Amount, PF, "
                                  "HCIPercentage, PFPercentage, CaseRatePercentage, isAllowSecondCR) "
                                  "VALUES ('CR-BENCH', 'BENCH PACKAGE', 15000, 4500, 35, 15, 50, 1)"));
    for (int i = 0; i < kIcdCodes; ++i) {
        // The words are drawn even when the row is already there and ignored, so the later draws
        // stay the same. Each description has 3 to 6 words.
        conn.runNative(QStringLiteral("INSERT OR IGNORE INTO BUILD_FILE__tbICDDiagMain (Code, Description) VALUES (?, ?)"),
                       {icdCode(i), words(3 + pick(4))});
        // Only the first kCaseRates codes get a rate, so a caller that needs a code with a package
        // picks its index below that.
        if (i < kCaseRates)
            conn.runNative(QStringLiteral("INSERT OR IGNORE INTO MEDICARE__tbMed_MedicalCaseRates (ICDCode, PackageId, "
                                          "Description, Status) VALUES (?, 'CR-BENCH', ?, ?)"),
                           {icdCode(i), words(3), pick(4) ? QStringLiteral("1") : QStringLiteral("0")});
    }
    for (int i = 1; i <= kCheckListItems; ++i)
        conn.runNative(QStringLiteral("INSERT OR IGNORE INTO STATION__tbNurse_BillingCheckListItem (ItemNo, ItemCode, "
                                      "Description, SortOrder, Active, DefaultStatus) VALUES (?, ?, ?, ?, 1, '0')"),
                       {i, QString::number(i), QStringLiteral("ITEM %1").arg(i), i});
    tx.commit();
}

QString tickMark(db::Connection &conn, const rules::SaveGates &gates, const rules::GateSubject &subject,
                 rules::GateLine line, rules::LineCondition asked)
{
    // line is a copy, so clearing its mark leaves the caller's line as it was; the same cleared
    // mark is the answer when there is no finding.
    line.repeatSeen = rules::GateLine::nothingSeen();
    const std::optional<rules::LineFinding> found = rules::lineFinding(conn, gates, subject, line, asked);
    return found ? found->mark : line.repeatSeen;
}

db::Connection &signIn(HospitalDatabase &database, const SignIn &how)
{
    return signIn(database.open(how.clock), how);
}

// Replaces any session already there. The returned reference belongs to gSession and is valid only
// until signOut or the next signIn.
db::Connection &signIn(std::unique_ptr<db::DemoConnection> conn, const SignIn &how)
{
    gSession = std::make_unique<clsCurrentuser>();
    if (!how.station.isEmpty())
        gSession->PasswordDeptCode = how.station;
    gSession->adopt(std::move(conn), how.userId, how.employeeName, QStringLiteral("SN"), how.station);
    gStationCode = QStringLiteral("NWX");
    // Comes after adopt, since the settings are read through the session's own connection.
    if (how.loadSettings)
        LoadSettingsFrom(gSession->sqlConnection());
    return gSession->sqlConnection();
}

void signOut()
{
    // Components go before the session because installComponent gave them its connection.
    gDrug.reset();
    gPatientSearch.reset();
    gSession.reset();
}

void Timings::report(benchmark::State &state, const Target &target)
{
    // The positions read below are ranks only once the times are sorted.
    std::sort(m_ms.begin(), m_ms.end());
    // With an even count this is the upper of the two middle times: of 4, index 2, the third
    // smallest. No times give 0.
    const double median = m_ms.empty() ? 0 : m_ms[m_ms.size() / 2];
    state.counters["median_ms"] = median;
    // Of 20 times this takes index 18, the second largest; with 10 or fewer it is the largest.
    if (target.p90)
        state.counters["p90_ms"] = m_ms.empty() ? 0 : m_ms[m_ms.size() * 9 / 10];
    state.counters["within_target"] = median <= target.medianMs ? 1 : 0;
}

int runBenchmarks(int &argc, char **argv)
{
    // Takes the options it recognises out of argv and lowers argc, hence the reference.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
