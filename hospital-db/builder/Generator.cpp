#include "builder/Generator.h"

#include "builder/GeneratorOrders.h"
#include "builder/HospitalDb.h"
#include "platform/db/SqlServerEmulation.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <random>
#include <vector>

namespace hospitaldb {

namespace {

// Changed whenever the generator makes other rows or the schema it builds on
// changes (4: the ward list's station indexes on the admissions and the
// out-patients), or the benchmarks add their own rows to other admissions
// (5: each benchmark's rows kept off the patients the others time; 6: the
// request file's index by requester and request time; 7: the laboratory's
// staged lines' index by admission; 8: the daily bill's index by admission,
// the transfer benchmark's rows on the shared past stays), so that an old
// file is made again.
constexpr int kGeneratorVersion = 8;

const char *const kLastNames[] = {"Santos", "Reyes", "Cruz", "Bautista", "Ocampo", "Garcia", "Mendoza", "Torres",
                                  "Villanueva", "Ramos", "Aquino", "Castillo", "Flores", "Dela Cruz", "Navarro"};
const char *const kFirstNames[] = {"Maria", "Jose", "Ana", "Juan", "Rosa", "Pedro", "Carmen", "Luis",
                                   "Elena", "Ramon", "Teresa", "Miguel", "Lourdes", "Antonio", "Gloria"};
const char *const kStations[] = {"NWX", "QOVA", "ICU", "NICU", "OB", "PEDIA", "SURG", "MED1", "MED2", "ER", "OR", "DR"};
const char *const kRemarks[] = {"PX ACKNOWLEDGED", "UPDATE PRECAUTIONS: CONTACT", "OLDH:160 OLDW:60 NEWH:160 NEWW:58",
                                "Discharged patient; Saved Result: IMPROVED", "CANCELED PT REQUEST: 55120"};
constexpr int kResultsPerAdmission = 10;
constexpr int kRoomsPerStation = 40;
// The seed's attending doctors, diets and manners of admission.
const char *const kDoctors[] = {"D001", "D002", "D003", "D004", "D005", "D007", "D009"};
const char *const kDiets[] = {"1", "2", "3", "4", "5", "6", "7"};
const struct {
    const char *diagnosis, *complaint, *impression;
} kHistories[] = {
    {"PNEUMONIA, COMMUNITY ACQUIRED, MODERATE RISK", "COUGH AND FEVER FOR 5 DAYS", "CAP-MR"},
    {"TYPE 2 DIABETES MELLITUS, UNCONTROLLED", "POLYURIA AND BLURRED VISION", "T2DM"},
    {"ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION", "LOOSE BOWEL MOVEMENTS", "AGE"},
    {"URINARY TRACT INFECTION", "DYSURIA AND FEVER", "UTI"},
    {"HYPERTENSIVE URGENCY", "HEADACHE AND DIZZINESS", "HPN"},
};

QString stamp(const GeneratorOptions &o)
{
    return QStringLiteral("v%1/%2/%3/%4/%5/%6")
        .arg(kGeneratorVersion)
        .arg(o.patients)
        .arg(o.admissions)
        .arg(o.stationLogs)
        .arg(o.requests)
        .arg(o.seed);
}

QString t(const QDateTime &dt)
{
    return db::demoDateTimeText(dt);
}

// One generated admission, as the later tables' rows need it.
struct Admission {
    QString idNum;
    QString hospNum;
    int patient = 0;  // index of the patient's birth date
    QString station;
    QDateTime admitted;
    QDateTime discharged;  // invalid: still in the ward
    QDateTime billed;      // invalid: not billed yet
};

// What every table's rows are made from. A new table's rows are one more
// function over this, called from generateHospitalSize.
struct Generation {
    db::DemoConnection &conn;
    const GeneratorOptions &options;
    std::mt19937 rng;
    QDateTime start;
    QDateTime now;
    std::vector<Admission> admissions;
    std::vector<QDate> birthDates;

