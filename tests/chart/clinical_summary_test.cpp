/*
 * Drives the chart's clinical summary page from its grid of confinements to what the user gets: a
 * document in a rich-text box for View, or a report in the global gReport for Print. A test opens
 * the chart, selects a grid row, triggers the action and compares the plain text with the demo
 * database. The grid's current row decides which confinement is used, so it is set before the
 * action. Answers to dialogs are queued before the click that opens them. The hospital's name and
 * address are globals, set before a document is built from them.
 */
#include "ChartPageFixture.h"

#include "chart/ClinicalSummaryPage.h"
#include "chart/PatientProfilePage.h"
#include "chart/frmDoctors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <functional>
#include <QTextBlock>
#include <QTextEdit>

using testsupport::ChartPageTest;

namespace {

class ClinicalSummary : public ChartPageTest<chartrecords::ClinicalSummaryPage, 6> {
public:
    ui::FlexGrid *grid() { return ctl<ui::FlexGrid>(*page, "mshflexClin"); }
    QPushButton *button(const char *name) { return ctl<QPushButton>(*page, name); }
    QString document() { return ctl<QTextEdit>(*page, "rtbClinical")->toPlainText(); }
    // Setting the row only moves the selection, so the click handler is called directly as well.
    // Print depends on that handler, while the tests of View set the row alone.
    void pick(int row)
    {
        grid()->setRow(row);
        page->mshflexClin_Click();
    }
};

} // namespace

// The chart's patient's personal data and confinements up to the chart's
// admission, newest first; Print needs a click on a row.
TEST_F(ClinicalSummary, ListsThePatientsConfinementsAndPrintsTheOneClicked)
{
    app::setApplicationFolder(testsupport::applicationFolder());
    open();
    EXPECT_EQ(ctl<QLabel>(*page, "lblClinHEad_9")->text(), QStringLiteral("12 Mabini St., Nexwald City"));
    EXPECT_EQ(ctl<QLabel>(*page, "lblClinHEad_18")->text(), QStringLiteral("MOTHER OF MARIA"));
    // Row 0 holds the headings, so three rows mean two confinements: 261101, the chart's own, in
    // row 1 and the earlier 260901 in row 2.
    ASSERT_EQ(grid()->rows(), 3);
    EXPECT_EQ(grid()->textMatrix(1, 1), QStringLiteral("261101"));
    EXPECT_EQ(grid()->textMatrix(2, 1), QStringLiteral("260901"));
    EXPECT_EQ(grid()->textMatrix(2, 4), QStringLiteral("305"));
    EXPECT_TRUE(button("cmdClinical_0")->isEnabled());
    EXPECT_FALSE(button("cmdClinicalOption_1")->isEnabled());

    pick(2);
    ASSERT_TRUE(button("cmdClinicalOption_1")->isEnabled());
    button("cmdClinicalOption_1")->click();
    // The texts of the message boxes are added to the failure, because a page that could not print
    // may have given its reason there.
    ASSERT_TRUE(gReport.isOpen) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gReport.parameters, (QVariantList{QStringLiteral("260901"), gHospitalAddress}));
    EXPECT_TRUE(report::renderToText(gReport).contains(QStringLiteral("AMLODIPINE 10 MG TABLET")));
    // One click is good for one print: the button is disabled again afterwards, and option 0 does
    // not enable it either.
    EXPECT_FALSE(button("cmdClinicalOption_1")->isEnabled());
    button("cmdClinicalOption_0")->click();
    EXPECT_FALSE(button("cmdClinicalOption_1")->isEnabled());
}

