/*
 * Reads what the discharge list needs, with one query or procedure call per function on the
 * caller's connection. Single values go through firstText and lists through column, and both turn
 * missing rows into an empty answer. Queries on a stay take their table name from
 * rules::stayTablesOf, placed in the SQL text, while values travel as ? parameters. No result is
 * kept between calls.
 */
#include "discharge/transfer/DischargeListStore.h"

#include "platform/db/Connection.h"
#include "rules/AccountChecks.h"

namespace discharge {

namespace {

// Takes the first column of the first row, so a query with several columns must select the wanted
// one first. An empty answer does not tell a missing row from a stored empty text.
QString firstText(db::Connection &conn, const QString &sql, const db::Params &params)
{
    const db::Recordset rs = conn.open(sql, params);
    return rs.eof() ? QString() : rs.text(0);
}

QStringList column(db::Connection &conn, const QString &sql)
{
    QStringList texts;
    db::Recordset rs = conn.open(sql);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        texts << rs.text(0);
    return texts;
}

} // namespace

// A Null setting becomes 0 and a missing settings row answers false, so the tables are used only
// when the setting is switched on.
bool showsNewResultChoices(db::Connection &conn)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT isnull(isAllowShowNewResult,0) as isAllowShowNewResult FROM STATION..TBNURSING_SETTINGS"));
    return !rs.eof() && rs.boolean(0);
}

QStringList activeResults(db::Connection &conn)
{
    return column(conn, QStringLiteral("SELECT Result FROM PATIENT_DATA..tbAdmResult WHERE Status = 1"));
}

QStringList activeDispositions(db::Connection &conn)
{
    return column(conn, QStringLiteral("SELECT Disposition FROM PATIENT_DATA..tbAdmDisposition WHERE Status = 1"));
}

db::Recordset loadDischargeList(db::Connection &conn, const QString &stationCode)
{
    return conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"), {stationCode});
}

QString storedResultId(db::Connection &conn, const QString &admissionId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(ResultID,'') AS ResultID FROM %1 WHERE IDNUM = ?")
                         .arg(rules::stayTablesOf(admissionId).stay),
                     {admissionId});
}

QString storedDispositionId(db::Connection &conn, const QString &admissionId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(DispositionID,'') AS DispositionID FROM %1 WHERE IDNUM = ?")
                         .arg(rules::stayTablesOf(admissionId).stay),
                     {admissionId});
}

// There is no Status filter, so a code retired from activeResults still gets its text when an
// older stay holds it.
QString resultText(db::Connection &conn, const QString &resultId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(Result,'') AS Result FROM PATIENT_DATA..tbadmresult WHERE resultid = ?"),
                     {resultId});
}

QString dispositionText(db::Connection &conn, const QString &dispositionId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(Disposition,'') AS Disposition FROM PATIENT_DATA..tbadmdisposition "
                                    "WHERE dispositionid = ?"),
                     {dispositionId});
}

// The text is matched as passed, without trimming, and inactive entries are found too.
QString resultIdOf(db::Connection &conn, const QString &text)
{
    return firstText(conn, QStringLiteral("SELECT ResultID FROM PATIENT_DATA..tbAdmResult WHERE Result = ?"), {text});
}

QString dispositionIdOf(db::Connection &conn, const QString &text)
{
    return firstText(conn, QStringLiteral("SELECT DispositionID FROM PATIENT_DATA..tbAdmDisposition WHERE Disposition = ?"),
                     {text});
}

QString transferReasonOf(db::Connection &conn, const QString &admissionId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(ReasonReferredTo,'') AS ReasonReferredTo FROM %1 WHERE IDNUM = ?")
                         .arg(rules::stayTablesOf(admissionId).stay),
                     {admissionId});
}

// The catalogue name wins over the typed one: a HospID that matches a row gives its HospitalName,
// while one without a match falls back to ReferredTo. The outer join keeps the stay's row in that
// second case. HospID is selected but not returned.
QString transferredToOf(db::Connection &conn, const QString &admissionId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(H.HospitalName,P.ReferredTo) AS TransferredTo, P.HospID "
                                    "FROM %1 P "
                                    "LEFT OUTER JOIN Build_File..tbCoHospital H on H.HospitalID = P.HospID "
                                    "WHERE P.IDNUM = ?")
                         .arg(rules::stayTablesOf(admissionId).stay),
                     {admissionId});
}

// Unlike the transfer reason, this one lives in the history table, so a stay without a history
// record answers empty.
QString hamaReasonOf(db::Connection &conn, const QString &admissionId)
{
    return firstText(conn,
                     QStringLiteral("SELECT ISNULL(HAMAReason,'') AS HAMAReason FROM %1 WHERE IDNUM = ?")
                         .arg(rules::stayTablesOf(admissionId).history),
                     {admissionId});
}

// Only the presence of a row counts; its contents are not read.
bool hasStayedOneDay(db::Connection &conn, const QString &admissionId)
{
    return !conn.callProcedure(QStringLiteral("STATION..CheckIfStayedOneDay"), {admissionId}).isEmpty();
}

} // namespace discharge
