/*
 * Tests the patient component against the ward test database, reading known admissions, visits,
 * patients and rooms back through it. Within a test, component() keeps its state between calls: a
 * successful Validate call makes a record current, and Admission(), PatientMaster() or Room() then
 * reads that record. A failed call leaves the current record in place, while the Find calls answer
 * separate records. The later tests change rows underneath a loaded admission and discharge one
 * inside a transaction, to pin down when the loaded record and the database may differ.
 */
#include "PatientsFixture.h"

#include "platform/components/Registry.h"
#include "platform/text/OldForms.h"

using testsupport::PatientsTest;

namespace {

class PatientComponent : public PatientsTest {};

TEST_F(PatientComponent, ValidatesAnAdmissionWithEverythingTheWindowsRead)
{
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261101")));
    const components::AdmissionRecord &a = component().Admission();
    EXPECT_EQ(a.IDNumber(), "261101");
    EXPECT_EQ(a.HospitalNumber(), "104211");
    // The text is month first, so this is 1 December 2026.
    EXPECT_EQ(text::usDateTime(a.AdmissionDate()), "12/01/2026 08:15:00 AM");
    // A date with no value reads as invalid, and that is how an admission neither discharged nor
    // billed is told apart.
    EXPECT_FALSE(a.DischargeDate().isValid());
    EXPECT_FALSE(a.BillingDate().isValid());
    EXPECT_EQ(a.Patient().fullName(), "SANTOS, MARIA LOPEZ");
    EXPECT_EQ(a.Patient().Sex, "F");
    EXPECT_EQ(a.Patient().CivilStatus.Description, "WIDOW/WIDOWER");
    EXPECT_EQ(a.Age(), "78 Y");
    EXPECT_EQ(a.HowAdmitted().Description, "FROM EMERGENCY ROOM");
    EXPECT_EQ(a.Room().RoomID, "301");
    EXPECT_EQ(a.Room().RoomClassID, "E");
    EXPECT_EQ(a.Room().Accomodation.Description, "SUITE");
    EXPECT_EQ(a.Room().Station.Code, "NWX");
    EXPECT_EQ(a.Room().Station.Description, "Nexwald Ward");
    // The rate agreed at admission overrides the room's own.
    EXPECT_EQ(a.RoomRate(), db::Decimal(6000));
    EXPECT_EQ(a.AttendingDoctor1().Code, "D001");
    EXPECT_EQ(a.AttendingDoctor1().CompleteName, "Santiago, Emilio Reyes");
    EXPECT_EQ(a.AttendingDoctor2().Code, "D002");
    // A doctor who was not assigned still gives a readable record, with an empty code.
    EXPECT_TRUE(a.ReferringDoctor().Code.isEmpty());
    EXPECT_EQ(a.History().AdmittingDiagnosis, "PNEUMONIA, COMMUNITY ACQUIRED, MODERATE RISK");
    EXPECT_EQ(a.History().Height, "152");
    EXPECT_EQ(a.Account().AccountNumber, "104211");
    EXPECT_TRUE(a.Account().Company.isEmpty());
}

// Only a stored false turns a flag off; Null and a missing extension row both read as true.
// Admission 261125 has two flags off at once, which shows that they are read independently.
TEST_F(PatientComponent, CashBasisFlagsReadTrueUnlessBillingSetThemFalse)
{
    struct Case {
        const char *admission;
        bool lab, xray, pharmacy, centralSupply;
    } cases[] = {
        {"261101", true, true, true, true},     // flags set to 1
        {"261103", false, true, true, true},    // laboratory on cash basis
        {"261106", true, true, false, true},    // pharmacy on cash basis
        {"261110", true, true, true, true},     // flags never set (Null)
        {"261126", true, true, true, true},     // no ward extension row at all
        {"261125", true, true, false, false},
    };
    // The same component serves all the cases, so a flag left over from the previous admission
    // would show: 261103 reads the laboratory flag as false, and 261106 right after it must read
    // true again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        ASSERT_TRUE(component().ValidateAdmission(QLatin1String(c.admission)));
        const components::AdmissionRecord &a = component().Admission();
        EXPECT_EQ(a.OkeyLab(), c.lab);
        EXPECT_EQ(a.OkeyXray(), c.xray);
        EXPECT_EQ(a.OkeyPH(), c.pharmacy);
        EXPECT_EQ(a.OkeyCS(), c.centralSupply);
    }
}

