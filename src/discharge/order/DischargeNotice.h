#pragma once

#include "platform/db/LoadedRecord.h"
#include "rules/SaveGates.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace discharge {

// The ward's one discharge notice per admission, through which the
// discharge order reaches billing. The ward writes S (saved) and F (final);
// billing moves it on to P (processed: the patient may go home), Y (the
// processing sheet was forwarded) or R (revoked).
struct NoticeRecord {
    bool exists = false;
    // The state as read: a Null state is one blank; empty when there is no
    // notice.
    QString state;
    QDateTime billUpTo;
    // Invalid (Null) for an order without operation.
    QDateTime operationDate;
    QDateTime orderedDate;
    QDateTime noticeDate;
    QString procedures;
    QString medicalFees;
    QString remarks;
    QString finalDiagnosis;

    // The state letter compared by the windows (blanks trimmed).
    QString letter() const { return state.trimmed(); }
};

// The values of one send, in the procedure's order. Dates travel as
// date-times.
struct NoticeValues {
    QString admissionId;   // the chart's admission number, untrimmed
    QString user;          // the nurse who signed in for this send
    QDateTime noticeDate;  // the server's time of the click
    QDateTime orderedDate;
    QDateTime billUpTo;
    QDateTime operationDate;  // passed also without operation
    QString finalDiagnosis;
    QString operation;        // empty without operation
    QString medicalFees;
    QString remarks;
    QString status;           // "S" or "F"
    QString patientName;      // trimmed
    QString patientType;      // "I" or "O"
    bool autoOrderTime = false;
};

// What a write found when it re-read the notice inside its transaction.
enum class WriteOutcome {
    Written,
    // The notice is no longer the one the window opened with (billing
    // processed it, another desktop wrote it): nothing was written.
    Changed,
};

// What a final send is allowed on, by the window's switches: the list
// rules::dischargeOrderGates, which the chart and the window ask before the
// sign-in box and the send asks again inside its held transaction (another
// desktop may have saved a request, opened a tank or saved an assessment in
// between); a row that no longer holds throws rules::SaveRefused.
using SendGates = rules::DischargeOrderSettings;

// The text shown when a write finds the notice changed under the window.
QString noticeChangedMessage();

class DischargeNotice {
public:
    // STATION..Nurse_CheckDcrNotice for the trimmed admission number.
    static NoticeRecord check(db::Connection &conn, const QString &admissionId);
    // STATION..Nurse_SendDcrNotice, inside the write of a compare of the
    // notice (writeIfUnchanged and the saves built on it); called outside
    // one, it runs in a compare of its own against the notice as it is now.
    static void send(db::Connection &conn, const NoticeValues &values);
    // Billing..sp_Billing_RevokeHBPS for the trimmed admission number; the
    // same rule as send.
    static void revoke(db::Connection &conn, const QString &admissionId, const QString &user, const QString &reason);

    // What a window compares of the notice it opened with: its presence,
    // state letter and notice date.
    static db::LoadedRecord compared(const NoticeRecord &notice);

    // The admission held, re-reads the notice; when it is still the one
    // read at opening, runs `write` (which may send, revoke and write the
    // order's own rows through db::writeBack) and commits, answering
    // nothing. Otherwise writes nothing and answers the notice as compared
    // now. Errors roll back and pass to the caller.
    static std::optional<db::LoadedRecord> writeIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening,
                                                            const QString &admissionId,
                                                            const std::function<void()> &write);

    // One transaction: re-read the notice, then send. Changed rolls back and
    // writes nothing; a database error rolls back and passes to the caller.
    // A final send ("F") asks its list (SendGates) after the notice, in the
    // list's order: rules::SaveRefused, nothing written.
    static WriteOutcome sendIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening, const NoticeValues &values,
                                        const SendGates &gates = {});
    // The same for the revoke.
    static WriteOutcome revokeIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening, const QString &admissionId,
                                          const QString &user, const QString &reason);
};

// Unpaid cash-assessment lines of the admission in the department;
// database errors pass to the caller.
bool hasUnpaidAssessments(db::Connection &conn, const QString &admissionId, const QString &deptCode);
// An oxygen tank still open at the admission's bedside.
bool hasOpenOxygenTank(db::Connection &conn, const QString &admissionId);

// The two discharge order windows.
using OrderWindow = rules::DischargeOrderWindow;

// A window's message for a write that was refused (not Written).
QString refusalText(OrderWindow window, WriteOutcome outcome);

// Which of a window's buttons the notice state enables. The plain window has
// no Save.
struct NoticeButtons {
    bool save = false;
    bool send = false;
    bool revoke = false;
    friend bool operator==(const NoticeButtons &, const NoticeButtons &) = default;
};

// The buttons for a notice: `exists` false is no notice; `letter` the
// trimmed state. The client site turns on the case-rate Save for F and P at
// "TQZ" (compared as stored).
NoticeButtons buttonsFor(OrderWindow window, bool exists, const QString &letter, const QString &clientName);

// The NOTICE DATE panel: the notice date as "mm/dd/yyyy hh:mm:ss AM/PM" for
// a notice in F or P, else empty.
QString noticeDateText(const NoticeRecord &notice);

// The automatic close of both windows: the state read at opening is kept
// (emptied when there was no notice, so that nothing carries over from an
// earlier patient), and each tick closes the window when it is exactly "Y".
class NoticeWatch : public QObject {
    Q_OBJECT
public:
    explicit NoticeWatch(QObject *parent = nullptr);

    void keep(const NoticeRecord &notice) { m_kept = notice.exists ? notice.state : QString(); }
    const QString &kept() const { return m_kept; }

    // Starts the ticks (every second unless a test sets another interval).
    void start(int intervalMs = 1000);
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }
    QTimer &timer() { return m_timer; }

    // One tick: answers whether the window must close (the timer is then
    // stopped and forwarded() emitted).
    bool tick();

signals:
    void forwarded();

private:
    QTimer m_timer;
    QString m_kept;
};

} // namespace discharge
