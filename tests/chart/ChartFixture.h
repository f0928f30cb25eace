#pragma once

#include "../patients/PatientsFixture.h"
#include "chart/ChartRecords.h"
#include "platform/components/ActivityRequest.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/FlexGrid.h"

#include <QTabWidget>

namespace testsupport {

// The ward at ten in the morning of the demo's today, with the chart-records
// pages plugged into the chart.
class ChartRecordsTest : public PatientsTest {
protected:
    db::ClockSetting clock() const override
    {
        return db::ClockSetting::fromText(QStringLiteral("fixed:2026-12-14T10:00:00"));
    }
    void SetUp() override
    {
        PatientsTest::SetUp();
        components::ActivityRequest::resetKinds();
        chartrecords::registerWithShell();
        patients::setReloadFlags(true);
    }
    void TearDown() override
    {
        PatientsTest::TearDown();
        patients::setChartOpener(QStringLiteral("frmDoctors"), nullptr);
        components::ActivityRequest::resetKinds();
    }

public:
    frmFinal *chartOf(const char *hosp, const char *admission, const char *user = "CNURSE")
    {
        signIn(QLatin1String(user));
        patients::setReloadFlags(true);
        frmFinal *chart = openChart(QLatin1String(hosp), QLatin1String(admission));
        boxes.clear();
        return chart;
    }
    void showTab(frmFinal *chart, int page) { chart->tabs()->setCurrentIndex(page); }
    void setServerTime(const char *iso)
    {
        static_cast<db::DemoConnection &>(gSession->sqlConnection())
            .setClock(db::ClockSetting::fromText(QStringLiteral("fixed:") + QLatin1String(iso)));
    }
    template <class T>
    T *ctl(QObject &parent, const char *name)
    {
        return child<T>(parent, QLatin1String(name));
    }
    int count(const QString &sql, const db::Params &params = {}) { return scalar(sql, params); }
};

} // namespace testsupport
