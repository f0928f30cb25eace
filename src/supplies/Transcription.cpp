/*
 * Runs the typing of transcription lines and then saves or revokes them. Enter in the edit box
 * reaches enter(), which checks the text for its column, writes the cells and answers where the
 * cursor goes; the line state lives in the grid's cells, with the unit price and generic flag in
 * columns of their own. A line counts once CompleteRow accepts it, and the same test decides when
 * a new line is appended and which lines are saved. Saving and revoking each work under the
 * admission's hold.
 */
#include "supplies/Transcription.h"

#include "charges/LineEntry.h"
#include "charges/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/MessageBox.h"
#include "rules/RateLookups.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Settings.h"

#include <optional>

namespace supplies {

namespace {

void info(const QString &text, ui::Icon icon = ui::Icon::Information)
{
    ui::msgBox(text, ui::Buttons::Ok, icon, QStringLiteral("Notification"));
}

// A refusal: the cursor stays where it is and, unless clearBox is set, the typed text remains for
// correction.
RequestOutcome stay(int row, int col, bool clearBox = false)
{
    RequestOutcome o;
    o.stopped = true;
    o.row = row;
    o.col = col;
    o.clearBox = clearBox;
    return o;
}

} // namespace

// The table is kept by reference and must outlive this object.
TranscriptionEntry::TranscriptionEntry(ui::CellTable &table, const QString &admissionId)
    : m_t(table), m_admission(admissionId)
{
}

// Only an empty cell counts as missing, so an amount of "0" is filled and a generic line can be
// complete. A row outside the grid's lines is simply not complete.
bool TranscriptionEntry::CompleteRow(int row) const
{
    if (row < 1 || row > m_t.lastRow())
        return false;
    for (int c : {rcCode, rcDosage, rcQuantity, rcAmount})
        if (m_t.cell(row, c).isEmpty())
            return false;
    return true;
}

bool TranscriptionEntry::hasCompleteLine() const
{
    for (int r = 1; r <= m_t.lastRow(); ++r)
        if (CompleteRow(r))
            return true;
    return false;
}

bool TranscriptionEntry::RowHasEntries(int row) const
{
    return ui::rowHasEntry(m_t, row);
}

// Nothing is appended while the last line is unfinished, so repeated steps on a finished line do
// not pile up empty ones. The number comes from m_counter, not from the row count: it starts at 1,
// so the first appended line gets 2.
void TranscriptionEntry::AddRow(int row)
{
    if (m_t.rows() > 2 && !CompleteRow(m_t.lastRow()))
        return;
    if (!CompleteRow(row))
        return;
    ++m_counter;
    m_t.appendRow();
    m_t.setCell(m_t.lastRow(), rcNo, QString::number(m_counter));
}

bool TranscriptionEntry::IsItemInGrid(int row, const QString &code) const
{
    for (int r = 1; r < m_t.lastRow(); ++r)
        if (r != row && m_t.cell(r, rcCode).trimmed() == code.trimmed())
            return true;
    return false;
}

// With 2 and 5 in the skip list the cursor runs 1, 3, 4, 6 and then to column 1 of the next line.
RequestOutcome TranscriptionEntry::movingOn(int row, int col)
{
    if (col < 7 && CompleteRow(row))
        AddRow(row);
    RequestOutcome o;
    if (col >= rcRemarks) {
        o.row = row < m_t.lastRow() ? row + 1 : row;
        o.col = rcCode;
        return o;
    }
    o.row = row;
    // Kept when no column to the right takes the box.
    o.col = col;
    for (int c = col + 1; c <= rcRemarks; ++c) {
        if (!ExcemptCol(c)) {
            o.col = c;
            break;
        }
    }
    return o;
}

RequestOutcome TranscriptionEntry::enter(int row, int col, const QString &text)
{
    switch (col) {
    case rcCode:
        return codeStep(row, text);
    case rcDescription:
    case rcRemarks:
        m_t.setCell(row, col, text);
        return movingOn(row, col);
    case rcDosage: {
        auto *cs = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
        if (!cs)
            throw db::DbError(QStringLiteral("The code search (Varnel.clsCodeSearch) is not available."));
        if (!cs->SearchListing(text, clsCodeSearch::Dosages)) {
            info(QStringLiteral("Dosage code does not exist."));
            return stay(row, col);
        }
        const auto &dosage = cs->Record(clsCodeSearch::Dosages);
        m_t.setCell(row, rcDosage, dosage.ResultCode);
        // Replaces any quantity typed before: a Frequency of 3 at a unit price of 12.50 makes the
        // amount 3 times 12.50. An empty Frequency leaves the quantity empty and the line
        // incomplete.
        const QString quantity = dosage.field(QStringLiteral("Frequency")).trimmed();
        m_t.setCell(row, rcQuantity, quantity);
        // The dosage's quantity is the line's quantity, so the amount follows.
        m_t.setCell(row, rcAmount, text::plainNumber(text::leadingNumber(quantity)
                                                     * text::leadingNumber(m_t.cell(row, tcUnitPrice))));
        return movingOn(row, col);
    }
    // Both refusals return before a cell is written, so the earlier quantity and amount stay as
    // they were.
    case rcQuantity: {
        const db::Decimal value = text::leadingNumber(text);
        if (charges::isTooLargeQuantity(text)) {
            info(charges::tooLargeQuantityText());
            return stay(row, col);
        }
        if (value <= db::Decimal()) {
            info(QStringLiteral("Quantity should be greater than zero(0)."));
            return stay(row, col);
        }
        m_t.setCell(row, rcQuantity, text);
        m_t.setCell(row, rcAmount, text::plainNumber(value * text::leadingNumber(m_t.cell(row, tcUnitPrice))));
        return movingOn(row, col);
    }
    // Other columns have no step of their own; the text is not stored.
    default:
        return movingOn(row, col);
    }
}

// Settles the typed text in order: "00" passes by, text that is no positive number goes to the
// pick-list, then a generic is tried if the setting allows, then a single item. The line's cells
// are written only after the refusals of the chosen route are past.
RequestOutcome TranscriptionEntry::codeStep(int row, QString text)
{
    if (text.trimmed() == QLatin1String("00")) {
        RequestOutcome o = movingOn(row, rcCode);
        o.clearBox = true;
        return o;
    }
    // Slot 1 makes the cursor skip the description from now on, going from code to dosage. A list
    // put in place of the default needs at least two entries for this.
    excluded[1] = rcDescription;
    bool picked = false;
    // "125" is looked up directly, while an empty box or a name opens the list with that text as
    // its search.
    if (text::leadingNumber(text) <= db::Decimal()) {
        auto *list = dynamic_cast<components::DrugList *>(gOrderDrugList.get());
        if (!list)
            throw db::DbError(QStringLiteral("The item pick-list is not available."));
        // The list shows the price the line will take for this stay.
        text = list->ShowList(text, false, QString(), rules::itemRule(m_admission, QStringLiteral("PH")));
        if (text.isEmpty())
            return stay(row, rcCode);
        picked = true;
    }
    components::Drug &drug = charges::drug();
    // A generic has no price of its own here. The zeros are written out so that the amount counts
    // as filled, and any later quantity times 0 stays 0.
    if (gIsByGeneric && drug.SearchGeneric(text)) {
        const auto &g = drug.Generic();
        m_t.setCell(row, rcCode, text);
        m_t.setCell(row, rcDescription, g.GenericName + QStringLiteral("(") + g.ClassificationName + QStringLiteral(")"));
        m_t.setCell(row, rcAmount, QStringLiteral("0"));
        m_t.setCell(row, tcUnitPrice, QStringLiteral("0"));
        m_t.setCell(row, tcGenericFlag, QStringLiteral("1"));
        RequestOutcome o = movingOn(row, rcCode);
        o.boxText = text;
        return o;
    }
    const std::optional<components::DrugItem> item = drug.SearchDrug(text, QString());
    if (!item) {
        info(QStringLiteral("Code does not exist."));
        return stay(row, rcCode);
    }
    if (item->Status) {
        info(picked && gIsByGeneric ? QStringLiteral("Record is inactive. Please check build file of items.")
                                    : QStringLiteral("Record is inactive. Please check build of items."),
             ui::Icon::Exclamation);
        return stay(row, rcCode);
    }
    // Compares the code the search returned, not the typed text.
    if (IsItemInGrid(row, item->DrugCode)) {
        info(QStringLiteral("Can't request the same medicine."));
        return stay(row, rcCode, true);
    }
    m_t.setCell(row, rcCode, item->DrugCode);
    m_t.setCell(row, rcDescription, item->DrugName);
    // The stay's price of the item, as the request entries and the bill
    // give it.
    const QString price = text::plainNumber(rules::sellingPrice(rules::itemRule(m_admission, QStringLiteral("PH")), *item));
    // The amount starts as the price of one unit; the price is also kept apart so that later
    // dosage and quantity steps can multiply from it again.
    m_t.setCell(row, rcAmount, price);
    m_t.setCell(row, tcUnitPrice, price);
    // These defaults complete the line at once, so movingOn below may already append the next one.
    // A quantity of 1 agrees with the amount just set.
    if (gIsByGeneric) {
        m_t.setCell(row, rcDosage, QStringLiteral("PRN"));
        m_t.setCell(row, rcQuantity, QStringLiteral("1"));
    } else {
        m_t.setCell(row, tcGenericFlag, QStringLiteral("0"));
    }
    RequestOutcome o = movingOn(row, rcCode);
    o.boxText = item->DrugCode;
    return o;
}

// `entry` must work on the same table as `t`, because completeness is read from its table and the
// values from `t`. With no complete line the answer is empty.
QString saveTranscription(db::Connection &conn, const TranscriptionSaveInput &in, const ui::CellTable &t,
                          const TranscriptionEntry &entry)
{
    QString number;
    db::Transaction tx(conn, db::Hold::admission(in.admissionId));
    for (int r = 1; r <= t.lastRow(); ++r) {
        if (!entry.CompleteRow(r))
            continue;
        // Drawn at the first complete line, so a grid without one uses up no number. The counter
        // comes back already raised: 501 gives "AS500".
        if (number.isEmpty())
            number = QStringLiteral("AS")
                     + QString::number(conn.drawNextNumber(QStringLiteral("BILLING..tbAssessmentNum"),
                                                           QStringLiteral("AssessmentNum"))
                                       - 1);
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
                           {in.hospitalNumber, in.admissionId, QStringLiteral("I"), t.cell(r, rcCode),
                            t.cell(r, rcAmount), t.cell(r, rcQuantity), t.cell(r, rcDosage), QStringLiteral(" "),
                            in.serverNow, QStringLiteral("PH"), in.attendingDoctorCode, QStringLiteral(" "),
                            in.employeeCode, t.cell(r, rcRemarks), t.cell(r, rcDescription), in.stationCode,
                            QStringLiteral("Y"), t.cell(r, tcGenericFlag).trimmed(), number, in.room});
    }
    // Makes the lines and the raised counter permanent together.
    tx.commit();
    return number;
}

