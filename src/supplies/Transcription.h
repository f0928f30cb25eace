#pragma once

#include "platform/ui/CellTable.h"
#include "supplies/RequestEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace db {
class Connection;
}

namespace supplies {

// Columns of the transcription grid besides those of RequestColumn.
enum TranscriptionColumn { tcGenericFlag = 7, tcUnitPrice = 8, kTranscriptionColumns = 9 };

// The line entry of the pharmacy transcription notes: the pharmacy
// request's mechanism without its stock, formulary, high-alert, repeat,
// unadministered-medicine and whole-number rules and without a STAT
// column. Its items are priced as every route prices them.
class TranscriptionEntry {
public:
    // The lines of the stay whose number is given (the chart's, as the
    // window shows it), which the price of its items is the stay's by.
    TranscriptionEntry(ui::CellTable &table, const QString &admissionId);

    // The skipped-column list (6 entries).
    QList<int> excluded{0, 0, 5, 0, 0, 0};
    bool ExcemptCol(int col) const { return excluded.contains(col); }
    // Code, dosage, quantity and amount filled.
    bool CompleteRow(int row) const;
    bool RowHasEntries(int row) const;
    void AddRow(int row);
    int counter() const { return m_counter; }
    void setCounter(int n) { m_counter = n; }
    bool hasCompleteLine() const;

    // Enter in the box on (row, col) with the box's text.
    RequestOutcome enter(int row, int col, const QString &text);
    RequestOutcome movingOn(int row, int col);

private:
    RequestOutcome codeStep(int row, QString text);
    bool IsItemInGrid(int row, const QString &code) const;

    ui::CellTable &m_t;
    QString m_admission;
    int m_counter = 1;
};

// What a transcription save sends besides the lines.
struct TranscriptionSaveInput {
    QString hospitalNumber;  // the chart's txtPno
    QString admissionId;     // the chart's txtId
    QString attendingDoctorCode;
    QString employeeCode;
    QString stationCode;
    QString room;            // the window's txtRoom
    QDateTime serverNow;
};

// Saves every complete line under one new transcription number, drawn from
// the billing office's assessment counter inside the same transaction, and
// answers that number ("AS" + the counter before its increment). All lines
// or none; a failure passes to the caller with nothing written and the
// counter unchanged.
QString saveTranscription(db::Connection &conn, const TranscriptionSaveInput &in, const ui::CellTable &lines,
                          const TranscriptionEntry &entry);

// The status of a transcription line that may not be revoked, with its
// refusal; empty for a revocable one (compared as stored, trimmed).
QString transcriptionRefusal(const QString &status);

// Revokes one line of a transcription (its item on that transcription
// number) under the admission's hold, its status read again there first
// from the window's own list (STATION..sp_Nurse_TranscriptionStatus);
// answers the refusal, with nothing written, when the list no longer holds
// the line or shows it revoked or processed, else empty.
QString revokeTranscriptionLine(db::Connection &conn, const QString &admissionId, const QString &itemCode,
                                const QString &transcriptionNumber);

} // namespace supplies
