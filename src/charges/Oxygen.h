#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace db {
class Connection;
}

// Oxygen tanks of the ward (STATION..tbOpenCloseTank) and the mailbox of the
// pressure-reading dialog.
namespace charges {
struct ChargeContext;
}

// The consumed pressure of the last reading saved in frmPSIReading; 0 after
// Close. Openers set it to 0 before they show the dialog.
inline qint32 gConsumedPsi = 0;

namespace charges {

// Whether the admission has an oxygen tank open (rules::hasOpenOxygenTank
// on the shared connection). False on a database error.
bool HasOpenTank(const QString &admissionId);
// The line entry's refusal of the tank item while a tank is open, and the
// posting's when one was opened since (critical, "Warning").
QString openTankMessage();
// Whether a tank was opened with that slip for the admission, open or not.
// False on a database error.
bool HasTankRecord(const QString &slipNumber, const QString &admissionId);
// Whether no tank of that slip is open. Unless silent, a closed tank is told
// ("Sorry, this tank is already closed."). A database error shows the common
// error box and answers False.
bool IsTankClosed(const QString &slipNumber, const QString &admissionId, bool silent);

// Close Tank for the posted line (department, item code and slip of the
// list's current row): refuses a line that is not the tank item and a tank
// already closed, asks to confirm and for the sign-in, then charges the
// consumption and closes the tank at the server's time in one transaction.
// Answers whether the tank was closed.
bool closeTank(const ChargeContext &context, const QString &department, const QString &itemCode,
               const QString &slipNumber, QWidget *parent);

// Close Tank's writes, in one transaction holding the admission: decides
// there whether the slip's tank is still open (another desktop may have
// closed it since the window looked), then charges the consumption and
// closes it at `now()`, signed by `userId`. Answers the refusal the window
// shows ("Sorry, this tank is already closed.", nothing written) or empty
// when it closed the tank. Database errors pass to the caller.
QString writeTankClosing(db::Connection &conn, const QString &admissionId, const QString &slipNumber,
                         const QString &userId, const std::function<QDateTime()> &now);

// The PSI consumption as a whole number, halves to the even neighbour.
qint32 roundConsumed(const QString &consumedText);

} // namespace charges
