/*
 * Puts the result pages into a chart's existing tabs and loads them on demand. build creates the
 * pages and connects the tab change to dispatch, which checks the tab's reload flag, runs the
 * page's load and clears the flag. The flags are globals, one set for the program and not one for
 * each chart, and this code only clears them. The controller is a named child of its chart, so of
 * can find it again without a separate list.
 */
#include "results/ChartResults.h"

#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "results/HeartPage.h"
#include "results/LabPage.h"
#include "results/ServicePages.h"
#include "shell/Settings.h"

#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace results {

// of searches by this very name. If the two differed, build would miss an existing controller and
// fill the tabs a second time.
ChartResults::ChartResults(frmFinal &chart) : QObject(&chart), m_chart(chart)
{
    setObjectName(QStringLiteral("ChartResults"));
}

ChartResults *ChartResults::of(const frmFinal &chart)
{
    return chart.findChild<ChartResults *>(QStringLiteral("ChartResults"), Qt::FindDirectChildrenOnly);
}

ChartResults *ChartResults::build(frmFinal &chart)
{
    if (ChartResults *existing = of(chart))
        return existing;
    auto *tabs = chart.findChild<QTabWidget *>(QStringLiteral("tabSSTab2"));
    if (!tabs)
        return nullptr;
    auto *self = new ChartResults(chart);
    const auto place = [&chart](const char *pageName, QWidget *page) {
        QWidget *holder = chart.findChild<QWidget *>(QLatin1String(pageName));
        if (!holder) {
            delete page;
            return;
        }
        // A widget takes only one layout, so one that the holder already has is reused. Adding the
        // page makes it the holder's child, and it is deleted along with it.
        QLayout *layout = holder->layout();
        if (!layout)
            layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    };
    using S = RadiologyPage::Section;
    self->m_radiology[0] = new RadiologyPage(chart, S::Xray);
    self->m_radiology[1] = new RadiologyPage(chart, S::Ultrasound);
    self->m_radiology[2] = new RadiologyPage(chart, S::CT);
    place("tabXray", self->m_radiology[0]);
    place("tabUltra", self->m_radiology[1]);
    place("tabCT", self->m_radiology[2]);
    place("tabLab", self->m_lab = new LabPage(chart));
    place("tabHeart", self->m_heart = new HeartPage(chart));
    place("tabRehab", self->m_rehab = new RehabPage(chart));
    place("tabNuclear", self->m_nuclear = new NuclearPage(chart));
    place("tabPulmo", self->m_pulmo = new PulmoPage(chart));
    place("tabNeuro", self->m_neuro = new NeuroPage(chart));
    // The radiology print buttons are a hospital's choice.
    for (RadiologyPage *page : self->m_radiology)
        page->button(2)->setVisible(gIsNursePrint);
    // Connected after the pages are created, because dispatch calls their load without testing the
    // pointers.
    connect(tabs, &QTabWidget::currentChanged, self, &ChartResults::dispatch);
    return self;
}

RadiologyPage *ChartResults::radiology(RadiologyPage::Section section) const
{
    switch (section) {
    case RadiologyPage::Section::Ultrasound:
        return m_radiology[1];
    case RadiologyPage::Section::CT:
        return m_radiology[2];
    // Xray leaves the switch for the last return, which also answers a value outside the
    // enumeration.
    case RadiologyPage::Section::Xray:
        break;
    }
    return m_radiology[0];
}

void ChartResults::dispatch(int tab)
{
    struct Entry {
        bool *flag;
        std::function<void()> load;
    };
    // The position in the table is the tab's number, so the entries must follow the order of the
    // tabs. Entry 0 only holds its place; the range test returns before its null flag could be
    // read. Tab 3 with gReloadLabResults set loads the laboratory page, and a second visit loads
    // nothing.
    const Entry entries[] = {
        {nullptr, nullptr},
        {&gReloadUltraResults, [this] { m_radiology[1]->load(); }},
        {&gReloadCTResults, [this] { m_radiology[2]->load(); }},
        {&gReloadLabResults, [this] { m_lab->load(); }},
        {&gReloadHeartResults, [this] { m_heart->load(); }},
        {&gReloadPTResults, [this] { m_rehab->load(); }},
        {&gReloadNuclearResults, [this] { m_nuclear->load(); }},
        {&gReloadPulmoResults, [this] { m_pulmo->load(); }},
        {&gReloadNeuroResults, [this] { m_neuro->load(); }},
    };
    if (tab < 1 || tab > 8)
        return;
    const Entry &e = entries[tab];
    if (*e.flag) {
        // The flag is cleared after the load, so an exception that leaves load keeps it set for
        // the next visit.
        e.load();
        *e.flag = false;
    }
}

// BuildPages is a list that grows with each call, while GetXrayResults is a single slot that is
// replaced. If the builder is listed twice, its second run finds the existing controller and adds
// nothing.
void installChartPages()
{
    auto &hooks = patients::gChartPages;
    hooks.BuildPages.push_back([](frmFinal &chart) { ChartResults::build(chart); });
    hooks.GetXrayResults = [](frmFinal &chart) {
        if (ChartResults *r = ChartResults::of(chart))
            r->radiology(RadiologyPage::Section::Xray)->load();
    };
}

} // namespace results
