/*
 * Turns a form letter into report files and opens each with its values. openHeartReports joins two
 * tables: heartReportsFor gives the files and captions of a letter, heartReportValues the values
 * of a file. Values are matched by position, so a template and its value list have to change
 * together. PrintHeartPackageResults runs this for the exams of a package, and the packageRow flag
 * passed along affects both the file chosen for "G" and the values of the adult echo report.
 */
#include "results/HeartPrint.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "shell/Reports.h"
#include "shell/Settings.h"

#include <QHash>

namespace results {

QList<HeartReport> heartReportsFor(const QString &letter, bool packageRow, const QString &clientName)
{
    const HeartReport carotid{QStringLiteral("Carotid.rpt"), QStringLiteral("Carotid Examination")};
    const HeartReport carotid2{QStringLiteral("Carotid2.rpt"), QStringLiteral("Carotid Examination")};
    const HeartReport transcranial{QStringLiteral("Transcranial.rpt"), QStringLiteral("Transcranial Ultrasonography")};
    // The numbers only link a letter to a case below, and letters may share one: C and F both give
    // the two carotid reports, H and M the transcranial one. The lookup is case-sensitive, so "a"
    // is unknown. An unknown letter gives an empty list, and openHeartReports then opens nothing
    // and raises no error.
    static const QHash<QString, int> known = {{QStringLiteral("A"), 0}, {QStringLiteral("B"), 1}, {QStringLiteral("C"), 2},
                                               {QStringLiteral("D"), 3}, {QStringLiteral("E"), 4}, {QStringLiteral("F"), 2},
                                               {QStringLiteral("G"), 6}, {QStringLiteral("H"), 7}, {QStringLiteral("I"), 8},
                                               {QStringLiteral("J"), 9}, {QStringLiteral("K"), 10}, {QStringLiteral("L"), 11},
                                               {QStringLiteral("M"), 7}};
    const auto it = known.constFind(letter);
    if (it == known.constEnd())
        return {};
    switch (*it) {
    case 0:
        return {{QStringLiteral("Exam_2DEcho_Adult.rpt"), QStringLiteral("Echocardiographic Report")}};
    case 1:
        return {{QStringLiteral("AbdominalAorta2.rpt"), QStringLiteral("Abdominal Aorta Examination")}};
    case 2:
        return {carotid, carotid2};
    case 3:
        return {{QStringLiteral("ArterialLower.rpt"), QStringLiteral("Arterial Lower Evaluation")},
                {QStringLiteral("ArterialLower2.rpt"), QStringLiteral("Arterial Duplex Scan")}};
    case 4:
        return {{QStringLiteral("ArterialUpper.rpt"), QStringLiteral("Arterial Evaluation")},
                {QStringLiteral("ArterialUpper2.rpt"), QStringLiteral("Arterial Duplex Scan")}};
    case 6:
        // Only a single result can take the echo template here, and only for the one client named;
        // a package row with this letter gets the renal artery report for every client.
        if (!packageRow && clientName == QLatin1String("BELQ"))
            return {{QStringLiteral("Echo2_Rep.rpt"), QStringLiteral("ECHOCARDIOGRAPHY ")}};
        return {{QStringLiteral("RenalArtery.rpt"), QStringLiteral("Renal Artery Duplex Scan")}};
    case 7:
        return {transcranial};
    case 8:
        return {{QStringLiteral("ResultECG.rpt"), QStringLiteral("ECG Examination")}};
    case 9:
        return {{QStringLiteral("Exam_Hemodynamic.rpt"), QStringLiteral("Hemodynamic Cardiovascular Laboratory")}};
    case 10:
        return {{QStringLiteral("VenousUpper.rpt"), QStringLiteral("Venous Upper Examination")}};
    case 11:
        return {{QStringLiteral("VenousLower.rpt"), QStringLiteral("VenousLower")}};
    default:
        return {};
    }
}

QVariantList heartReportValues(const QString &templateFile, bool packageRow, const QString &requestNum,
                               const HeartPrintContext &ctx)
{
    // Compared in lower case, so the mixed spelling in heartReportsFor does not matter:
    // "Exam_2DEcho_Adult.rpt" matches the first test. The literals below must therefore stay in
    // lower case.
    const QString file = templateFile.toLower();
    if (file == QLatin1String("exam_2decho_adult.rpt")) {
        // The same template takes 11 values for a package row and 15 for a single result, which
        // begins with the hospital address. Empty texts hold a place so that later values keep
        // theirs, and the request number goes in twice.
        if (packageRow)
            return {requestNum, ctx.patientName, ctx.patientAddress, ctx.age, ctx.sex, ctx.room, ctx.attendingDoctor,
                    QString(), QString(), ctx.cardiologist, requestNum};
        return {ctx.hospitalAddress, requestNum, ctx.patientName, ctx.patientAddress, ctx.age, ctx.sex,
                ctx.attendingDoctor, QString(), QString(), QString(), QString(), ctx.room, QString(), QString(),
                requestNum};
    }
    if (file == QLatin1String("echo2_rep.rpt"))
        return {ctx.hospitalName, requestNum, ctx.hospitalAddress};
    if (file == QLatin1String("exam_hemodynamic.rpt"))
        return {requestNum, ctx.patientName, ctx.attendingDoctor, ctx.cardiologist};
    // The remaining templates take the request number alone. Letter D opens two reports, and each
    // gets that one value.
    return {requestNum};
}

void openHeartReports(const QString &letter, bool packageRow, const QString &requestNum, const HeartPrintContext &ctx)
{
    // gReport is a global, so the print right is set again for each report before it is shown.
    // Letter C passes here twice. An exception from one report ends the loop, and the later ones
    // are not opened.
    for (const HeartReport &r : heartReportsFor(letter, packageRow, gClientName)) {
        OpenCrystalReport(reportTemplatePath(r.templateFile), heartReportValues(r.templateFile, packageRow, requestNum, ctx));
        gReport.printRight = shell::resultPrintRight();
        ShowCrystalReport(false, r.caption, false, false);
    }
}

bool PrintHeartPackageResults(db::Connection &conn, const QString &admission, const QString &requestNum,
                              const HeartPrintContext &ctx)
{
    // One try covers the whole package: an error in the second of three exams is shown and the
    // third is not reached. A package with no exams ends true with nothing opened.
    try {
        db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_HS_Result_PackageExams"),
                                              {admission.trimmed(), requestNum.trimmed()});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString letter = rs.text(QStringLiteral("FormType")).trimmed();
            // Without a letter there is no template to choose, so the exam is passed over and the
            // rest go on.
            if (letter.isEmpty())
                continue;
            // The report gets the exam's own request number, not that of the package. Patient and
            // doctors come from ctx and are the same for every exam.
            openHeartReports(letter, true, rs.text(QStringLiteral("RequestNum")).trimmed(), ctx);
        }
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

} // namespace results
