/*
 * Covers the two halves of printing a laboratory request form: copying the requests into the
 * user's form rows, and building the list of values handed to the report. The first half also
 * works out the STAT flag and section, which are of the kind the second half takes as arguments.
 * They can be used apart: the reprint fills its rows itself and calls only
 * labRequestFormParameters.
 */
#include "orders/LabRequestForm.h"

#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "rules/Mailboxes.h"
#include "rules/frmRemarks.h"
#include "shell/Settings.h"

namespace orders {

std::optional<LabFormMarking> prepareLabRequestForm(db::Connection &conn, const LabFormPatient &patient,
                                                    const QString &userId, const QString &doctorCode,
                                                    const QDateTime &serverNow, const QString &referenceNo)
{
    db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                                          {patient.admissionId.trimmed(), userId.trimmed(), referenceNo.trimmed()});
    // Leaves before the transaction opens, so the rows of the user's previous form stay when there
    // is nothing to print.
    if (rs.eof())
        return std::nullopt;
    LabFormMarking marking;
    marking.stat = QStringLiteral("N");
    // Only this user's staging rows of the request form.
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    conn.callProcedure(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {userId});
    // Worked out once, so all rows of the form carry the same date and time.
    const QString date = text::usDateTime(serverNow);
    for (; !rs.eof(); rs.moveNext()) {
        const QString stat = rs.text(QStringLiteral("Stat"));
        conn.callProcedure(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                           {QStringLiteral("NS"), rs.text(QStringLiteral("ExamID")), rs.text(QStringLiteral("SpecimenID")),
                            userId, rs.text(QStringLiteral("SectionID")), userId, stat,
                            patient.accountNumber.trimmed(), rs.text(QStringLiteral("RequestNum")), doctorCode, date,
                            userId});
        // The flag is set and not taken back: requests flagged N, Y, N mark the whole form Y. The
        // section below, by contrast, follows the last request.
        if (stat.trimmed() == QLatin1String("Y"))
            marking.stat = QStringLiteral("Y");
        marking.section = rs.text(QStringLiteral("SectionID"));
    }
    tx.commit();
    return marking;
}

QVariantList labRequestFormParameters(const LabFormPatient &p, const QString &referenceNo, const QString &statFlag,
                                      const QString &transplantId, const QString &dialysisId,
                                      const QString &doctorName, const QString &userId, const QString &section)
{
    const QString t = rules::transplantText(transplantId.trimmed());
    if (!t.isEmpty())
        gTransplantText = t;
    const QString d = rules::dialysisText(dialysisId.trimmed());
    if (!d.isEmpty())
        gDialysisText = d;
    // The values go by position, so one added or dropped in the middle shifts those after it. The
    // empty eleventh value holds its place between the reference number and the STAT marking.
    return {gHospitalAddress,
            gHospitalPhone,
            p.hospitalNumber,
            p.admissionId,
            p.patientName,
            p.age,
            p.sex,
            p.room,
            p.accommodation,
            referenceNo,
            QString(),
            statFlag.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
            gTransplantText,
            gDialysisText,
            doctorName,
            QStringLiteral("In-Patient"),
            userId,
            section};
}

} // namespace orders
