#pragma once

#include "shell/report/ReportEngine.h"

#include <QImage>
#include <QSize>

namespace results {

// The laboratory trend graph of the reports: the results of one examination
// by date as a line, the normal values in the title. Drawn with Qt Charts.
// Without a numeric result (results in words) it draws no plot but says so
// in the graph's place, in noNumericResultsMessage's words.
QImage drawLineChart(const report::LineChart &chart, const QSize &size);
QString noNumericResultsMessage();

} // namespace results
