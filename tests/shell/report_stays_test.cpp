#include "ReportFixture.h"

#include "platform/db/ClockReading.h"
#include "shell/report/ReportEngine.h"

#include <QRegularExpression>
#include <functional>

using testsupport::ReportTest;

// A visit kept on the ward (in tbOutPatient) is a stay of the ward as an
// admission (in tbPatient) is: every report and every list that names or
// selects a stay names the visit's patient as it names the admission's.

namespace {

struct Stay {
    const char *idnum;
    const char *hospnum;
    const char *name;  // last and first name, as every report prints them
    const char *room;
    bool visit;  // kept in tbOutPatient
};

// The emergency-room visit the ward keeps and an admission of the same ward.
const Stay kStays[] = {
    {"45002B", "104261", "QUIZON, ESTELA", "ER-2", true},
    {"261116", "104226", "SALAZAR, ERNESTO", "315-A", false},
};

class ReportStaysTest : public ReportTest {
protected:
    void exec(const QString &sql, const db::Params &params = {}) { gSession->sqlConnection().execute(sql, params); }

    // What the ward writes of a stay in a day: charges, a log row, a note,
    // requests, results, a discharge notice, a claim slip, a transcription.
    // Request numbers carry the stay's number, so that each stay's rows are
    // its own.
    void seed(const Stay &s)
    {
        const QString id = QLatin1String(s.idnum);
        const QString hosp = QLatin1String(s.hospnum);
        const QDateTime now = sql().serverNow();
        for (const char *revenue : {"PH", "CS"})
            exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, ItemID, Amount, Quantity, TransDate, "
                                "RevenueID, RecordStatus, UserID, Description, StationID, RoomID, ReferenceNum) "
                                "VALUES (?, ?, 'I1', 10, 1, ?, ?, 'X', 'SNURSE', 'STAY LINE', 'NWX', ?, 'T-SLIP')"),
                 {id, hosp, now.addSecs(-600), QString::fromLatin1(revenue), QString::fromLatin1(s.room)});
        exec(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                            "VALUES (?, ?, 'PX ACKNOWLEDGED', 'SNURSE', 'WS-01', 'NWX')"),
             {id, now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, UserID, TransDate, Dayshift, Notes, StationID) "
                            "VALUES (?, 'SNURSE', ?, '6AM-2PM', 'RESTED WELL', 'NWX')"),
             {id, now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, "
                            "Quantity, StationID, RequestDate, RequestBy, RecordStatus, ProcessDate, ProcessBy) VALUES "
                            "(?, ?, 'LB', 'FBS', 'STAY PENDING EXAM', 1, 'NWX', ?, 'SNURSE', NULL, NULL, NULL), "
                            "(?, ?, 'XR', 'XR001', 'STAY DONE EXAM', 1, 'NWX', ?, 'SNURSE', 'X', ?, 'RADIO1')"),
             {QStringLiteral("LB-") + id, id, now.addSecs(-900), QStringLiteral("XR-") + id, id, now.addSecs(-900),
              now.addSecs(-300)});
        exec(QStringLiteral("INSERT INTO HEARTSTATION..tbHSResult (RequestNum, IDNum, ExamName, RequestDate, ResultDate, "
                            "AttendingDr, Cardiologist, Findings, Impression) VALUES (?, ?, 'STAY EXAM', ?, ?, 'DR. A', "
                            "'DR. B', 'Findings.', 'Impression.')"),
             {QStringLiteral("HS-") + id, id, now.addSecs(-3600), now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, LabExamID, LabExam, SectionName, "
                            "ResultDate, Result, Unit, NormalValue) VALUES (?, ?, 'STAYGLU', 'STAY GLUCOSE', 'CHEMISTRY', ?, "
                            "'5.5', 'mmol/L', '3.9 - 6.1')"),
             {QStringLiteral("LB-") + id, id, now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES (?, ?, 'SNURSE', 'S')"),
             {id, now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO BILLING..tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, status) "
                            "VALUES (?, ?, 'BILLING1', 'R')"),
             {id, now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, "
                            "TransDate, UserID) VALUES ('T-SLIP', ?, 'PH', 'I1', 1, 750.25, ?, 'SNURSE')"),
             {id, now.addSecs(-600)});
        for (const char *section : {"LB", "XR"})
            exec(QStringLiteral("INSERT INTO STATION..tbNurseVerifiedResults (RequestNum, IDNum, StationID, SectionID, "
                                "ExamName, ChargeSlip, VerifiedDate, VerifiedBy) VALUES (?, ?, 'NWX', ?, 'STAY EXAM', "
                                "'C1', ?, 'MEDTECH1')"),
                 {QString::fromLatin1(section) + QLatin1Char('-') + id, id, QString::fromLatin1(section), now.addSecs(-600)});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseTranscription (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, "
                            "RevenueID, UserID, Description, StationID) VALUES (?, ?, 'PARA500', 5, '1', ?, 'PH', "
                            "'SNURSE', 'STAY MEDICINE', 'NWX')"),
             {hosp, id, now.addSecs(-600)});
    }

    QString render(const QString &file, const QVariantList &values, const std::function<void()> &prepare)
    {
        if (prepare)
            prepare();
        OpenCrystalReport(reportTemplatePath(file), values);
        return report::renderToText(gReport);
    }
};

} // namespace

