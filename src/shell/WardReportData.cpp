/*
 * Each function runs one stored procedure on the session's connection for the trimmed station
 * code.
 */
#include "shell/WardReportData.h"

#include "platform/db/Connection.h"
#include "shell/Session.h"

namespace shell {

void PrepareCensusByStation(const QDate &day)
{
    connection().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"), {day, gStationCode.trimmed()});
}

void PrepareDischargeList(const QDate &day)
{
    // Here the station precedes the day.
    connection().callProcedure(QStringLiteral("STATION..Nurse_dischargeList"), {gStationCode.trimmed(), day});
}

} // namespace shell
