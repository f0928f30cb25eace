#include "ChartFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <string>

using testsupport::ChartRecordsTest;

namespace {

class ChartReopen : public ChartRecordsTest {
public:
    // What a tab page shows: its labels, boxes, ticks and grid cells.
    static std::string shown(frmFinal &chart, int tab)
    {
        QStringList out;
        for (QWidget *w : chart.tabs()->widget(tab)->findChildren<QWidget *>()) {
            if (auto *l = qobject_cast<QLabel *>(w))
                out << l->text();
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                out << e->text();
            else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
                out << p->toPlainText();
            else if (auto *t = qobject_cast<QTextEdit *>(w))
                out << t->toPlainText();
            else if (auto *c = qobject_cast<QCheckBox *>(w))
                out << (c->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
            else if (auto *g = qobject_cast<ui::FlexGrid *>(w))
                for (int r = 0; r < g->rows(); ++r)
                    for (int col = 0; col < g->cols(); ++col)
                        out << g->textMatrix(r, col);
        }
        return out.join(QLatin1Char('|')).toStdString();
    }

    // The page as a chart freshly opened for the admission shows it when
    // the nurse chooses its tab.
    std::string freshPage(const char *hosp, const char *admission, int tab)
    {
        closeWindows();
        frmFinal *chart = chartOf(hosp, admission);
        showTab(chart, tab);
        const std::string page = shown(*chart, tab);
        closeWindows();
        return page;
    }

    // The list's link: the chart opened (or reused) straight onto a tab.
    frmFinal *openByLink(const char *hosp, const char *admission, int tab)
    {
        patients::setReloadFlags(false);
        frmFinal *chart = frmFinal::open(nullptr, QLatin1String(hosp), QLatin1String(admission), tab);
        runFirstTick(*chart);
        return chart;
    }
};

} // namespace

// The chart opened for another patient straight onto a page shows that
// patient on the page, whether the chart showed another page or that very
// page for the patient before.
TEST_F(ChartReopen, APageOpenedForAnotherPatientShowsThatPatient)
{
    signIn(QStringLiteral("CNURSE"));
    const struct {
        const char *name;
        int tab;
    } pages[] = {
        {"Vital Signs", 3}, {"Nurses Notes", 4}, {"Patient Profile", 5}, {"Clinical Summary", 6},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        const std::string first = freshPage("104226", "261116", p.tab);
        const std::string second = freshPage("104211", "261101", p.tab);
        ASSERT_NE(first, second);
        for (int before : {0, p.tab}) {
            SCOPED_TRACE(before);
            closeWindows();
            frmFinal *chart = openByLink("104226", "261116", before);
            if (before == p.tab)
                ASSERT_EQ(shown(*chart, p.tab), first);
            EXPECT_EQ(openByLink("104211", "261101", p.tab), chart);
            ASSERT_EQ(chart->patient().admissionId, QStringLiteral("261101"));
            EXPECT_EQ(shown(*chart, p.tab), second);
        }
    }
    boxes.clear();
}

// The report's own case: the Clinical Summary's personal information and
// admissions are those of the chart's new patient.
TEST_F(ChartReopen, TheClinicalSummaryLinkShowsTheNewPatientsSummary)
{
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = openByLink("104226", "261116", 0);
    openByLink("104211", "261101", 6);
    QWidget *page = chart->tabs()->widget(6);
    EXPECT_EQ(ctl<QLabel>(*page, "lblClinHEad_9")->text(), QStringLiteral("12 Mabini St., Nexwald City"));
    EXPECT_EQ(ctl<ui::FlexGrid>(*page, "mshflexClin")->textMatrix(1, 1), QStringLiteral("261101"));
}
