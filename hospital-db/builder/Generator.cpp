#include "builder/Generator.h"

#include "builder/GeneratorOrders.h"
#include "builder/HospitalDb.h"
#include "platform/db/SqlServerEmulation.h"

#include <QFile>
#include <QFileInfo>
#include <random>

namespace hospitaldb {

namespace {

const char *const kLastNames[] = {"Santos", "Reyes", "Cruz", "Bautista", "Ocampo", "Garcia", "Mendoza", "Torres",
                                  "Villanueva", "Ramos", "Aquino", "Castillo", "Flores", "Dela Cruz", "Navarro"};
const char *const kFirstNames[] = {"Maria", "Jose", "Ana", "Juan", "Rosa", "Pedro", "Carmen", "Luis",
                                   "Elena", "Ramon", "Teresa", "Miguel", "Lourdes", "Antonio", "Gloria"};
const char *const kStations[] = {"NWX", "QOVA", "ICU", "NICU", "OB", "PEDIA", "SURG", "MED1", "MED2", "ER", "OR", "DR"};
const char *const kRemarks[] = {"PX ACKNOWLEDGED", "UPDATE PRECAUTIONS: CONTACT", "OLDH:160 OLDW:60 NEWH:160 NEWW:58",
                                "Discharged patient; Saved Result: IMPROVED", "CANCELED PT REQUEST: 55120"};

QString stamp(const GeneratorOptions &o)
{
    return QStringLiteral("%1/%2/%3/%4").arg(o.patients).arg(o.admissions).arg(o.stationLogs).arg(o.seed);
}

} // namespace

void generateHospitalSize(db::DemoConnection &conn, const GeneratorOptions &options)
{
    std::mt19937 rng(options.seed);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    constexpr qint64 kSpanSeconds = qint64(3) * 365 * 24 * 3600;

    db::Transaction tx(conn);
    for (int i = 1; i <= options.patients; ++i) {
        conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')),
                        QString::fromLatin1(kLastNames[pick(int(std::size(kLastNames)))]),
                        QString::fromLatin1(kFirstNames[pick(int(std::size(kFirstNames)))]),
                        QString::fromLatin1(kLastNames[pick(int(std::size(kLastNames)))]),
                        pick(2) ? QStringLiteral("F") : QStringLiteral("M"),
                        db::demoDateTimeText(QDateTime(QDate(1940 + pick(80), 1 + pick(12), 1 + pick(28)), QTime(0, 0)))});
    }
    for (int i = 1; i <= options.admissions; ++i) {
        const QDateTime adm = start.addSecs(qint64(rng() % kSpanSeconds));
        const bool discharged = pick(20) != 0;
        // Generated stays were acknowledged by their ward on admission.
        conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID, StationID, "
                                      "StationAcknowledged, AcknowledgedBy) VALUES (?, ?, ?, ?, ?, ?, ?, 'GEN')"),
                       {QString::number(9000000 + i), QStringLiteral("G%1").arg(1 + pick(options.patients), 7, 10, QLatin1Char('0')),
                        db::demoDateTimeText(adm),
                        discharged ? QVariant(db::demoDateTimeText(adm.addDays(1 + pick(14)))) : QVariant(),
                        QStringLiteral("%1%2").arg(2 + pick(5)).arg(1 + pick(40), 2, 10, QLatin1Char('0')),
                        QString::fromLatin1(kStations[pick(int(std::size(kStations)))]), db::demoDateTimeText(adm.addSecs(1800))});
    }
    for (int i = 0; i < options.stationLogs; ++i) {
        conn.runNative(QStringLiteral("INSERT INTO STATION__tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {QString::number(9000001 + pick(options.admissions)),
                        db::demoDateTimeText(start.addSecs(qint64(rng() % kSpanSeconds))),
                        QString::fromLatin1(kRemarks[pick(int(std::size(kRemarks)))]),
                        QStringLiteral("N%1").arg(1 + pick(300), 4, 10, QLatin1Char('0')),
                        QStringLiteral("WS-%1").arg(1 + pick(80)),
                        QString::fromLatin1(kStations[pick(int(std::size(kStations)))])});
    }
    tx.commit();
    generateOrderRows(conn, {options.admissions, 2000000, options.seed});
    conn.runNativeScript(QStringLiteral("ANALYZE"));
}

QString generatedDatabase(const QString &path, const GeneratorOptions &options)
{
    const QString stampFile = path + QStringLiteral(".stamp");
    QFile sf(stampFile);
    if (QFileInfo::exists(path) && sf.open(QIODevice::ReadOnly) && QString::fromUtf8(sf.readAll()) == stamp(options))
        return path;
    sf.close();
    const QString building = path + QStringLiteral(".generating");
    createDemoDatabase(building);
    {
        auto conn = openDemoDatabase(building);
        generateHospitalSize(*conn, options);
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::rename(building, path);
    if (sf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        sf.write(stamp(options).toUtf8());
    return path;
}

} // namespace hospitaldb
