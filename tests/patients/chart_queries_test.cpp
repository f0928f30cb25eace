/*
 * Runs the chart and patient list queries directly against the ward database the fixture supplies,
 * and compares what they return with fixed expected values. The header, small-read and search
 * tests only call read functions. The two room transfer tests first write the rows of admission
 * 261113 into a pending state, settle the transfer, then read the tables back to see what was
 * stored. Expected names, rooms and codes are literals, so they must change together with the test
 * data.
 */
#include "PatientsFixture.h"

#include "patients/ChartQueries.h"
#include "patients/PatientListQueries.h"

using testsupport::PatientsTest;

namespace {

// The chart's and the patient list's reads and writes, without their windows.
using ChartQueries = PatientsTest;

// Loads one admission field by field, then varies one input at a time: the last argument, the kind
// of stay, the numbers, and the component pointer.
TEST_F(ChartQueries, TheHeaderOfAnAdmissionLoadsWithoutTheChart)
{
    const patients::ChartHeaderData h =
        patients::loadChartHeader(wardDb(), &component(), QStringLiteral("261101"), QStringLiteral("104211"), true);
    // Stops the test here when nobody is found, since the field checks below would then only add
    // noise.
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.patient.patientName, "SANTOS, MARIA LOPEZ");
    EXPECT_EQ(h.patient.admissionId, "261101");
    EXPECT_TRUE(h.patient.isLoaded());
    EXPECT_EQ(h.birthDate, "03/12/1948");
    EXPECT_EQ(h.dateAdmitted, "12/01/2026 08:15:00 AM");
    EXPECT_EQ(h.dateDischarged, "");
    EXPECT_EQ(h.bloodType, "O+");
    EXPECT_EQ(h.account, "PERSONAL");
    EXPECT_EQ(h.diet, "LOW SALT, LOW FAT DIET");
    EXPECT_EQ(h.patient.membership, "SENIOR CITIZEN");
    // The comparison is exact: the leading blank belongs to this value, while the membership
    // checked just above has none.
    EXPECT_EQ(h.philhealth, " SENIOR CITIZEN");
    EXPECT_EQ(h.patient.address, "12 Mabini St., Nexwald City");
    EXPECT_EQ(h.patient.attendingDoctorCode, "D001");
    EXPECT_EQ(h.attendingDoctor2, "Navarro, Celia Bautista");
    // An HMO member: class "H" only while the ward's HMO rate is on.
    EXPECT_EQ(h.patient.roomClassId, "H");
    // Same admission with only the last argument changed, so the move from "H" to "E" can come
    // from nothing else.
    EXPECT_EQ(patients::loadChartHeader(wardDb(), &component(), QStringLiteral("261101"), QStringLiteral("104211"), false)
                  .patient.roomClassId,
              "E");
    // Nothing shown and nothing asked.
    EXPECT_EQ(boxes.count(), 0);
    // The header comes back as a return value; loading it must leave the shared gChartPatient
    // untouched.
    EXPECT_FALSE(gChartPatient.isLoaded());

    // A visit: PhilHealth from the patient master.
    EXPECT_EQ(patients::loadChartHeader(wardDb(), &component(), QStringLiteral("45002B"), QStringLiteral("104261"), true)
                  .philhealth,
              " WITH-PHIC");

    // Unknown admissions and a missing component find nobody.
    EXPECT_FALSE(
        patients::loadChartHeader(wardDb(), &component(), QStringLiteral("000000"), QStringLiteral("000000"), true).found);
    // Uses the numbers that succeeded at the top, so the null component alone accounts for the
    // failure.
    EXPECT_FALSE(
        patients::loadChartHeader(wardDb(), nullptr, QStringLiteral("261101"), QStringLiteral("104211"), true).found);
}

