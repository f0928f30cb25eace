/*
 * Prints radiology results through PrintRadiologyResults and checks the three places where a print
 * leaves traces: the returned outcome, the rows staged in RADIOLOGY..tbRadioResult, and the report
 * held in the global gReport with its viewers. Data runs from input() and the stored result into a
 * staged row keyed by user, admission and desktop, and from there into the rendered report. The
 * tests share globals such as gReport and the signed-in user, so a report has to be rendered
 * before the next print replaces it. The last test goes through the chart's own button instead of
 * calling the print directly.
 */
#include "ResultsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "results/RadiologyPage.h"
#include "results/RadiologyPrint.h"

#include <QPushButton>

using testsupport::ResultsTest;
using results::PrintOutcome;

namespace {

class RadiologyPrintTest : public ResultsTest {
protected:
    results::RadiologyPrintInput input(const QString &request, const QString &admission = QStringLiteral("261101"))
    {
        results::RadiologyPrintInput in;
        in.requestNumber = request;
        in.patientName = QStringLiteral("SANTOS, MARIA LOPEZ");
        in.hospitalNumber = QStringLiteral("104211");
        in.attendingDoctor = QStringLiteral("SANTIAGO, EMILIO R.");
        in.examName = QStringLiteral("CHEST PA");
        in.civilStatus = QStringLiteral("MARRIED");
        in.age = QStringLiteral("78 Y");
        in.sex = QStringLiteral("F");
        in.admission = admission;
        in.room = QStringLiteral("301");
        in.transDate = QStringLiteral("12/01/2026 08:15:00 AM");
        // This name is expected in the staged Radiologist column even when the stored result has a
        // NULL RadCode.
        in.readingDoctor = QStringLiteral("REYES, ANTONIO CRUZ");
        in.address = QStringLiteral("12 Mabini St., Nexwald City");
        return in;
    }
    // Counts the staged rows for a user and admission. The host is bound twice, because the first
    // placeholder asks whether a desktop was given and the second compares it. With no host the
    // rows of all desktops are counted, which is how one user with a row at each of two desktops
    // gives 2.
    int staged(const QString &user, const QString &admission, const QString &host = QString())
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult WHERE UserID = ? AND AdmNum = ? "
                                     "AND (? = '' OR Hostname = ?)"),
                      {user, admission, host, host});
    }
};

} // namespace

// Found, not found and a failing database: what is staged and shown.
TEST_F(RadiologyPrintTest, StagesTheFoundResultAndOpensTheReport)
{
    const QString host = wardDb().hostName();
    struct Case {
        QString request;
        results::RadiologyPrintSettings settings;
        PrintOutcome outcome;
        int stagedRows;
        QStringList captions;
    };
    const QList<Case> cases = {
        {QStringLiteral("XR-261201"), results::chartXraySettings(), PrintOutcome::Printed, 1, {QStringLiteral("Xray Result")}},
        // Ultrasound is type 3 and CT type 2 for the result procedure.
        {QStringLiteral("US-261211"), results::chartUltrasoundSettings(), PrintOutcome::Printed, 1,
         {QStringLiteral("ULTRASOUND Result")}},
        {QStringLiteral("CT-261221"), results::chartCTSettings(), PrintOutcome::Printed, 1, {QStringLiteral("CTSCAN Result")}},
        // An x-ray request asked as CT: the section has no such result.
        {QStringLiteral("XR-261201"), results::chartCTSettings(), PrintOutcome::NotFound, 0, {}},
        {QStringLiteral("XR-NONE"), results::chartXraySettings(), PrintOutcome::NotFound, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.toStdString() + " type " + std::to_string(c.settings.typeCode));
        // Each case starts with an empty staging table and no viewers. Otherwise a row or window
        // left by an earlier print could be counted in the cases that expect 0 rows and no
        // captions.
        exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult"));
        closeViewers();
        EXPECT_EQ(results::PrintRadiologyResults(wardDb(), input(c.request), c.settings), c.outcome);
        EXPECT_EQ(staged(QStringLiteral("SNURSE"), QStringLiteral("261101"), host), c.stagedRows);
        EXPECT_EQ(viewerCaptions(), c.captions);
        if (c.outcome == PrintOutcome::Printed) {
            // The list is compared by position: title, hospital name, hospital address, user,
            // admission. The last two match the user and admission under which the row was staged.
            EXPECT_EQ(gReport.parameters, (QVariantList{c.settings.title, gHospitalName.trimmed(),
                                                         gHospitalAddress.trimmed(), QStringLiteral("SNURSE"),
                                                         QStringLiteral("261101")}));
            const QString text = report::renderToText(gReport);
            EXPECT_TRUE(text.contains(c.settings.title));
            EXPECT_TRUE(text.contains(QStringLiteral("SANTOS, MARIA LOPEZ")));
        }
    }
    // The boxes are not cleared inside the loop, so this covers all five cases: a result that is
    // not found is told by the return value alone. It also means that the single box counted below
    // comes from the database error.
    EXPECT_EQ(boxes.count(), 0);

    // A database error: the common error box, nothing shown.
    dynamic_cast<db::DemoConnection &>(wardDb()).runNativeScript(QStringLiteral("DROP TABLE RADIOLOGY__tbRadioResult"));
    closeViewers();
    EXPECT_EQ(results::PrintRadiologyResults(wardDb(), input(QStringLiteral("XR-261201")), results::chartXraySettings()),
              PrintOutcome::Failed);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_TRUE(viewers().isEmpty());
}

