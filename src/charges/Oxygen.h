#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// Oxygen tanks of the ward (STATION..tbOpenCloseTank) and the mailbox of the
// pressure-reading dialog.
namespace charges {
struct ChargeContext;
}

// The consumed pressure of the last reading saved in frmPSIReading; 0 after
// Close. Openers set it to 0 before they show the dialog.
inline qint32 gConsumedPsi = 0;

namespace charges {

// Whether the admission has an oxygen tank open. False on a database error.
bool HasOpenTank(const QString &admissionId);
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

// The PSI consumption as a whole number, halves to the even neighbour.
qint32 roundConsumed(const QString &consumedText);

} // namespace charges