TEST_F(ChartQueries, SmallReadsOfTheChart)
{
    // Each row feeds one admission text to both functions, which treat it differently: the charge
    // check accepts surrounding blanks, while for precautions "45002B", "45002b" and "45002B " are
    // three different inputs and only the first finds any.
    struct Case {
        const char *admission;
        bool remoteControl;
        bool precautions;
    } cases[] = {
        {"261102", true, false},    // an active charge
        {" 261102 ", true, false},  // trimmed
        {"261107", false, false},   // active but zero
        {"261109", false, false},   // credited
        {"261128", false, true},
        {"45002B", false, true},    // the visit's own history
        {"45002b", false, false},   // no visit: the admissions' history
        {"45002B ", false, false},  // judged as given: blanks after it make no visit
        {"261101", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        EXPECT_EQ(patients::hasRemoteControlCharges(wardDb(), QLatin1String(c.admission)), c.remoteControl);
        // Text made only of blanks counts as no precautions.
        EXPECT_EQ(!patients::precautionsOf(wardDb(), QLatin1String(c.admission)).trimmed().isEmpty(), c.precautions);
    }
    const auto departments = patients::departmentsFrom(wardDb(), QStringLiteral("STATION..sp_NWX_ChargingCodes"), {});
    // Without this check an empty result would skip the loop below and the test would pass having
    // checked nothing.
    ASSERT_FALSE(departments.isEmpty());
    for (const auto &[code, name] : departments)
        EXPECT_FALSE(code.trimmed().isEmpty() || name.trimmed().isEmpty());
}

TEST_F(ChartQueries, ARoomTransferIsConfirmedOrRevokedUnderTheSignedInUser)
{
    // The transfer runs from 322-6 to 312-B and the patient already stands in 312-B, so a confirm
    // leaves the room as it is and a revoke puts 322-6 back.
    struct Case {
        patients::RoomTransferAnswer answer;
        const char *status;
        const char *room;  // the patient's room afterwards
    } cases[] = {
        {patients::RoomTransferAnswer::Confirm, "C", "312-B"},
        {patients::RoomTransferAnswer::Revoke, "R", "322-6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Makes the transfer pending again: the first case leaves it settled as "C", and the
        // second would otherwise find nothing to settle. Clearing ProcessedBy also proves that the
        // user read back below was written by this settle.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, "
                                        "ProcessedBy = NULL WHERE IDNum = '261113'"));
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '312-B' WHERE IDNum = '261113'"));
        // The blanks around the number check that the lookup trims it.
        const auto pending = patients::pendingRoomTransfer(wardDb(), QStringLiteral(" 261113 "));
        // Must stop the test when empty, because pending is dereferenced from here on.
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->oldRoom, "322-6");
        EXPECT_EQ(pending->newRoom, "312-B");
        patients::settleRoomTransfer(wardDb(), QStringLiteral("104223"), QStringLiteral("261113"),
                                     QStringLiteral("CNURSE"), *pending, c.answer);
        EXPECT_EQ(text(QStringLiteral("SELECT RecordStatus FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                      "WHERE IDNum = '261113'")),
                  QLatin1String(c.status));
        EXPECT_EQ(text(QStringLiteral("SELECT ProcessedBy FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                      "WHERE IDNum = '261113'")),
                  "CNURSE");
        EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261113'")),
                  QLatin1String(c.room));
        // Either answer ends the request, so the same lookup now finds nothing.
        EXPECT_FALSE(patients::pendingRoomTransfer(wardDb(), QStringLiteral("261113")));
    }
    // Settled long ago, or never requested.
    EXPECT_FALSE(patients::pendingRoomTransfer(wardDb(), QStringLiteral("261104")));
    EXPECT_FALSE(patients::pendingRoomTransfer(wardDb(), QStringLiteral("261101")));
}

// A revoke takes the patient back to the room left; another patient moved
// into it meanwhile keeps it, and the transfer stays pending: an admission,
// or an emergency-room visit moved into the ward's room. A patient
// discharged from the room no longer holds it.
TEST_F(ChartQueries, ARevokeIntoARoomAnotherPatientIsInNowIsRefused)
{
    // The first two stays block the revoke, one from each table; the third is put in the same room
    // but must not block it.
    const struct {
        const char *table, *stay;  // another stay moved into 322-6
        bool taken;
    } cases[] = {
        {"tbPatient", "261109", true},
        {"tbOutPatient", "45001B", true},
        {"tbOutPatient", "44991B", false},  // discharged from the emergency room
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stay);
        // 261113 in 312-B, its transfer from 322-6 pending.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, "
                                        "ProcessedBy = NULL WHERE IDNum = '261113'"));
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '312-B' WHERE IDNum = '261113'"));
        const auto pending = patients::pendingRoomTransfer(wardDb(), QStringLiteral("261113"));
        ASSERT_TRUE(pending);
        ASSERT_EQ(pending->oldRoom, "322-6");
        // The table name is spliced in because SQL parameters can only stand for values; the
        // admission number is bound.
        const QString room = QStringLiteral("SELECT RoomID FROM PATIENT_DATA..%1 WHERE IDNum = ?").arg(QLatin1String(c.table));
        // Remembered so the end of the case can undo the move. The asserts that could leave the
        // test early all come before the move.
        const QString roomBefore = text(room, {QString::fromLatin1(c.stay)});
        const QString move = QStringLiteral("UPDATE PATIENT_DATA..%1 SET RoomID = ? WHERE IDNum = ?").arg(QLatin1String(c.table));
        wardDb().execute(move, {QStringLiteral("322-6"), QString::fromLatin1(c.stay)});
        // A refused revoke must change nothing: the patient stays in 312-B and the transfer stays
        // pending, as the next two checks confirm.
        EXPECT_EQ(patients::settleRoomTransfer(wardDb(), QStringLiteral("104223"), QStringLiteral("261113"),
                                               QStringLiteral("CNURSE"), *pending, patients::RoomTransferAnswer::Revoke),
                  c.taken ? patients::SettleOutcome::RoomTaken : patients::SettleOutcome::Settled);
        EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261113'")),
                  c.taken ? "312-B" : "322-6");
        EXPECT_EQ(bool(patients::pendingRoomTransfer(wardDb(), QStringLiteral("261113"))), c.taken);
        if (c.taken) {
            // Confirming keeps the patient where he is: no room to take back.
            EXPECT_EQ(patients::settleRoomTransfer(wardDb(), QStringLiteral("104223"), QStringLiteral("261113"),
                                                   QStringLiteral("CNURSE"), *pending,
                                                   patients::RoomTransferAnswer::Confirm),
                      patients::SettleOutcome::Settled);
        }
        // Frees 322-6 for the next case. If 261109 stayed there, the third case would be refused
        // because of it and not settle as expected.
        wardDb().execute(move, {roomBefore, QString::fromLatin1(c.stay)});
    }
}

