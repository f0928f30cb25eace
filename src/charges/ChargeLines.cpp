/*
 * Supplies the row rules and cell readers for the entry grid's text, so that line entry and
 * posting judge a line alike. Numbers are parsed from the cells whenever they are asked for;
 * nothing is cached. CompleteRow decides which rows completeLines hands to the save's checks, and
 * gateLine puts a row into the form those checks take. Row 0 is the heading, so the row loops
 * start at 1.
 */
#include "charges/ChargeLines.h"

#include "platform/components/PatientSearch.h"
#include "platform/text/OldForms.h"
#include "rules/AccountChecks.h"

#include <QSet>

namespace charges {

QString ChargeContext::patientType() const
{
    return rules::isOutPatientNumber(header.txtId) ? QStringLiteral("O") : QStringLiteral("I");
}

QString ChargeContext::admissionRoom() const
{
    // A blank room on the record counts as none and falls back to the header's room.
    if (admission && !admission->Room().RoomID.trimmed().isEmpty())
        return admission->Room().RoomID;
    return header.txtRoom;
}

db::Decimal cellNumber(const ui::CellTable &t, int row, int col)
{
    return text::leadingNumber(t.cell(row, col));
}

QString plain(const db::Decimal &d)
{
    return d.toPlainString();
}

bool CompleteRow(const ui::CellTable &t, int row)
{
    // The quantity is tested for emptiness only, so a quantity of 0 is stopped by its amount of 0,
    // not by its own cell.
    return cellNumber(t, row, colUnitPrice) > db::Decimal() && cellNumber(t, row, colAmount) > db::Decimal()
           && !t.cell(row, colQuantity).isEmpty() && !t.cell(row, colCode).isEmpty() && !t.cell(row, colDept).isEmpty();
}

bool QualifiedRow(const ui::CellTable &t, int row)
{
    // Starts past column 0, whose line number alone does not make a row a used one.
    for (int c = 1; c < kChargeColumns; ++c) {
        if (!t.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool IsPackageRow(const ui::CellTable &t, int row)
{
    return !t.cell(row, colPackage).trimmed().isEmpty();
}

// The code comes from the caller and the department from the current row, so a code can be tested
// before it is written to the row.
bool Check_Code(const ui::CellTable &t, int currentRow, const QString &code)
{
    const QString dept = t.cell(currentRow, colDept).trimmed();
    for (int r = 1; r < t.lastRow(); ++r) {
        if (r == currentRow)
            continue;
        if (t.cell(r, colDept).trimmed() == dept && t.cell(r, colCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

bool HasDuplicateRows(const ui::CellTable &t)
{
    // Whole keys are compared: a key inside another row's key, or across two
    // rows, is no duplicate.
    QSet<QString> seen;
    for (int r = 1; r < t.rows(); ++r) {
        const QString dept = t.cell(r, colDept).trimmed();
        const QString code = t.cell(r, colCode).trimmed();
        const QString desc = t.cell(r, colDescription).trimmed();
        if (dept.isEmpty() && code.isEmpty() && desc.isEmpty())
            continue;
        // The separator keeps the field borders apart: AB with C and A with BC would otherwise
        // give the same key.
        const QString key = dept + QChar(0x1F) + code + QChar(0x1F) + desc;
        if (seen.contains(key))
            return true;
        seen.insert(key);
    }
    return false;
}

bool CheckDepartment(const QStringList &departments, const QString &code)
{
    const QString c = code.trimmed();
    // A blank code is refused before the loop, where a blank list entry would match it.
    if (c.isEmpty())
        return false;
    for (const QString &d : departments) {
        if (d.trimmed() == c)
            return true;
    }
    return false;
}

rules::GateLine gateLine(const ui::CellTable &t, int row)
{
    rules::GateLine l;
    l.row = row;
    l.dept = t.cell(row, colDept).trimmed();
    l.code = t.cell(row, colCode).trimmed();
    l.description = t.cell(row, colDescription);
    l.location = t.cell(row, colLocation).trimmed();
    l.quantity = cellNumber(t, row, colQuantity);
    // Carries the repeat already accepted on this row into the checks.
    l.repeatSeen = t.cell(row, colRepeatSeen);
    return l;
}

rules::GateLines completeLines(const ui::CellTable &t)
{
    rules::GateLines lines;
    for (int r = 1; r < t.rows(); ++r)
        if (CompleteRow(t, r))
            lines.push_back(gateLine(t, r));
    return lines;
}

} // namespace charges
