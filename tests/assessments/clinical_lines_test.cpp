#include "ClinicalFixture.h"

#include "charges/frmPSIReading.h"

#include <QDialog>

using namespace assessments;
using testsupport::ClinicalTest;

namespace {

const QString kZeroPrice = QStringLiteral("Record(s) indicate that the amount of the item is zero(0). \r\n"
                                          "Please contact EDP for further assistance.");

} // namespace

TEST_F(ClinicalTest, EveryExamFamilyIsPricedByThePatientsClassAndGetsItsRemarks)
{
    struct Case {
        const char *dept;
        const char *typed;
        const char *code;
        const char *description;
        const char *price; // class C
    };
    const Case cases[] = {
        {"LB", "CBC", "CBC", "COMPLETE BLOOD COUNT", "420"},
        {"XR", "xr001", "XR001", "CHEST PA", "520"},
        {"US", "US001", "US001", "KIDNEYS, URINARY BLADDER", "2000"},
        {"CT", "CT01", "CT01", "CT SCAN OF THE HEAD, PLAIN", "6100"},
        {"HS", "ECG", "ECG", "ELECTROCARDIOGRAM (12 LEADS)", "440"},
        {"NU", "NU01", "NU01", "THYROID SCAN", "4400"},
        {"PT", "PT01", "PT01", "CHEST PHYSIOTHERAPY", "390"},
        {"PA", "PA01", "PA01", "NEBULIZATION", "270"},
    };
    ASSERT_EQ(clin.departments, (QStringList{"CT", "HS", "LB", "NU", "PA", "PT", "US", "XR"}));
    remarksAnswer = {QStringLiteral("S01"), QStringLiteral("AFTER MEALS")};
    for (const Case &c : cases) {
        lines->ignoreAll();
        remarksAsked.clear();
        if (QLatin1String(c.dept) == QLatin1String("XR"))
            boxes.queue(ui::Answer::No); // no portable machine
        const charges::EntryOutcome out = typeLine(1, c.dept, c.typed);
        ASSERT_FALSE(out.stopped) << c.dept << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(out.boxText.value_or(QString()), QString::fromLatin1(c.code));
        EXPECT_EQ(cell(1, acCode), c.code);
        EXPECT_EQ(cell(1, acDescription), c.description);
        EXPECT_EQ(cell(1, acUnitPrice), c.price) << c.dept;
        EXPECT_EQ(cell(1, acQuantity), "1");
        EXPECT_EQ(cell(1, acAmount), c.price);
        EXPECT_EQ(remarksAsked, QStringList{QStringLiteral("%1/%2").arg(c.dept, c.code)});
        EXPECT_EQ(cell(1, acSpecimen), "S01");
        EXPECT_EQ(cell(1, acRemarks), "AFTER MEALS");
    }
    EXPECT_EQ(boxes.unexpected(), 0) << boxes.texts().join(" / ").toStdString();
}

TEST_F(ClinicalTest, ThePriceClassChoosesTheRateAndAClassOutsideAToHIsRefused)
{
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, Status) VALUES "
                        "('HMO-1', 'NWX', 'H', 'A'), ('SPC-1', 'NWX', 'Z', 'A')"));
    struct Case {
        const char *room;
        int isSpecial;
        const char *price; // of CT01, empty when refused
    };
    const Case cases[] = {
        {"HMO-1", 0, "6000"}, // RateH
        {"317-B", 1, "5000"}, // a special patient: class F
        {"SPC-1", 0, ""},     // no rate column "Z"
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("UPDATE STATION..tbNursePatientClass SET isSpecial = ? WHERE IDNum = '261130'"),
             {c.isSpecial});
        clin.header.txtRoom = QString::fromLatin1(c.room);
        lines->ignoreAll();
        boxes.clear();
        const charges::EntryOutcome out = typeLine(1, "CT", "CT01");
        if (*c.price) {
            EXPECT_FALSE(out.stopped) << c.room;
            EXPECT_EQ(cell(1, acUnitPrice), c.price) << c.room;
        } else {
            EXPECT_TRUE(out.stopped);
            EXPECT_EQ(out.moveToCol, acDept);
            EXPECT_EQ(boxes.last().text, kZeroPrice);
            EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
            for (int col = 0; col < kClinicalColumns; ++col)
                EXPECT_EQ(cell(1, col), QString()) << col;
        }
    }
}

