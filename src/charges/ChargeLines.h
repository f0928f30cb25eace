#pragma once

#include "patients/ChartTargets.h"
#include "platform/db/Decimal.h"
#include "platform/ui/CellTable.h"
#include "rules/SaveGates.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace components {
class AdmissionRecord;
}

// The charge lines of the entry grid (ChargeLine, 19 text columns) and the
// row rules the line entry, the posting and the packages share.
namespace charges {

enum ChargeCol {
    colNumber = 0,
    colDept = 1,
    colCode = 2,
    colDescription = 3,
    colQuantity = 4,
    colUnitPrice = 5,
    colAmount = 6,
    colLocation = 7,
    colARCode = 8,
    colSpare9 = 9,
    colBasePrice = 10,
    colPsiFlag = 11,
    colInitialPsi = 12,
    colLastPsi = 13,
    colTank = 14,
    colPackage = 15,
    colSpare16 = 16,
    // Hidden: the posting of the item today that the nurse chose to repeat
    // over (rules::GateLine::repeatSeen).
    colRepeatSeen = 17,
    colDosage = 18,
    kChargeColumns = 19,
};

// The patient and ward a charge window acts on: copied from the chart when
// the window opens, so that the window keeps its patient whatever the chart
// or the patient list do meanwhile.
struct ChargeContext {
    patients::PatientHeader header;
    // lblDeptCode: the station code when the chart opened the window.
    QString deptCode;
    // The codes of the department list (lvwDepartments).
    QStringList departments;
    QString membership;
    QString admissionType;
    QString accountCompany;
    // The chart's own record of the admission (re-read before a service is
    // priced; its room goes with a revoked service). May be null in tests.
    std::shared_ptr<components::AdmissionRecord> admission;

    const QString &admissionId() const { return header.txtId; }
    const QString &hospitalNumber() const { return header.txtPno; }
    const QString &roomId() const { return header.txtRoom; }
    // "O" for an admission number ending in "B", else "I".
    QString patientType() const;
    // The room of the admission record when there is one, else the header's.
    QString admissionRoom() const;
};

// The leading number of a cell (an empty cell reads 0).
db::Decimal cellNumber(const ui::CellTable &t, int row, int col);
QString plain(const db::Decimal &d);

// CompleteRow: unit price and amount above 0, quantity, item code and
// department not empty.
bool CompleteRow(const ui::CellTable &t, int row);
// QualifiedRow: any of the columns 1 to 18 holds something.
bool QualifiedRow(const ui::CellTable &t, int row);
// IsPackageRow: the row carries a package code.
bool IsPackageRow(const ui::CellTable &t, int row);
// Check_Code: another row (not the current one, not the last one) has the
// same department and item code.
bool Check_Code(const ui::CellTable &t, int currentRow, const QString &code);
// HasDuplicateRows: two rows with the same department, item code and
// description (all trimmed). Blank rows never count.
bool HasDuplicateRows(const ui::CellTable &t);
// CheckDepartment: the trimmed code is one of the department list's.
bool CheckDepartment(const QStringList &departments, const QString &code);
// The row as its kind's line rows ask about it.
rules::GateLine gateLine(const ui::CellTable &t, int row);
// Every complete row (CompleteRow), as the save posts them.
rules::GateLines completeLines(const ui::CellTable &t);

} // namespace charges