TEST_F(ChartQueries, ThePatientListSearchesByOneCriterion)
{
    // Gathers the admission numbers found, trimmed so that column padding doesn't upset the
    // comparisons.
    auto admissionsOf = [&](const patients::PatientListSearch &s) {
        db::Recordset rs = patients::searchPatientList(wardDb(), s);
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("IDNum")).trimmed();
        return out;
    };
    patients::PatientListSearch byAdmission;
    byAdmission.admissionId = QStringLiteral("261101");
    // An admission number must give exactly one row; the searches by hospital number and name may
    // match more, so they only check that 261101 is among the results.
    EXPECT_EQ(admissionsOf(byAdmission), QStringList{"261101"});
    patients::PatientListSearch byHospitalNumber;
    byHospitalNumber.hospitalNumber = QStringLiteral("104211");
    EXPECT_TRUE(admissionsOf(byHospitalNumber).contains(QStringLiteral("261101")));
    patients::PatientListSearch byName;
    byName.name = QStringLiteral("SANTOS");
    EXPECT_TRUE(admissionsOf(byName).contains(QStringLiteral("261101")));
    patients::PatientListSearch nobody;
    // A number nobody has must give an empty list, not an error or an unfiltered one.
    nobody.admissionId = QStringLiteral("000000");
    EXPECT_TRUE(admissionsOf(nobody).isEmpty());
}

} // namespace
