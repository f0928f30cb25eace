#pragma once

#include "charges/ChargeRevocation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace ui {
class FlexGrid;
}

namespace charges {

// Lays the charge and receivable windows' entry grid out empty: one line
// numbered firstNumber, the headings, the widths (amounts shown as the
// settings say, the dosage column when the hospital shows it).
void layOutEntryGrid(ui::FlexGrid &grid, const QString &firstNumber);

// Fills a window's list of the charges the ward posted to an admission: one
// line a charge with its charge date as the reprint hands it on, under the
// list's headings and widths. False, with the list down to one empty row and
// disabled, when there is none or they could not be read (the error said).
// times receives each line's charge date.
bool loadPostedCharges(ui::FlexGrid &list, const QString &hospitalNumber, const QString &admissionId,
                       QList<QDateTime> &times);

// A negative line (a return) in red.
void colourNegativeCharges(ui::FlexGrid &list);

// The list's line as text; none when the list is disabled (no charges) or
// the row is not a data row.
std::optional<PostedCharge> postedChargeAt(const ui::FlexGrid &list, int row);

} // namespace charges
