#include "discharge/Discharge.h"
#include "discharge/caserate/frmHBPSCaseRate.h"
#include "discharge/cdf/CdfSummary.h"
#include "discharge/cdf/frmCdfViewing.h"
#include "discharge/order/ICDCodeSearch.h"
#include "discharge/order/OrderPatient.h"
#include "discharge/order/frmHBPS.h"

#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/components/Registry.h"
#include "shell/Components.h"
#include "shell/Session.h"

namespace discharge {

void registerDischargeOrder()
{
    components::Registry::instance().registerClass<ICDCodeSearch>(QString::fromLatin1(ICDCodeSearch::progId));

    patients::setChartOpener(QStringLiteral("frmHBPS"), [](frmFinal &chart, const patients::ChartLaunch &) {
        openPlainOrder(OrderPatient::fromChart(chart.patient()), &chart);
    });
    patients::setChartOpener(QStringLiteral("frmHBPSCaseRate"), [](frmFinal &chart, const patients::ChartLaunch &) {
        openCaseRateOrder(OrderPatient::fromChart(chart.patient()), &chart);
    });
    // F10: the diagnosis-code list, for looking a code up.
    patients::setChartOpener(QStringLiteral("ValidateICDCode"), [](frmFinal &, const patients::ChartLaunch &) {
        if (auto *search = dynamic_cast<ICDCodeSearch *>(gICDCodeSearch.get()))
            search->ValidateICDCode(QString(), QStringLiteral("Diagnosis"));
    });

    // The charge and assessment windows compute the figures of their own
    // patient when they load and show them on their CDF button.
    patients::gCdf.compute = [](const QString &admissionId, const QString &hospitalNumber) {
        return ComputeCdfSummary(shell::connection(), admissionId, hospitalNumber);
    };
    patients::gCdf.show = [](const patients::CdfSummary &summary, QWidget *parent) {
        frmCdfViewing::showSummary(summary, parent);
    };
}

} // namespace discharge
