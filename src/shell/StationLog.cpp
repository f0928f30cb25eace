#include "shell/StationLog.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcedureCatalog.h"
#include "shell/Session.h"

#include <exception>
#include <functional>
#include <utility>

namespace {

using ConnectionOf = std::function<db::Connection &()>;

std::optional<QString> tryLogRow(const ConnectionOf &conn, const QString &admissionId, const QString &remarks,
                                 const QString &userId, const QString &stationId)
{
    try {
        conn().execute(
            QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                           "Values(?,GetDate(), ?,?,Host_Name(),?)"),
            {admissionId, stationlog::fitRemarks(remarks), userId, stationId});
        return std::nullopt;
    } catch (const db::DbError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void writeLogRow(const ConnectionOf &conn, const QString &admissionId, const QString &remarks,
                 const QString &userId, const QString &stationId)
{
    if (const std::optional<QString> failure = tryLogRow(conn, admissionId, remarks, userId, stationId))
        stationlog::noteMissingRow(*failure, admissionId, remarks, userId, stationId);
}

} // namespace

void WriteStationLog(const QString &admissionId, const QString &remarks, const QString &userId,
                     const QString &stationId)
{
    writeLogRow([]() -> db::Connection & { return shell::connection(); }, admissionId, remarks, userId, stationId);
}


void SaveStationLogs(const QString &admissionId, const QString &remarks, const QString &userId,
                     const QString &stationCode)
{
    shell::connection().callProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"),
                                      {admissionId.trimmed(), stationlog::fitRemarks(remarks), userId, stationCode});
}

namespace stationlog {

std::optional<QString> tryWriteRow(db::Connection &conn, const QString &admissionId, const QString &remarks,
                                   const QString &userId, const QString &stationId)
{
    return tryLogRow([&conn]() -> db::Connection & { return conn; }, admissionId, remarks, userId, stationId);
}

void noteMissingRow(const QString &failure, const QString &admissionId, const QString &remarks,
                    const QString &userId, const QString &stationId)
{
    // The nurse's action stands; the audit trail must at least show that a
    // row is missing and what it would have said.
    app::programLog(QStringLiteral("Station log not written (%1): admission \"%2\", remarks \"%3\", user \"%4\", station \"%5\"")
                        .arg(failure, admissionId, remarks, userId, stationId));
}

QString UndoneWords::text(const QString &failure) const
{
    QString t = nothingDone + QStringLiteral(": the station log could not record the ") + action + QStringLiteral(" (")
                + failure + QStringLiteral("), and the database undid the ") + action + QStringLiteral(" with it.");
    if (!stillSo.isEmpty())
        t += QLatin1Char(' ') + stillSo;
    return t;
}

RowOfSave::RowOfSave(UndoneWords words, QString admissionId, QString remarks, QString userId, QString stationId)
    : m_words(std::move(words)), m_admissionId(std::move(admissionId)), m_remarks(std::move(remarks)),
      m_userId(std::move(userId)), m_stationId(std::move(stationId))
{
}

void RowOfSave::write(db::Connection &conn)
{
    m_failure = tryWriteRow(conn, m_admissionId, m_remarks, m_userId, m_stationId);
    // The connection still counts its transaction open either way: the
    // engine tells whether it took the save back with the row.
    if (!m_failure || conn.transactionStillOpen())
        return;
    app::programLog(QStringLiteral("%1: its station log row failed (%2) and the database undid the %3 with it: "
                                   "admission \"%4\", remarks \"%5\", user \"%6\", station \"%7\"")
                        .arg(m_words.notDone, *m_failure, m_words.action, m_admissionId, m_remarks, m_userId,
                             m_stationId));
    throw db::DbError(m_words.text(*m_failure));
}

void RowOfSave::committed() const
{
    if (m_failure)
        noteMissingRow(*m_failure, m_admissionId, m_remarks, m_userId, m_stationId);
}

void saveRowOfSave(const UndoneWords &words, const QString &admissionId, const QString &remarks,
                   const QString &userId, const QString &stationCode)
{
    try {
        SaveStationLogs(admissionId, remarks, userId, stationCode);
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("%1: its station log row failed (%2) and the %3 was undone with it: "
                                       "admission \"%4\", remarks \"%5\", user \"%6\", station \"%7\"")
                            .arg(words.notDone, e.description(), words.action, admissionId.trimmed(), remarks, userId,
                                 stationCode));
        throw db::DbError(words.text(e.description()), e.sql(), e.kind());
    }
}

QString fitRemarks(const QString &remarks)
{
    // Counted in characters, as the column counts them.
    if (db::ProcedureCatalog::charCount(remarks) <= kRemarksLength)
        return remarks;
    static const QString kShortened = QStringLiteral("...");
    return db::ProcedureCatalog::leftChars(remarks, kRemarksLength - int(kShortened.size())) + kShortened;
}

QString acknowledgedRemark()
{
    return QStringLiteral("PX ACKNOWLEDGED");
}

QString precautionsRemark(const QString &newPrecautions)
{
    return QStringLiteral("UPDATE PRECAUTIONS: ") + newPrecautions;
}

QString heightWeightRemark(const QString &oldHeight, const QString &oldWeight, const QString &newHeight,
                           const QString &newWeight)
{
    return QStringLiteral("OLDH:%1 OLDW:%2 NEWH:%3 NEWW:%4").arg(oldHeight, oldWeight, newHeight, newWeight);
}

QString dietRemark(const QString &oldDiet, const QString &oldRemarks, const QString &newDiet,
                   const QString &newRemarks)
{
    return QStringLiteral("OLDDIET:%1 OLDREMARKS:%2 NEWDIET:%3 NEWREMARKS:%4")
        .arg(oldDiet, oldRemarks, newDiet, newRemarks);
}

QString doctorsRemark(const QStringList &doctorCodes)
{
    QStringList trimmed;
    trimmed.reserve(doctorCodes.size());
    for (const QString &code : doctorCodes)
        trimmed.append(code.trimmed());
    return trimmed.join(QLatin1Char(',')) + QStringLiteral(" - DOCTORS");
}

QString dischargeRemark(const QString &result, const QString &finalDiagnosis, const QString &disposition,
                        const QString &reason, const QString &transferTo)
{
    return QStringLiteral("Discharged patient; Saved Result: ") + result
           + QStringLiteral(";Saved Final Diagnosis: ") + finalDiagnosis.trimmed()
           + QStringLiteral(";Saved Disposition: ") + disposition
           + QStringLiteral(";Saved Reason: ") + reason
           + QStringLiteral(";Saved TransferTo: ") + transferTo;
}

QString shortStayOverrideRemark(bool allowed)
{
    return QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ")
           + (allowed ? QStringLiteral("ALLOWED") : QStringLiteral("DENIED"));
}

QString revokedReturnRemark(const QString &chargeSlip, const QString &itemCode, const QString &creditMemo,
                            const QString &reason)
{
    return QStringLiteral("REVOKED POST RETURN REQUEST:%1:%2:%3:%4").arg(chargeSlip, itemCode, creditMemo, reason);
}

QString cancelledRehabRemark(const QString &requestNumber)
{
    return QStringLiteral("CANCELED PT REQUEST: ") + requestNumber;
}

void writeShortStayOverride(const QString &admissionId, bool allowed, const QString &userId,
                            const QString &stationCode)
{
    shell::connection().execute(
        QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                       "VALUES (?,GetDate(),?,?,Host_Name(),?)"),
        {admissionId, shortStayOverrideRemark(allowed), userId, stationCode});
}

} // namespace stationlog
