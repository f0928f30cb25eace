#include "rules/ExamChecks.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "rules/Mailboxes.h"
#include "shell/Session.h"

namespace {

db::Decimal maxQuantity(const QString &sql, const QString &examCode)
{
    const db::Recordset rs = shell::connection().open(sql, {examCode.trimmed()});
    if (rs.eof())
        return db::Decimal(1);
    return rs.number(QStringLiteral("MaxQty"));
}

} // namespace

bool IsExamAlreadyRequested(const QString &admissionId, const QString &itemCode, const QString &sectionCode)
{
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..Nurse_CheckExamStatus"),
        {admissionId.trimmed(), itemCode.trimmed(), sectionCode.trimmed()});
    if (rs.eof())
        return false;
    const QString requested = rs.text(QStringLiteral("Requestdate")).trimmed();
    ui::msgBox(gMsgSameExamRequested + requested + gMsgExamPending, ui::Buttons::Ok, ui::Icon::None,
               QStringLiteral("Confirmation"));
    return true;
}

bool IsExamRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &sectionCode)
{
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..Nurse_CheckExam_Posted"),
        {admissionId.trimmed(), itemCode.trimmed(), sectionCode.trimmed()});
    if (rs.eof())
        return false;
    const QString processed = rs.text(QStringLiteral("ProcessDate")).trimmed();
    const ui::Answer answer =
        ui::msgBox(QStringLiteral("This Request has been PROCCESSED TODAY AT ") + processed +
                       QStringLiteral("! Do you wish to REPEAT it ?"),
                   ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Confirmation "), 0);
    return answer == ui::Answer::No;
}

db::Decimal GetLabExamMaxQty(const QString &examCode)
{
    // An open-quantity procedure without a maximum in the catalogue is
    // ordered once, like every other exam.
    return maxQuantity(QStringLiteral("Select Case "
                                      "           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                      "then IsNull(MaxQty,1) "
                                      "           Else 1 "
                                      "       End As MaxQty "
                                      "From BUILD_FILE..tbCoLabExam Where LabexamID = ?"),
                       examCode);
}

db::Decimal GetXrayExamMaxQty(const QString &examCode)
{
    return maxQuantity(QStringLiteral("Select Case "
                                      "           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                      "then IsNull(MaxQty,1) "
                                      "           Else 1 "
                                      "       End As MaxQty "
                                      "From BUILD_FILE..tbCoXrayExam Where XrayexamID = ?"),
                       examCode);
}

db::Decimal GetUltrasoundMaxQty(const QString &examCode)
{
    return maxQuantity(QStringLiteral("Select Case "
                                      "           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                      "then IsNull(MaxQty,1) "
                                      "           Else 1 "
                                      "       End As MaxQty "
                                      "From BUILD_FILE..tbCoultraExam Where UltraexamID = ?"),
                       examCode);
}