// Every value reaches the staging row as given, hostile text included, and
// the printed report shows it literally.
TEST_F(RadiologyPrintTest, HostileTextIsStagedAndPrintedLiterally)
{
    // The quote, semicolon and dashes have a meaning in SQL, % and _ are wildcards in LIKE, and Ñ
    // and ú lie outside ASCII. A step that pasted, matched or re-encoded the text would change it
    // or fail.
    const QString hostile = QStringLiteral("O'Brien'; -- 100% _x_ Ñandú");
    // The interpretation is stored as rich text around the hostile string and the remarks as the
    // bare string, so both forms pass through the print. RadCode is NULL to show that a missing
    // code does not stop it.
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET Interpretation = ?, Remarks = ?, RadCode = NULL "
                        "WHERE Requestnum = 'XR-261201'"),
         {QStringLiteral("{\\rtf1\\ansi ") + hostile + QStringLiteral("\\par }"), hostile});
    results::RadiologyPrintInput in = input(QStringLiteral("XR-261201"));
    in.patientName = hostile;
    in.examName = hostile;
    in.address = hostile;
    ASSERT_EQ(results::PrintRadiologyResults(wardDb(), in, results::chartXraySettings()), PrintOutcome::Printed);
    const db::Recordset rs = wardDb().open(QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioResult"));
    ASSERT_EQ(rs.recordCount(), 1);
    // The first three columns come from the input and Remarks from the stored result, so both
    // sources are compared exactly.
    for (const char *col : {"PatientName", "ExamName", "Address", "Remarks"})
        EXPECT_EQ(rs.text(QLatin1String(col)), hostile) << col;
    // Only containment is checked, since this value was stored with rich text codes around the
    // hostile string.
    EXPECT_TRUE(rs.text(QStringLiteral("Interpretation")).contains(hostile));
    EXPECT_EQ(rs.text(QStringLiteral("RadCode")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("Spare21")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("Radiologist")), QStringLiteral("REYES, ANTONIO CRUZ"));
    const QString text = report::renderToText(gReport);
    // The string was put into five values: patient name, exam name, address, remarks and
    // interpretation. The check asks for at least four appearances in the report, so repeats of a
    // field do not break it.
    EXPECT_GE(text.count(hostile), 4);
}