TEST_F(ClinicalTest, TheSectionsServicesComeFirstAndOnlyServicesAreRefusedTwice)
{
    // A service of the x-ray section: no portable question, no duplicate.
    ASSERT_FALSE(typeLine(1, "XR", "XR-CD").stopped);
    EXPECT_EQ(cell(1, acDescription), "X-RAY FILM COPY ON CD");
    EXPECT_EQ(cell(1, acUnitPrice), "170");
    EXPECT_EQ(boxes.count(), 0);
    table->appendRow();
    EXPECT_TRUE(typeLine(2, "XR", "XR-CD").stopped);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Can't charge the same service."));
    EXPECT_EQ(cell(2, acCode), QString());

    // The same exam twice is taken.
    lines->ignoreAll();
    boxes.queue({ui::Answer::No, ui::Answer::No});
    ASSERT_FALSE(typeLine(1, "XR", "XR001").stopped);
    table->appendRow();
    ASSERT_FALSE(typeLine(2, "XR", "XR001").stopped);
    EXPECT_EQ(cell(2, acCode), "XR001");

    // A class the service has no price for is refused as zero-priced.
    exec(QStringLiteral("UPDATE STATION..tbNursePatientClass SET isSpecial = 1 WHERE IDNum = '261130'"));
    lines->ignoreAll();
    EXPECT_TRUE(typeLine(1, "XR", "XR-CD").stopped);
    EXPECT_EQ(boxes.last().text, kZeroPrice);

    // Nothing picked in the exam list: the line is left as it was.
    lines->ignoreAll();
    pickFromList(0);
    EXPECT_TRUE(typeLine(1, "CT", "SCAN").stopped);
    EXPECT_EQ(cell(1, acCode), QString());
    // Every line found had its remarks asked, the refused one too.
    EXPECT_EQ(remarksAsked, (QStringList{"XR/XR-CD", "XR/XR001", "XR/XR001", "XR/XR-CD"}));
}

TEST_F(ClinicalTest, LaboratoryFeeIntensiveCareRateAndPortableMachine)
{
    struct Case {
        const char *pf;
        const char *icu;
        const char *dept;
        const char *code;
        ui::Answer portable;
        const char *price;
    };
    const Case cases[] = {
        {"0", "0", "LB", "CBC", ui::Answer::No, "420"},
        {"1", "0", "LB", "CBC", ui::Answer::No, "620"},   // rate C 420 + fee 200
        {"1", "1", "LB", "CBC", ui::Answer::No, "450"},   // the ICU rate replaces both
        {"1", "0", "LB", "CULT", ui::Answer::No, "1000"}, // no fee for the class
        {"0", "0", "XR", "XR001", ui::Answer::Yes, "770"}, // 520 + the demo's 250
        {"0", "1", "XR", "XR001", ui::Answer::Yes, "1150"}, // ICU 900 + 250
        {"0", "1", "US", "US001", ui::Answer::No, "2600"},
        {"0", "1", "HS", "ECG", ui::Answer::No, "750"},
    };
    for (const Case &c : cases) {
        setSwitch(QStringLiteral("NurseClinicalAssessmentGetPF"), QString::fromLatin1(c.pf));
        setSwitch(QStringLiteral("UseICURatesClinical"), QString::fromLatin1(c.icu));
        lines->ignoreAll();
        boxes.clear();
        if (QLatin1String(c.dept) == QLatin1String("XR"))
            boxes.queue(c.portable);
        ASSERT_FALSE(typeLine(1, c.dept, c.code).stopped) << c.code << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(cell(1, acUnitPrice), c.price) << c.dept << " " << c.code << " pf " << c.pf << " icu " << c.icu;
        EXPECT_EQ(cell(1, acAmount), c.price);
        // Only the x-ray asks for the portable machine, Yes proposed.
        const bool asked = boxes.count() > 0 && boxes.shown().first().text == QStringLiteral("Use Portable Machine?");
        EXPECT_EQ(asked, QLatin1String(c.dept) == QLatin1String("XR"));
        if (asked)
            EXPECT_EQ(boxes.shown().first().defaultButton, 0);
    }
    // An exam without an ICU rate ends at 0 and is refused.
    lines->ignoreAll();
    boxes.clear();
    EXPECT_TRUE(typeLine(1, "CT", "CT01").stopped);
    EXPECT_EQ(boxes.last().text, kZeroPrice);
}

