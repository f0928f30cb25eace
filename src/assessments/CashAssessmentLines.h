#pragma once

#include "charges/ChargeEntry.h"
#include "charges/LineEntry.h"
#include "platform/db/Decimal.h"
#include "platform/ui/CellTable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace components {
class AdmissionRecord;
}

namespace assessments {

// The strict reading of a cell: a well-formed number, else 0 (an empty or
// non-numeric cell leaves the line's amount at 0, so it stays incomplete).
db::Decimal strictNumber(const QString &text);

// The line-entry engine of the cash assessment grid and the walk-in
// window's reduced copy of it. It works on the grid's rows (15 columns
// for the cash window, 11 for the walk-in); the window moves the cursor and
// the edit box by what each step answers.
//
// What the walk-in copy does differently: departments are the first two
// characters of its nine labels; no stock checks, no client-site or
// patient-type prices (the walk-in is priced as a visit of the ordinary
// class: an item at its second selling price, a service at its rate A); a doctor's line is "1" at "0" with no fee table; no oxygen
// reading or STAT question; its skipped columns follow the last department
// accepted rather than each line; a line is complete with a department,
// code, quantity and price, and an amount above 0 only while amounts are
// shown; no line limit; its own message texts.
class AssessmentLines : public charges::LineEntry {
public:
    enum class Variant { Cash, WalkIn };

    AssessmentLines(ui::CellTable &table, Variant variant, QWidget *dialogParent = nullptr);

    Variant variant() const { return m_variant; }

    // The department codes (cash: the list's codes; walk-in: the label
    // captions, of which the first two characters are the code).
    QStringList departments;
    // The patient the lines are priced for (cash window).
    QString admissionId;
    QString roomId;
    // "I" or "O", as the patient's class is asked for.
    QString patientType = QStringLiteral("I");
    std::shared_ptr<components::AdmissionRecord> admission;

    // ExcemptCol: the columns without the edit box.
    QList<int> excluded{0, 3, 6, 5};
    // The line counter: the number the last appended line shows.
    int lineCounter = 1;

    // The skipped columns of a line (cash: per line, on every cell entry;
    // the walk-in keeps the list its last department set).
    void setExcludedFor(int row);
    bool ExcemptCol(int col) const { return excluded.contains(col); }

    bool CheckDepartment(const QString &code) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    bool Check_Code(int currentRow, const QString &code) const;
    // Appends a numbered line when `row` is complete and the last line is
    // not an incomplete one (the caller applies the line limit).
    bool AddRow(int row);
    // The cash window's room for one more line (gAssessmentMaxItems; the
    // walk-in has no limit).
    bool hasRoomForLine() const;
    // Row 1 is emptied (its number too); any other row removes line 2.
    void DeleteRow(int row);
    // Whether the edit box may open on the cell (a line without department
    // past column 1, or without description past column 3, takes none).
    bool canPlaceBox(int row, int col) const;

    // After a step that went through: the line appended when it became
    // complete (within the limit), and the cell the cursor goes to.
    QPair<int, int> afterEnter(int row, int col);
    // Up (-1) or Down (+1) from a cell: the row to move to, or -1.
    int arrowTarget(int row, int col, int dir) const;

protected:
    QString patientAdmissionId() const override { return admissionId; }
    QString patientRoomId() const override { return roomId; }
    bool isDepartment(const QString &code) const override { return CheckDepartment(code); }
    rules::PatientPricing pricing() const override;
    pricing::ItemRule itemRule(int row) const override;
    void departmentAccepted(int row, const QString &text) override;
    void priceItem(int row, const components::DrugItem &item) override;
    void priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept) override;

private:
    bool isCash() const { return m_variant == Variant::Cash; }
    int lastColumn() const;

    Variant m_variant;
};

} // namespace assessments