// Staging is per user, admission and desktop: a second print replaces only
// the same user's rows at the same desktop.
TEST_F(RadiologyPrintTest, StagingIsKeptApartByUserAndDesktop)
{
    const QString here = wardDb().hostName();
    ASSERT_EQ(results::PrintRadiologyResults(wardDb(), input(QStringLiteral("XR-261201")), results::chartXraySettings()),
              PrintOutcome::Printed);
    // Same user, admission and desktop as the print before, with another request. The count of 1
    // below, taken over all desktops, shows that the request number is not part of what keeps rows
    // apart.
    ASSERT_EQ(results::PrintRadiologyResults(wardDb(), input(QStringLiteral("XR-260101")), results::chartXraySettings()),
              PrintOutcome::Printed);
    EXPECT_EQ(staged(QStringLiteral("SNURSE"), QStringLiteral("261101")), 1);

    // The same user at another desktop keeps this desktop's row.
    auto other = desktop(QStringLiteral("WARD-DESK-2"));
    ASSERT_EQ(results::PrintRadiologyResults(*other, input(QStringLiteral("CT-261221")), results::chartCTSettings()),
              PrintOutcome::Printed);
    EXPECT_EQ(staged(QStringLiteral("SNURSE"), QStringLiteral("261101"), here), 1);
    EXPECT_EQ(staged(QStringLiteral("SNURSE"), QStringLiteral("261101"), QStringLiteral("WARD-DESK-2")), 1);
    // Its report reads its own row only.
    const QString otherText = report::render(gReport, *other)->text();
    EXPECT_TRUE(otherText.contains(QStringLiteral("No intracranial hemorrhage")));
    // Both staged rows carry the same user and admission here, so only the desktop can keep the
    // x-ray text out of the CT report.
    EXPECT_FALSE(otherText.contains(QStringLiteral("Resolving pneumonia")));

    // Another user on the same admission keeps the first user's rows.
    signIn(QStringLiteral("CNURSE"));
    // Repeats the first print of this test with nothing changed but the user.
    ASSERT_EQ(results::PrintRadiologyResults(wardDb(), input(QStringLiteral("XR-261201")), results::chartXraySettings()),
              PrintOutcome::Printed);
    // One row from each desktop: the x-ray staged here and the CT staged at WARD-DESK-2.
    EXPECT_EQ(staged(QStringLiteral("SNURSE"), QStringLiteral("261101")), 2);
    EXPECT_EQ(staged(QStringLiteral("CNURSE"), QStringLiteral("261101")), 1);
}

// The chart's print: its own header, the chosen row, the chart patient's
// address, and the verified-results window's trimming of the fields.
TEST_F(RadiologyPrintTest, TheChartPrintsTheChosenRowForItsOwnPatient)
{
    // A wrong address is planted in the global, so a print that read it instead of the chart's own
    // patient would fail the address checks below.
    gPatientAddress = QStringLiteral("ADDRESS OF ANOTHER PATIENT");
    // The padding makes trimming visible: the chart must stage " 555 " unchanged, while the
    // trimmed print further down must give "555" and "R".
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET TelNum = ' 555 ', Remarks = ' R ' WHERE Requestnum = 'XR-261201'"));
    frmFinal *chart = openResults(QStringLiteral("104211"), QStringLiteral("261101"));
    results::RadiologyPage *page = pages(*chart).radiology(results::RadiologyPage::Section::Xray);
    page->grid()->setRow(2);
    page->showChosen();
    QPushButton *print = chart->findChild<QPushButton *>(QStringLiteral("cmdResultX_2"));
    ASSERT_TRUE(print->isEnabled());
    signIn(QStringLiteral("QNURSE"));  // may view results, not print them
    print->click();
    // The button was enabled for the earlier user. The press under QNURSE disables it and clears
    // gCanPrintReport, yet the report still opens and its row is staged under QNURSE: losing the
    // print right does not take away the view.
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(gCanPrintReport);
    EXPECT_EQ(viewerCaptions(), QStringList{QStringLiteral("Xray Result")});
    const db::Recordset rs = wardDb().open(QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioResult WHERE UserID = 'QNURSE'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Address")), chart->patient().address);
    EXPECT_NE(rs.text(QStringLiteral("Address")), gPatientAddress);
    EXPECT_EQ(rs.text(QStringLiteral("ExamName")), QStringLiteral("CHEST PA AND LATERAL"));
    EXPECT_EQ(rs.text(QStringLiteral("Radiologist")), QStringLiteral("REYES, ANTONIO CRUZ"));
    EXPECT_EQ(rs.text(QStringLiteral("AdmNum")), QStringLiteral("261101"));
    EXPECT_EQ(rs.text(QStringLiteral("TelNum")), QStringLiteral(" 555 "));  // the chart stages it as read

    // A copy of the chart's settings in which only the trimming differs, so a changed field can be
    // put down to that flag.
    results::RadiologyPrintSettings trimmed = results::chartXraySettings();
    trimmed.trimFields = true;
    ASSERT_EQ(results::PrintRadiologyResults(wardDb(), input(QStringLiteral("XR-261201")), trimmed), PrintOutcome::Printed);
    // This print has the same user, admission and desktop as the chart's, so it replaces that row
    // and the recordset's first row is the trimmed one.
    const db::Recordset t = wardDb().open(QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioResult WHERE UserID = 'QNURSE'"));
    EXPECT_EQ(t.text(QStringLiteral("TelNum")), QStringLiteral("555"));
    EXPECT_EQ(t.text(QStringLiteral("Remarks")), QStringLiteral("R"));
}
