#include "discharge/order/DischargeNotice.h"

#include "platform/db/Connection.h"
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
    if (rs.eof())
        return notice;
    notice.exists = true;
    QVariant state = rs.value(QStringLiteral("RecordStatus"));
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

void DischargeNotice::send(db::Connection &conn, const NoticeValues &v)
{
    conn.callProcedure(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                       {v.admissionId, v.user, v.noticeDate, v.orderedDate, v.billUpTo, v.operationDate,
                        v.finalDiagnosis, v.operation, v.medicalFees, v.remarks, v.status, v.patientName.trimmed(),
                        v.patientType, db::Null, v.autoOrderTime ? 1 : 0});
}

void DischargeNotice::revoke(db::Connection &conn, const QString &admissionId, const QString &user,
                             const QString &reason)
{
    conn.callProcedure(QStringLiteral("Billing..sp_Billing_RevokeHBPS"), {admissionId.trimmed(), user, reason});
}

bool DischargeNotice::unchanged(const NoticeRecord &atOpening, const NoticeRecord &now)
{
    if (atOpening.exists != now.exists)
        return false;
    if (!now.exists)
        return true;
    return atOpening.letter() == now.letter() && atOpening.noticeDate == now.noticeDate;
}

WriteOutcome DischargeNotice::sendIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening,
                                              const NoticeValues &values, const SendGates &gates)
{
    db::Transaction tx(conn, db::Hold::admission(values.admissionId));
    if (!unchanged(atOpening, check(conn, values.admissionId))) {
        tx.rollback();
        return WriteOutcome::Changed;
    }
    if (const WriteOutcome refused = gateRefusal(conn, values.admissionId, gates); refused != WriteOutcome::Written) {
        tx.rollback();
        return refused;
    }
    send(conn, values);
    tx.commit();
    return WriteOutcome::Written;
}

WriteOutcome DischargeNotice::revokeIfUnchanged(db::Connection &conn, const NoticeRecord &atOpening,
                                                const QString &admissionId, const QString &user, const QString &reason)
{
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    if (!unchanged(atOpening, check(conn, admissionId))) {
        tx.rollback();
        return WriteOutcome::Changed;
    }
    revoke(conn, admissionId, user, reason);
    tx.commit();
    return WriteOutcome::Written;
}

bool hasUnpaidAssessments(db::Connection &conn, const QString &admissionId, const QString &deptCode)
{
    return !conn.callProcedure(QStringLiteral("STATION..Check_UnpaidAssessments"), {admissionId, deptCode}).isEmpty();
}

bool hasOpenOxygenTank(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset tank = conn.open(QStringLiteral("SELECT A.Idnum, Status FROM PATIENT_DATA..tbpatient2 AS A "
                                                        "LEFT OUTER JOIN station..tbOpenCloseTank AS B ON A.idnum = B.idnum "
                                                        "where A.Idnum = ? and B.status = 1"),
                                         {admissionId});
    return !tank.eof() && tank.text(QStringLiteral("Status")).trimmed() == QLatin1String("1");
}

WriteOutcome gateRefusal(db::Connection &conn, const QString &admissionId, const SendGates &gates)
{
    if (!gates.noUnpaidAssessmentsIn.isEmpty() && hasUnpaidAssessments(conn, admissionId, gates.noUnpaidAssessmentsIn))
        return WriteOutcome::UnpaidAssessments;
    if (gates.noOpenTank && hasOpenOxygenTank(conn, admissionId))
        return WriteOutcome::TankOpen;
    return WriteOutcome::Written;
}

QString refusalText(OrderWindow window, WriteOutcome outcome)
{
    switch (outcome) {
    case WriteOutcome::Written:
        break;
    case WriteOutcome::Changed:
        return noticeChangedMessage();
    case WriteOutcome::TankOpen:
        return window == OrderWindow::Plain
                   ? QStringLiteral("You can't send Notice right now, please turn- off the tank first.")
                   : QStringLiteral("You can't send discharge order right now, please turn-off the tank first.");
    case WriteOutcome::UnpaidAssessments:
        return QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments.");
    }
    return {};
}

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
    if (m_kept != QLatin1String("Y"))
        return false;
    m_timer.stop();
    emit forwarded();
    return true;
}

} // namespace discharge
