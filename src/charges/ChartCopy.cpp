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
    ctx.accountCompany = gAccountCompany;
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
