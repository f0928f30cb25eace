/*
 * Fills the exam catalogues and then the requests that order from them, in one transaction of its
 * own. Nothing is read back: a request finds its exam because code() builds the same text for
 * both, and its admission because those numbers run on from 9000001. The counts used here must
 * therefore match the rows really inserted. One random stream feeds both loops, so adding,
 * dropping or moving a draw changes the rows that follow, and kGeneratorVersion then has to be
 * raised for old files to be made again.
 */
#include "builder/GeneratorOrders.h"

#include "platform/db/SqlServerEmulation.h"

#include <array>
#include <random>

namespace hospitaldb {

namespace {

// The tables differ in the names of their code and name columns, so each is described here and one
// loop fills them all. The text in revenue also goes into the item codes and into a request's
// RevenueID.
struct Section {
    const char *table;
    const char *codeColumn;
    const char *nameColumn;
    const char *revenue;
    int count;
    bool priced;
};

// Hospital-size catalogues: the common lists hold a fifth of their exams.
const Section kSections[] = {
    {"BUILD_FILE__tbCoLabExam", "LabexamID", "LabExam", "LB", 3000, true},
    {"BUILD_FILE__tbCoXrayExam", "XrayexamID", "XrayExam", "XR", 1500, true},
    {"BUILD_FILE__tbCoUltraExam", "UltraexamID", "UltraExam", "US", 800, true},
    {"BUILD_FILE__tbCoCTExam", "CtExamID", "CtExam", "CT", 400, true},
    {"BUILD_FILE__tbCoHSExam", "HSExamID", "HSExam", "HS", 300, true},
    {"BUILD_FILE__tbCoNucExam", "NucExamID", "NucExam", "NU", 300, true},
    {"BUILD_FILE__tbCoPTExam", "PTExamID", "PTExam", "PT", 300, true},
    {"BUILD_FILE__tbCoRTSExam", "RTSExamID", "RTSExam", "PA", 300, true},
    {"BUILD_FILE__tbCoNeuroExam", "NeuroExamID", "NeuroExam", "NE", 300, true},
    {"BUILD_FILE__tbCoAudioExam", "AudioExamID", "AudioExam", "AU", 200, false},
};
const char *const kWords[] = {"SERUM", "BLOOD", "CHEST", "ABDOMEN", "PANEL", "PROFILE", "SCREEN", "CULTURE", "LEVEL",
                              "STUDY", "SCAN", "VIEW", "TEST", "ASSAY", "MAPPING", "THERAPY"};
const char *const kStations[] = {"NWX", "QOVA", "ICU", "NICU", "OB", "PEDIA", "SURG", "MED1", "MED2", "ER", "OR", "DR"};

// Exam 7 of LB becomes GLB0007, in the catalogue and in the requests alike.
QString code(const Section &s, int i)
{
    return QStringLiteral("G%1%2").arg(QLatin1String(s.revenue)).arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

void generateOrderRows(db::DemoConnection &conn, const OrderRowsOptions &options)
{
    // The offset keeps these draws from repeating those that made the admissions, which start from
    // the bare seed.
    std::mt19937 rng(options.seed + 11);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    constexpr qint64 kSpanSeconds = qint64(3) * 365 * 24 * 3600;

    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    for (const Section &s : kSections) {
        const bool lab = QLatin1String(s.revenue) == QLatin1String("LB");
        const bool common = lab || QLatin1String(s.revenue) == QLatin1String("XR") || QLatin1String(s.revenue) == QLatin1String("US");
        for (int i = 1; i <= s.count; ++i) {
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(kWords[pick(int(std::size(kWords)))]),
                                          QLatin1String(kWords[pick(int(std::size(kWords)))]))
                                     .arg(i);
            // The column list stays open: each optional group below appends its columns and its
            // values in the same order, since they are matched by position.
            QString sql = QStringLiteral("INSERT INTO %1 (%2, %3, Status").arg(QLatin1String(s.table), QLatin1String(s.codeColumn),
                                                                             QLatin1String(s.nameColumn));
            QList<QVariant> values = {code(s, i), name, pick(25) == 0 ? QStringLiteral("I") : QStringLiteral("A")};
            if (s.priced) {
                sql += QStringLiteral(", RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH");
                // The eight rates rise by 10 each: a base of 250 gives RateA 250 and RateH 320.
                const int base = 100 + pick(5000);
                for (int r = 0; r < 8; ++r)
                    values << double(base + 10 * r);
            }
            if (common) {
                sql += QStringLiteral(", Common");
                values << (pick(5) == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
            }
            if (lab) {
                sql += QStringLiteral(", LabSectionID");
                values << QString::fromLatin1(std::array{"HEMA", "CHEM", "CM", "IMM", "BBANK"}[size_t(pick(5))]);
            }
            // One mark for each value: 13 for a laboratory exam (3 + 8 + 1 + 1), 3 for an exam of
            // the unpriced section.
            QString marks = QStringLiteral("?");
            for (int k = 1; k < values.size(); ++k)
                marks += QStringLiteral(", ?");
            conn.runNative(sql + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'), values);
        }
    }
    // Requests: mostly processed, some revoked, a tenth still pending; a
    // third of the processed ones have results.
    for (int i = 1; i <= options.requests; ++i) {
        // Draws from the first nine sections only, so the unpriced one, last in the table, gets
        // exams but no requests.
        const Section &s = kSections[pick(9)];
        // Gives 9000001 up to 9000000 + admissions, which must be at least 1 here because pick
        // takes a remainder by it.
        const QString id = QString::number(9000001 + pick(options.admissions));
        const QDateTime requested = start.addSecs(qint64(rng() % kSpanSeconds));
        // Of the 20 values, 0 to 16 mean processed, 17 revoked, and 18 and 19 leave the status
        // null. A 17 thus fills RevokeBy and a RevokeDate half an hour after the request, while
        // the process and result columns stay null.
        const int state = pick(20);
        const QString status = state < 17 ? QStringLiteral("X") : state == 17 ? QStringLiteral("R") : QString();
        const bool result = status == QLatin1String("X") && pick(3) == 0;
        conn.runNative(
            QStringLiteral("INSERT INTO STATION__tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, "
                           "Quantity, Amount, StationID, RequestDate, RequestBy, StatFlag, Remarks, RecordStatus, ProcessBy, "
                           "ProcessDate, RevokeBy, RevokeDate, ResultDate, ResultBy, Charged) "
                           "VALUES (?, ?, ?, ?, 'GENERATED EXAM', 1, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 1)"),
            {QStringLiteral("G-%1").arg(i), id, QLatin1String(s.revenue), code(s, 1 + pick(s.count)),
             double(100 + pick(3000)), QString::fromLatin1(kStations[pick(int(std::size(kStations)))]),
             db::demoDateTimeText(requested), QStringLiteral("N%1").arg(1 + pick(300), 4, 10, QLatin1Char('0')),
             pick(10) == 0 ? QStringLiteral("Y") : QStringLiteral("N"), status.isEmpty() ? QVariant() : QVariant(status),
             status == QLatin1String("X") ? QVariant(QStringLiteral("SECTION")) : QVariant(),
             status == QLatin1String("X") ? QVariant(db::demoDateTimeText(requested.addSecs(3600))) : QVariant(),
             status == QLatin1String("R") ? QVariant(QStringLiteral("NURSE")) : QVariant(),
             status == QLatin1String("R") ? QVariant(db::demoDateTimeText(requested.addSecs(1800))) : QVariant(),
             result ? QVariant(db::demoDateTimeText(requested.addSecs(7200))) : QVariant(),
             result ? QVariant(QStringLiteral("PATHOLOGIST")) : QVariant()});
    }
    tx.commit();
}

} // namespace hospitaldb
