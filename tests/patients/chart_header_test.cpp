#include "PatientsFixture.h"

#include "patients/ChartQueries.h"

#include "platform/ui/FlexGrid.h"
#include "shell/Settings.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

class ChartHeader : public PatientsTest {
protected:
    QString label(frmFinal &chart, const char *name) { return child<QLabel>(chart, QLatin1String(name))->text(); }
};

TEST_F(ChartHeader, LoadsThePatientIntoTheHeaderAndTheChartContext)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    const QList<QPair<const char *, const char *>> boxesExpected = {
        {"txtPatient", "SANTOS, MARIA LOPEZ"},
        {"txtId", "261101"},
        {"txtPno", "104211"},
        {"txtDob", "03/12/1948"},
        {"txtAge", "78 Y"},
        {"txtSex", "F"},
        {"txtStatus", "WIDOW/WIDOWER"},
        {"txtHt", "152"},
        {"txtWt", "48"},
        {"txtBloodType", "O+"},
        {"txtRoom", "301"},
        {"txtAdiet", "LOW SALT, LOW FAT DIET"},
        {"txtDateAdmitted", "12/01/2026 08:15:00 AM"},
        {"txtDateDischarged", ""},
        {"txtDoctor2", "Santiago, Emilio Reyes"},
        {"txtDoctor3", "Navarro, Celia Bautista"},
        {"txtDoctor1", "Santiago, Emilio Reyes"},
        {"txtPxAccount", "PERSONAL"},
        {"txtDiagnosis", "PNEUMONIA, COMMUNITY ACQUIRED, MODERATE RISK"},
        {"txtADMDiagnosis", "PNEUMONIA, COMMUNITY ACQUIRED, MODERATE RISK"},
        {"txtChiefComplaints", "COUGH AND FEVER FOR 5 DAYS"},
        {"txtImpression", "CAP-MR"},
        {"txtMannerOfAdmission", "FROM EMERGENCY ROOM"},
    };
    for (const auto &[name, value] : boxesExpected)
        EXPECT_EQ(chart->box(QLatin1String(name)), QString::fromUtf8(value)) << name;
    EXPECT_EQ(label(*chart, "lblPhilhealth_1"), " SENIOR CITIZEN");
    EXPECT_TRUE(chart->tabs()->isEnabled());
    // A VIP senior citizen without packages.
    EXPECT_EQ(chart->windowTitle(),
              "Clinical Procedures          ( Patient is Tag As VIP PATIENT ) ( Patient is Senior Citizen )");

    const ChartPatientContext &p = chart->patient();
    EXPECT_EQ(p.admissionId, "261101");
    // Room class E, but an HMO member with the ward's HMO rate on.
    EXPECT_EQ(p.roomClassId, "H");
    EXPECT_EQ(p.roomRate, db::Decimal(6000));
    EXPECT_EQ(p.attendingDoctorCode, "D001");
    EXPECT_EQ(gAttendingDoctorCode, "D001");
    EXPECT_EQ(gChartPatientAddress, "12 Mabini St., Nexwald City");
    EXPECT_EQ(gMembership, "SENIOR CITIZEN");
    EXPECT_EQ(gChartPatient.admissionId, "261101");
    // The chart's patient does not change what the patient list chose.
    EXPECT_TRUE(gSelectedPatient.isEmpty());
}