TEST_F(ClinicalTest, ItemsAreTakenInactiveOrNotAndDoctorsAreRefused)
{
    clin.departments << QStringLiteral("PH") << QStringLiteral("CS") << QStringLiteral("MD");
    // An inactive item typed by its code is taken at its first price.
    exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Status = 1 WHERE ItemID = '10001'"));
    ASSERT_FALSE(typeLine(1, "PH", "10001").stopped) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(cell(1, acCode), "10001");
    EXPECT_EQ(cell(1, acDescription), "ASCORBIC ACID 500MG TABLET TAB"); // the ward appends the description
    EXPECT_EQ(cell(1, acUnitPrice), "3");
    EXPECT_EQ(cell(1, 7), "PHMAIN");
    EXPECT_TRUE(remarksAsked.isEmpty());
    // The same item again in the same section: refused, description emptied.
    table->appendRow();
    table->setCell(2, acDescription, QStringLiteral("OLD"));
    EXPECT_TRUE(typeLine(2, "PH", "10001").stopped);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Can't charge the same Medicine/Supply."));
    EXPECT_EQ(cell(2, acDescription), QString());
    // Out of stock with the stock checks on.
    setHospital(QStringLiteral("AllowZeroOnHand"), 1);
    pickFromList(1);
    EXPECT_TRUE(typeLine(2, "CS", "GLOVES-M").stopped);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("EXAMINING GLOVES MEDIUM has no stocks left. The system can't process the specified item."));
    // The HIPTO site prices pharmacy lines at the second price.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'HIPTO'"));
    LoadSettingsFrom(wardDb());
    pickFromList(1);
    ASSERT_FALSE(typeLine(2, "PH", "CEFTX1G").stopped);
    EXPECT_EQ(cell(2, acUnitPrice), "340");
    // A doctor is found and refused for the zero price.
    lines->ignoreAll();
    boxes.clear();
    EXPECT_TRUE(typeLine(1, "MD", "D001").stopped);
    EXPECT_EQ(boxes.last().text, kZeroPrice);
    EXPECT_EQ(cell(1, acCode), QString());
}

TEST_F(ClinicalTest, APackageSellsAtItsOnePriceInEveryRoomAndNoPriceIsRefused)
{
    clin.departments << QStringLiteral("PH");
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, Status, SellingPriceIn, "
                        "SellingPriceOut) VALUES ('KIT01P', 'DELIVERY KIT', 'PKG', 0, 1400, 1300)"));
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand) VALUES ('PHMAIN', 'KIT01P', 5)"));
    // Its class rates are not what it sells at, and class D has none.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (PackageID, Description, RateC, RateD) "
                        "VALUES ('KIT01P', 'DELIVERY KIT', 1500, NULL)"));
    for (const char *room : {"315-A", "305"}) {
        SCOPED_TRACE(room);
        clin.header.txtRoom = QLatin1String(room);
        lines->ignoreAll();
        pickFromList(1);
        ASSERT_FALSE(typeLine(1, "PH", "KIT").stopped) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(cell(1, acUnitPrice), "1400");
    }
    exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceIn = 0 WHERE ItemID = 'KIT01P'"));
    lines->ignoreAll();
    pickFromList(1);
    EXPECT_TRUE(typeLine(1, "PH", "KIT").stopped);
    EXPECT_EQ(boxes.last().text, kZeroPrice);
}

