#pragma once

#include "shell/report/ReportEngine.h"

#include <QImage>
#include <QSize>

namespace results {

// The laboratory trend graph of the reports: the results of one examination
// by date as a line, the normal values in the title. Drawn with Qt Charts.
QImage drawLineChart(const report::LineChart &chart, const QSize &size);

} // namespace results
