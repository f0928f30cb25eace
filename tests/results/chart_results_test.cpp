#include "ResultsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "results/RadiologyPage.h"
#include "results/ServicePages.h"
#include "results/HeartPage.h"
#include "results/LabPage.h"

#include <QLabel>
#include <QPushButton>

using testsupport::ResultsTest;
using Section = results::RadiologyPage::Section;

namespace {

class ChartResultsTest : public ResultsTest {
protected:
    // Counts how often each list loads, by the component's calls.
    struct CountingResults : results::clsResults {
        QMap<QString, int> *calls = nullptr;
        db::Recordset GetResults(const QString &admission, const QString &kind) override
        {
            (*calls)[kind] += 1;
            return results::clsResults::GetResults(admission, kind);
        }
    };
    QMap<QString, int> calls;
    void countLoads()
    {
        auto c = std::make_unique<CountingResults>();
        c->calls = &calls;
        c->InitConnection(gSession->sqlConnection());
        gActivityResults = std::move(c);
    }
};

} // namespace

// The results tab loads each list once per opened chart: x-ray on entering
// the tab, the others on the first choice of their inner tab; Refresh always;
// another patient's chart again; no right 10: nothing.
TEST_F(ChartResultsTest, EachListLoadsOnceUntilRefreshOrAnotherPatient)
{
    countLoads();
    frmFinal *chart = openResults(QStringLiteral("104211"), QStringLiteral("261101"));
    EXPECT_EQ(calls.value(QStringLiteral("1")), 1);
    EXPECT_FALSE(gReloadXrayResults);
    QTabWidget *tabs = inner(*chart);
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(3);
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(calls.value(QStringLiteral("2")), 1);
    EXPECT_EQ(calls.value(QStringLiteral("3")), 1);
    EXPECT_EQ(calls.value(QStringLiteral("4")), 1);
    // Leaving the tab and entering it again loads nothing more.
    chart->tabs()->setCurrentIndex(0);
    chart->tabs()->setCurrentIndex(2);
    EXPECT_EQ(calls.value(QStringLiteral("1")), 1);
    // Refresh reloads at any time.
    chart->findChild<QPushButton *>(QStringLiteral("cmdCTexit_0"))->click();
    EXPECT_EQ(calls.value(QStringLiteral("3")), 2);

    // Another patient's chart: the flags are set again.
    chart->tabs()->setCurrentIndex(0);
    patients::setReloadFlags(true);
    openChart(QStringLiteral("104212"), QStringLiteral("261102"));
    chart->tabs()->setCurrentIndex(2);
    EXPECT_EQ(calls.value(QStringLiteral("1")), 2);
    EXPECT_EQ(chart->findChild<ui::FlexGrid *>(QStringLiteral("mshflexXray"))->textMatrix(1, 1), QStringLiteral("XR-261202"));
}