// One table of the templates that name or select a stay, each run for the
// visit and for the admission: each names the stay's patient, and where it
// prints the stay's room, the room; and each prints the stay's lines as
// often as the stay has them, neither left out nor twice (a join that meets
// the stay in both tables, a list that takes it twice).
TEST_F(ReportStaysTest, EveryTemplateNamesAVisitAsItNamesAnAdmission)
{
    for (const Stay &s : kStays)
        seed(s);
    const QString hospital = gHospitalName;
    const QString address = gHospitalAddress;
    const QDate today = sql().serverNow().date();
    const QString from = today.addDays(-1).toString(QStringLiteral("M/d/yyyy"));
    const QString to = today.addDays(1).toString(QStringLiteral("M/d/yyyy"));

    // How often a text stands in the report run for the visit and for the
    // admission; "{name}" is the stay's patient, "{id}" its number (each
    // request number of the seed carries it).
    struct Count {
        const char *text;
        int visit;
        int admission;
    };
    struct Case {
        const char *file;
        std::function<QVariantList(const QString &id)> values;
        bool room;                           // the report prints the stay's room
        QList<Count> counts;                 // the stay's lines
        std::function<void()> prepare = {};  // what the menu runs first
    };
    const auto byRequest = [](const char *prefix) {
        return [prefix](const QString &id) { return QVariantList{QLatin1String(prefix) + id}; };
    };
    // One row that names the stay.
    const QList<Count> once = {{"{name}", 1, 1}};
    // A heart station result: its one row, by its request number.
    const QList<Count> heartResult = {{"{name}", 1, 1}, {"HS-{id}", 1, 1}};
    const QList<Case> cases = {
        // The stay's two lines of the day (medicine and supply), a row each.
        {"Nurse_Station_Income_Detailed.RPT", [&](const QString &) { return QVariantList{from, to, "NWX", true}; }, true,
         {{"{name}", 2, 2}}},
        {"Audit_report.RPT",
         [&](const QString &) { return QVariantList{from, to, hospital, address, "AUDIT REPORT"}; }, false,
         {{"{name}", 2, 2}}},
        {"NurseLogs.RPT", [&](const QString &) { return QVariantList{hospital, address, "D", from, to, "", ""}; }, false,
         once},
        {"NursesNotes.rpt",
         [&](const QString &id) {
             const int transNum = sql()
                                      .open(QStringLiteral("SELECT MAX(TransNum) AS N FROM STATION..tbNurseNotes "
                                                           "WHERE IDNum = ?"),
                                            {id})
                                      .value(QStringLiteral("N"))
                                      .toInt();
             return QVariantList{id, transNum, address};
         },
         true, {{"{name}", 1, 1}, {"RESTED WELL", 1, 1}}},
        {"Medication_Sheet.rpt", [&](const QString &id) { return QVariantList{id, hospital, address}; }, true, once},
        // The pending request and the one done, each under its number.
        {"List_of_RequestOrders.Rpt", [](const QString &id) { return QVariantList{id}; }, true,
         {{"{name}", 1, 1}, {"LB-{id}", 1, 1}, {"XR-{id}", 1, 1}}},
        // The stay's bill line of 750.25 and the total: the visit has no
        // other line, the admission's total is 2,050.25.
        {"Bill_Claim_Slip.rpt", [](const QString &id) { return QVariantList{id}; }, true,
         {{"{name}", 1, 1}, {"Bill released by", 1, 1}, {"750.25", 2, 1}, {"2,050.25", 0, 1}}},
        {"Posted Medicines.RPT", [](const QString &id) { return QVariantList{id, true}; }, true,
         {{"{name}", 1, 1}, {"STAY LINE", 1, 1}}},
        {"Posted Supplies.RPT", [](const QString &id) { return QVariantList{id, false}; }, true,
         {{"{name}", 1, 1}, {"STAY LINE", 1, 1}}},
        {"Diet_List.Rpt", [&](const QString &) { return QVariantList{"NWX", hospital, address, "DIET LIST"}; }, true,
         once},
        {"PatientDischargeNoticeStatus.RPT", [](const QString &) { return QVariantList{"NWX"}; }, true, once},
        {"LaboratoryResult_InTabularFormat_Graph.rpt", [](const QString &id) { return QVariantList{id, "STAYGLU"}; },
         true, {{"{name}", 1, 1}, {"LB-{id}", 1, 1}}},
        // The stay's heading, and its pending request alone.
        {"List_Of_All_PendingRequest_ByAll_Station.Rpt", [](const QString &) { return QVariantList{"NWX"}; }, true,
         {{"{name}", 1, 1}, {"LB-{id}", 1, 1}, {"XR-{id}", 0, 0}}},
        {"List_Of_Proccess_Request_AllPatient.rpt",
         [&](const QString &) { return QVariantList{from, to, "NWX", "Nexwald Ward"}; }, true,
         {{"{name}", 1, 1}, {"LB-{id}", 1, 1}, {"XR-{id}", 1, 1}}},
        {"List_Of_Proccess_Request_New.rpt", [](const QString &id) { return QVariantList{id, "NWX"}; }, true,
         {{"{name}", 1, 1}, {"XR-{id}", 1, 1}, {"LB-{id}", 0, 0}}},
        {"Clinical_Summary.RPT", [&](const QString &id) { return QVariantList{id, address}; }, false, once},
        {"CensusByStation_GUV.rpt",
         [&](const QString &) { return QVariantList{today.toString(QStringLiteral("MM/dd/yyyy"))}; }, true, once,
         [&] {
             sql().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                 {db::clockReading(today), QStringLiteral("NWX")});
         }},
        // The heart station's results, by the result's request number.
        {"Echo2_Rep.rpt", [&](const QString &id) { return QVariantList{hospital, "HS-" + id, address}; }, true,
         heartResult},
        {"Exam_Hemodynamic.rpt", [](const QString &id) { return QVariantList{"HS-" + id, "", "", ""}; }, true,
         heartResult},
        {"AbdominalAorta2.rpt", byRequest("HS-"), true, heartResult},
        {"Carotid.rpt", byRequest("HS-"), true, heartResult},
        {"Carotid2.rpt", byRequest("HS-"), true, heartResult},
        {"ArterialLower.rpt", byRequest("HS-"), true, heartResult},
        {"ArterialLower2.rpt", byRequest("HS-"), true, heartResult},
        {"ArterialUpper.rpt", byRequest("HS-"), true, heartResult},
        {"ArterialUpper2.rpt", byRequest("HS-"), true, heartResult},
        {"RenalArtery.rpt", byRequest("HS-"), true, heartResult},
        {"Transcranial.rpt", byRequest("HS-"), true, heartResult},
        {"ResultECG.rpt", byRequest("HS-"), true, heartResult},
        {"VenousUpper.rpt", byRequest("HS-"), true, heartResult},
        {"VenousLower.rpt", byRequest("HS-"), true, heartResult},
    };

    for (const Case &c : cases) {
        for (const Stay &s : kStays) {
            SCOPED_TRACE(std::string(c.file) + " / " + s.idnum);
            try {
                const QString text = render(QLatin1String(c.file), c.values(QLatin1String(s.idnum)), c.prepare);
                EXPECT_TRUE(text.contains(QLatin1String(s.name))) << text.left(3000).toStdString();
                if (c.room)
                    EXPECT_TRUE(text.contains(QLatin1String(s.room))) << text.left(3000).toStdString();
                for (const Count &n : c.counts) {
                    const QString needle = QString::fromLatin1(n.text)
                                               .replace(QLatin1String("{name}"), QLatin1String(s.name))
                                               .replace(QLatin1String("{id}"), QLatin1String(s.idnum));
                    EXPECT_EQ(text.count(needle), s.visit ? n.visit : n.admission)
                        << needle.toStdString() << "\n" << text.left(3000).toStdString();
                }
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

// The ward's totals count each stay once, the visit as the admission: when
// the stay leaves the ward (discharged an hour ago), the diet list's total
// drops by one, and the census counts it among the day's discharges
// rather than the patients remaining.
TEST_F(ReportStaysTest, TheWardsTotalsCountEachStayOnce)
{
    const QDateTime now = sql().serverNow();
    const QDate today = now.date();
    const struct {
        const char *file;
        QVariantList values;
        const char *figures;  // the printed figures, in order
        QList<int> change;    // by how much each moves when the stay leaves
        std::function<void()> prepare;
    } cases[] = {
        {"Diet_List.Rpt", {"NWX", gHospitalName, gHospitalAddress, "DIET LIST"}, R"(\nTOTAL\n(\d+)\n)", {-1}, {}},
        // Beginning, admissions, discharges, remaining.
        {"CensusByStation_GUV.rpt",
         {today.toString(QStringLiteral("MM/dd/yyyy"))},
         R"(\nRemaining\n(\d+)\n(\d+)\n(\d+)\n(\d+)\n)",
         {0, 0, 1, -1},
         [&] {
             sql().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                 {db::clockReading(today), QStringLiteral("NWX")});
         }},
    };
    const auto figures = [this](const auto &c) {
        const QString text = render(QLatin1String(c.file), c.values, c.prepare);
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(c.figures)).match(text);
        QList<int> out;
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            out << m.captured(i).toInt();
        EXPECT_EQ(out.size(), c.change.size()) << text.toStdString();
        return out;
    };
    const auto discharge = [this](const Stay &s, const QDateTime &when) {
        exec(s.visit ? QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET DcrDate = ? WHERE IDNum = ?")
                     : QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = ?"),
             {when, QString::fromLatin1(s.idnum)});
    };
    for (const auto &c : cases) {
        for (const Stay &s : kStays) {
            SCOPED_TRACE(std::string(c.file) + " / " + s.idnum);
            const QList<int> before = figures(c);
            discharge(s, now.addSecs(-3600));
            const QList<int> after = figures(c);
            discharge(s, QDateTime());
            QList<int> moved;
            for (int i = 0; i < std::min(before.size(), after.size()); ++i)
                moved << after[i] - before[i];
            EXPECT_EQ(moved, c.change);
        }
    }
}

// The demo's own procedures behind the ward's windows answer a visit as they
// answer an admission: the claim slips and the verified results waiting to
// print name the patient, the transcription's status too, the cash-basis
// check answers its row and the further doctors list the visit's third.
TEST_F(ReportStaysTest, TheWardsProceduresAnswerAVisitAsAnAdmission)
{
    for (const Stay &s : kStays)
        seed(s);
    // The admission's third doctor, as the visit's is D004.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr3 = 'D004' WHERE IDNum = '261116'"));

    // The row of the stay in a list of the ward's stays, -1 when none.
    const auto rowOf = [](const db::Recordset &rs, const char *column, const QString &id) {
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.at(r, rs.columnIndex(QLatin1String(column))).toString().trimmed() == id)
                return r;
        return -1;
    };
    const auto text = [](const db::Recordset &rs, int r, const char *column) {
        return db::Recordset::valueToText(rs.at(r, rs.columnIndex(QLatin1String(column))));
    };
    const struct {
        const char *procedure;
        std::function<void(const Stay &)> check;
    } cases[] = {
        {"Station..sp_Nurse_Get_Patient_ClaimSlip",
         [&](const Stay &s) {
             const db::Recordset rs = sql().callProcedure(QStringLiteral("Station..sp_Nurse_Get_Patient_ClaimSlip"),
                                                          {QStringLiteral("NWX")});
             const int r = rowOf(rs, "IDNum", QLatin1String(s.idnum));
             ASSERT_GE(r, 0);
             EXPECT_TRUE(text(rs, r, "Patient Name").startsWith(QLatin1String(s.name)));
             EXPECT_EQ(text(rs, r, "HospNum"), QLatin1String(s.hospnum));
             EXPECT_EQ(text(rs, r, "Room"), QLatin1String(s.room));
         }},
        {"STATION..sp_Nurse_Get_LabAutoPrint",
         [&](const Stay &s) {
             const db::Recordset rs =
                 sql().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {QStringLiteral("NWX")});
             const int r = rowOf(rs, "Adm. No.", QLatin1String(s.idnum));
             ASSERT_GE(r, 0);
             EXPECT_TRUE(text(rs, r, "Patient Name").startsWith(QLatin1String(s.name)));
         }},
        {"STATION..sp_Nurse_Get_RadiologyAutoPrint",
         [&](const Stay &s) {
             const db::Recordset rs = sql().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"),
                                                          {QStringLiteral("NWX"), 1});
             const int r = rowOf(rs, "Adm. No.", QLatin1String(s.idnum));
             ASSERT_GE(r, 0);
             EXPECT_TRUE(text(rs, r, "Patient Name").startsWith(QLatin1String(s.name)));
             EXPECT_EQ(text(rs, r, "Hospital No."), QLatin1String(s.hospnum));
             EXPECT_EQ(text(rs, r, "Room"), QLatin1String(s.room));
             EXPECT_FALSE(text(rs, r, "Age").isEmpty());
             EXPECT_NE(text(rs, r, "Attending Doctor").trimmed(), QLatin1String(","));
         }},
        {"STATION..sp_Nurse_TranscriptionStatus",
         [&](const Stay &s) {
             const db::Recordset rs = sql().callProcedure(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"),
                                                          {QString::fromLatin1(s.idnum)});
             ASSERT_EQ(rs.recordCount(), 1);
             EXPECT_TRUE(text(rs, 0, "PATIENT NAME").startsWith(QLatin1String(s.name)));
         }},
        {"STATION..sp_Nurse_Check_OtherDept_If_CashBasis",
         [&](const Stay &s) {
             EXPECT_EQ(sql()
                           .callProcedure(QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"),
                                          {QString::fromLatin1(s.idnum), QStringLiteral("XR")})
                           .recordCount(),
                       1);
         }},
        {"Station..sp_Get_Patient_AdditionalDoctors",
         [&](const Stay &s) {
             const db::Recordset rs = sql().callProcedure(QStringLiteral("Station..sp_Get_Patient_AdditionalDoctors"),
                                                          {QString::fromLatin1(s.idnum)});
             const int r = rowOf(rs, "ID", QStringLiteral("D004"));
             ASSERT_GE(r, 0);
             EXPECT_EQ(text(rs, r, "Slot").toInt(), 3);
             EXPECT_TRUE(text(rs, r, "Name").startsWith(QLatin1String("Santos, Miguel")));
         }},
    };
    for (const auto &c : cases)
        for (const Stay &s : kStays) {
            SCOPED_TRACE(std::string(c.procedure) + " / " + s.idnum);
            c.check(s);
        }
    // A number that is no stay gets no cash-basis row.
    EXPECT_EQ(sql()
                  .callProcedure(QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"),
                                 {QStringLiteral("NOSUCH"), QStringLiteral("XR")})
                  .recordCount(),
              0);
}
