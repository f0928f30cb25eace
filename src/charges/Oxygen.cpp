/*
 * Answers whether an admission's oxygen tanks are open or closed, and closes a tank while charging
 * what it used. The questions run on the shared connection and turn a database error into false.
 * closeTank leads the user through the checks, the confirmation and the sign-in, then leaves the
 * decision to writeTankClosing, which looks again inside its own transaction. roundConsumed stands
 * apart and turns a reading's text into a whole number.
 */
#include "charges/Oxygen.h"

#include "charges/ChargeLines.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "rules/SaveGates.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"

#include <limits>

namespace charges {

namespace {

// Shared by the early look in IsTankClosed and the final one in writeTankClosing, so the user
// reads the same words whichever finds the tank closed.
const QString kTankClosed = QStringLiteral("Sorry, this tank is already closed.");

// Takes the connection as a parameter so that writeTankClosing can ask within its transaction.
// Errors are not caught here, as the two callers treat them differently.
bool slipTankOpen(db::Connection &conn, const QString &slipNumber, const QString &admissionId)
{
    return !conn.open(QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNum = ? AND Refnum = ? AND Status = 1"),
                      {admissionId, slipNumber})
                .isEmpty();
}

} // namespace

QString openTankMessage()
{
    return rules::openTankRefusal().text;
}

bool HasOpenTank(const QString &admissionId)
{
    try {
        return rules::hasOpenOxygenTank(shell::connection(), admissionId);
    } catch (const db::DbError &) {
        return false;
    }
}

bool HasTankRecord(const QString &slipNumber, const QString &admissionId)
{
    // Has no test on Status, unlike slipTankOpen, so a closed tank counts too.
    try {
        return !shell::connection()
                    .open(QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNum = ? AND Refnum = ?"),
                          {admissionId, slipNumber})
                    .isEmpty();
    } catch (const db::DbError &) {
        return false;
    }
}

bool IsTankClosed(const QString &slipNumber, const QString &admissionId, bool silent)
{
    // A slip that never had a tank also counts as closed, since only a row with Status 1 makes it
    // open. False can mean an open tank or an error; after an error closeTank goes on to its
    // question, and the write makes its own check.
    try {
        const bool open = slipTankOpen(shell::connection(), slipNumber, admissionId);
        if (!open && !silent)
            ui::msgBox(kTankClosed, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
        return !open;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
}

bool closeTank(const ChargeContext &context, const QString &department, const QString &itemCode,
               const QString &slipNumber, QWidget *parent)
{
    // Both the department and the item must match. The line's values are trimmed first because
    // padded codes would otherwise fail the exact comparison.
    if (department.trimmed() != QLatin1String("OX") || gParameters.OXTankItemCode() != itemCode.trimmed()) {
        ui::msgBox(QStringLiteral("Please select oxygen tank to close."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Notification"));
        return false;
    }
    // A hint: the save decides again under the admission's hold.
    if (IsTankClosed(slipNumber, context.admissionId(), false))
        return false;
    if (ui::msgBox(QStringLiteral("Are you sure you want to close this tank?"), ui::Buttons::YesNo,
                   ui::Icon::Information, QStringLiteral("Confirmation"), 1)
        != ui::Answer::Yes)
        return false;
    // The sign-in has to come before the write, which signs the closing with gValidatedUserId.
    if (!frmTransaction_UserValidation::ask(parent))
        return false;
    try {
        // The time is passed as a function so that it is fetched when the row is updated, not
        // before the wait for the admission's hold.
        const QString refusal = writeTankClosing(shell::connection(), context.admissionId(), slipNumber,
                                                 gValidatedUserId, [] { return GetServerDateTime(); });
        if (!refusal.isEmpty()) {
            ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
            return false;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
    ui::msgBox(QStringLiteral("Tank successfully closed."), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Notification"));
    return true;
}

QString writeTankClosing(db::Connection &conn, const QString &admissionId, const QString &slipNumber,
                         const QString &userId, const std::function<QDateTime()> &now)
{
    // Both refusals return without reaching commit, and the promise that nothing is written then
    // rests on that. The hold must be taken before the tank is looked at, or the answer could be
    // out of date by the time of the charge.
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    // The consumption is charged once: a tank another desktop closed since
    // the window looked is not charged again.
    if (!slipTankOpen(conn, slipNumber, admissionId))
        return kTankClosed;
    conn.callProcedure(QStringLiteral("Station..Nurse_ComputePipeOxygen"), {admissionId});
    // Repeats Status = 1 so that only an open tank is closed. With no row changed, the consumption
    // just computed must not be committed either.
    if (db::changeWhere(conn,
                        QStringLiteral("Update Station..tbOpenCloseTank Set CloseBy = ?, Status = 0, ClosingTime = ? "
                                       "Where IDNum = ? And RefNum = ? And Status = 1"),
                        {userId, now(), admissionId, slipNumber})
        == 0)
        return kTankClosed;
    tx.commit();
    return {};
}

qint32 roundConsumed(const QString &consumedText)
{
    const db::Decimal v = text::leadingNumber(consumedText.trimmed());
    const std::int64_t units = v.units();
    const std::int64_t whole = units / db::Decimal::kFactor;
    const std::int64_t rest = units % db::Decimal::kFactor;
    std::int64_t r = whole;
    const std::int64_t half = db::Decimal::kFactor / 2;
    if (rest > half || (rest == half && (whole % 2) != 0))
        ++r;
    else if (rest < -half || (rest == -half && (whole % 2) != 0))
        --r;
    // Results outside the 32-bit range are held at its ends, as a plain cast would change the
    // number.
    if (r > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (r < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

} // namespace charges