// "REVOKED" must match exactly, capitals included, while "OR" is only a prefix, so "OR123" also
// counts as processed.
QString transcriptionRefusal(const QString &status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("REVOKED"))
        return QStringLiteral("Can't Revoke this Transcription! It is already been REVOKED.");
    if (s.startsWith(QLatin1String("OR")))
        return QStringLiteral("Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY.");
    return QString();
}

QString revokeTranscriptionLine(db::Connection &conn, const QString &admissionId, const QString &itemCode,
                                const QString &transcriptionNumber)
{
    const QString id = admissionId.trimmed();
    const QString item = itemCode.trimmed();
    const QString number = transcriptionNumber.trimmed();
    // The state the window revoked on: the line on its list, neither
    // revoked nor processed. Its status is read again under the hold, as
    // the window's list words it: another desktop or the pharmacy may have
    // settled it since. The list's positions: the item code third, the
    // transcription number fifth, the status seventh.
    constexpr int kItem = 2, kNumber = 4, kStatus = 6;
    db::LoadedRecord shown;
    // An empty refusal stands for a revocable line; any other reading differs from this record and
    // stops the write.
    shown.set(QStringLiteral("Listed"), true).set(QStringLiteral("Refusal"), QString());
    const auto read = [&](db::Connection &c) {
        const db::Recordset listed = c.callProcedure(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {id});
        db::LoadedRecord now;
        // A result with fewer than seven columns is not searched and so reads as not listed. The
        // first row matching both item and number decides.
        for (int r = 0; listed.fieldCount() > kStatus && r < listed.recordCount(); ++r)
            if (listed.displayText(r, kItem).trimmed() == item && listed.displayText(r, kNumber).trimmed() == number)
                return now.set(QStringLiteral("Listed"), true)
                    .set(QStringLiteral("Refusal"), transcriptionRefusal(listed.displayText(r, kStatus)));
        return now.set(QStringLiteral("Listed"), false);
    };
    const std::optional<db::LoadedRecord> changed =
        db::writeBackIfUnchanged(conn, db::Hold::admission(id), shown, read, [&] {
            db::callWrittenBack(conn, QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"), {id, item, number});
        });
    // No record back means the line was as expected and the revoke was carried out.
    if (!changed)
        return QString();
    // Asked before the refusal, since a record for an unlisted line carries none.
    if (!changed->value(QStringLiteral("Listed")).toBool())
        return QStringLiteral("This transcription is no longer on the list; nothing was revoked.");
    return changed->text(QStringLiteral("Refusal"));
}

} // namespace supplies