// Both ways of printing the summary print the sections' rich-text
// interpretations as their text, the way View shows them.
TEST_F(ClinicalSummary, ThePrintedSummaryShowsRadiologyInterpretationsAsText)
{
    app::setApplicationFolder(testsupport::applicationFolder());
    struct Case {
        const char *how;
        std::function<void()> print;
        QStringList texts;
    } cases[] = {
        {"Print of a clicked past confinement",
         [this] {
             pick(2);
             button("cmdClinicalOption_1")->click();
         },
         {QStringLiteral("Heart is not enlarged."), QStringLiteral("No active infiltrates."),
          QStringLiteral("Normal sized kidneys. No stones.")}},
        {"View Clinical Summary of the chart's admission",
         [this] {
             showTab(chart, 5);
             auto *profile = chart->findChild<chartrecords::PatientProfilePage *>();
             // ASSERT_NE leaves only this lambda, not the test. If the page is not found, the loop
             // goes on and the check that a report is open stops the test.
             ASSERT_NE(profile, nullptr);
             ctl<QPushButton>(*profile, "cmdViewSummary")->click();
         },
         {QStringLiteral("Hazy densities in the right lower lung field."), QStringLiteral("Resolving pneumonia."),
          QStringLiteral("Bilateral renal parenchymal disease."), QStringLiteral("No acute findings.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        open();
        // Drops the report of the previous case, so that an open report below can only come from
        // this case's print.
        ReleaseReport();
        c.print();
        ASSERT_TRUE(gReport.isOpen) << boxes.texts().join(QLatin1Char('|')).toStdString();
        const QString printed = report::renderToText(gReport);
        for (const QString &t : c.texts)
            EXPECT_TRUE(printed.contains(t)) << t.toStdString() << "\n" << printed.toStdString();
        // "rtf1" and "fonttbl" belong to the header of RTF markup; either one in the output means
        // that the stored markup was printed instead of its text.
        EXPECT_FALSE(printed.contains(QStringLiteral("rtf1"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("fonttbl"))) << printed.toStdString();
    }
}

// A patient without confinements up to the chart's admission date: an empty
// disabled list and no View.
TEST_F(ClinicalSummary, NoConfinementsDisableTheListAndView)
{
    open("261104", "104214");
    // The date is moved in the database after the chart was opened, so the patient's confinements
    // now lie after the admission date the chart was opened with.
    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2027-01-01' WHERE HospNum = '104214'"));
    // Option 0 fills the list again; without it the grid would still show the rows read on
    // opening.
    page->cmdClinicalOption_Click(0);
    // An empty list keeps its heading and one blank row, hence two rows and not one.
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_TRUE(grid()->textMatrix(1, 1).isEmpty());
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(button("cmdClinical_0")->isEnabled());
}

// View builds the past confinement's document without moving the patient
// component or the chart; the doctors dialog still shows and saves the
// chart's own admission.
TEST_F(ClinicalSummary, ViewingAPastConfinementMovesNeitherTheComponentNorTheChart)
{
    open();
    // A log-book line the pharmacy issued nothing for is no medication.
    wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Quantity, RevenueID, "
                                    "Description) VALUES ('104211', '260901', 'PH-X', 1, 'PH', 'UNDATED MEDICINE')"));
    // Remembered before View, to show below that building the document for 260901 left the
    // component on its admission.
    const QString before = component().Admission().IDNumber();
    grid()->setRow(2);
    button("cmdClinical_0")->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QString doc = document();
    for (const char *e : {"Clinical Summary", "Admission Number : 260901", "Female", "Room/Ward Number : 305",
                          "Date Admitted        :     09/03/2026", "Final Diagnosis      :     PNEUMONIA", "Medications :",
                          "AMLODIPINE 10 MG TABLET", "Xray Examinations :", "Heart is not enlarged.",
                          "Ultrasound Examinations :", "Normal sized kidneys."})
        EXPECT_TRUE(doc.contains(QLatin1String(e))) << e << "\n" << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("UNDATED MEDICINE")));
    EXPECT_FALSE(doc.contains(QStringLiteral("CT-Scan")));
    // Clonidine: four issued, two of them returned later: the patient had
    // two.
    EXPECT_TRUE(doc.contains(QRegularExpression(QStringLiteral("CLONIDINE 75 MCG TABLET\\s+BID\\s+2"))));
    EXPECT_EQ(component().Admission().IDNumber(), before);
    EXPECT_EQ(chart->patient().admissionId, QStringLiteral("261101"));

    // The handler is queued first because the side button's click opens the dialog and runs it.
    // The sign-in is queued before save() for the same reason.
    dialogs.queue([this](QDialog &d) {
        auto &doctors = dynamic_cast<frmDoctors &>(d);
        EXPECT_EQ(doctors.code(0), QStringLiteral("D001"));
        doctors.setCode(3, QStringLiteral("D007"));
        queueSignIn();
        doctors.save();
        return int(QDialog::Rejected);
    });
    chart->sideButton(frmFinal::btnDoctors)->click();
    // Slot 3 of the dialog is stored in AttendingDr6. D007 must arrive at 261101, the chart's
    // admission, and not at 260901, the one viewed last.
    EXPECT_EQ(text(QStringLiteral("SELECT AttendingDr6 FROM PATIENT_DATA..tbPatient WHERE IDNum = '261101'")),
              QStringLiteral("D007"));
    EXPECT_TRUE(text(QStringLiteral("SELECT ISNULL(AttendingDr6, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = '260901'"))
                    .isEmpty());
}

