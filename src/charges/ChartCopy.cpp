#include "charges/ChartCopy.h"

#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "shell/SelectedPatient.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace charges {

ChargeContext contextFromChart(const patients::ChartLaunch &launch, const ChartPatientContext &patient)
{
    ChargeContext ctx;
    ctx.header = launch.header;
    ctx.deptCode = launch.deptCode;
    for (const auto &d : launch.departments)
        ctx.departments << d.first;
    ctx.membership = patient.membership;
    ctx.admissionType = patient.admissionType;
    // The company of the chart patient's own account, "PERSONAL" when the
    // account has no number of its own: one source for every slip of the
    // windows opened from the chart, whatever the patient list chose since.
    ctx.accountCompany = gAccountCompany;
    if (patient.admission) {
        const QString account = patient.admission->Account().AccountNumber.trimmed();
        ctx.accountCompany = account.isEmpty() || account == launch.header.txtPno.trimmed()
                                 ? QStringLiteral("PERSONAL")
                                 : patient.admission->Account().Company;
    }
    ctx.admission = patient.admission;
    return ctx;
}

void showChartHeader(QWidget &window, const patients::ChartLaunch &launch)
{
    for (const auto &[name, value] : launch.header.boxes()) {
        if (auto *box = window.findChild<QLineEdit *>(name))
            box->setText(value);
    }
}

void showDepartments(QTreeWidget &list, const QList<QPair<QString, QString>> &departments)
{
    list.clear();
    for (const auto &d : departments) {
        auto *item = new QTreeWidgetItem(&list);
        item->setText(0, d.first);
        item->setText(1, d.second);
    }
}

} // namespace charges
