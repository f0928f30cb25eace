#include "shell/Reports.h"

#include "platform/app/Folders.h"
#include "shell/Settings.h"
#include "shell/frmReportMedicationsheet.h"
#include "shell/frmReportViewer.h"
#include "shell/report/Printing.h"
#include "shell/report/ReportEngine.h"
#include "shell/report/ReportTemplate.h"

#include "platform/ui/MdiWindows.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TitleWidth.h"

QString reportTemplatePath(const QString &fileName)
{
    return app::reportsFolder() + QLatin1Char('/') + fileName;
}

void shell::resetReports()
{
    gReport = OpenReport();
    gReportDateFrom.clear();
    gReportDateTo.clear();
}

void ReleaseReport()
{
    gReport = OpenReport();
}

void OpenCrystalReport(const QString &templatePath, const QVariantList &parameters)
{
    auto tmpl = std::make_shared<const report::Template>(report::loadTemplate(templatePath));
    // A value that does not fit its field is refused now, when it is given.
    report::fieldValues(tmpl->main, parameters);

    OpenReport opened;
    opened.templatePath = templatePath;
    opened.parameters = parameters;
    opened.reportTemplate = std::move(tmpl);
    opened.hospitalName = gHospitalName;
    opened.isOpen = true;
    gReport = std::move(opened);
}

void OpenCrystalSubreport(const QString &subreportName, const QVariantList &parameters)
{
    if (!gReport.isOpen || !gReport.reportTemplate)
        throw report::ReportError(
            QStringLiteral("The subreport %1 cannot be prepared: no report is open.").arg(subreportName));
    const report::Section *sub = gReport.reportTemplate->subreport(subreportName);
    if (!sub)
        throw report::ReportError(QStringLiteral("The report %1 has no subreport named %2.")
                                      .arg(gReport.reportTemplate->fileName(), subreportName));
    report::fieldValues(*sub, parameters);
    for (OpenReport::Subreport &s : gReport.subreports) {
        if (s.name.compare(sub->name, Qt::CaseInsensitive) == 0) {
            s.parameters = parameters;
            return;
        }
    }
    gReport.subreports.append({sub->name, parameters});
}

bool ShowCrystalReport(bool showGroupTree, const QString &caption, bool directPrint, bool modalViewer)
{
    // Filled before any window opens, so that a failing dataset reaches the
    // caller's error box rather than an empty viewer.
    std::shared_ptr<const report::Rendered> rendered = report::render(gReport);

    if (directPrint) {
        // gCanPrintReport does not apply here: the program itself asked for
        // the paper (verified results, reprinted request forms). A report
        // whose printing a right guards is printed only for its holder.
        struct Release {
            ~Release() { ReleaseReport(); }
        } release;
        if (!shell::printAllowed(gReport.printRight))
            return false;
        return report::printToDefaultPrinter(*rendered);
    }
    if (modalViewer) {
        frmReportMedicationsheet viewer;
        viewer.setReport(rendered);
        viewer.setPrintRight(gReport.printRight);
        viewer.setShowGroupTree(showGroupTree);
        ui::setCaption(viewer, caption);
        viewer.setDirectPrint(false);
        ui::execModal(viewer);
        return true;
    }
    auto *viewer = new frmReportViewer();
    viewer->setReport(rendered);
    viewer->setPrintRight(gReport.printRight);
    viewer->setShowGroupTree(showGroupTree);
    viewer->setWindowTitle(caption);
    ui::setWindowMenuText(*viewer, gReport.windowMenuText);
    viewer->setDirectPrint(false);
    viewer->showInMainWindow();
    return true;
}