TEST_F(PatientComponent, AVisitNumberValidatesAsAnAdmissionAndAsAnOutPatientVisit)
{
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("45002B")));
    EXPECT_TRUE(component().Admission().data().isOutPatientVisit);
    EXPECT_EQ(component().Admission().Room().RoomID, "ER-2");
    EXPECT_EQ(component().Admission().History().ChiefComplaint, "HIGH GRADE FEVER");

    components::OutPatientRecord &visit = component().OutPatient();
    // The visit number alone is not enough: it must belong to the hospital number passed with it,
    // so 45002B opens for 104261 and not for 104211.
    EXPECT_FALSE(visit.OpenOutPatient(QStringLiteral("45002B"), QStringLiteral("104211")));  // another patient's
    ASSERT_TRUE(visit.OpenOutPatient(QStringLiteral("45002B"), QStringLiteral("104261")));
    EXPECT_EQ(visit.Doctor1().CompleteName, "Aquino, Rafael Dominguez");
    EXPECT_EQ(visit.Doctor3().Code, "D004");
    EXPECT_EQ(visit.OPDHistory().Diagnosis1.Description, "FEVER, UNSPECIFIED");
    EXPECT_EQ(visit.Patient().Lastname, "QUIZON");
    EXPECT_FALSE(visit.Patient().Age.isEmpty());
}

// A caller may try a number and, on false, go on using the records it already had, since a failed
// validation neither clears nor replaces them.
TEST_F(PatientComponent, ANumberNotFoundLeavesTheCurrentRecordsAlone)
{
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261101")));
    ASSERT_TRUE(component().ValidatePatient(QStringLiteral("104211")));
    EXPECT_FALSE(component().ValidateAdmission(QStringLiteral("999999")));
    // An empty number is simply refused here, whereas ValidateRoom answers an empty code by asking
    // for a choice from the list.
    EXPECT_FALSE(component().ValidateAdmission(QString()));
    // A quote and SQL text inside the number count as a number that is not found: the answer is
    // false, not a database error.
    EXPECT_FALSE(component().ValidatePatient(QStringLiteral("'; DROP TABLE x; --")));
    EXPECT_EQ(component().Admission().IDNumber(), "261101");
    EXPECT_EQ(component().PatientMaster().Lastname(), "SANTOS");
}

TEST_F(PatientComponent, LookUpsByNumberDoNotMoveTheCurrentAdmission)
{
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261101")));
    // The result is a record of its own, empty when nothing is found, so it has to be tested
    // before it is dereferenced.
    auto other = component().FindAdmission(QStringLiteral("261108"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->IDNumber(), "261108");
    EXPECT_TRUE(other->BillingDate().isValid());
    EXPECT_EQ(component().Admission().IDNumber(), "261101");
    EXPECT_FALSE(component().FindAdmission(QStringLiteral("nope")));
    EXPECT_FALSE(component().FindOutPatient(QStringLiteral("45001B"), QStringLiteral("104261")));
    ASSERT_TRUE(component().FindPatient(QStringLiteral("104239")));
    // The apostrophe must come back from the database unchanged.
    EXPECT_EQ(component().FindPatient(QStringLiteral("104239"))->MiddleName(), "O'NEIL");
}

TEST_F(PatientComponent, RefreshSeesWhatBillingChangedSinceTheLoad)
{
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261102")));
    EXPECT_FALSE(component().Admission().BillingDate().isValid());
    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE() WHERE IDNum = ?"),
                     {QStringLiteral("261102")});
    // This flag is kept in a different table from the billing date, so Refresh has to read both
    // tables again.
    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyPH = 0 WHERE IDNum = ?"),
                     {QStringLiteral("261102")});
    // The loaded admission is a snapshot: the update above has reached the database but does not
    // show here until Refresh.
    EXPECT_FALSE(component().Admission().BillingDate().isValid());
    component().Admission().Refresh();
    EXPECT_TRUE(component().Admission().BillingDate().isValid());
    EXPECT_FALSE(component().Admission().OkeyPH());
}