    int pick(int n) { return int(rng() % unsigned(n)); }
    QString patientNumber(int i) const { return QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')); }
    QString station() { return QString::fromLatin1(kStations[pick(int(std::size(kStations)))]); }
    static QString room(const QString &station, int n) { return QStringLiteral("%1-%2").arg(station).arg(n, 2, 10, QLatin1Char('0')); }
    template <class T, size_t N>
    const T &any(const T (&values)[N]) { return values[pick(int(N))]; }
    void insert(const char *sql, const QList<QVariant> &values) { conn.runNative(QString::fromLatin1(sql), values); }
};

// Every ward's rooms, of the seed's classes and rates: a stay's room gives
// its price class, which charging refuses to go without.
void addRooms(Generation &g)
{
    const struct {
        const char *roomClass, *accomodation, *rate;
    } kinds[] = {{"E", "SU", "6500.00"}, {"D", "PR", "4200.00"}, {"C", "SP", "2450.50"}, {"B", "WD", "1200.00"}};
    for (const char *station : kStations)
        for (int n = 1; n <= kRoomsPerStation; ++n) {
            const auto &k = kinds[n % 10 == 0 ? 0 : 1 + (n % 10 - 1) / 3];
            g.insert("INSERT INTO BUILD_FILE__tbCoRoom (RoomID, StationID, RoomClassID, AccomodationID, RoomRate, Status) "
                     "VALUES (?, ?, ?, ?, ?, 'A')",
                     {Generation::room(QString::fromLatin1(station), n), QString::fromLatin1(station),
                      QString::fromLatin1(k.roomClass), QString::fromLatin1(k.accomodation), QString::fromLatin1(k.rate)});
        }
}

void addPatients(Generation &g)
{
    g.birthDates.reserve(size_t(g.options.patients));
    for (int i = 1; i <= g.options.patients; ++i) {
        g.birthDates.push_back(QDate(1940 + g.pick(80), 1 + g.pick(12), 1 + g.pick(28)));
        g.insert("INSERT INTO PATIENT_DATA__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {g.patientNumber(i), QString::fromLatin1(kLastNames[g.pick(int(std::size(kLastNames)))]),
                  QString::fromLatin1(kFirstNames[g.pick(int(std::size(kFirstNames)))]),
                  QString::fromLatin1(kLastNames[g.pick(int(std::size(kLastNames)))]),
                  g.pick(2) ? QStringLiteral("F") : QStringLiteral("M"),
                  t(QDateTime(g.birthDates.back(), QTime(0, 0)))});
    }
}

// Past stays, in admission order, discharged after one to fourteen days and
// billed within two days; then each ward's patients of today (30 to 60),
// admitted in the last two weeks, and a few discharged but not billed yet.
void addAdmissions(Generation &g)
{
    const int wards = int(std::size(kStations));
    std::vector<int> current(wards), unbilled(wards);
    int recent = 0;
    for (int w = 0; w < wards; ++w) {
        current[w] = 30 + g.pick(31);
        unbilled[w] = g.pick(4);
        recent += current[w] + unbilled[w];
    }
    const int past = qMax(0, g.options.admissions - recent);
    const qint64 pastSpan = g.start.secsTo(g.now.addDays(-20));
    std::vector<qint64> times(past);
    for (auto &s : times)
        s = qint64(g.rng() % quint64(pastSpan));
    std::sort(times.begin(), times.end());
    g.admissions.reserve(size_t(g.options.admissions));
    for (qint64 s : times) {
        Admission a;
        a.station = g.station();
        a.admitted = g.start.addSecs(s);
        a.discharged = a.admitted.addSecs(qint64(1 + g.pick(14)) * 86400 + g.pick(36000));
        a.billed = a.discharged.addSecs(3600 + g.pick(2 * 86400));
        g.admissions.push_back(a);
    }
    std::vector<Admission> today;
    for (int w = 0; w < wards; ++w) {
        for (int k = 0; k < current[w] + unbilled[w]; ++k) {
            Admission a;
            a.station = QString::fromLatin1(kStations[w]);
            a.admitted = g.now.addSecs(-qint64(g.rng() % quint64(14 * 86400)));
            if (k >= current[w])
                a.discharged = g.now.addSecs(-qint64(600 + g.pick(6 * 3600)));
            today.push_back(a);
        }
    }
    std::sort(today.begin(), today.end(), [](const Admission &x, const Admission &y) { return x.admitted < y.admitted; });
    g.admissions.insert(g.admissions.end(), today.begin(), today.end());
    if (int(g.admissions.size()) > g.options.admissions)  // fewer admissions asked than one day's wards
        g.admissions.resize(size_t(g.options.admissions));

    int n = 0;
    for (Admission &a : g.admissions) {
        a.idNum = QString::number(9000000 + ++n);
        a.patient = g.pick(g.options.patients);
        a.hospNum = g.patientNumber(1 + a.patient);
        // Admissions are acknowledged by their ward half an hour after
        // admission but for one of every ward's patients of today.
        const bool waiting = !a.discharged.isValid() && g.pick(40) == 0;
        const QString doctor = QString::fromLatin1(g.any(kDoctors));
        const QDate born = g.birthDates[size_t(a.patient)];
        const int age = born.daysTo(a.admitted.date()) / 365;
        g.insert("INSERT INTO PATIENT_DATA__tbPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate, RoomID, "
                 "StationID, Age, HowAdmittedID, AttendingDr1, AttendingDr2, AdmittingDr, StationAcknowledged, "
                 "AcknowledgedBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {a.idNum, a.hospNum, a.hospNum, t(a.admitted), a.discharged.isValid() ? QVariant(t(a.discharged)) : QVariant(),
                  a.billed.isValid() ? QVariant(t(a.billed)) : QVariant(),
                  Generation::room(a.station, 1 + g.pick(kRoomsPerStation)), a.station, QStringLiteral("%1 Y").arg(age),
                  QString::number(1 + g.pick(5)), doctor,
                  g.pick(3) == 0 ? QVariant(QString::fromLatin1(g.any(kDoctors))) : QVariant(), doctor,
                  waiting ? QVariant() : QVariant(t(a.admitted.addSecs(1800))),
                  waiting ? QVariant() : QVariant(QStringLiteral("GEN"))});
        // The account flags as the seed's patients have them: every
        // department open, and one account in fifteen on cash basis for the
        // ward's own charges.
        const bool member = g.pick(3) != 0;
        g.insert("INSERT INTO PATIENT_DATA__tbPatient2 (IDNum, DietID, OkeyWX, PatientsMed, transplantID, dialysisID, VIP, "
                 "PHICMembership, AdmissiontypeID, OkeyLab, OkeyXray, OkeyUltra, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, "
                 "OkeyAU, OkeyPH, OkeyCS) VALUES (?, ?, ?, 0, '0', '0', 0, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
                 {a.idNum, QString::fromLatin1(g.any(kDiets)), g.pick(15) == 0 ? 0 : 1,
                  member ? QVariant(QStringLiteral("MEMBER")) : QVariant(), member ? "PHIC" : "PAY"});
        const auto &h = g.any(kHistories);
        g.insert("INSERT INTO PATIENT_DATA__tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, AdmittingImpression, "
                 "Height, Weight) VALUES (?, ?, ?, ?, ?, ?)",
                 {a.idNum, QString::fromLatin1(h.diagnosis), QString::fromLatin1(h.complaint),
                  QString::fromLatin1(h.impression), QString::number(150 + g.pick(35)), QString::number(45 + g.pick(50))});
    }
}

// The rows the main window's polls read: every admission's verified
// results (printed but for one in fifty of today's), and for every
// discharge its notice, discharge slip, claim slip and discharge sheet; a
// few of today's patients are on the way out.
void addPollRows(Generation &g)
{
    for (const Admission &a : g.admissions) {
        const bool inWard = !a.discharged.isValid();
        for (int r = 0; r < kResultsPerAdmission; ++r) {
            const QDateTime verified = a.admitted.addSecs(3600 + g.pick(72 * 3600));
            const bool printed = !inWard || g.pick(50) != 0;
            g.insert("INSERT INTO STATION__tbNurseVerifiedResults (RequestNum, IDNum, StationID, SectionID, ExamName, "
                     "ChargeSlip, VerifiedDate, VerifiedBy, PrintedDate, PrintedMark) "
                     "VALUES (?, ?, ?, ?, 'EXAM', ?, ?, 'MEDTECH', ?, ?)",
                     {QStringLiteral("R%1-%2").arg(a.idNum).arg(r), a.idNum, a.station,
                      QString::fromLatin1(r % 4 == 0 ? "XR" : "LB"), QString::number(500000 + g.pick(400000)), t(verified),
                      printed ? QVariant(t(verified.addSecs(1800))) : QVariant(),
                      printed ? QVariant(QStringLiteral("LB")) : QVariant()});
        }
        if (inWard) {
            if (g.pick(20) == 0) {
                g.insert("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                         "VALUES (?, ?, 'NURSE', ?)",
                         {a.idNum, t(g.now.addSecs(-7200)), g.pick(2) ? "P" : "F"});
                g.insert("INSERT INTO BILLING__tbBillDischargeSlip (IDNum, SlipDate, GoodUpTo, IssuedBy) "
                         "VALUES (?, ?, ?, 'BILLING')",
                         {a.idNum, t(g.now.addSecs(-3600)), t(g.now.addSecs(-1800 + g.pick(3600)))});
            } else if (g.pick(30) == 0) {
                g.insert("INSERT INTO BILLING__tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, status) "
                         "VALUES (?, ?, 'BILLING', 'R')",
                         {a.idNum, t(g.now.addSecs(-600))});
            }
            continue;
        }
        g.insert("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                 "VALUES (?, ?, 'NURSE', 'Y')",
                 {a.idNum, t(a.discharged.addSecs(-6 * 3600))});
        g.insert("INSERT INTO BILLING__tbBillDischargeSlip (IDNum, SlipDate, GoodUpTo, IssuedBy) VALUES (?, ?, ?, 'BILLING')",
                 {a.idNum, t(a.discharged.addSecs(-3600)), t(a.discharged)});
        g.insert("INSERT INTO BILLING__tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, NurseID, status) "
                 "VALUES (?, ?, 'BILLING', 'NURSE', 'P')",
                 {a.idNum, t(a.discharged.addSecs(-1800))});
        g.insert("INSERT INTO STATION__tbNurseDischargeInstructions (IDNum, Instructions, Medications, UserID, TransDate) "
                 "VALUES (?, 'Rest.', 'None.', 'NURSE', ?)",
                 {a.idNum, t(a.discharged.addSecs(-900))});
    }
}

// Years of the wards' audit trail, each row about an admission of its ward
// and dated within its stay.
void addStationLogs(Generation &g)
{
    if (g.admissions.empty())
        return;
    for (int i = 0; i < g.options.stationLogs; ++i) {
        const Admission &a = g.admissions[size_t(g.pick(int(g.admissions.size())))];
        const QDateTime end = a.discharged.isValid() ? a.discharged : g.now;
        const qint64 span = qMax<qint64>(1, a.admitted.secsTo(end));
        g.insert("INSERT INTO STATION__tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {a.idNum, t(a.admitted.addSecs(qint64(g.rng() % quint64(span)))),
                  QString::fromLatin1(kRemarks[g.pick(int(std::size(kRemarks)))]),
                  QStringLiteral("N%1").arg(1 + g.pick(300), 4, 10, QLatin1Char('0')),
                  QStringLiteral("WS-%1").arg(1 + g.pick(80)), a.station});
    }
}

} // namespace

QDateTime generatedNow()
{
    return QDateTime(QDate(2026, 12, 1), QTime(10, 0));
}

void generateHospitalSize(db::DemoConnection &conn, const GeneratorOptions &options)
{
    Generation g{conn, options, std::mt19937(options.seed), generatedNow().addYears(-3), generatedNow(), {}, {}};
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    addRooms(g);
    addPatients(g);
    addAdmissions(g);
    addPollRows(g);
    addStationLogs(g);
    tx.commit();
    generateOrderRows(conn, {options.admissions, options.requests, options.seed});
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
