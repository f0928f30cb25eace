#pragma once

#include "charges/ChargeLines.h"

#include <QList>
#include <QPair>
#include <QString>

class QTreeWidget;
class QWidget;
struct ChartPatientContext;
namespace patients {
struct ChartLaunch;
}

namespace charges {

// The charge and assessment windows' own copy of the chart's patient, taken
// as the window opens, so that the window keeps its patient whatever the
// chart or the patient list do meanwhile.
ChargeContext contextFromChart(const patients::ChartLaunch &launch, const ChartPatientContext &patient);

// Shows the chart's header in the window's boxes of the same names.
void showChartHeader(QWidget &window, const patients::ChartLaunch &launch);

// Lists the departments (code, name) in place of the list's earlier rows.
void showDepartments(QTreeWidget &list, const QList<QPair<QString, QString>> &departments);

} // namespace charges