TEST_F(PatientComponent, ValidatesRoomsByCodeOrFromItsList)
{
    ASSERT_TRUE(component().ValidateRoom(QStringLiteral("ICU-2")));
    EXPECT_EQ(component().Room().Station.Code, "ICU");
    EXPECT_EQ(component().Room().Station.Description, "Intensive Care Unit");
    EXPECT_EQ(component().Room().RoomRate, db::Decimal(8500));
    // An inactive room and an unknown one are refused.
    EXPECT_FALSE(component().ValidateRoom(QStringLiteral("313")));
    // The percent sign is a wildcard in an SQL LIKE, but as a room code it must match no room.
    EXPECT_FALSE(component().ValidateRoom(QStringLiteral("%")));
    EXPECT_EQ(component().Room().RoomID, "ICU-2");

    // An empty code makes ValidateRoom call pickRoom and validate the code it returns. The
    // function is a static member, so a test can put a fixed answer in place of the list.
    patients::clsPatientSearch::pickRoom = [] { return QStringLiteral("315-A"); };
    ASSERT_TRUE(component().ValidateRoom(QString()));
    EXPECT_EQ(component().Room().RoomClassID, "C");
    EXPECT_EQ(component().Room().RoomRate, *db::Decimal::parse(QStringLiteral("2450.50")));
    // An empty answer means that no room was chosen, and validation then fails.
    patients::clsPatientSearch::pickRoom = [] { return QString(); };
    EXPECT_FALSE(component().ValidateRoom(QString()));
}

// DischargePatient leaves the commit to its caller, so the discharge stands or falls with whatever
// else the caller writes in the same transaction.
TEST_F(PatientComponent, DischargeJoinsTheCallersTransaction)
{
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261117")));
    {
        // This transaction reaches the end of its block without a commit, which undoes the
        // discharge even though DischargePatient returned true.
        db::Transaction tx(wardDb(), db::Hold::ownRecordOnly());
        EXPECT_TRUE(component().Admission().DischargePatient(QStringLiteral("261117"),
                                                             QStringLiteral("12/14/2026 10:30:00 AM"), QStringLiteral("2"),
                                                             QStringLiteral("1"), QStringLiteral("SNURSE"),
                                                             QStringLiteral("315-B"), QStringLiteral("D006")));
        // Rolled back with the caller's transaction.
    }
    // The rollback restores the row, not the record in memory, so the admission is loaded again
    // before its date is checked.
    component().Admission().Refresh();
    EXPECT_FALSE(component().Admission().DischargeDate().isValid());

    db::Transaction tx(wardDb(), db::Hold::ownRecordOnly());
    ASSERT_TRUE(component().Admission().DischargePatient(QStringLiteral("261117"), QStringLiteral("12/14/2026 10:30:00 AM"),
                                                         QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("SNURSE"),
                                                         QStringLiteral("315-B"), QStringLiteral("D006")));
    tx.commit();
    // No Refresh is needed after a successful discharge, as the current record already carries the
    // new date.
    EXPECT_EQ(text::usDateTime(component().Admission().DischargeDate()), "12/14/2026 10:30:00 AM");
    // The third argument of DischargePatient is stored as the result, here 2.
    EXPECT_EQ(text(QStringLiteral("SELECT ResultID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261117'")), "2");
    // A patient already discharged is not discharged again.
    EXPECT_FALSE(component().Admission().DischargePatient(QStringLiteral("261117"), QStringLiteral("12/14/2026 11:00:00 AM"),
                                                          QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("SNURSE"),
                                                          QString(), QString()));
}

TEST_F(PatientComponent, IsCreatedByItsProgId)
{
    // The class has to be registered under its ProgId before an object can be created by that
    // name.
    components::Registry::instance().registerClass<patients::clsPatientSearch>(
        QLatin1String(components::PatientSearch::progId));
    auto object = components::createObjectAs<components::PatientSearch>(QStringLiteral("tolvane.clspatientsearch"));
    ASSERT_TRUE(object);
    // An object created by name is given its connection here, before the first validation reads
    // the database.
    EXPECT_TRUE(object->InitConnection(wardDb()));
    EXPECT_TRUE(object->ValidateAdmission(QStringLiteral("261101")));
}

} // namespace
