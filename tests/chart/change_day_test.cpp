#include "ChartPageFixture.h"

#include "chart/ClinicalSummaryPage.h"
#include "support/TimeZone.h"

using testsupport::ChartPageTest;
using testsupport::ScopedTimeZone;

namespace {

// The ward at ten on the morning of 14 March 2027, the day New York's
// clocks skip from 02:00 to 03:00. The demo's out-patient 45002B came in at
// 02:15 that day.
class ChangeDayChart : public ChartPageTest<chartrecords::ClinicalSummaryPage, 6> {
protected:
    db::ClockSetting clock() const override
    {
        return db::ClockSetting::fromText(QStringLiteral("fixed:2027-03-14T10:00:00"));
    }
};

} // namespace

// The stay's admission is the server's clock reading: the chart's header
// and the Clinical Summary's confinement list show it on a desktop in any
// zone, New York's included, where that hour does not exist.
TEST_F(ChangeDayChart, AStayBegunInAnHourTheDesktopsZoneSkipsShowsItsAdmission)
{
    for (const char *zone : {"Asia/Manila", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone desktop(zone);
        open("45002B", "104261");
        EXPECT_EQ(chart->box(QStringLiteral("txtDateAdmitted")), QStringLiteral("03/14/2027 02:15:00 AM"));
        const QDateTime admitted = chart->patient().admissionDate;
        EXPECT_EQ(admitted.date(), QDate(2027, 3, 14));
        EXPECT_EQ(admitted.time(), QTime(2, 15));

        ui::FlexGrid *list = ctl<ui::FlexGrid>(*page, "mshflexClin");
        ASSERT_GE(list->rows(), 2);
        EXPECT_EQ(list->textMatrix(1, 1), QStringLiteral("45002B"));
        EXPECT_EQ(list->textMatrix(1, 2), QStringLiteral("3/14/2027 2:15:00 AM"));
        EXPECT_TRUE(ctl<QPushButton>(*page, "cmdClinical_0")->isEnabled());
        closeWindows();
    }
}
