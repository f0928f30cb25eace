#include "TransferFixture.h"

#include <functional>

using testsupport::TransferTest;

namespace {

// The emergency-room visit 45001B moved into the ward's room 318: the
// ward's census, its day's discharges, the poll for discharge sheets still
// to write and the sheet's patient data must each take it as one of the
// ward's patients, read from the visit's own record.
class VisitOnWard : public TransferTest {
protected:
    static QString visit() { return QStringLiteral("45001B"); }
    void SetUp() override
    {
        TransferTest::SetUp();
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RoomID = '318', StationID = 'NWX', AdmDate = ? "
                            "WHERE IDNum = ?"),
             {now().addSecs(-3600 * 30), visit()});
    }
    void dischargedAnHourAgo()
    {
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET DcrDate = ? WHERE IDNum = ?"),
             {now().addSecs(-3600), visit()});
    }
    // The visit's rows of a recordset, their columns joined by '|'.
    static QStringList rowsOf(db::Recordset rs, int idColumn)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (rs.text(idColumn) != visit())
                continue;
            QStringList cols;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cols << rs.text(c);
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

TEST_F(VisitOnWard, EachWardListTakesTheVisitFromItsOwnRecord)
{
    const QDate today = now().date();
    struct Case {
        const char *what;
        std::function<void()> prepare;
        std::function<QStringList()> rows;
        const char *expected;  // the visit's rows, ';' between them
    } cases[] = {
        {"census",
         [] {},
         [&] {
             wardDb().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"), {today, QStringLiteral("NWX")});
             return rowsOf(wardDb().open(QStringLiteral("SELECT IDNum, HospNum, RoomID, AdmittedToday, DischargedToday, "
                                                        "Remaining FROM PATIENT_DATA..tbAdmCensusByStation")),
                           0);
         },
         "45001B|104260|318|0|0|1"},
        {"census, discharged today",
         [&] { dischargedAnHourAgo(); },
         [&] {
             wardDb().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"), {today, QStringLiteral("NWX")});
             return rowsOf(wardDb().open(QStringLiteral("SELECT IDNum, RoomID, AdmittedToday, DischargedToday, Remaining "
                                                        "FROM PATIENT_DATA..tbAdmCensusByStation")),
                           0);
         },
         "45001B|318|0|1|0"},
        {"day's discharges",
         [&] { dischargedAnHourAgo(); },
         [&] {
             wardDb().callProcedure(QStringLiteral("STATION..Nurse_dischargeList"), {QStringLiteral("NWX"), today});
             return rowsOf(wardDb().open(QStringLiteral("SELECT IDNum, HospNum, RoomID, ISNULL(ResultID, 'null'), "
                                                        "ISNULL(DispositionID, 'null'), ISNULL(DischargedBy, 'null') "
                                                        "FROM STATION..tbNurseDischargeList")),
                           0);
         },
         "45001B|104260|318|null|null|null"},
        {"sheets to write",
         [&] {
             exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                                 "VALUES (?, ?, 'CNURSE', 'F')"),
                  {visit(), now().addSecs(-7200)});
         },
         [&] {
             db::Recordset rs = wardDb().callProcedure(
                 QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"),
                 {QStringLiteral("NWX")});
             QStringList out;
             for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                 if (rs.text(0) == visit())
                     out << rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + rs.text(6)
                                + QLatin1Char('|') + rs.text(7);
             return out;
         },
         "45001B|104260|318|D001"},
        {"sheet's patient data",
         [&] {
             exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET FinalDiagnosis = 'STABLE ANGINA' "
                                 "WHERE IDNum = ?"),
                  {visit()});
         },
         [&] {
             db::Recordset rs = wardDb().callProcedure(
                 QStringLiteral("STATION..sp_Nurse_Get_DischargeInstructions_MedicationsSheet"), {visit()});
             QStringList out;
             for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                 out << rs.text(2) + QLatin1Char('|') + rs.text(3) + QLatin1Char('|') + rs.text(4)
                            + QLatin1Char('|') + rs.text(9);
             return out;
         },
         "44 Y|Santiago, Emilio / Navarro, Celia|STABLE ANGINA|0"},
    };
    // In this order: the visit is discharged from the second case on.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        EXPECT_EQ(c.rows().join(QLatin1Char(';')), QLatin1String(c.expected));
    }
}

// The ward keeps a discharged visit on its patient list until billing
// closes its account, as it keeps a discharged admission, so that the nurse
// can still post and return for it; a billed one leaves the list, and a
// visit of another station is never on it.
TEST_F(VisitOnWard, ADischargedVisitStaysOnTheWardsListUntilBilledAsAnAdmissionDoes)
{
    const struct Stay {
        const char *id, *record;
    } stays[] = {{"45001B", "PATIENT_DATA..tbOutPatient"}, {"261101", "PATIENT_DATA..tbPatient"}};
    const struct Case {
        const char *what;
        int dischargedHoursAgo;  // 0: not discharged
        int billedHoursAgo;      // 0: not billed
        const char *station;
        bool listed;
    } cases[] = {
        {"still in", 0, 0, "NWX", true},
        {"discharged, not billed", 2, 0, "NWX", true},
        {"discharged and billed", 2, 1, "NWX", false},
        {"another station's, discharged, not billed", 2, 0, "ER", false},
    };
    for (const Stay &stay : stays) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(stay.id) + ": " + c.what);
            // An invalid moment is bound as Null.
            const auto hoursAgo = [](int h) { return h == 0 ? QDateTime() : now().addSecs(-3600 * h); };
            exec(QStringLiteral("UPDATE %1 SET DcrDate = ?, BillingDate = ?, StationID = ? WHERE IDNum = ?")
                     .arg(QLatin1String(stay.record)),
                 {hoursAgo(c.dischargedHoursAgo), hoursAgo(c.billedHoursAgo), c.station, stay.id});
            db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"),
                                                      {QStringLiteral("C"), QString(), QString(), QString()});
            int found = 0;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                found += rs.text(1) == QLatin1String(stay.id) ? 1 : 0;
            EXPECT_EQ(found, c.listed ? 1 : 0);
        }
    }
}