// A small document with its run formats: the centred heading, the title in
// its script face, labels and values, and the sections of a stay without
// results.
TEST_F(ClinicalSummary, TheDocumentsRunsCarryTheirFormats)
{
    open("261104", "104214");
    // The stay is made one without medicines or radiology results, whatever
    // the demo data give it.
    for (const char *table : {"INVENTORY..tbInvStockcard", "RADIOLOGY..tbXRResult", "RADIOLOGY..tbUlResult",
                              "RADIOLOGY..tbCTResult"})
        wardDb().execute(QStringLiteral("DELETE FROM %1 WHERE IDNum = '261104'").arg(QLatin1String(table)));
    gHospitalName = QStringLiteral("NEXWALD MED");  // 11 characters
    gHospitalAddress = QStringLiteral("1 Main Road");
    grid()->setRow(1);
    page->View();
    QTextEdit *box = ctl<QTextEdit>(*page, "rtbClinical");
    const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
    // Guards the indexes 1, 3 and 5 used below.
    ASSERT_GE(lines.size(), 6);
    // The name is centred in 80 columns: (80 - 11) / 2 = 34.5, which gives 34 blanks. The title's
    // 62 blanks do not follow that rule, which would give 32.
    EXPECT_EQ(lines[1], QString(34, QLatin1Char(' ')) + QStringLiteral("NEXWALD MED"));
    EXPECT_EQ(lines[3], QString(62, QLatin1Char(' ')) + QStringLiteral("Clinical Summary"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Lastname   :          OCAMPO Age         :       54 Y")));
    // A stay without results ends with the medications' two breaks and the
    // x-ray and ultrasound separators.
    EXPECT_TRUE(box->toPlainText().endsWith(QStringLiteral("\n\n\n\n\n"))) << box->toPlainText().right(40).toStdString();

    struct Run {
        QString text;
        QString font;
        QColor colour;
        bool italic;
    };
    QList<Run> runs;
    // Qt splits a block into fragments wherever the character format changes, so a label and its
    // value in different colours become separate runs.
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            runs.append({it.fragment().text(), f.fontFamilies().toStringList().value(0), f.foreground().color(),
                         f.fontItalic()});
        }
    // Answers the first run containing the text, as a copy. When none does, the empty Run has no
    // font, an invalid colour and no italics, so the expectations below fail instead of reading a
    // missing entry.
    auto runOf = [&runs](const QString &text) {
        for (const Run &r : runs)
            if (r.text.contains(text))
                return r;
        return Run{};
    };
    EXPECT_EQ(runOf(QStringLiteral("Clinical Summary")).font, QStringLiteral("Monotype Corsiva"));
    EXPECT_EQ(runOf(QStringLiteral("Clinical Summary")).colour, QColor(0, 0, 255));
    EXPECT_EQ(runOf(QStringLiteral("Lastname")).font, QStringLiteral("Courier New"));
    EXPECT_EQ(runOf(QStringLiteral("Lastname")).colour, QColor(0, 0, 255));
    EXPECT_EQ(runOf(QStringLiteral("OCAMPO")).colour, QColor(0, 0, 0));
    EXPECT_TRUE(runOf(QStringLiteral("Final Diagnosis")).italic);
    EXPECT_EQ(runOf(QStringLiteral("CHRONIC KIDNEY DISEASE")).font, QStringLiteral("Arial"));
}

TEST(ClinicalText, RightAlignAndCentring)
{
    using chartrecords::RightAlignText;
    // The text is trimmed before it is padded: " ab " becomes "ab" and gets three blanks to fill
    // five columns.
    EXPECT_EQ(RightAlignText(QStringLiteral(" ab "), 5, 1), QStringLiteral("   ab"));
    EXPECT_EQ(RightAlignText(QStringLiteral("abcde"), 5, 1), QStringLiteral("abcde"));
    // Six characters remain after trimming, more than the width of five, so the text comes back as
    // it was given, with its outer blanks.
    EXPECT_EQ(RightAlignText(QStringLiteral(" abcdef "), 5, 1), QStringLiteral(" abcdef "));
    // With 2 as the third argument the result is empty, whatever would have fitted.
    EXPECT_EQ(RightAlignText(QStringLiteral("ab"), 5, 2), QString());
    // Halves go to the even number: 11 characters give 34.5 and 13 give 33.5, and both become 34.
    // Rounding down or always up would break one of the two.
    EXPECT_EQ(chartrecords::centringBlanks(11), 34);
    EXPECT_EQ(chartrecords::centringBlanks(13), 34);
    EXPECT_EQ(chartrecords::centringBlanks(80), 0);
    // A text wider than the 80 columns gets no blanks rather than a negative count.
    EXPECT_EQ(chartrecords::centringBlanks(95), 0);
}

// A document longer than its box opens at its heading, not at its end.
TEST_F(ClinicalSummary, TheDocumentOpensAtItsTop)
{
    open();
    // The low height makes the document overflow its box, and showing the page gives the scroll
    // bar its real range.
    page->resize(900, 420);
    page->show();
    grid()->setRow(2);
    page->View();
    QTextEdit *box = ctl<QTextEdit>(*page, "rtbClinical");
    QScrollBar *bar = box->verticalScrollBar();
    // Without something to scroll, the bar would stand at its minimum in any case and the checks
    // below would prove nothing.
    ASSERT_GT(bar->maximum(), bar->minimum()) << "the document should not fit the box";
    EXPECT_EQ(box->textCursor().position(), 0);
    EXPECT_EQ(bar->value(), bar->minimum());
    // Laying the page out again (as showing it does) keeps the top.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->minimum());
    page->hide();
}

// The summary's medications are what the pharmacy issued to the
// confinement, line for line as the medication sheet lists them, also where
// the ward's log book holds none of them.
TEST_F(ClinicalSummary, TheMedicationsAreWhatThePharmacyIssued)
{
    app::setApplicationFolder(testsupport::applicationFolder());
    open("261119", "104229");
    OpenCrystalReport(reportTemplatePath(QStringLiteral("Medication_Sheet.rpt")), {QStringLiteral("261119")});
    ASSERT_TRUE(gReport.isOpen);
    QStringList issued;
    // Builds the expected names independently of the page, in order of issue. Only positive
    // quantities count, and an item without a master record is listed by its ItemID.
    const db::Recordset sheet = wardDb().open(QStringLiteral(
        "SELECT ISNULL(I.ItemName, S.ItemID) AS Name FROM INVENTORY..tbInvStockcard S "
        "LEFT OUTER JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID "
        "WHERE S.IDNum = '261119' AND S.RevenueID = 'PH' AND S.Quantity > 0 ORDER BY S.TransDate, S.SequenceNumber"));
    for (int r = 0; r < sheet.recordCount(); ++r)
        issued << db::Recordset::valueToText(sheet.at(r, 0));
    // At least two names are needed for the order to be tested at all.
    ASSERT_GE(issued.size(), 2);
    const QString printedSheet = report::renderToText(gReport);
    for (const QString &name : issued)
        ASSERT_TRUE(printedSheet.contains(name)) << name.toStdString();
    // Confirms that the log book has no pharmacy lines for this stay, so the names found in the
    // document cannot have come from there.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261119' AND RevenueID = 'PH'")),
              QStringLiteral("0"));

    grid()->setRow(1);
    page->View();
    const QString doc = document();
    ASSERT_TRUE(doc.contains(QStringLiteral("Medications :"))) << doc.toStdString();
    // Cuts off what precedes the heading, so that a name mentioned earlier does not count.
    const QString meds = doc.mid(doc.indexOf(QStringLiteral("Medications :")));
    int at = 0;
    for (const QString &name : issued) {
        // Each search starts at the previous hit, so a name listed out of order is not found. The
        // heading sits at 0, so a real hit is above 0.
        const int found = meds.indexOf(name, at);
        EXPECT_GT(found, 0) << name.toStdString() << "\n" << meds.toStdString();
        // Keeps the last position when a name is missing: indexOf then gives -1, which would
        // otherwise become the start of the next search.
        at = std::max(at, found);
    }
}
