#pragma once

#include "ChartFixture.h"

#include "../shell/ReportFixture.h"
#include "shell/report/ReportEngine.h"

namespace testsupport {

// The tests of one chart page that prints: the chart of a patient opened on
// the page's tab; the report viewers the page opened closed after each test.
template <class Page, int Tab>
class ChartPageTest : public ChartRecordsTest {
protected:
    void TearDown() override
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *v = qobject_cast<frmReportViewer *>(w))
                v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReleaseReport();
        app::setApplicationFolder(QString());
        ChartRecordsTest::TearDown();
    }

public:
    frmFinal *chart = nullptr;
    Page *page = nullptr;

    void open(const char *admission = "261101", const char *hosp = "104211")
    {
        chart = chartOf(hosp, admission);
        showTab(chart, Tab);
        page = chart->findChild<Page *>();
        ASSERT_NE(page, nullptr);
    }

    // The chart opened as the nurse has it: on the screen, active, its page
    // chosen from the first, so that keys and clicks reach its boxes.
    void openOnScreen()
    {
        open();
        chart->window()->show();
        QApplication::setActiveWindow(chart->window());
        showTab(chart, 0);
        showTab(chart, Tab);
        page->show();
    }
};

} // namespace testsupport
