/*
 * Carries out what a user asks of an assessment window: saving the entry grid, reprinting a slip,
 * revoking a number and laying the grid out empty. The checks and their boxes are here, while the
 * writing is left to the core functions. Reprint and revocation ask for a sign-in themselves,
 * whereas the save expects it done; all three then read the validated user from shared globals.
 */
#include "assessments/AssessmentActions.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/frmTransaction_UserValidation.h"

namespace assessments {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kSlip = QStringLiteral("Assessment_Slip_BlankForm.rpt");

} // namespace

std::optional<SavedAssessment> saveAssessment(const ui::CellTable &grid, Kind kind, const AssessmentHeader &header,
                                              const charges::ChargeContext &context, const QString &blankMessage,
                                              const QString &slipRemarks, bool modalViewer)
{
    try {
        bool anyComplete = false;
        // Row 0 holds the headings, so lines count from 1. The check comes before the database is
        // touched, so a grid without a complete line draws no slip number.
        for (int r = 1; r < grid.rows(); ++r)
            anyComplete = anyComplete || charges::CompleteRow(grid, r);
        if (!anyComplete) {
            ui::msgBox(blankMessage, ui::Buttons::Ok, ui::Icon::Information, kNotification);
            return std::nullopt;
        }
        db::Connection &conn = shell::connection();
        if (!charges::hasSlipCounter(conn)) {
            ui::msgBox(QStringLiteral("No chargeslip sequence number set for NWX."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return std::nullopt;
        }
        const QDateTime now = GetServerDateTime();
        const SavedAssessment saved = writeAssessment(conn, grid, kind, header, now, gStationCode);
        // The slip is staged before the report opens, and only after writeAssessment has
        // committed. It names the user from the sign-in globals, not from header.userId, so no
        // other sign-in may come between the caller's and this point.
        if (gIsPrintChargeSlip && !saved.number.isEmpty()) {
            stageSlip(conn, saved.number);
            OpenCrystalReport(reportTemplatePath(kSlip), slipValues(context, saved.number, now, gValidatedUserId,
                                                                    gValidatedUserName, false, slipRemarks));
            ShowCrystalReport(false, QStringLiteral("Print Assessment Slip"), false, modalViewer);
        }
        return saved;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return std::nullopt;
}

bool reprintAssessment(const charges::ChargeContext &context, const QString &number, const QString &dateText,
                       const QString &status, QWidget *parent, const QString &remarks)
{
    if (stateOf(status) == AssessState::Revoked) {
        ui::msgBox(QStringLiteral("Can't reprint this asssessment. It is already been REVOKED."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return false;
    }
    try {
        // Without a valid sign-in the question appears: Yes opens the sign-in again, any other
        // answer ends with false. Past the loop the globals name the user the slip will carry.
        while (!frmTransaction_UserValidation::ask(parent)) {
            if (ui::msgBox(QStringLiteral("Can't reprint this assessment. ") + QStringLiteral("\r\n")
                               + QStringLiteral("Are you sure you want to reprint this assessment?"),
                           ui::Buttons::YesNo, ui::Icon::Information, kConfirmation)
                != ui::Answer::Yes)
                return false;
        }
        if (!gIsPrintChargeSlip)
            return false;
        stageSlip(shell::connection(), number);
        // The slip carries the date and time of the list row, parsed back from its text, not the
        // time of the reprint.
        const QDateTime when = text::parseOldDateTime(dateText.trimmed());
        OpenCrystalReport(reportTemplatePath(kSlip), slipValues(context, number.trimmed(), when, gValidatedUserId,
                                                                gValidatedUserName, true, remarks));
        ShowCrystalReport(false, QStringLiteral("REPrint Assessment Slip"), false, false);
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

namespace {

// Shows why an assessment in that state cannot be revoked; false when it is
// still open.
bool refusedAs(AssessState state)
{
    switch (state) {
    case AssessState::Revoked:
        ui::msgBox(QStringLiteral("Can't revoke this Assessment. It is already been REVOKED."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return true;
    case AssessState::Given:
        ui::msgBox(QStringLiteral("Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
        return true;
    // stateOf never answers Missing, so this case is reached only after the lines have been read
    // again from the database.
    case AssessState::Missing:
        ui::msgBox(missingAssessmentText(), ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
        return true;
    case AssessState::Open:
        break;
    }
    return false;
}

} // namespace

// The state is judged twice. The list's status text turns away a row already shown as closed
// before any sign-in; writeAssessmentRevocation then reads the lines again, since they may have
// changed while the list stood open.
bool revokeAssessment(const QString &admissionId, const QString &reference, const QString &status, QWidget *parent,
                      const std::function<void()> &listOutdated)
{
    if (refusedAs(stateOf(status)))
        return false;
    // refusedAs is called here for its box alone, because signAndRevoke itself answers false after
    // a refusal.
    return signAndRevoke(admissionId, reference, parent, ui::Icon::Question, [&listOutdated](AssessState s) {
        refusedAs(s);
        if (listOutdated)
            listOutdated();
    });
}

void layOutAssessmentGrid(ui::FlexGrid &grid, int columns)
{
    grid.clearGrid();
    grid.setRows(2);
    grid.setCols(columns);
    for (int c = 0; c < columns; ++c)
        grid.setTextMatrix(1, c, QString());
    grid.setFormatString(QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "));
    grid.setTextMatrix(1, 0, QStringLiteral(" 1"));
    // The item's name gives way to the quantity, price and amount.
    grid.setFreeTextColumn(3);
    grid.setColWidthTwips(4, 1000);
    // Column 3 is measured here, before it gets its final width below, so these lines must keep
    // their order. With a measured 2400 twips, column 0 gets 2400 / 3 + 50 = 850 and columns 1 and
    // 2 get 2 * 850 - 300 = 1400 each.
    const int col0 = grid.colWidthTwips(3) / 3 + 50;
    grid.setColWidthTwips(0, col0);
    grid.setColWidthTwips(1, 2 * col0 - 300);
    grid.setColWidthTwips(2, 2 * col0 - 300);
    grid.setColWidthTwips(3, 4 * grid.colWidthTwips(4));
    // The settings are loaded before gIsShowAmount is read, so a changed setting shows at the next
    // layout. Hidden columns keep their place at width 0, and the column numbers stay the same.
    LoadSettings(true);
    grid.setColWidthTwips(5, gIsShowAmount ? 1000 : 0);
    grid.setColWidthTwips(6, gIsShowAmount ? 1000 : 0);
    for (int c = 7; c <= 10; ++c)
        grid.setColWidthTwips(c, 1);
    for (int c = 11; c < columns; ++c)
        grid.setColWidthTwips(c, 0);
}

bool signAndRevoke(const QString &admissionId, const QString &reference, QWidget *parent, ui::Icon retryIcon,
                   const std::function<void(AssessState)> &refuse)
{
    try {
        while (!frmTransaction_UserValidation::ask(parent, 1)) {
            if (ui::msgBox(QStringLiteral("Selected Assessment(s) were not revoked. ") + QStringLiteral("\r\n")
                               + QStringLiteral("Are you sure you want to revoke this Assessment(s)?"),
                           ui::Buttons::YesNo, retryIcon, kConfirmation)
                != ui::Answer::Yes)
                return false;
        }
        // The right is checked for the user who has just signed in, so this can only follow the
        // sign-in loop.
        if (!CheckUserRight(QStringLiteral("22"), gValidatedUserId)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return false;
        }
        const AssessState found = writeAssessmentRevocation(shell::connection(), admissionId, reference,
                                                            gValidatedUserId, gValidationRemarks);
        // Open is the success answer: it is the state the lines were in when the revocation ran.
        // Any other state means it was refused, and the caller's callback decides what to show.
        if (found == AssessState::Open)
            return true;
        refuse(found);
        return false;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

} // namespace assessments
