#include "ResultsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "results/HeartPage.h"
#include "results/HeartPrint.h"

#include <QLabel>
#include <QPushButton>

using testsupport::ResultsTest;
using results::HeartReport;

namespace {

class HeartTest : public ResultsTest {
protected:
    results::HeartPage *heartOf(const QString &hospitalNumber, const QString &admission)
    {
        frmFinal *chart = openResults(hospitalNumber, admission);
        inner(*chart)->setCurrentIndex(4);
        return pages(*chart).heart();
    }
    int rowOf(const ui::FlexGrid &g, const QString &request)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 1) == request)
                return r;
        return 0;
    }
};

} // namespace

// Which reports a form letter opens, single and in a package, at the
// ordinary site and at "BELQ".
TEST_F(HeartTest, FormLettersChooseTheirReports)
{
    struct Case {
        QString letter;
        bool package;
        QString site;
        QStringList files;
        QStringList captions;
    };
    const QList<Case> cases = {
        {"A", false, "", {"Exam_2DEcho_Adult.rpt"}, {"Echocardiographic Report"}},
        {"B", false, "", {"AbdominalAorta2.rpt"}, {"Abdominal Aorta Examination"}},
        {"C", false, "", {"Carotid.rpt", "Carotid2.rpt"}, {"Carotid Examination", "Carotid Examination"}},
        {"F", true, "", {"Carotid.rpt", "Carotid2.rpt"}, {"Carotid Examination", "Carotid Examination"}},
        {"D", false, "", {"ArterialLower.rpt", "ArterialLower2.rpt"}, {"Arterial Lower Evaluation", "Arterial Duplex Scan"}},
        {"E", false, "", {"ArterialUpper.rpt", "ArterialUpper2.rpt"}, {"Arterial Evaluation", "Arterial Duplex Scan"}},
        {"G", false, "BELQ", {"Echo2_Rep.rpt"}, {"ECHOCARDIOGRAPHY "}},
        {"G", false, "belq", {"RenalArtery.rpt"}, {"Renal Artery Duplex Scan"}},
        {"G", true, "BELQ", {"RenalArtery.rpt"}, {"Renal Artery Duplex Scan"}},
        {"H", false, "", {"Transcranial.rpt"}, {"Transcranial Ultrasonography"}},
        {"M", false, "", {"Transcranial.rpt"}, {"Transcranial Ultrasonography"}},
        {"I", false, "", {"ResultECG.rpt"}, {"ECG Examination"}},
        {"J", false, "", {"Exam_Hemodynamic.rpt"}, {"Hemodynamic Cardiovascular Laboratory"}},
        {"K", false, "", {"VenousUpper.rpt"}, {"Venous Upper Examination"}},
        {"L", false, "", {"VenousLower.rpt"}, {"VenousLower"}},
        {"N", false, "", {}, {}},
        {"T", false, "", {}, {}},
        {"c", false, "", {}, {}},
        {"Z", false, "", {}, {}},
        {"", false, "", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.letter + (c.package ? " package " : " single ") + c.site).toStdString());
        const QList<HeartReport> reports = results::heartReportsFor(c.letter, c.package, c.site);
        QStringList files, captions;
        for (const HeartReport &r : reports) {
            files << r.templateFile;
            captions << r.caption;
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(captions, c.captions);
    }
}

TEST_F(HeartTest, EchoValuesInTheirTwoOrders)
{
    results::HeartPrintContext ctx;
    ctx.patientName = QStringLiteral("P");
    ctx.patientAddress = QStringLiteral("ADDR");
    ctx.age = QStringLiteral("78 Y");
    ctx.sex = QStringLiteral("F");
    ctx.room = QStringLiteral("301");
    ctx.attendingDoctor = QStringLiteral("DOC");
    ctx.cardiologist = QStringLiteral("CARDIO");
    ctx.hospitalAddress = QStringLiteral("HOSP ADDR");
    const QVariantList single = results::heartReportValues(QStringLiteral("Exam_2DEcho_Adult.rpt"), false, QStringLiteral("R1"), ctx);
    ASSERT_EQ(single.size(), 15);
    EXPECT_EQ(single[0], QStringLiteral("HOSP ADDR"));
    EXPECT_EQ(single[1], QStringLiteral("R1"));
    EXPECT_EQ(single[11], QStringLiteral("301"));
    EXPECT_EQ(single[14], QStringLiteral("R1"));
    const QVariantList package = results::heartReportValues(QStringLiteral("Exam_2DEcho_Adult.rpt"), true, QStringLiteral("R2"), ctx);
    ASSERT_EQ(package.size(), 11);
    EXPECT_EQ(package[0], QStringLiteral("R2"));
    EXPECT_EQ(package[9], QStringLiteral("CARDIO"));
    EXPECT_EQ(package[10], QStringLiteral("R2"));

    // The template tells the orders apart and prints the same patient.
    for (const QVariantList &values : {single, package}) {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Exam_2DEcho_Adult.rpt")), values);
        const QString text = report::renderToText(gReport);
        for (const char *e : {"P", "ADDR", "78 Y", "301", "DOC"})
            EXPECT_TRUE(text.contains(QLatin1String(e))) << e;
        EXPECT_EQ(text.contains(QStringLiteral("HOSP ADDR")), values.size() == 15);
    }
}

