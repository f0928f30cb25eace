#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// What the ward's discharge list reads: the patients whose billing has
// processed, the result and disposition tables, and what is stored of a
// stay's result, disposition and their reasons (in the stay's own record:
// an admission's, or an emergency-room or out-patient visit's kept on the
// ward, rules::stayTablesOf). Each runs on the given
// connection; a database error passes to the caller. Texts read from a Null
// or from no row are empty.
namespace discharge {

// Whether result and disposition are chosen from their tables.
bool showsNewResultChoices(db::Connection &conn);
// The active entries of the result and disposition tables, in their order.
QStringList activeResults(db::Connection &conn);
QStringList activeDispositions(db::Connection &conn);

// The station's patients ready for discharge.
db::Recordset loadDischargeList(db::Connection &conn, const QString &stationCode);

// The admission's stored result and disposition codes.
QString storedResultId(db::Connection &conn, const QString &admissionId);
QString storedDispositionId(db::Connection &conn, const QString &admissionId);
// The table texts of a result or disposition code.
QString resultText(db::Connection &conn, const QString &resultId);
QString dispositionText(db::Connection &conn, const QString &dispositionId);
// The codes of a table text; empty when the text is not in the table.
QString resultIdOf(db::Connection &conn, const QString &text);
QString dispositionIdOf(db::Connection &conn, const QString &text);

// Whether the admission has lasted 24 hours (STATION..CheckIfStayedOneDay
// gives a row); nothing is shown.
bool hasStayedOneDay(db::Connection &conn, const QString &admissionId);

// The stored reasons of a transfer (and its receiving hospital, by name
// where catalogued) and of a discharge against advice.
QString transferReasonOf(db::Connection &conn, const QString &admissionId);
QString transferredToOf(db::Connection &conn, const QString &admissionId);
QString hamaReasonOf(db::Connection &conn, const QString &admissionId);

} // namespace discharge
