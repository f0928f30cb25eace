#pragma once

#include "assessments/CashAssessmentLines.h"
#include "charges/ChargeEntry.h"
#include "charges/ChargeLines.h"
#include "charges/LineEntry.h"
#include "platform/db/Decimal.h"
#include "platform/ui/CellTable.h"
#include "rules/RateLookups.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;
class clsCodeSearch;

// The line entry of the clinical-department assessment: the lines of exams
// and services of the clinical sections, typed department, code, quantity
// into the entry grid (17 columns: the assessment grid's 15 with the
// specimen in 15 and the exam remarks in 16).
namespace assessments {

// What the exam remarks dialog leaves for the line it was opened for: the
// specimen of a laboratory exam and the remarks (apostrophes as backticks,
// line breaks as blanks). Emptied whenever the dialog opens.
inline QString gClinicalSpecimenId;
inline QString gClinicalRemarks;

// The remarks and specimen of one exam line.
struct ExamRemarks {
    QString specimenId;
    QString remarks;
};

// One examination family of the clinical sections: the department code,
// the code-search kind of its catalogue and the record's name member.
struct ExamFamily {
    const char *department;
    int kind;
    const char *nameMember;
};

// The family of a department code (trimmed); none outside the eight.
const ExamFamily *examFamilyOf(const QString &department);

// The professional fee of an exam for the price class of a room: 0 when
// the room has no class, the exam no fee for it, or on any error.
db::Decimal GetProfessionalFeeByClass(const QString &roomId, const QString &examCode);
// The fee for the room of the assessment's patient.
db::Decimal GetExamProfessionalFee(const QString &examCode, const QString &roomId);

// The code search of start-up (gCodeSearch); throws db::DbError when it is
// missing.
clsCodeSearch &clinicalCodeSearch();

// Makes sure the code search knows every listing the clinical entry asks
// for: services (kind 21) and the eight exam families.
void registerClinicalListings();

class ClinicalAssessmentLines : public charges::LineEntry {
public:
    ClinicalAssessmentLines(ui::CellTable &table, const charges::ChargeContext &context,
                            QWidget *dialogParent = nullptr);

    // The line counter: the number of the last line appended.
    int lineCounter = 1;

    // The columns the cursor passes over on the row: 0, 3 and 6, and 5
    // unless the row's department is exactly "MD".
    QList<int> skippedFor(int row) const;

    // The step of Enter in the code column.
    charges::EntryOutcome codeStep(int row, const QString &text) { return itemStep(row, text); }

    // After an Enter that was not stopped: appends a line when the row is
    // complete and answers the cell the cursor goes to (row, column).
    QPair<int, int> afterEnter(int row, int col);

    // CompleteRow: department, code, quantity, unit price and amount cells
    // hold text, the price and the amount above 0. QualifiedRow: any of the columns 1 to 16 holds something.
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    bool CheckDepartment(const QString &code) const;
    // AddRow: a new numbered line at the end, when the row is complete and
    // the last line is not an unfinished one.
    void AddRow(int row);
    // Removes the line (F3): the first line is emptied, any other removed.
    void removeLine(int row);
    // Ignore: the first line emptied in every column, every other removed.
    void ignoreAll();
    // Delete: the line removed (the only one emptied), the others numbered
    // 1, 2, 3, ...
    void deleteLine(int row);

    // The remarks dialog of an exam line (exam code, department); the
    // window's own dialog unless a test puts another answer here.
    std::function<ExamRemarks(const QString &examCode, const QString &department)> askRemarks;

protected:
    clsCodeSearch &codeSearch() const override;
    void priceItem(int row, const components::DrugItem &item) override;
    void priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept) override;
    // The service and examination look-up of a clinical section.
    charges::EntryOutcome serviceItem(int row, const QString &text, const QString &dept) override;
    QString quantityRefusal(int row, const QString &dept, const db::Decimal &quantity) const override;
    bool quantityChecksStock(const QString &dept) const override;

private:
    void finishExamLine(int row);
    // The line's price for the patient: the record's rate of the class, or
    // the ICU rate while the clinical ICU rates are on, with the
    // international tenth last; plus, for a laboratory exam priced at its
    // class, the exam's professional fee. None leaves the line to be
    // refused (false).
    bool priceLine(int row, const clsCodeSearch::clsListingRecord &record, const rules::PatientPricing &prices,
                   bool professionalFee);
    void emptyColumns(int row, int from, int to);

    const charges::ChargeContext &m_ctx;
};

} // namespace assessments