// The heart-station list, the chosen row's details and View: single forms,
// a package (I, B and a blank form), N and a failing template.
TEST_F(HeartTest, ViewOpensTheReportsOfTheChosenResult)
{
    results::HeartPage *page = heartOf(QStringLiteral("104211"), QStringLiteral("261101"));
    ui::FlexGrid *g = page->grid();
    ASSERT_EQ(g->rows(), 4);  // the package's exams are not listed
    EXPECT_EQ(g->cols(), 9);
    QPushButton *view = page->button(2);
    EXPECT_FALSE(view->isEnabled());

    // Form C: two viewers, both "Carotid Examination".
    g->setRow(rowOf(*g, QStringLiteral("HS-261402")));
    page->rowClicked();
    EXPECT_EQ(page->label(9)->text(), QStringLiteral("CAROTID DUPLEX SCAN"));
    EXPECT_EQ(page->label(11)->text(), QStringLiteral("BAUTISTA, RICARDO L."));
    ASSERT_TRUE(view->isEnabled());
    view->click();
    EXPECT_EQ(viewerCaptions(), (QStringList{QStringLiteral("Carotid Examination"), QStringLiteral("Carotid Examination")}));
    EXPECT_FALSE(view->isEnabled());

    // The package: ECG and abdominal aorta, the blank form skipped.
    closeViewers();
    g->setRow(rowOf(*g, QStringLiteral("HS-261403")));
    page->rowClicked();
    view->click();
    EXPECT_EQ(viewerCaptions(), (QStringList{QStringLiteral("Abdominal Aorta Examination"), QStringLiteral("ECG Examination")}));
    EXPECT_FALSE(view->isEnabled());

    // A missing template: the error box, the viewers before it stay, View
    // stays enabled.
    closeViewers();
    app::setApplicationFolder(folderPath(QString()));
    QDir().mkpath(folderPath(QStringLiteral("reports")));
    QFile::copy(testsupport::applicationFolder() + QStringLiteral("/reports/Carotid.rpt"), folderPath(QStringLiteral("reports/Carotid.rpt")));
    g->setRow(rowOf(*g, QStringLiteral("HS-261402")));
    page->rowClicked();
    view->click();
    EXPECT_EQ(viewerCaptions(), QStringList{QStringLiteral("Carotid Examination")});
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_TRUE(view->isEnabled());

    // Refresh empties the details and disables View.
    page->buttonClicked(1);
    EXPECT_TRUE(page->label(6)->text().isEmpty());
    EXPECT_FALSE(view->isEnabled());
}

TEST_F(HeartTest, FormsWithoutReportsAndNullForms)
{
    exec(QStringLiteral("UPDATE HEARTSTATION..tbHSResult SET FormType = NULL WHERE RequestNum = 'HS-261404'"));
    results::HeartPage *page = heartOf(QStringLiteral("104212"), QStringLiteral("261102"));
    ui::FlexGrid *g = page->grid();
    ASSERT_EQ(g->rows(), 4);
    for (const char *request : {"HS-261405", "HS-261406", "HS-261404"}) {
        SCOPED_TRACE(request);
        g->setRow(rowOf(*g, QLatin1String(request)));
        page->rowClicked();
        page->button(2)->click();
        EXPECT_TRUE(viewers().isEmpty());
        EXPECT_FALSE(page->button(2)->isEnabled());
    }
    EXPECT_TRUE(g->textMatrix(rowOf(*g, QStringLiteral("HS-261404")), 5).isEmpty());
    EXPECT_EQ(boxes.count(), 0);

    boxes.queue(ui::Answer::No);
    page->buttonClicked(0);  // Exit asks first
    EXPECT_EQ(boxes.last().text, QStringLiteral("Do you really want to exit?"));
}

// The double-click stages an ECG for its report when the row carries the
// kind; the list as loaded does not, so it changes nothing.
TEST_F(HeartTest, DoubleClickStagesAnEcgOnlyWithAKind)
{
    results::HeartPage *page = heartOf(QStringLiteral("104212"), QStringLiteral("261102"));
    ui::FlexGrid *g = page->grid();
    const int row = rowOf(*g, QStringLiteral("HS-261404"));
    g->setRow(row);
    page->rowClicked();
    page->rowDoubleClicked();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseECGReport")), 0);
    g->setTextMatrix(row, 8, QStringLiteral("E"));
    page->rowDoubleClicked();
    const db::Recordset rs = wardDb().open(QStringLiteral("SELECT * FROM STATION..tbNurseECGReport"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("rhythm")), QStringLiteral("SINUS TACHYCARDIA "));
    EXPECT_EQ(rs.text(QStringLiteral("Cardiologist")), QStringLiteral("BAUTISTA, RICARDO L."));
    EXPECT_EQ(rs.text(QStringLiteral("IDNum")), QStringLiteral("261102"));
}
