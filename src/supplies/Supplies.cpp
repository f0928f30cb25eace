#include "supplies/Supplies.h"

#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/ui/ModalDialog.h"
#include "supplies/frmPharmacyRequest.h"
#include "supplies/frmRequestEntry.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace supplies {

RequestPatient requestPatientOf(frmFinal &chart)
{
    RequestPatient p;
    auto box = [&chart](const char *name) {
        auto *w = chart.findChild<QLineEdit *>(QLatin1String(name));
        return w ? w->text() : QString();
    };
    p.txtId = box("txtId");
    p.txtPno = box("txtPno");
    p.txtPatient = box("txtPatient");
    p.txtAge = box("txtAge");
    p.txtSex = box("txtSex");
    p.txtRoom = box("txtRoom");
    if (auto *account = chart.findChild<QPlainTextEdit *>(QStringLiteral("txtPxAccount")))
        p.txtPxAccount = account->toPlainText();
    p.patientType = chart.patient().patientType();
    return p;
}

void registerWithShell()
{
    patients::setChartOpener(QStringLiteral("frmPharmacyRequest"), [](frmFinal &chart, const patients::ChartLaunch &launch) {
        frmPharmacyRequest menu(chart, &chart);
        menu.SetRevenue(launch.properties.value(QStringLiteral("SetRevenue")).toString());
        ui::execModal(menu);
    });
    patients::setChartOpener(QStringLiteral("frmPHEntry"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmRequestEntry w(RequestPolicy::forPharmacy(), requestPatientOf(chart), &chart);
        ui::execModal(w);
    });
    patients::setChartOpener(QStringLiteral("frmCSREntry"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmRequestEntry w(RequestPolicy::forSupply(), requestPatientOf(chart), &chart);
        ui::execModal(w);
    });
}

} // namespace supplies
