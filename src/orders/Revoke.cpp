/*
 * Cancels a pending exam request picked in the chart's list. Its state is checked twice: before
 * the confirmation, to refuse early, and again under the admission's hold when the revoke is
 * written, because the dialogs leave time for another desktop to act. OrderEntry::revoke drives
 * both checks, and refuseByState words the refusal for either.
 */
#include "orders/OrderEntry.h"
#include "orders/OrderSave.h"
#include "orders/RequestLists.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/frmTransaction_UserValidation.h"

namespace {

void notify(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
}

// Tells the nurse why a request in that state cannot be revoked; False when
// it is still pending.
bool refuseByState(const db::Recordset &rs)
{
    // Needs a row to read; both callers rule out an empty recordset first. Any status other than
    // exactly R or X, a blank one included, counts as pending, the same test pendingOf makes
    // below.
    const QString status = rs.text(QStringLiteral("RecordStatus"));
    if (status == QLatin1String("R")) {
        notify(QStringLiteral("Item(s)/exam(s) requested has been revoked By: ") + rs.text(QStringLiteral("RevokeBy"))
               + QStringLiteral(" at ") + text::usDateTime(rs.dateTime(QStringLiteral("RevokeDate"))));
        return true;
    }
    if (status == QLatin1String("X")) {
        notify(QStringLiteral("Item(s)/exam(s) requested has been processed By: ") + rs.text(QStringLiteral("ProcessBy"))
               + QStringLiteral(" at ") + text::usDateTime(rs.dateTime(QStringLiteral("ProcessDate"))));
        return true;
    }
    return false;
}

} // namespace

bool IsRequestRevokeBlocked(const QString &requestNumber)
{
    const db::Recordset rs =
        shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Request"), {requestNumber.trimmed()});
    // A request that is not found is not blocked here; the second check, under the hold, reports
    // it as gone.
    if (rs.eof())
        return false;
    // Requests of another station may be revoked here only where patients
    // move with pending requests; a processed or revoked one never.
    if (rs.text(QStringLiteral("StationID")).trimmed() != gStationCode.trimmed()
        && !gIsAllowRoomTransferWithPendingRequest) {
        // Asked before the state, so a processed request of another station is refused for its
        // station, not for being processed.
        notify(QStringLiteral("You can't revoked item(s)/exam(s) requested from station: ")
               + rs.text(QStringLiteral("StationID")));
        return true;
    }
    return refuseByState(rs);
}

namespace orders {

std::optional<db::Recordset> revokeRequestIfPending(db::Connection &conn, const QString &admissionId,
                                                    const QString &requestNumber, const QString &userId,
                                                    const QString &remarks)
{
    // The list showed the request pending; it is revoked only while it
    // still is. A request that can no longer be found is not.
    db::Recordset state;
    // Reduces a reading to the one fact that matters, so other changed fields do not stop the
    // revoke. Without a row the record stays without a Pending field, which is different from
    // Pending being false.
    const auto pendingOf = [](const db::Recordset &rs) {
        db::LoadedRecord record;
        if (!rs.eof()) {
            const QString status = rs.text(QStringLiteral("RecordStatus"));
            record.set(QStringLiteral("Pending"), status != QLatin1String("R") && status != QLatin1String("X"));
        }
        return record;
    };
    // The expected side of the comparison is pending. A reading of R or X gives false and a
    // missing request gives no field, so neither matches and the revoke is not written.
    db::LoadedRecord shownPending;
    shownPending.set(QStringLiteral("Pending"), true);
    const auto changed = db::writeBackIfUnchanged(
        conn, db::Hold::admission(admissionId), shownPending,
        [&](db::Connection &c) {
            // Kept outside the lambda so that the caller gets the very reading that stopped the
            // revoke.
            state = c.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Request"), {requestNumber});
            return pendingOf(state);
        },
        [&] {
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"), {requestNumber, userId, remarks});
        });
    // The sense is easily misread: a returned recordset means nothing was written, and nullopt
    // means the request was revoked.
    if (changed)
        return state;
    return std::nullopt;
}

void OrderEntry::revoke(int row)
{
    ::ui::FlexGrid *g = grid("mshflexProcessed_1");
    try {
        if (!CheckUserRight(QStringLiteral("2"))) {
            notify(QStringLiteral("Sorry, you don't have access right to Cancel Requested Exams."));
            return;
        }
        // Row 0 holds the headings, and an empty list still shows one blank row, which the empty
        // description in column 1 gives away.
        if (row < 1 || row >= g->rows() || g->textMatrix(row, 1).isEmpty())
            return;
        // The request number is taken from the last column because the pending query selects
        // RequestNum last; a field added after it would be sent as the number instead.
        const QString requestNumber = g->textMatrix(row, g->cols() - 1).trimmed();
        const QString item = g->textMatrix(row, 1);
        const QString question = QStringLiteral("Are you sure you want to cancel ") + item + QLatin1Char('?');
        // A blocked request has already shown its reason, and the short circuit then skips the
        // question.
        bool go = !IsRequestRevokeBlocked(requestNumber)
                  && ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
                         == ui::Answer::Yes;
        // Each failed sign-in asks the question again. Failing once, answering Yes and then
        // signing in leaves go true; answering No ends the loop with go false.
        while (go && !frmTransaction_UserValidation::ask(&m_chart, 1))
            go = ui::msgBox(QStringLiteral("Request was not cancelled! \r\n") + question, ui::Buttons::YesNo,
                            ui::Icon::Question, QStringLiteral("Confirmation"))
                 == ui::Answer::Yes;
        if (go) {
            GetServerDateTime();
            // Another desktop may have processed or revoked it meanwhile.
            const std::optional<db::Recordset> state =
                revokeRequestIfPending(shell::connection(), m_chart.patient().admissionId, requestNumber,
                                       gValidatedUserId, gValidationRemarks);
            // An empty recordset means the request is gone, a filled one that it was already
            // revoked or processed. After a successful revoke neither branch runs, and the
            // reloaded list is the only sign.
            if (state && state->eof())
                notify(QStringLiteral("Item(s)/exam(s) requested can no longer be found. Nothing was cancelled."));
            else if (state)
                refuseByState(*state);
        }
    } catch (const std::exception &e) {
        const auto *dbe = dynamic_cast<const db::DbError *>(&e);
        ui::msgBox(QStringLiteral("Error while cancelling request. ")
                       + (dbe ? dbe->description() : QString::fromLocal8Bit(e.what())),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Warning"));
        // Leaves without the reload, so the lists stay as they were shown.
        return;
    }
    // Also reached after a No or a refusal, so a change made on another desktop shows up. It can
    // stand outside the try because Get_CanPenProc handles its own exceptions.
    orders::Get_CanPenProc(m_chart);
}

} // namespace orders