TEST_F(ChartResultsTest, WithoutRightTenNothingLoadsAndTheFlagStays)
{
    signIn(QStringLiteral("RELIEF"));
    countLoads();
    frmFinal *chart = openResults(QStringLiteral("104211"), QStringLiteral("261101"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sorry, you don't have access right to View Results."));
    EXPECT_EQ(chart->tabs()->currentIndex(), 0);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(gReloadXrayResults);
}

// The chart keeps the hidden tabs hidden; selected by code they load once.
TEST_F(ChartResultsTest, HiddenTabsStayHiddenAndLoadWhenChosen)
{
    frmFinal *chart = openResults(QStringLiteral("104213"), QStringLiteral("261103"));
    QTabWidget *tabs = inner(*chart);
    for (int t = 5; t <= 8; ++t)
        EXPECT_FALSE(tabs->isTabVisible(t)) << t;
    for (int t = 0; t <= 4; ++t)
        EXPECT_TRUE(tabs->isTabVisible(t)) << t;
    results::ChartResults &p = pages(*chart);
    for (int t = 5; t <= 8; ++t)
        p.dispatch(t);
    EXPECT_EQ(chart->findChild<ui::FlexGrid *>(QStringLiteral("mshflexPT"))->textMatrix(1, 1), QStringLiteral("PT-0091"));
    EXPECT_EQ(chart->findChild<ui::FlexGrid *>(QStringLiteral("mshflexNuclear"))->textMatrix(1, 1), QStringLiteral("NU-261601"));
    EXPECT_EQ(chart->findChild<ui::FlexGrid *>(QStringLiteral("mshflexPulmo"))->textMatrix(1, 2),
              QStringLiteral("PULMONARY FUNCTION TEST"));
    ui::FlexGrid *neuro = chart->findChild<ui::FlexGrid *>(QStringLiteral("mshflexNeuro"));
    ASSERT_EQ(neuro->rows(), 3);
    EXPECT_FALSE(gReloadPTResults || gReloadNuclearResults || gReloadPulmoResults || gReloadNeuroResults);

    // Pulmonary: the doctor's box with all three names Null shows the
    // separators alone; the interpretation keeps its line break.
    ui::FlexGrid *pulmo = chart->findChild<ui::FlexGrid *>(QStringLiteral("mshflexPulmo"));
    pulmo->setRow(1);
    p.pulmo()->rowClicked();
    EXPECT_EQ(chart->findChild<QLabel *>(QStringLiteral("lblPulmoInfo_9"))->text(), QStringLiteral(" ,  "));
    EXPECT_TRUE(p.pulmo()->interpretation()->toPlainText().contains(QLatin1Char('\n')));

    // Neurology: section "A" prints the EEG, any other the EMG/NCV with its
    // two subreports.
    QPushButton *view = chart->findChild<QPushButton *>(QStringLiteral("cmdNeuro_1"));
    EXPECT_FALSE(view->isEnabled());
    for (int row : {1, 2}) {
        neuro->setRow(row);
        emit neuro->cellClickedAt(row, 1);
        EXPECT_TRUE(view->isEnabled());
        view->click();
        ASSERT_TRUE(gReport.isOpen);
        const QString file = QFileInfo(gReport.templatePath).fileName();
        if (neuro->textMatrix(row, 6) == QLatin1String("A")) {
            EXPECT_EQ(file, QStringLiteral("EEGReport.Rpt"));
            EXPECT_TRUE(gReport.subreports.isEmpty());
        } else {
            EXPECT_EQ(file, QStringLiteral("EMG-NCVReport.Rpt"));
            ASSERT_EQ(gReport.subreports.size(), 2);
            EXPECT_EQ(gReport.subreports[0].parameters, (QVariantList{QStringLiteral("EMG-0122"), QStringLiteral("104213")}));
        }
    }
    EXPECT_EQ(viewerCaptions(), (QStringList{QStringLiteral("Neurology Results Viewing"), QStringLiteral("Neurology Results Viewing")}));

    // A patient without results: every hidden list one empty, disabled row.
    chart->tabs()->setCurrentIndex(0);
    patients::setReloadFlags(true);
    openChart(QStringLiteral("104216"), QStringLiteral("261106"));
    for (int t = 5; t <= 8; ++t)
        p.dispatch(t);
    for (const char *name : {"mshflexPT", "mshflexNuclear", "mshflexPulmo", "mshflexNeuro"}) {
        ui::FlexGrid *g = chart->findChild<ui::FlexGrid *>(QLatin1String(name));
        EXPECT_EQ(g->rows(), 2) << name;
        EXPECT_FALSE(g->isEnabled()) << name;
    }
    EXPECT_FALSE(view->isEnabled());
}

// The three radiology lists: rows in the order returned, Nulls as empty
// text, the header boxes and interpretation of the chosen row, and a print
// button that only a click on a filled row enables.
TEST_F(ChartResultsTest, RadiologyListsShowTheChosenResult)
{
    frmFinal *chart = openResults(QStringLiteral("104211"), QStringLiteral("261101"));
    results::ChartResults &p = pages(*chart);
    struct Case {
        Section section;
        int tab;
        QStringList requests;
        int chosen;
        QString doctorBox;
        bool hasInterpretation;
        QString interpretationText;
    };
    const QList<Case> cases = {
        {Section::Xray, 0, {QStringLiteral("XR-260101"), QStringLiteral("XR-261201")}, 2,
         QStringLiteral("REYES , ANTONIO CRUZ"), true, QStringLiteral("The patient's right lower lobe density")},
        {Section::Ultrasound, 1, {QStringLiteral("US-261211"), QStringLiteral("US-261212")}, 2,
         QStringLiteral("LIM , GRACE TAN"), false, QString()},  // no catalogue row: no interpretation
        {Section::CT, 2, {QStringLiteral("CT-261221")}, 1, QStringLiteral("GARCIA , RAMON DIAZ"), true,
         QStringLiteral("No intracranial hemorrhage")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        inner(*chart)->setCurrentIndex(c.tab);
        results::RadiologyPage *page = p.radiology(c.section);
        ui::FlexGrid *g = page->grid();
        ASSERT_EQ(g->rows(), c.requests.size() + 1);
        for (int i = 0; i < c.requests.size(); ++i)
            EXPECT_EQ(g->textMatrix(i + 1, 1), c.requests[i]);
        EXPECT_FALSE(page->button(2)->isEnabled());
        EXPECT_TRUE(page->button(2)->isVisibleTo(page));
        g->setRow(c.chosen);
        page->showChosen();
        EXPECT_EQ(page->valueBox(0)->text(), c.requests[c.chosen - 1]);
        EXPECT_EQ(page->valueBox(5)->text(), c.doctorBox);
        EXPECT_EQ(page->interpretation()->toPlainText().contains(c.interpretationText) && c.hasInterpretation,
                  c.hasInterpretation);
        if (!c.hasInterpretation)
            EXPECT_TRUE(page->interpretation()->toPlainText().isEmpty());
        EXPECT_TRUE(page->button(2)->isEnabled());
        // Every reload leaves the print to the next click on a row.
        page->buttonClicked(0);
        EXPECT_FALSE(page->button(2)->isEnabled());
    }
}

TEST_F(ChartResultsTest, EmptyAndNullListsAndTrimmedRequestNumbers)
{
    // A patient without results: one empty row; a click disables the print.
    frmFinal *chart = openResults(QStringLiteral("104216"), QStringLiteral("261106"));
    results::RadiologyPage *xray = pages(*chart).radiology(Section::Xray);
    EXPECT_EQ(xray->grid()->rows(), 2);
    xray->button(2)->setEnabled(true);
    xray->showChosen();
    EXPECT_FALSE(xray->button(2)->isEnabled());
    EXPECT_TRUE(xray->valueBox(0)->text().isEmpty());

    // Three rows in the order returned; Nulls read as empty text; a request
    // number with blanks still finds its interpretation.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ExamName, RequestDate, ResultDate, "
                        "DrLastName, Interpretation) VALUES ('XR-9 ', '261106', NULL, '2026-12-01', '2026-12-02', NULL, "
                        "'plain text result'), ('XR-7', '261106', 'SKULL', '2026-12-03', '2026-12-03', 'ONG', NULL), "
                        "('XR-8', '261106', 'HAND', '2026-12-04', NULL, 'ONG', NULL)"));
    xray->buttonClicked(0);
    ui::FlexGrid *g = xray->grid();
    // By result date, the one not read yet (Null) first.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->textMatrix(1, 1), QStringLiteral("XR-8"));
    EXPECT_EQ(g->textMatrix(2, 1), QStringLiteral("XR-9 "));
    EXPECT_EQ(g->textMatrix(3, 1), QStringLiteral("XR-7"));
    EXPECT_TRUE(g->textMatrix(1, 4).isEmpty());
    EXPECT_TRUE(g->textMatrix(2, 2).isEmpty());
    EXPECT_TRUE(g->textMatrix(2, 5).isEmpty());
    g->setRow(2);
    xray->showChosen();
    EXPECT_EQ(xray->interpretation()->toPlainText(), QStringLiteral("plain text result"));
    EXPECT_EQ(xray->valueBox(5)->text(), QStringLiteral(" ,  "));
}

// A list whose source fails shows the common error box and keeps its one
// empty row; the chart stays usable.
TEST_F(ChartResultsTest, FailingListsShowTheErrorBoxAndStayEmpty)
{
    frmFinal *chart = openResults(QStringLiteral("104213"), QStringLiteral("261103"));
    results::ChartResults &p = pages(*chart);
    struct Case {
        const char *table;
        std::function<void()> load;
        const char *grid;
    };
    const QList<Case> cases = {
        {"RADIOLOGY__tbXRResult", [&p] { p.radiology(Section::Xray)->load(); }, "mshflexXray"},
        {"LABORATORY__tbLabResult", [&p] { p.lab()->load(); }, "mshflexLab"},
        {"HEARTSTATION__tbHSResult", [&p] { p.heart()->load(); }, "mshflexHeart"},
        {"REHAB__tbPTResult", [&p] { p.rehab()->load(); }, "mshflexPT"},
        {"NUCLEAR__tbNMResult", [&p] { p.nuclear()->load(); }, "mshflexNuclear"},
        {"PULMONARY__tbPulmoResult", [&p] { p.pulmo()->load(); }, "mshflexPulmo"},
        {"NEUROLOGY__tbNeuroResult", [&p] { p.neuro()->load(); }, "mshflexNeuro"},
    };
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        boxes.clear();
        demo.runNativeScript(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(QLatin1String(c.table)));
        c.load();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Please notify your IT department.")));
        ui::FlexGrid *g = chart->findChild<ui::FlexGrid *>(QLatin1String(c.grid));
        EXPECT_EQ(g->rows(), 2);
        EXPECT_TRUE(g->textMatrix(1, 1).isEmpty());
        demo.runNativeScript(QStringLiteral("ALTER TABLE %1_gone RENAME TO %1").arg(QLatin1String(c.table)));
    }
}