TEST_F(ChartHeader, AnAdmissionNotFoundLeavesTheHeaderBlankAndTheTabsUsable)
{
    frmFinal *chart = openChart(QStringLiteral("000000"), QStringLiteral("000000"));
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")), " ");
    EXPECT_FALSE(chart->patient().isLoaded());
    EXPECT_EQ(label(*chart, "lblPhilhealth_1"), " ");
    EXPECT_TRUE(chart->tabs()->isEnabled());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ChartHeader, ReopeningTheChartForAnotherPatientReloadsItsHeader)
{
    openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    frmFinal *chart = openChart(QStringLiteral("104214"), QStringLiteral("261104"));
    EXPECT_EQ(chart, frmFinal::instance());
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")), "OCAMPO, RAMON ");
    EXPECT_EQ(chart->patient().admissionId, "261104");
    // The earlier patient's tags are gone: a plain pre-dialysis patient.
    EXPECT_EQ(chart->windowTitle(), "Clinical Procedures");
    EXPECT_EQ(gDialysisText, "Pre-Dialysis");
    EXPECT_EQ(gTransplantText, "Non_Transplant");

    // An admission not found leaves nobody behind: neither the earlier
    // patient's header nor his record for the gates.
    chart = openChart(QStringLiteral("000000"), QStringLiteral("000000"));
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")), " ");
    EXPECT_EQ(chart->box(QStringLiteral("txtRoom")), " ");
    EXPECT_EQ(chart->box(QStringLiteral("txtDiagnosis")), "");
    EXPECT_FALSE(chart->patient().isLoaded());
    EXPECT_FALSE(gChartPatient.isLoaded());
}

TEST_F(ChartHeader, AccountTextNamesEachAccountOfTheAdmission)
{
    struct Case {
        const char *admission, *account, *second, *expected;
    } cases[] = {
        {"261101", nullptr, nullptr, "PERSONAL"},
        {"261109", nullptr, nullptr, "ARCALA MUTUAL HEALTH PLAN"},
        {"261102", nullptr, nullptr, "MERIDIAN HEALTH CARE (HMO)/PERSONAL"},
        {"261106", nullptr, nullptr, "PORTSIDE SHIPPING CORP./ARCALA MUTUAL HEALTH PLAN"},
        {"261112", "104222", "C0103", "PERSONAL/NEXWALD CITY GOVERNMENT"},
        {"261113", "C0103", "   ", "NEXWALD CITY GOVERNMENT"},
        {"261115", "C0105", nullptr, ""},
        {"999999", nullptr, nullptr, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        if (c.account)
            wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ?, AccountNumII = ? WHERE IDNum = ?"),
                             {QString::fromLatin1(c.account), c.second ? db::Param(QString::fromLatin1(c.second)) : db::Param(db::Null),
                              QString::fromLatin1(c.admission)});
        EXPECT_EQ(patients::accountText(wardDb(), QLatin1String(c.admission)), QLatin1String(c.expected));
    }
}

// A visit's account is the visit's own, kept with it: "PERSONAL" as an
// admission's, or its company; the chart's header shows it, and the
// request form prints what the header shows.
TEST_F(ChartHeader, AccountTextNamesTheAccountOfAVisit)
{
    struct Case {
        const char *visit, *account, *expected;
    } cases[] = {
        {"45002B", nullptr, "PERSONAL"},
        {"45001B", "C0103", "NEXWALD CITY GOVERNMENT"},
        {"45003B", "C0105", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.visit);
        if (c.account)
            wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = ? WHERE IDNum = ?"),
                             {QString::fromLatin1(c.account), QString::fromLatin1(c.visit)});
        EXPECT_EQ(patients::accountText(wardDb(), QLatin1String(c.visit)), QLatin1String(c.expected));
    }
    frmFinal *chart = openChart(QStringLiteral("104261"), QStringLiteral("45002B"));
    EXPECT_EQ(chart->box(QStringLiteral("txtPxAccount")), "PERSONAL");
}

