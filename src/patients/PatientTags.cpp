#include "patients/PatientTags.h"

#include "platform/db/Connection.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/frmRemarks.h"
#include "shell/Session.h"

namespace patients {

namespace {

// The codes as LoadPatientOtherInfo last read them, and for which
// admission: what a write-back of the mailboxes compares.
struct LoadedTags {
    QString admissionId;
    rules::PatientTagCodes codes;
};
LoadedTags &loadedTags()
{
    static LoadedTags loaded;
    return loaded;
}

void resetTags()
{
    gTransplantId = QStringLiteral("0");
    gDialysisId = QStringLiteral("0");
    gTransplantText = QStringLiteral("Non_Transplant");
    gDialysisText = QStringLiteral("None");
}

} // namespace

QString LoadPatientOtherInfo(const QString &admissionId)
{
    resetTags();
    db::Connection &conn = shell::connection();
    QString caption = QLatin1String(kChartTitle);
    const db::Recordset rs = conn.open(
        QStringLiteral("select isnull(A.transplantID,'0') as transplantID,isnull(A.dialysisID,'0') as dialysisID,  "
                       "isnull(B.Description,'') As Package, IsNull(A.VIP,0) As VIP   "
                       "from PATIENT_DATA..tbPatient2 A  "
                       "LEFT OUTER JOIN build_file..tbExecPackageCode B On A.PackageId = B.PackageID  "
                       "Where A.idnum = ?"),
        {admissionId});
    loadedTags() = {admissionId.trimmed(), {}};
    if (!rs.eof()) {
        gTransplantId = rs.text(QStringLiteral("transplantID"));
        gDialysisId = rs.text(QStringLiteral("dialysisID"));
        loadedTags().codes = {gTransplantId.trimmed(), gDialysisId.trimmed()};
        const QString package = rs.text(QStringLiteral("Package")).trimmed();
        if (!package.isEmpty())
            caption = QStringLiteral(" Executive Package Type : ") + package;
        if (rs.boolean(QStringLiteral("VIP")))
            caption = caption.trimmed() + QString(10, QLatin1Char(' ')) + QStringLiteral("( Patient is Tag As VIP PATIENT )");
    }
    if (IsSeniorCitizen(admissionId))
        caption = caption.trimmed() + QStringLiteral(" ( Patient is Senior Citizen )");
    const QString type = rules::isOutPatientNumber(admissionId) ? QStringLiteral("O") : QStringLiteral("I");
    const QString admissionPackage = GetAdmissionPackage(admissionId, type).trimmed();
    if (!admissionPackage.isEmpty())
        caption = caption.trimmed() + QStringLiteral("Executive Package Type : ") + admissionPackage;

    const QString transplant = gTransplantId.trimmed();
    if (transplant == QLatin1String("0"))
        gTransplantText = QStringLiteral("Non_Transplant");
    else if (transplant == QLatin1String("1"))
        gTransplantText = QStringLiteral("Transplant");
    const QString dialysis = gDialysisId.trimmed();
    if (dialysis == QLatin1String("0"))
        gDialysisText = QStringLiteral("None");
    else if (dialysis == QLatin1String("1"))
        gDialysisText = QStringLiteral("Pre-Dialysis");
    else if (dialysis == QLatin1String("2"))
        gDialysisText = QStringLiteral("Post-Dialysis");
    return caption;
}

bool UpdatePatientOtherInfo(const QString &admissionId)
{
    const LoadedTags &loaded = loadedTags();
    const rules::PatientTagCodes asLoaded =
        loaded.admissionId == admissionId.trimmed() ? loaded.codes : rules::PatientTagCodes();
    return !rules::SavePatientTagCodes(admissionId, asLoaded, {gTransplantId.trimmed(), gDialysisId.trimmed()});
}

bool IsSeniorCitizen(const QString &admissionId)
{
    return !shell::connection()
                .callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Patient_IsSeniorCitizen"), {admissionId.trimmed()})
                .isEmpty();
}

QString GetAdmissionPackage(const QString &admissionId, const QString &patientType)
{
    const QString sql =
        patientType.trimmed() == QLatin1String("I")
            ? QStringLiteral("Select A.*,Isnull(B.Package,'') AS Package from Patient_data..tbPatient2 A "
                             "Left Outer Join Build_file..tbCoADmPackage B On A.PackageID = B.PackageID Where A.IDnum = ?")
            : QStringLiteral("Select A.*,Isnull(B.Package,'') AS Package from Patient_data..tbOutPatient A "
                             "Left Outer Join Build_file..tbCoADmPackage B On A.PackageID = B.PackageID Where A.IDnum = ?");
    const db::Recordset rs = shell::connection().open(sql, {admissionId.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Package"));
}

} // namespace patients
