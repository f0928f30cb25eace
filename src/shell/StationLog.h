#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The station log (STATION..tbStationLogs): the ward's audit trail, one row
// per recorded action on a patient, stamped with the server's time and the
// desktop's name. Rows are only ever added.

// Adds a row through an insert on the shared connection (inside the caller's
// transaction when one is open). Never reports to the user: the action it
// records is already done. Remarks longer than the column are shortened
// (stationlog::fitRemarks) so that the row is always written; a row that
// still cannot be written goes to the program log with its four values
// instead of being lost without a trace.
void WriteStationLog(const QString &admissionId, const QString &remarks, const QString &userId,
                     const QString &stationId);

// Adds a row through the procedure STATION..sp_Save_Station_Logs, the form
// the height-and-weight, diet and doctors windows use; the admission number
// is trimmed and the remarks fitted as above. Errors pass to the caller,
// whose transaction they roll back.
void SaveStationLogs(const QString &admissionId, const QString &remarks, const QString &userId,
                     const QString &stationCode);

// The remarks of the rows the windows write, and the few rows with a form of
// their own.
namespace stationlog {

// The row of an action that must stand or fall with it, written in the
// action's transaction on its connection, errors caught as writeRow catches
// them. Answers why the row was not written (none when it was) and notes
// nothing yet: an engine may undo the whole transaction with the failed
// insert, taking the action with it, so only the caller can tell whether
// the action stands. Once it does, the caller notes the missing row
// (noteMissingRow); when it was undone, the caller says so instead.
std::optional<QString> tryWriteRow(db::Connection &conn, const QString &admissionId, const QString &remarks,
                                   const QString &userId, const QString &stationId);

// The program log's line for a row that was not written (`failure` is the
// database's reason) while the action it records stands: its four values,
// so that the row is not lost without a trace.
void noteMissingRow(const QString &failure, const QString &admissionId, const QString &remarks,
                    const QString &userId, const QString &stationId);

// What a save says when the database undid it together with its refused
// station-log row (RowOfSave): to the nurse "<nothingDone>: the station log
// could not record the <action> (<the database's reason>), and the database
// undid the <action> with it." followed by <stillSo> when there is one; in
// the program log a line that begins with <notDone>.
struct UndoneWords {
    QString nothingDone;  // "Nothing was saved"
    QString action;       // "save"
    QString stillSo;      // what is still as before the save; may be empty
    QString notDone;      // "Discharge entry not saved"
    QString text(const QString &failure) const;
};

// The station-log row of a save that must stand or fall with it, written as
// the save's last write, in the save's transaction on its connection. The
// database may refuse the row alone, the save standing without it; or undo
// the whole transaction with the refused row (a full disk, a trigger that
// rolls back), the save with it. In that case the save must neither commit
// (which fails with the engine's own words) nor leave a program-log line
// about a missing row of a save that stood.
class RowOfSave {
public:
    RowOfSave(UndoneWords words, QString admissionId, QString remarks, QString userId, QString stationId);

    // Writes the row through `conn`. When the row is refused, the engine
    // tells whether it undid the save's transaction with it
    // (Connection::transactionStillOpen); the save's data is not read again,
    // since another desktop may make the same change once the hold is gone.
    // When it was undone, the program log says so and DbError carries the
    // nurse's words: the caller's transaction rolls back and its window
    // shows them.
    void write(db::Connection &conn);
    // After the save committed: a refused row goes to the program log with
    // its four values (noteMissingRow).
    void committed() const;

private:
    UndoneWords m_words;
    QString m_admissionId, m_remarks, m_userId, m_stationId;
    std::optional<QString> m_failure;
};

// The row of a save written through STATION..sp_Save_Station_Logs
// (SaveStationLogs) as the save's last write, in the save's transaction. The
// procedure's errors pass to the caller, whose transaction rolls back: a
// refused row takes the save with it whatever the engine did. So a refusal
// is told in the save's words (UndoneWords), the database's reason within
// them, and the program log says the save was undone, with the row's values.
void saveRowOfSave(const UndoneWords &words, const QString &admissionId, const QString &remarks,
                   const QString &userId, const QString &stationCode);

// The length of STATION..tbStationLogs.Remarks (and of the procedure's
// @Remarks), in characters.
inline constexpr int kRemarksLength = 1000;

// Remarks as a row can hold them: unchanged when they fit, else cut to the
// column with "..." as their last three characters, so that a reader of the
// log sees that the row says less than was done.
QString fitRemarks(const QString &remarks);

// The precautions row carries this station instead of the ward's.
inline constexpr const char *kPrecautionsStation = "ER";

// "PX ACKNOWLEDGED"
QString acknowledgedRemark();
// "UPDATE PRECAUTIONS: " and the new precautions as typed.
QString precautionsRemark(const QString &newPrecautions);
// "OLDH:<h> OLDW:<w> NEWH:<h> NEWW:<w>", no blank after the colons.
QString heightWeightRemark(const QString &oldHeight, const QString &oldWeight, const QString &newHeight,
                           const QString &newWeight);
// "OLDDIET:<d> OLDREMARKS:<r> NEWDIET:<d> NEWREMARKS:<r>", the texts as they are.
QString dietRemark(const QString &oldDiet, const QString &oldRemarks, const QString &newDiet,
                   const QString &newRemarks);
// The doctor codes, each trimmed, joined by commas (an empty slot leaves two
// commas side by side), then " - DOCTORS".
QString doctorsRemark(const QStringList &doctorCodes);
// "Discharged patient; Saved Result: <result>;Saved Final Diagnosis: <dx, trimmed>
// ;Saved Disposition: <d>;Saved Reason: <r>;Saved TransferTo: <t>" (one line).
QString dischargeRemark(const QString &result, const QString &finalDiagnosis, const QString &disposition,
                        const QString &reason, const QString &transferTo);
// "ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ALLOWED" or "... DENIED".
QString shortStayOverrideRemark(bool allowed);
// "REVOKED POST RETURN REQUEST:<slip>:<item>:<credit memo>:<reason>"
QString revokedReturnRemark(const QString &chargeSlip, const QString &itemCode, const QString &creditMemo,
                            const QString &reason);
// "CANCELED PT REQUEST: " and the request number.
QString cancelledRehabRemark(const QString &requestNumber);

// The discharge window's own row for the PhilHealth short-stay override (F2),
// written whether or not the nurse's sign-in succeeded (the user is then
// empty). Errors pass to the caller.
void writeShortStayOverride(const QString &admissionId, bool allowed, const QString &userId,
                            const QString &stationCode);

} // namespace stationlog
