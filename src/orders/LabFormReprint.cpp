/*
 * Writes the request-form rows again from the posted exams of one key and then opens the report on
 * them. The posted exams are read before anything is changed, so a key without exams returns false
 * with the old rows untouched. Account, doctor and the two rule codes are settled next, the rows
 * are replaced inside one transaction, and the report is opened after the commit with the
 * parameter list that LabRequestForm.cpp builds.
 */
#include "orders/LabFormReprint.h"

#include "orders/LabRequestForm.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "shell/Reports.h"
#include "shell/Session.h"

namespace orders {

bool reprintLabRequestForm(frmFinal &chart, const QString &key, const LabFormReprint &how)
{
    db::Connection &conn = shell::connection();
    const QString admission = chart.box(QStringLiteral("txtId"));
    db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                          {admission, gStationCode, key, QStringLiteral("1")});
    if (rs.eof())
        return false;
    const QString employee = shell::employeeCode();
    // May be null. The doctor code and the accommodation then stay empty, as does the print
    // window's account, and the form is still printed.
    const std::shared_ptr<components::AdmissionRecord> stay = chart.patient().admission;
    QString account;
    if (how.printWindow) {
        if (stay)
            account = stay->Account().AccountNumber.trimmed();
    } else if (components::PatientSearch *ps = patients::patientSearch()) {
        if (const auto master = ps->FindPatient(chart.box(QStringLiteral("txtPno"))))
            account = master->Account().AccountNumber.trimmed();
    }
    const QString doctor = stay ? stay->AttendingDoctor1().Code : QString();
    // Both codes are taken from the first row and serve the whole form, so they must be read
    // before the loop moves the recordset on.
    const QString transplant = rs.text(QStringLiteral("TRANSPLANT"));
    const QString dialysis = rs.text(QStringLiteral("DIALYSIS"));

    QString anyStat = QStringLiteral("N");
    QString section;
    {
        // Only this user's staging rows of the request form.
        db::Transaction tx(conn, db::Hold::ownRecordOnly());
        conn.callProcedure(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {employee});
        for (; !rs.eof(); rs.moveNext()) {
            const QString type = rs.text(QStringLiteral("Type"));
            // Trimmed for the comparison only: a Type of "Y " counts as STAT, and the reprint list
            // still writes "Y " as it came.
            const bool stat = type.trimmed() == QLatin1String("Y");
            if (stat)
                anyStat = QStringLiteral("Y");
            // Overwritten on each pass, so the parameters below receive the last row's section.
            section = rs.text(QStringLiteral("Section"));
            const QString priority = !how.printWindow ? type
                                     : stat          ? QStringLiteral("STAT")
                                                     : QStringLiteral("ROUTINE");
            conn.callProcedure(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                               {QStringLiteral("NS"), rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Specimen")),
                                employee, section, rs.text(QStringLiteral("NURSE")), priority, account,
                                rs.text(QStringLiteral("RequestNum")), doctor,
                                text::usDateTime(rs.value(QStringLiteral("CHARGE DATE")).toDateTime()), employee});
        }
        tx.commit();
    }
    // accountNumber is left unset here: the parameter list does not use it, and the account
    // already went into the saved rows.
    LabFormPatient p;
    p.hospitalNumber = chart.box(QStringLiteral("txtPno"));
    p.admissionId = admission;
    p.patientName = chart.box(QStringLiteral("txtPatient"));
    p.age = chart.box(QStringLiteral("txtAge"));
    p.sex = chart.box(QStringLiteral("txtSex"));
    p.room = chart.box(QStringLiteral("txtRoom"));
    if (stay)
        p.accommodation = stay->data().Room.Accomodation.Description;
    OpenCrystalReport(reportTemplatePath(how.templateFile),
                      labRequestFormParameters(p, key, anyStat, transplant, dialysis, chart.box(QStringLiteral("txtDoctor2")),
                                               employee, section));
    ShowCrystalReport(false, how.caption, true, false);
    return true;
}

} // namespace orders
