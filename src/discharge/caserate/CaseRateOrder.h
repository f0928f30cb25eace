#pragma once

#include "platform/db/Decimal.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace ui {
class FlexGrid;
}

namespace discharge {

// The case-rate tag of a final-diagnosis row. It is a value of the row; the
// row's colour is painted from it.
enum class CaseTag { None, First, Second };

// The tag colours of the grid and its legend.
QColor caseTagColor(CaseTag tag);
// The database's case type of a tag ("1", "2" or "").
QString caseTypeOf(CaseTag tag);
CaseTag caseTagFromType(const QString &caseType);

// The Amount editor's text as it is typed: the whole part grouped by
// thousands whatever was typed before ("1,2345" -> "12,345"), a typed
// decimal point and the digits after it kept as they stand so that typing
// can go on ("1234." -> "1,234.", "1234.5" -> "1,234.5"); "0" stays "0".
// Enter lays the amount out as a whole number.
QString typedAmountText(const QString &typed);
// Rounds to a whole number, halves to the even number.
qint64 roundHalfEven(const db::Decimal &value);

// The whole-number total of a doctor grid's Amount column (column 2), each
// running sum rounded to a whole number.
qint64 ComputeTotalPF(const ui::FlexGrid &grid);

// The totals of the tagged rows of the final-diagnosis grid.
struct CaseRateTotals {
    db::Decimal hospitalFee;
    db::Decimal professionalFee;
    // The least totals the doctors of case rate 1 and 2 must be given.
    qint64 caseRate1PF = 0;
    qint64 caseRate2PF = 0;
};
// `tags[r]` is the tag of data row r of `grid` (index 0 unused).
CaseRateTotals computeCaseRateTotals(const ui::FlexGrid &grid, const QVector<CaseTag> &tags);

// The texts a save or send builds from the grids.
// One line per doctor line with an ID: the name, 15 blanks, the amount as
// shown; lines joined by CR LF.
QString feesText(const QList<const ui::FlexGrid *> &grids);
// "description(RVS)" of each procedure row, joined by "; ".
QString operationText(const ui::FlexGrid &dx);
// The ICD description of each row with an ICD code, joined by "; ".
QString finalDiagnosisText(const ui::FlexGrid &dx);

} // namespace discharge
