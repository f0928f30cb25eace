#pragma once

#include <QDate>

// The data the census and discharge-list templates print, prepared by the
// database for a day of the ward's station. The main menu and the chart's
// report list prepare them the same way. Database errors reach the caller.
namespace shell {

void PrepareCensusByStation(const QDate &day);
void PrepareDischargeList(const QDate &day);

} // namespace shell
