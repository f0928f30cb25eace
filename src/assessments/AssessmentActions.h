#pragma once

#include "assessments/AssessmentCore.h"
#include "platform/ui/MessageBox.h"

#include <functional>
#include <optional>

class QWidget;
namespace ui {
class FlexGrid;
}

// The steps of an assessment window around the core: the save after the
// window's own checks, the slip, reprint and revocation of a list row.
namespace assessments {

// Writes the grid's complete lines (the sign-in and requesting doctor are
// done; header.userId is the signed-in user), then stages and shows the slip
// when slips are printed. Refusals and failures show their box and answer no
// value: no counter row ("No chargeslip sequence number set for NWX."), no
// complete line (`blankMessage`), a failing write (the common error box;
// nothing stays written, the lines stay in the grid).
std::optional<SavedAssessment> saveAssessment(const ui::CellTable &grid, Kind kind, const AssessmentHeader &header,
                                              const charges::ChargeContext &context, const QString &blankMessage,
                                              const QString &slipRemarks = {}, bool modalViewer = false);

// Reprint of a list row (its number, date-time text and status): refused
// for a revoked assessment, asks the sign-in, stages and shows the slip as
// "REPRINTED COPY". False when nothing was shown.
bool reprintAssessment(const charges::ChargeContext &context, const QString &number, const QString &dateText,
                       const QString &status, QWidget *parent = nullptr, const QString &remarks = {});

// Lays an assessment window's entry grid out empty: one line, the
// headings, the widths (the settings read again for the amounts; columns
// past the amount's helpers hidden).
void layOutAssessmentGrid(ui::FlexGrid &grid, int columns);

// The revocation once it is decided on: the sign-in, asked again until the
// user gives up (retryIcon is that question's icon), the right 22, then the
// revocation (writeAssessmentRevocation). True when it was revoked; an
// assessment another desktop revoked or the cashier processed meanwhile is
// refused through `refuse` (told the state found); a failure shows the
// common error box.
bool signAndRevoke(const QString &admissionId, const QString &reference, QWidget *parent, ui::Icon retryIcon,
                   const std::function<void(AssessState)> &refuse);

// Revocation of a list row: refused for a processed or revoked assessment,
// then the cancellation sign-in (with its reason) and right 22. True when
// the revoke procedure ran. An assessment found otherwise under the hold
// (revoked, processed or gone since the list was read) is refused, and
// `listOutdated` then runs: the list shows what is no longer so.
bool revokeAssessment(const QString &admissionId, const QString &reference, const QString &status,
                      QWidget *parent = nullptr, const std::function<void()> &listOutdated = {});

} // namespace assessments
