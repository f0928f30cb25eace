#pragma once

#include "results/RadiologyPage.h"

#include <QObject>

class frmFinal;

namespace results {

class LabPage;
class HeartPage;
class RehabPage;
class NuclearPage;
class PulmoPage;
class NeuroPage;

// The chart's View Results tab as this subsystem builds it: the nine pages in
// the chart's inner tabs (tabSSTab2) and the dispatcher that loads a page the
// first time its tab is shown for the opened chart (the reload flags).
class ChartResults : public QObject {
    Q_OBJECT
public:
    // Fills the chart's result pages; answers the tab's controller, a child of
    // the chart.
    static ChartResults *build(frmFinal &chart);
    // The controller of a chart, or null when the pages were not built.
    static ChartResults *of(const frmFinal &chart);

    // The Click of tabSSTab2: loads the chosen tab when its flag is set, then
    // clears the flag. Tab 0 is loaded by the outer tab's entry.
    void dispatch(int tab);

    RadiologyPage *radiology(RadiologyPage::Section section) const;
    LabPage *lab() const { return m_lab; }
    HeartPage *heart() const { return m_heart; }
    RehabPage *rehab() const { return m_rehab; }
    NuclearPage *nuclear() const { return m_nuclear; }
    PulmoPage *pulmo() const { return m_pulmo; }
    NeuroPage *neuro() const { return m_neuro; }

private:
    explicit ChartResults(frmFinal &chart);

    frmFinal &m_chart;
    RadiologyPage *m_radiology[3] = {nullptr, nullptr, nullptr};
    LabPage *m_lab = nullptr;
    HeartPage *m_heart = nullptr;
    RehabPage *m_rehab = nullptr;
    NuclearPage *m_nuclear = nullptr;
    PulmoPage *m_pulmo = nullptr;
    NeuroPage *m_neuro = nullptr;
};

// Sets the chart's hooks of this subsystem (the page builder and
// GetXrayResults); registerWithShell does it, tests that reset the hooks
// call it again.
void installChartPages();

} // namespace results