TEST_F(ChartHeader, PhilHealthStatusByStayAndMembership)
{
    struct Case {
        const char *admission, *membership;
        bool master2Row;
        const char *master2, *expected;
    } cases[] = {
        {"261101", "MEMBER", false, "", " MEMBER"},
        {"261101", "  SENIOR CITIZEN ", false, "", " SENIOR CITIZEN"},
        {"261101", "", false, "", " NON-PHIC"},
        {"261101", "   ", false, "", " NON-PHIC"},
        {"45001B", "", true, "1", " WITH-PHIC"},
        {"45001B", "", true, "0", " NON-PHIC"},
        {"45001B", "MEMBER", true, "0", " NON-PHIC"},
        {"45001b", "", true, "1", " WITH-PHIC"},
        // Nothing known of the patient's membership: not a member.
        {"45001B", "", false, "", " NON-PHIC"},
        {"45001B", "MEMBER", false, "", " WITH-PHIC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.admission) + "/" + c.membership + "/" + c.master2);
        EXPECT_EQ(patients::philhealthStatus(QLatin1String(c.admission), QLatin1String(c.membership), c.master2Row,
                                             QLatin1String(c.master2)),
                  QLatin1String(c.expected));
    }
    // And as the chart shows them for the ward's stays.
    const QList<QPair<QPair<const char *, const char *>, const char *>> stays = {
        {{"104261", "45002B"}, " WITH-PHIC"}, {{"104260", "45001B"}, " NON-PHIC"},
        {{"104262", "45003B"}, " NON-PHIC"},  {{"104221", "261111"}, " NON-PHIC"},
        {{"104213", "261103"}, " NON-PHIC"},  {{"104212", "261102"}, " MEMBER"},
    };
    for (const auto &[numbers, expected] : stays) {
        SCOPED_TRACE(numbers.second);
        frmFinal *chart = openChart(QLatin1String(numbers.first), QLatin1String(numbers.second));
        EXPECT_EQ(child<QLabel>(*chart, QStringLiteral("lblPhilhealth_1"))->text(), QLatin1String(expected));
    }
}

TEST_F(ChartHeader, ClinicalAssessmentOpensWhenAnyDepartmentIsOnCashBasis)
{
    struct Case {
        const char *hosp, *admission;
        bool clinical, labList, xrayList;
    } cases[] = {
        {"104211", "261101", false, true, true},
        {"104213", "261103", true, false, true},
        {"104222", "261112", true, true, false},
        {"104220", "261110", false, true, true},   // flags never set count as True
        {"104216", "261106", true, true, true},    // pharmacy alone
        {"104236", "261126", false, true, true},   // no ward extension row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        frmFinal *chart = openChart(QLatin1String(c.hosp), QLatin1String(c.admission));
        EXPECT_EQ(chart->sideButton(frmFinal::btnClinicalAssessment)->isEnabled(), c.clinical);
        EXPECT_EQ(child<QListWidget>(*chart, QStringLiteral("lstListLaboratory"))->isEnabled(), c.labList);
        EXPECT_EQ(child<QListWidget>(*chart, QStringLiteral("lstListXray"))->isEnabled(), c.xrayList);
        EXPECT_TRUE(child<QPushButton>(*chart, QStringLiteral("cmdLabMore"))->isEnabled());
    }
    gIsAllowClinicalAssessmentWithoutValidation = true;
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    chart->ApplyDepartmentChargeFlags();
    EXPECT_TRUE(chart->sideButton(frmFinal::btnClinicalAssessment)->isEnabled());
}

TEST_F(ChartHeader, PrecautionsBlinkWhileThePatientHasThem)
{
    ASSERT_TRUE(gShowPrecautions);
    struct Case {
        const char *hosp, *admission;
        bool blinks;
    } cases[] = {
        {"104238", "261128", true},
        {"104237", "261127", false},  // blanks only
        {"104211", "261101", false},  // none written
        {"104261", "45002B", true},   // kept with the visit's history
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        frmFinal *chart = openChart(QLatin1String(c.hosp), QLatin1String(c.admission));
        EXPECT_TRUE(child<QPushButton>(*chart, QStringLiteral("cmdPrecautions"))->isVisibleTo(chart));
        EXPECT_TRUE(chart->timer(QStringLiteral("tmrPrecautions"))->isActive());
        EXPECT_EQ(chart->timer(QStringLiteral("tmrBlinkPrecautions"))->isActive(), c.blinks);
    }
    EXPECT_EQ(frmFinal::blinkColour(0), QColor(255, 255, 192));
    EXPECT_EQ(frmFinal::blinkColour(3), QColor(192, 192, 0));
    EXPECT_EQ(frmFinal::blinkColour(6), QColor(64, 64, 0));
    EXPECT_EQ(frmFinal::blinkColour(11), QColor(255, 255, 192));
    frmFinal *chart = frmFinal::instance();
    // Step the blink by hand only: the running timer would add its own steps.
    chart->timer(QStringLiteral("tmrBlinkPrecautions"))->stop();
    const int start = chart->blinkStep();
    for (int i = 0; i < 12; ++i)
        chart->blinkPrecautions();
    EXPECT_EQ(chart->blinkStep(), start);
    // A lower-case "b" is not a visit here: its in-patient history is read.
    EXPECT_TRUE(patients::precautionsOf(wardDb(), QStringLiteral("45002b")).isEmpty());
}

TEST_F(ChartHeader, PrecautionsStayHiddenWhenTheWardDoesNotShowThem)
{
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowPrecautions = 0"));
    frmFinal *chart = openChart(QStringLiteral("104238"), QStringLiteral("261128"));
    EXPECT_FALSE(child<QPushButton>(*chart, QStringLiteral("cmdPrecautions"))->isVisibleTo(chart));
    EXPECT_FALSE(chart->timer(QStringLiteral("tmrPrecautions"))->isActive());
    EXPECT_FALSE(chart->timer(QStringLiteral("tmrBlinkPrecautions"))->isActive());
}

TEST_F(ChartHeader, TabsNeedTheirRights)
{
    struct Case {
        const char *user;
        int page;
        const char *refusal;  // nullptr: allowed
    } cases[] = {
        {"SNURSE", 2, nullptr},
        {"SNURSE", 5, nullptr},
        {"SNURSE", 7, "Sorry, you don't have access right to Schedule Operation."},
        {"QNURSE", 5, "Sorry, you don't have access right to Update Patient Profile."},
        {"RELIEF", 2, "Sorry, you don't have access right to View Results."},
        {"RELIEF", 3, nullptr},
        {"RELIEF", 4, nullptr},
        {"RELIEF", 6, nullptr},
        {"ADMIN", 7, nullptr},
    };
    int loaded = 0;
    patients::gChartPages.GetPatientProfile = [&](frmFinal &) { ++loaded; };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " page " + std::to_string(c.page));
        signIn(QLatin1String(c.user));
        patients::gChartPages.GetPatientProfile = [&](frmFinal &) { ++loaded; };
        frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
        boxes.clear();
        chart->tabs()->setCurrentIndex(c.page);
        if (c.refusal) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, QLatin1String(c.refusal));
            EXPECT_EQ(boxes.last().title, "Notification");
            EXPECT_EQ(chart->tabs()->currentIndex(), 0);
        } else {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(chart->tabs()->currentIndex(), c.page);
        }
        chart->tabs()->setCurrentIndex(0);
    }
    EXPECT_EQ(loaded, 1);
}

TEST_F(ChartHeader, PagesLoadOnceForTheirReloadFlagAndNotesEveryTime)
{
    int xray = 0, notes = 0, summary = 0;
    patients::gChartPages.GetXrayResults = [&](frmFinal &) { ++xray; };
    patients::gChartPages.GetNurseNotes = [&](frmFinal &) { ++notes; };
    patients::gChartPages.GetClinicalSummary = [&](frmFinal &) { ++summary; };
    patients::setReloadFlags(true);
    signIn(QStringLiteral("SNURSE"));
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    for (int round = 0; round < 2; ++round)
        for (int page : {2, 4, 6, 0})
            chart->tabs()->setCurrentIndex(page);
    EXPECT_EQ(xray, 1);
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(summary, 1);
    EXPECT_FALSE(gReloadXrayResults);
    // SNURSE may view results and print them.
    EXPECT_TRUE(gCanPrintReport);
}

} // namespace
