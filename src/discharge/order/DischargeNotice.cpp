/*
 * Reads a patient's discharge notice, writes it only while it is unchanged, and derives window
 * state from it. Sends and revokes pass through writeIfUnchanged, which re-reads the notice with
 * check, compares both readings through compared and then runs the write it was given. The
 * remaining functions turn the state letter into buttons and texts without touching the database.
 * NoticeWatch works apart from these, on the state text handed to it by keep.
 */
#include "discharge/order/DischargeNotice.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "shell/CommonBoxes.h"

namespace discharge {

QString noticeChangedMessage()
{
    return QStringLiteral("The discharge notice of this patient has changed since this window was opened. "
                          "Please close the window and open the discharge order again.");
}

NoticeRecord DischargeNotice::check(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {admissionId.trimmed()});
    NoticeRecord notice;
    // Without a row the defaults stand: exists is false, the state is empty and the dates are
    // invalid.
    if (rs.eof())
        return notice;
    notice.exists = true;
    QVariant state = rs.value(QStringLiteral("RecordStatus"));
    // Stored untrimmed. The button rules use letter(), which trims, while NoticeWatch compares
    // this raw text.
    notice.state = NullToSpace(state);
    notice.billUpTo = rs.dateTime(QStringLiteral("BillUpTo"));
    notice.operationDate = rs.dateTime(QStringLiteral("OperationDate"));
    notice.orderedDate = rs.dateTime(QStringLiteral("OrderedDate"));
    notice.noticeDate = rs.dateTime(QStringLiteral("Noticedate"));
    notice.procedures = rs.text(QStringLiteral("procedures"));
    notice.medicalFees = rs.text(QStringLiteral("medicalfees"));
    notice.remarks = rs.text(QStringLiteral("Remarks"));
    notice.finalDiagnosis = rs.text(QStringLiteral("FinalDiagnosis"));
    return notice;
}

// Runs in two passes when called on its own: the first finds no write in progress and hands
// writeIfUnchanged a callback that calls send again; the second, now inside that write, skips the
// branch and reaches the procedure. revoke is built the same way.
void DischargeNotice::send(db::Connection &conn, const NoticeValues &v)
{
    // Called on its own, it is a compare of its own against the notice as
    // it is now, under the admission's hold.
    if (!db::writingBack(conn)) {
        writeIfUnchanged(conn, check(conn, v.admissionId), v.admissionId, [&] { send(conn, v); });
        return;
    }
    // The values go by position, so their order must stay that of the procedure. The admission
    // number is passed as the chart holds it, whereas check and revoke trim it.
    db::callWrittenBack(conn, QStringLiteral("STATION..Nurse_SendDcrNotice"),
                        {v.admissionId, v.user, v.noticeDate, v.orderedDate, v.billUpTo, v.operationDate,
                         v.finalDiagnosis, v.operation, v.medicalFees, v.remarks, v.status, v.patientName.trimmed(),
                         v.patientType, db::Null, v.autoOrderTime ? 1 : 0});
}

void DischargeNotice::revoke(db::Connection &conn, const QString &admissionId, const QString &user,
                             const QString &reason)
{
    if (!db::writingBack(conn)) {
        writeIfUnchanged(conn, check(conn, admissionId), admissionId, [&] { revoke(conn, admissionId, user, reason); });
        return;
    }
    db::callWrittenBack(conn, QStringLiteral("Billing..sp_Billing_RevokeHBPS"), {admissionId.trimmed(), user, reason});
}

// Without a notice only "exists" is set, so two readings that both found none are equal, and a
// notice created in between makes a difference. Using letter() keeps padding blanks from counting
// as a change. Edits to other fields, such as the remarks, are not compared.
db::LoadedRecord DischargeNotice::compared(const NoticeRecord &notice)
{
    db::LoadedRecord record;
    record.set(QStringLiteral("exists"), notice.exists);
    if (notice.exists) {
        record.set(QStringLiteral("state"), notice.letter());
        record.set(QStringLiteral("noticeDate"), notice.noticeDate);
    }
    return record;
}