TEST_F(ClinicalTest, QuantitiesByDepartment)
{
    struct Case {
        const char *dept;
        const char *code;
        const char *typed;
        const char *message; // empty: taken
        const char *amount;
    };
    const Case cases[] = {
        {"LB", "CBC", "1", "", "420"},
        {"LB", "CBC", "2", "Quantity should be > 0 and <=  1.", "420"},
        {"LB", "CBC", "0", "Quantity should be > 0 and <=  1.", "420"},
        {"LB", "ABG", "5", "", "7000"},
        {"LB", "ABG", "6", "Quantity should be > 0 and <=  5.", "1400"},
        {"LB", "ABG", "2.5", "You are only allowed to enter whole number for quantity.", "1400"},
        {"CT", "CT01", "3", "", "18300"},
        {"CT", "CT01", "0", "Quantity should be greater than zero(0).", "6100"},
        {"CT", "CT01", "2.5", "You are only allowed to enter whole number for quantity.", "6100"},
    };
    for (const Case &c : cases) {
        lines->ignoreAll();
        ASSERT_FALSE(typeLine(1, c.dept, c.code).stopped);
        boxes.clear();
        const charges::EntryOutcome out = lines->quantityStep(1, QString::fromLatin1(c.typed));
        if (*c.message) {
            EXPECT_TRUE(out.stopped) << c.code << " " << c.typed;
            EXPECT_TRUE(out.hideBox);
            EXPECT_EQ(boxes.last().text, QString::fromLatin1(c.message));
            EXPECT_EQ(cell(1, acQuantity), "1");
        } else {
            EXPECT_FALSE(out.stopped) << boxes.texts().join(" / ").toStdString();
            EXPECT_EQ(cell(1, acQuantity), c.typed);
        }
        EXPECT_EQ(cell(1, acAmount), c.amount) << c.code << " " << c.typed;
    }
}

TEST_F(ClinicalTest, StatSurchargesEveryUnitAndOxygenKeepsItsOwnAmount)
{
    setHospital(QStringLiteral("isStat"), 1);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET CashStatRate = 10"));
    LoadSettingsFrom(wardDb());
    // 2 units at 100 with 10 %: Yes 220, No 200.
    for (const auto &[answer, amount] : {std::pair{ui::Answer::Yes, "220"}, std::pair{ui::Answer::No, "200"}}) {
        lines->ignoreAll();
        table->setRow(1, {"PT", "PT01", "CHEST PHYSIOTHERAPY", "1", "100", "100"});
        boxes.queue(answer);
        ASSERT_FALSE(lines->quantityStep(1, QStringLiteral("2")).stopped);
        EXPECT_EQ(cell(1, acAmount), amount);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Is it Stat/Holiday?"));
        EXPECT_EQ(boxes.last().defaultButton, 1);
    }
    // Oxygen by pressure: 150 PSI at 200 is 300; STAT No keeps it, Yes adds 10 %.
    clin.departments << QStringLiteral("OX");
    for (const auto &[answer, amount] : {std::pair{ui::Answer::No, "300"}, std::pair{ui::Answer::Yes, "330"}}) {
        lines->ignoreAll();
        table->setRow(1, {"OX", "OX-PSI", "OXYGEN BY PRESSURE (PER 100 PSI)", "1", "200", "200"});
        boxes.queue({ui::Answer::Yes, answer});
        dialogs.queue([](QDialog &d) {
            EXPECT_NE(dynamic_cast<frmPSIReading *>(&d), nullptr);
            gConsumedPsi = 150;
            return int(QDialog::Accepted);
        });
        ASSERT_FALSE(lines->quantityStep(1, QStringLiteral("7")).stopped);
        EXPECT_EQ(cell(1, acQuantity), " 150");
        EXPECT_EQ(cell(1, acPsiFlag), "1");
        EXPECT_EQ(cell(1, acAmount), amount);
    }
    // Under 100 PSI one unit's price; no reading leaves the line unfinished.
    for (const auto &[consumed, quantity] : {std::pair{99, " 99"}, std::pair{0, ""}}) {
        lines->ignoreAll();
        table->setRow(1, {"OX", "OX-PSI", "OXYGEN BY PRESSURE (PER 100 PSI)", "1", "200", "200"});
        boxes.queue({ui::Answer::Yes, ui::Answer::No});
        dialogs.queue([consumed](QDialog &) {
            gConsumedPsi = consumed;
            return int(QDialog::Accepted);
        });
        ASSERT_FALSE(lines->quantityStep(1, QStringLiteral("7")).stopped);
        EXPECT_EQ(cell(1, acQuantity), quantity);
        EXPECT_EQ(cell(1, acAmount), "200");
        EXPECT_EQ(lines->CompleteRow(1), consumed > 0);
    }
    // Not a PSI line: the typed quantity times the price.
    lines->ignoreAll();
    table->setRow(1, {"OX", "OX-TANK-01", "OXYGEN TANK (PER TANK)", "1", "", "1300"});
    boxes.queue({ui::Answer::No, ui::Answer::No});
    ASSERT_FALSE(lines->quantityStep(1, QStringLiteral("2")).stopped);
    EXPECT_EQ(cell(1, acPsiFlag), "0");
    EXPECT_EQ(cell(1, acAmount), "0"); // an empty price counts 0 and the line stays unfinished
    EXPECT_FALSE(lines->CompleteRow(1));
    EXPECT_EQ(lines->afterEnter(1, acQuantity), qMakePair(1, int(acDept)));
    EXPECT_EQ(table->rows(), 2);
}

