#include "RulesFixture.h"

#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"

namespace {

class RateLookupsTest : public testsupport::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // Rooms of the test's own: a class-B room and one without a class;
        // room T-R9 has no row.
        exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, RoomRate) VALUES "
             "('T-R1', 'NWX', 'B', 1200), ('T-R2', 'NWX', NULL, 900)");
    }
};

} // namespace

TEST_F(RateLookupsTest, PatientPriceClass)
{
    struct Case {
        const char *admission, *type, *room, *expected;
    } cases[] = {
        {"261101", "I", "T-R1", "B"},     // isSpecial 0, in-patient: the room's class
        {"261101", "O", "T-R1", "A"},     // isSpecial 0, out-patient
        {"261101", "O ", "T-R1", "B"},    // only the procedure's argument is trimmed
        {"261102", "I", "T-R1", "F"},     // isSpecial 1
        {"261103", "O", "T-R1", "F"},     // isSpecial 9
        {" 261102 ", " I ", "T-R1", "F"},
        {"261104", "I", "T-R1", "B"},     // isSpecial 2
        {"261105", "I", "T-R1", "B"},     // isSpecial Null
        {"T-NONE", "I", "T-R1", "A"},     // no class row: whatever the room
        {"T-NONE", "I", "T-R9", "A"},
        {"261101", "I", "T-R9", ""},      // a room without a row
        {"261101", "I", "T-R2", ""},      // a room without a class
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetPatientRateClass(c.admission, c.type, c.room), c.expected)
            << c.admission << "|" << c.type << "|" << c.room;
}

// The ward's ordinary patients are priced at their room's class on every
// path: the exam search asks for the patient's class, the chart's exam
// lists read the room's, and the two agree.
TEST_F(RateLookupsTest, EveryOrdinaryPatientOfTheWardIsPricedAtTheRoomsClass)
{
    db::Recordset rs = db().open(
        "SELECT P.IDNum, P.RoomID FROM PATIENT_DATA..tbPatient P WHERE P.StationID = 'NWX' AND P.DcrDate IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientClass C WHERE C.IDNum = P.IDNum "
        "AND C.isSpecial IN (1, 9)) ORDER BY P.IDNum");
    ASSERT_GT(rs.recordCount(), 20);
    int notClassA = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString id = rs.text(0);
        const QString room = rs.text(1);
        const QString roomClass = GetRoomClassId(room);
        notClassA += roomClass != QLatin1String("A");
        EXPECT_EQ(GetPatientRateClass(id, QStringLiteral("I"), room), roomClass) << id.toStdString() << " in " << room.toStdString();
    }
    EXPECT_GT(notClassA, 0);
}

TEST_F(RateLookupsTest, RoomDoctorAndVisitLookUps)
{
    EXPECT_EQ(GetRoomClassId(" T-R1 "), "B");
    EXPECT_EQ(GetRoomClassId("T-R9"), "");

    struct Rate {
        const char *doctor, *rateClass;
        db::Decimal amount;
    } rates[] = {
        {"D001", "A", db::Decimal(500)},
        {" D001 ", " b ", db::Decimal(750)},
        {"D002", "B", *db::Decimal::parse("600.5")},
        {"D001", "OP", db::Decimal(400)},
        {"D003", "A", db::Decimal(0)},
        {"D001", "Z", db::Decimal(0)},
    };
    for (const Rate &r : rates)
        EXPECT_EQ(GetDoctorRate(r.doctor, r.rateClass), r.amount) << r.doctor << "|" << r.rateClass;

    struct Fees {
        const char *doctor;
        bool has;
    } fees[] = {{"D001", true}, {" D001 ", true}, {"D002", false}, {"D003", false}, {"D999", false},
                {"D001' OR '1'='1", false}};
    for (const Fees &f : fees)
        EXPECT_EQ(HasDoctorFees(f.doctor), f.has) << f.doctor;

    EXPECT_EQ(GetOpdRateType(" 45001B "), "OP");
    EXPECT_EQ(GetOpdRateType("45002B"), "");
    EXPECT_EQ(GetOpdRateType("261101"), "");
}

TEST_F(RateLookupsTest, IcuRatesAndReceivableCodes)
{
    struct Icu {
        const char *revenue, *item;
        db::Decimal rate;
    } icu[] = {
        {"IC", "ICU-MON", db::Decimal(1500)},
        {"IC", "ICU-VENT", *db::Decimal::parse("3250.75")},
        {"LB", "CBC", db::Decimal(450)},
        {"IC", "NOPE", db::Decimal(0)},
    };
    for (const Icu &i : icu)
        EXPECT_EQ(GetIcuItemRate(i.revenue, i.item), i.rate) << i.revenue << "|" << i.item;

    struct Ar {
        const char *department, *second, *mode, *code;
    } ar[] = {
        {"PH", "NWX", "1", "AR-PH-NWX"},
        {" PH ", " NWX ", " 2 ", "AR-PH-NWX-R"},
        {"LB", "ICU", "3", "AR-LB-ICU"},
        {"LB", "ERM", "1", "AR-LB-ER"},
        {"XR", "NWX", "1", ""},  // Null code
        {"CS", "ICU", "3", ""},  // no row
    };
    for (const Ar &a : ar)
        EXPECT_EQ(GetARCode(a.department, a.second, a.mode), a.code)
            << a.department << "|" << a.second << "|" << a.mode;
}

TEST_F(RateLookupsTest, RevenueLocationIsKeptForTheEntryStepThatAsked)
{
    struct Step {
        const char *revenue;
        bool stock;
        const char *location;  // gRevenueLocationId afterwards
    } steps[] = {
        {"PH", true, "PHMAIN"},
        {"ZZ", false, "PHMAIN"},  // unknown: the previous location stays
        {"LB", false, ""},        // Null location: emptied
        {" CS ", true, "CSR"},
        {"XR", false, ""},        // empty location
    };
    gRevenueLocationId = QStringLiteral("PREVIOUS");
    for (const Step &s : steps) {
        EXPECT_EQ(LoadRevenueLocation(s.revenue), s.stock) << s.revenue;
        EXPECT_EQ(gRevenueLocationId, s.location) << s.revenue;
    }

    struct Type {
        const char *location, *type;
    } types[] = {{"CSR", "C"}, {" PHMAIN ", "P"}, {"ORPH", ""}, {"NOPE", ""}};
    for (const Type &t : types)
        EXPECT_EQ(GetInventoryType(t.location), t.type) << t.location;
}

TEST_F(RateLookupsTest, PharmacyStockCard)
{
    struct Case {
        const char *revenue;
        bool pharmacy;
    } cases[] = {{"PH", true}, {"ORPH", true}, {"CS", false}, {"LB", false}, {"NOPE", false}, {"PH%", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsPharmacyRevenue(c.revenue), c.pharmacy) << c.revenue;
    EXPECT_EQ(boxes.count(), 0);

    demo().runNativeScript("DROP TABLE \"BUILD_FILE__tbCoRevenueCode\"");
    boxes.queue(ui::Answer::Ok);
    EXPECT_FALSE(IsPharmacyRevenue("PH"));
    EXPECT_EQ(boxes.count(), 1);
    // The other look-ups leave the error to their caller.
    EXPECT_THROW(LoadRevenueLocation("PH"), db::DbError);
}
