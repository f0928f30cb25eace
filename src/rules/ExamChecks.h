#pragma once

#include "platform/db/Decimal.h"

#include <QString>
#include <optional>

// The questions every ordering window asks before it adds an exam, a supply
// or a medicine to a patient's order. All run on the shared connection and
// let a database error reach the caller.
//
// Calling order: IsExamAlreadyRequested first; only when it answers False,
// IsExamRepeatRefused. When either answers True the item is not added.

// True when the same item of the same section is requested for the admission
// and still pending; the nurse has then been told when it was requested
// ("Confirmation", OK only). The three values are trimmed.
bool IsExamAlreadyRequested(const QString &admissionId, const QString &itemCode, const QString &sectionCode);

// True when the item was processed today and the nurse answered No to doing
// it again; False when it was not, or the nurse chose to repeat it.
bool IsExamRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &sectionCode);

// Both, in that order, as an ordering window asks them of an exam before it
// adds it: they are the line rows of the exam order's list
// (rules::examOrderGates), which its save asks again under its hold. Nothing
// when the exam is not to be ordered; else what the nurse's answer stood on
// (rules::GateLine::repeatSeen), which the order row keeps so that the save
// lets the exam through over the processing she chose to repeat and no
// other.
std::optional<QString> examMayBeOrdered(const QString &admissionId, const QString &examCode,
                                        const QString &sectionCode);

// The largest quantity that may be ordered of a laboratory or x-ray exam:
// the catalogue's MaxQty for an exam that is both a procedure and of open
// quantity, else 1 (also for a code not in the catalogue, and for an open-
// quantity procedure without a MaxQty).
db::Decimal GetLabExamMaxQty(const QString &examCode);
db::Decimal GetXrayExamMaxQty(const QString &examCode);
db::Decimal GetUltrasoundMaxQty(const QString &examCode);