std::optional<db::LoadedRecord> DischargeNotice::writeIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening,
                                                                  const QString &admissionId,
                                                                  const std::function<void()> &write)
{
    // Both sides of the comparison are built by compared, so they hold the same fields. The
    // re-read uses the connection it is handed, which keeps it within the write that holds the
    // admission.
    return db::writeBackIfUnchanged(
        conn, db::Hold::admission(admissionId), compared(atOpening),
        [&admissionId](db::Connection &c) { return compared(check(c, admissionId)); }, write);
}

WriteOutcome DischargeNotice::sendIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening,
                                              const NoticeValues &values, const SendGates &gates)
{
    const auto changed = writeIfUnchanged(conn, atOpening, values.admissionId, [&] {
        // The gates come before send in the same callback, so a refusal thrown here means that
        // send is not reached. A notice saved with "S" skips them.
        if (values.status.trimmed() == QLatin1String("F"))
            rules::checkAgain(conn, rules::dischargeOrderGates(gates),
                              {values.admissionId, values.patientName, QString()});
        send(conn, values);
    });
    return changed ? WriteOutcome::Changed : WriteOutcome::Written;
}

WriteOutcome DischargeNotice::revokeIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening,
                                                const QString &admissionId, const QString &user, const QString &reason)
{
    const auto changed =
        writeIfUnchanged(conn, atOpening, admissionId, [&] { revoke(conn, admissionId, user, reason); });
    return changed ? WriteOutcome::Changed : WriteOutcome::Written;
}

bool hasUnpaidAssessments(db::Connection &conn, const QString &admissionId, const QString &deptCode)
{
    return rules::hasUnpaidAssessments(conn, admissionId, deptCode);
}

bool hasOpenOxygenTank(db::Connection &conn, const QString &admissionId)
{
    return rules::hasOpenOxygenTank(conn, admissionId);
}

// The window parameter has no name because both windows share one text. Written gives an empty
// string.
QString refusalText(OrderWindow, WriteOutcome outcome)
{
    switch (outcome) {
    case WriteOutcome::Written:
        break;
    case WriteOutcome::Changed:
        return noticeChangedMessage();
    }
    return {};
}

// The three flags are save, send and revoke, in that order. For "F" the plain window gets {false,
// true, true}; the case-rate window gets {false, false, true}, or {true, false, true} at "TQZ". A
// missing notice must be handled first, since its empty letter would otherwise fall through to the
// last return and enable Revoke. A Null state, trimmed to an empty letter, does end there.
NoticeButtons buttonsFor(OrderWindow window, bool exists, const QString &letter, const QString &clientName)
{
    const bool tqz = clientName == QLatin1String("TQZ");
    const bool plain = window == OrderWindow::Plain;
    if (!exists)
        return plain ? NoticeButtons{false, true, false} : NoticeButtons{true, true, false};
    if (letter == QLatin1String("S"))
        return plain ? NoticeButtons{false, true, true} : NoticeButtons{true, true, false};
    if (letter == QLatin1String("F"))
        return plain ? NoticeButtons{false, true, true} : NoticeButtons{tqz, false, true};
    if (letter == QLatin1String("P"))
        return plain ? NoticeButtons{false, false, false} : NoticeButtons{tqz, false, false};
    if (letter == QLatin1String("R"))
        return plain ? NoticeButtons{false, false, false} : NoticeButtons{true, false, false};
    // Y and any letter billing may add later.
    return plain ? NoticeButtons{false, true, true} : NoticeButtons{true, true, true};
}

QString noticeDateText(const NoticeRecord &notice)
{
    if (!notice.exists)
        return QString();
    const QString letter = notice.letter();
    if (letter == QLatin1String("F") || letter == QLatin1String("P"))
        return text::usDateTime(notice.noticeDate);
    return QString();
}

NoticeWatch::NoticeWatch(QObject *parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("Timer1"));
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void NoticeWatch::start(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    m_timer.start();
}

bool NoticeWatch::tick()
{
    // Looks only at the text set by keep and reads nothing from the database. A padded "Y " does
    // not count.
    if (m_kept != QLatin1String("Y"))
        return false;
    // Stopped before the signal goes out: a slot may open a message box, whose event loop would
    // otherwise let further ticks emit forwarded() again.
    m_timer.stop();
    emit forwarded();
    return true;
}

} // namespace discharge
