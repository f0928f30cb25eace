#pragma once

#include "platform/db/Decimal.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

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

// One line of a doctor grid: its row number (stored as the line's order),
// the doctor's code ("0" for a doctor typed by name), the name and the
// amount as shown ("4,500"). Lines without a code are kept so that totals
// and order numbers stay those of the grid.
struct DoctorFeeLine {
    int row = 0;
    QString doctorId;
    QString name;
    QString amount;
};
QVector<DoctorFeeLine> doctorLinesOf(const ui::FlexGrid &grid);
// The whole-number total of the amounts, each running sum rounded to a whole
// number.
qint64 totalPF(const QVector<DoctorFeeLine> &lines);
// The same total of a doctor grid's Amount column (column 2).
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

// One data row of the final-diagnosis grid.
struct DiagnosisLine {
    QString chosenDescription; // the description picked for a procedure row's diagnosis
    QString icd;
    QString rvs;
    QString description;       // the diagnosis, or the procedure on a procedure row
    QString caseRate;          // the package's name, or "No case rate."
    CaseTag tag = CaseTag::None;
};
QVector<DiagnosisLine> diagnosisLinesOf(const ui::FlexGrid &grid, const QVector<CaseTag> &tags);

// The discharge order as the nurse has entered it, read from the window in
// one go before it is checked and stored.
struct CaseRateOrderValue {
    QString admissionId;
    QString patientName;
    // Which parts the window shows: the diagnosis grid instead of the typed
    // diagnosis, the doctor grids instead of the typed fees.
    bool diagnosisLayout = false;
    bool feeLayout = false;

    QVector<DiagnosisLine> diagnoses;
    QVector<DoctorFeeLine> caseRate1Doctors;
    QVector<DoctorFeeLine> caseRate2Doctors;
    QVector<DoctorFeeLine> otherDoctors;
    // The least totals of the case-rate doctors.
    qint64 caseRate1PF = 0;
    qint64 caseRate2PF = 0;

    QString typedDiagnosis;
    QString typedFees;
    bool withOperation = false;
    QString typedOperation;

    QDateTime ordered;
    QDate billUpTo;
    QDateTime operation;
    QString remarks;

    // The billing checklist, when the nurse may tick it: the item numbers
    // marked done.
    bool checklistEditable = false;
    QList<qint64> checklistDone;
};

// The texts a save or send builds from the order.
// One line per doctor line with an ID (case rate 1, 2, then the others):
// the name, 15 blanks, the amount as shown; lines joined by CR LF.
QString feesText(const CaseRateOrderValue &order);
// "description(RVS)" of each procedure row, joined by "; ".
QString operationText(const CaseRateOrderValue &order);
// The ICD description of each row with an ICD code, joined by "; ".
QString finalDiagnosisText(const CaseRateOrderValue &order);

} // namespace discharge