TEST_F(ClinicalTest, DepartmentChangesAndTheCursorAfterEnter)
{
    // A code not in the list keeps the old department.
    EXPECT_TRUE(lines->departmentStep(1, QStringLiteral("MD")).stopped);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Department code does not exist. Please refer to the list of department codes."));
    EXPECT_EQ(cell(1, acDept), QString());

    table->setCell(1, acNumber, QStringLiteral(" 1"));
    ASSERT_FALSE(typeLine(1, "CT", "CT01").stopped);
    EXPECT_EQ(lines->afterEnter(1, acCode), qMakePair(1, int(acQuantity)));
    ASSERT_FALSE(lines->quantityStep(1, QStringLiteral("1")).stopped);
    // The finished line gets a new one numbered with a blank before it.
    EXPECT_EQ(lines->afterEnter(1, acQuantity), qMakePair(2, int(acDept)));
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(cell(2, acNumber), " 2");
    EXPECT_EQ(lines->afterEnter(2, acDept), qMakePair(2, int(acCode)));

    // Changing the department of a filled line: No keeps it, Yes empties it.
    table->setCell(1, acRemarks, QStringLiteral("R"));
    boxes.queue(ui::Answer::No);
    const charges::EntryOutcome no = lines->departmentStep(1, QStringLiteral("NU"));
    EXPECT_TRUE(no.stopped);
    EXPECT_TRUE(no.hideBox);
    EXPECT_EQ(cell(1, acDept), "CT");
    EXPECT_EQ(boxes.last().text, QStringLiteral("This will remove CT SCAN OF THE HEAD, PLAIN.\r\n\r\n"
                                                "Are you sure you want to continue?"));
    boxes.queue(ui::Answer::Yes);
    EXPECT_FALSE(lines->departmentStep(1, QStringLiteral("NU")).stopped);
    EXPECT_EQ(cell(1, acDept), "NU");
    for (int col = acCode; col < kClinicalColumns; ++col)
        EXPECT_EQ(cell(1, col), QString()) << col;
    EXPECT_EQ(cell(1, acNumber), " 1");
}

