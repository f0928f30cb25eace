#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/LoadedRecord.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

// The key rule of the amount boxes: every code from 1 to 7, from 9 to 45
// and above 57 becomes 0 (no key); 0, Backspace (8) and 46 to 57 ("." "/"
// and the digits) pass.
void FilterDecimalKey(int &keyAscii);

namespace supplies {

// A number typed into a box as the whole text (blanks around it allowed):
// "2", "1.5"; "1/2", "." or "" are none.
std::optional<db::Decimal> strictNumber(const QString &text);

// A date and time as the database holds it: a date value, or a text in the
// database's own form ("yyyy-mm-dd hh:mm:ss" and any fraction of a second,
// of which the first 19 characters count) or in the desktops' own form
// (with its AM or PM). Invalid for anything else. A list re-reads its dates
// from here, never from the 12-hour text a grid shows: that text cut short
// loses its AM or PM.
QDateTime storedDateTime(const QVariant &value);

// One advance-quantity row of a medicine, as the dialog prepares it: the
// box texts as typed. It joins the chain only when the administration it
// belongs to is saved.
struct AdvanceEntry {
    QString idNum, drugId, drugName;
    QString unit, postedAmount, currentAmount, amountAdministered;
};

// The newest row of the chain of an admission and medicine.
struct LastAdvance {
    QString unit;
    QString postedAmount;   // empty when the row has none
    db::Decimal currentAmount;
    db::Decimal amountAdministered;
};
std::optional<LastAdvance> lastAdvance(db::Connection &conn, const QString &idNum, const QString &drugId);

// One administration of a medicine line.
struct Administration {
    QString admissionId, itemCode;
    QString lineRequestNum;   // the line's request number
    QString transRequestNum;  // the picked posting transaction's
    db::Decimal quantity;
    QDateTime administeredAt;
    QString userId;
    QString remarks;
};

// An entry that would use more of a medicine line than is left of it,
// refused before anything is written; left() is what is left of the line.
class MoreThanLeft : public db::DbError {
public:
    explicit MoreThanLeft(const db::Decimal &left)
        : db::DbError(QStringLiteral("The quantity is more than is left of the medicine.")), m_left(left)
    {
    }
    const db::Decimal &left() const { return m_left; }

private:
    db::Decimal m_left;
};

// Records the administration and, when there is one, its advance-quantity
// row in one transaction: the row carries the TransNum of this very
// administration (read back inside the transaction), the user, the
// server's time and this desktop's name. Answers the administration's
// TransNum. What is left of the line is read again inside the transaction
// by the one rule of what is left (charges::IssueLeft: its issue less what
// came back, the doses given, what was received from the patient and the
// unused or going-home quantity; and what is left of its slip's issue,
// returns asked of the pharmacy included; the issues that name no slip are
// one issue of the item): a quantity above it, or a dose on no line of the
// admission, is refused (MoreThanLeft) and nothing is written. Only the
// dose's own line and issue are read: the window wrote the stay's lines
// when it opened.
QString saveAdministration(db::Connection &conn, const Administration &a, const std::optional<AdvanceEntry> &advance);

// What Entry for Administered Medicines' Update writes back of a medicine
// line, as its list showed it: row `row` of
// STATION..sp_Nurse_GetPatientMedicines' result (the quantity received from
// the patient and the doctor's order date). Empty for a row not in the list.
db::LoadedRecord listedLineRecord(const db::Recordset &list, int row);
// The same of the admission's line with that request number as the list
// shows it now; empty when the list has no such line.
db::LoadedRecord listedLine(db::Connection &conn, const QString &admissionId, const db::Decimal &lineRequestNum);

// The quantity received from the patient and the doctor's order date (none
// clears it) of the admission's line with that request number, written
// under the admission's hold (a dose decides from what was received) only
// while the line is still as `shown` (listedLineRecord of the row the window
// showed): answers nothing when written, else the line as it is now, with
// nothing written.
std::optional<db::LoadedRecord> updatePatientMedicine(db::Connection &conn, const QString &admissionId,
                                                      const db::Decimal &lineRequestNum, const db::LoadedRecord &shown,
                                                      const db::Decimal &receivedFromPatient,
                                                      const std::optional<QDateTime> &orderDate, const QString &userId);
// The same from the line as it is listed now (for a caller that shows
// nothing); when another desktop changes it in between, throws DbError
// (db::changedElsewhereText()) and writes nothing.
void updatePatientMedicine(db::Connection &conn, const QString &admissionId, const db::Decimal &lineRequestNum,
                           const db::Decimal &receivedFromPatient, const std::optional<QDateTime> &orderDate,
                           const QString &userId);

// The unused or going-home quantity of an issue on its stock-card row. It
// may not pass what is left of the line once its doses are given, nor what
// is left of its issue (charges::IssueLeft: the issues that name no slip
// are one issue of the item), both read again inside the transaction; a
// quantity above it is refused (MoreThanLeft) unless it only lowers the
// quantity the row already keeps. The row is found by its sequence number
// and slip, an empty slip matching none, and written only while it keeps
// the quantity read (and, when given, the quantity `shown` as the window
// showed it): otherwise answers false, nothing stored. A line or row not
// found throws (MoreThanLeft or db::DbError), nothing stored.
bool saveUnusedQuantity(db::Connection &conn, const QString &admissionId, const QString &itemCode,
                        const db::Decimal &sequenceNumber, const QString &refNum, const db::Decimal &quantity,
                        const std::optional<db::Decimal> &shown = std::nullopt);

// What Entry for Administered Medicines tells when, at opening, another
// desktop's save of the stay kept its medicine lines past the wait: the
// list shows the lines already written, which may not be all of them.
QString linesNotBroughtUpToDateText();
// What the dose's save tells when another desktop gave a dose of the line
// after the window showed it and less is left than the quantity typed.
QString doseGivenElsewhereText();

// The quantity an amount given stands for: amount given / current amount ×
// the quantity left. None when the current amount is not above 0 or a value
// is not a number.
std::optional<db::Decimal> advanceQuantity(const QString &amountAdministered, const QString &currentAmount,
                                           const db::Decimal &quantityLeft);

} // namespace supplies
