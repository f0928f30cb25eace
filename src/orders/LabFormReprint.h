#pragma once

#include <QString>

class frmFinal;

namespace orders {

// Prints again, straight to the printer, the laboratory request form of the
// chart's posted laboratory exams of one key (a charge slip or a laboratory
// reference number): this desktop's request-form rows of the signed-in
// employee are refilled in one transaction, then the form is printed marked
// STAT when any of its exams is STAT, with the section of the last exam.
// `printWindow` chooses the printing-of-request-form flavour: each row's
// priority written as STAT/ROUTINE and the admission's account (the reprint
// list writes the priority flag as posted and the patient's own account).
// Nothing happens when the key has no posted exam. Errors reach the caller.
struct LabFormReprint {
    QString templateFile;  // "LabRequestForm_Reprint.RPT" or "LabRequestForm.RPT"
    QString caption;
    bool printWindow = false;
};
bool reprintLabRequestForm(frmFinal &chart, const QString &key, const LabFormReprint &how);

} // namespace orders
