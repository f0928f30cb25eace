#pragma once

#include <QString>

class frmFinal;

namespace db {
class Connection;
class Recordset;
}

namespace orders {

// The request kinds of the nursing-activity component that order entry
// answers, over the ward's request file: "1" processed, "2" pending (its last
// field the request number), "3" with results. Dates read as
// "mm/dd/yyyy hh:mm:ss AM/PM".
db::Recordset listRequests(db::Connection &conn, const QString &admission, const QString &kind);
void registerRequestKinds();

// The Nurses Activity page of the chart. Get_CanPenProc reloads the three
// request lists and the assessment list; an error is shown with the common
// error box and answers False (the lists keep what was loaded so far, and
// the pending list never reads as empty because of it). Reload_PendingRequests
// reloads the pending list only and lets an error reach the caller.
bool Get_CanPenProc(frmFinal &chart);
void Reload_PendingRequests(frmFinal &chart);

// While a list fills, the chart's meter moves at each tenth of its lines and
// is painted at most once per this many milliseconds (a frame by default);
// 0 paints every step.
void setMeterPaintInterval(int ms);

// The pending-request printouts: this station's (allStations false) or
// every station's.
void printPendingRequests(bool allStations);

} // namespace orders