TEST_F(ClinicalTest, LinesLeaveByIgnoreDeleteAndF3)
{
    for (int r = 1; r <= 4; ++r) {
        if (r > 1)
            table->appendRow();
        table->setRow(r, {"CT", QStringLiteral("C%1").arg(r), QStringLiteral("EXAM %1").arg(r), "1", "10", "10"});
        table->setCell(r, acNumber, QStringLiteral(" %1").arg(r));
    }
    lines->lineCounter = 4;
    lines->deleteLine(3);
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(cell(3, acCode), "C4");
    EXPECT_EQ((QStringList{cell(1, 0), cell(2, 0), cell(3, 0)}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(lines->lineCounter, 3);

    lines->removeLine(2); // F3 on the second line
    EXPECT_EQ(cell(2, acCode), "C4");
    EXPECT_EQ(lines->lineCounter, 2);
    lines->removeLine(1); // F3 on the first line empties it
    EXPECT_EQ(table->rows(), 3);
    EXPECT_FALSE(lines->QualifiedRow(1));

    lines->ignoreAll();
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(lines->lineCounter, 1);
    for (int col = 0; col < kClinicalColumns; ++col)
        EXPECT_EQ(cell(1, col), QString());

    // The only line deleted is emptied; the next line is number 2.
    table->setRow(1, {"CT", "CT01", "X", "1", "10", "10"});
    lines->deleteLine(1);
    EXPECT_FALSE(lines->QualifiedRow(1));
    table->setRow(1, {"CT", "CT01", "X", "1", "10", "10"});
    lines->AddRow(1);
    EXPECT_EQ(cell(2, acNumber), " 2");
}

TEST_F(ClinicalTest, ProfessionalFeeByTheRoomsClass)
{
    struct Case {
        const char *room;
        const char *exam;
        const char *fee;
    };
    const Case cases[] = {
        {"317-B", "CBC", "200"}, // class C
        {"320-2", "CBC", "175"}, // class B
        {"317-B", "CULT", "0"},  // no fee for the exam
        {"NOROOM", "CBC", "0"},  // a room without a class
        {"317-B", "CBC'; --", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetProfessionalFeeByClass(c.room, c.exam).toPlainString(), c.fee) << c.room << " " << c.exam;
    // A failing look-up counts as no fee.
    dynamic_cast<db::DemoConnection &>(wardDb()).runNativeScript("DROP TABLE \"BUILD_FILE__tbCoExamPFByClass\"");
    EXPECT_EQ(GetExamProfessionalFee(QStringLiteral("CBC"), QStringLiteral("317-B")).toPlainString(), "0");
}

// Each exam the demo's clinical-department assessments hold is what the
// clinical assessment's own line entry charges that patient for it today.
TEST_F(ClinicalTest, TheSeededClinicalAssessmentsAreWhatTheWindowCharges)
{
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT A.Refnum, A.IDNum, P.HospNum, P.RoomID, A.RevenueID, A.ItemID, A.Quantity, A.Amount "
        "FROM BILLING..tbCashAssessment A INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = A.IDNum "
        "WHERE A.Refnum LIKE 'CA-%' ORDER BY A.Refnum"));
    ASSERT_GE(rs.recordCount(), 2);
    for (int r = 0; r < rs.recordCount(); ++r) {
        SCOPED_TRACE(rs.at(r, 0).toString().toStdString());
        const QStringList departments = clin.departments;
        clin = contextFor(rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toString());
        clin.departments = departments;
        table = std::make_unique<ui::MemoryTable>(assessments::kClinicalColumns);
        lines = std::make_unique<assessments::ClinicalAssessmentLines>(*table, clin);
        lines->askRemarks = [](const QString &, const QString &) { return assessments::ExamRemarks(); };
        if (rs.at(r, 4).toString().trimmed() == QLatin1String("XR"))
            boxes.queue(ui::Answer::No); // no portable machine
        ASSERT_FALSE(typeLine(1, rs.at(r, 4).toString().trimmed(), rs.at(r, 5).toString().trimmed()).stopped)
            << boxes.texts().join(" / ").toStdString();
        const db::Decimal quantity = db::Recordset::valueToDecimal(rs.at(r, 6));
        EXPECT_EQ(quantity * *db::Decimal::parse(cell(1, acUnitPrice)), db::Recordset::valueToDecimal(rs.at(r, 7)))
            << rs.at(r, 5).toString().toStdString() << " at " << cell(1, acUnitPrice).toStdString();
    }
}
