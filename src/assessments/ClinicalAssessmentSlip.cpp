/*
 * Prints a listed clinical assessment again or revokes one, working from the text of a status-list
 * row that the caller passes in. Both paths refuse on the listed status first, then ask the user,
 * then act. Reprinting signs the user in, stages the number and opens the report; revoking hands
 * over to signAndRevoke along with the same refusal messages. For a reprint, false covers refusal,
 * cancelling and failure alike.
 */
#include "assessments/ClinicalAssessmentSlip.h"

#include "assessments/AssessmentActions.h"
#include "assessments/AssessmentCore.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QStringList>

namespace assessments {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// One pass from row 1 collects the lines in list order. Two rows numbered 15, both of department
// LAB, with remarks "fasting" and "urgent" give "FOR LAB: fasting, FOR LAB: urgent". A row with
// empty remarks still adds its "FOR LAB: " part.
QString clinicalReprintRemarks(const ui::CellTable &list, int currentRow)
{
    const QString number = list.cell(currentRow, 6).trimmed();
    QStringList parts;
    for (int r = 1; r < list.rows(); ++r) {
        if (list.cell(r, 6).trimmed() == number)
            parts << QStringLiteral("FOR ") + list.cell(r, 3) + QStringLiteral(": ") + list.cell(r, 12);
    }
    return parts.join(QStringLiteral(", "));
}

bool reprintClinicalAssessment(const charges::ChargeContext &context, const QString &number, const QString &dateText,
                               const QString &status, const QString &remarks, QWidget *parent)
{
    try {
        if (stateOf(status) == AssessState::Revoked) {
            ui::msgBox(QStringLiteral("Can't reprint this asssessment. It is already been REVOKED."), ui::Buttons::Ok,
                       ui::Icon::Exclamation, kNotification);
            return false;
        }
        // The sign-in repeats until it succeeds or the user answers anything but Yes. The
        // validated user's id and name go onto the slip below, so they may be read only after this
        // loop.
        while (!frmTransaction_UserValidation::ask(parent)) {
            if (ui::msgBox(QStringLiteral("Can't reprint this assessment. ") + kCrLf
                               + QStringLiteral("Are you sure you want to reprint this assessment?"),
                           ui::Buttons::YesNo, ui::Icon::Information, kConfirmation)
                != ui::Answer::Yes)
                return false;
        }
        // With slip printing switched off, nothing is staged or shown and the caller gets false,
        // although the sign-in has already taken place.
        if (!gIsPrintChargeSlip)
            return false;
        // The number is staged before the report opens, and slipValues gets the same trimmed text,
        // so padding from the list cell reaches neither.
        stageSlip(shell::connection(), number.trimmed());
        const QDateTime when = text::parseOldDateTime(dateText.trimmed());
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Assessment_Slip_BlankForm.RPT")),
                          slipValues(context, number.trimmed(), when, gValidatedUserId, gValidatedUserName, true,
                                     remarks));
        ShowCrystalReport(false, QStringLiteral("Reprint Assessment Slip"), false, true);
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

namespace {

// Shows why a clinical assessment in that state cannot be revoked; false
// when it is still open.
bool clinicalRefusedAs(AssessState state)
{
    switch (state) {
    case AssessState::Given:
        ui::msgBox(QStringLiteral("Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
        return true;
    case AssessState::Revoked:
        ui::msgBox(QStringLiteral("Can't revoke this assessment. It is already been REVOKED."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return true;
    case AssessState::Missing:
        ui::msgBox(missingAssessmentText(), ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
        return true;
    // The one state that shows no message and lets the revocation go on to its question.
    case AssessState::Open:
        break;
    }
    return false;
}

} // namespace

bool revokeClinicalAssessment(const QString &admissionId, const QString &reference, const QString &label,
                              const QString &status, QWidget *parent)
{
    // Judging by the listed text first spares the user the question and the sign-in when the row
    // already shows a final state.
    if (clinicalRefusedAs(stateOf(status)))
        return false;
    if (ui::msgBox(QStringLiteral("Are you sure you want to revoke ") + label + QStringLiteral("?"), ui::Buttons::YesNo,
                   ui::Icon::Information, kConfirmation)
        != ui::Answer::Yes)
        return false;
    // The callback gives signAndRevoke the same wording for a state it reports. Its bool is
    // dropped because only the message matters there.
    return signAndRevoke(admissionId, reference, parent, ui::Icon::Information,
                         [](AssessState s) { clinicalRefusedAs(s); });
}

} // namespace assessments
