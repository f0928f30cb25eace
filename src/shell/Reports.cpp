#include "shell/Reports.h"

#include "platform/app/Folders.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

QString reportTemplatePath(const QString &fileName)
{
    return app::reportsFolder() + QLatin1Char('/') + fileName;
}

void OpenCrystalReport(const QString &templatePath, const QVariantList &parameters)
{
    gReport = OpenReport();
    gReport.templatePath = templatePath;
    gReport.parameters = parameters;
    gReport.isOpen = true;
}

void OpenCrystalSubreport(const QString &subreportName, const QVariantList &parameters)
{
    gReport.subreports.append({subreportName, parameters});
}

void ShowCrystalReport(bool showGroupTree, const QString &caption, bool directPrint, bool modalViewer)
{
    Q_UNUSED(showGroupTree);
    Q_UNUSED(directPrint);
    Q_UNUSED(modalViewer);
    // Until the report engine is in place the report is announced, not drawn.
    ui::msgBox(QStringLiteral("The report \"%1\" (%2) cannot be printed yet: report printing is not available in this version.")
                   .arg(caption, QFileInfo(gReport.templatePath).fileName()),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
    gReport.isOpen = false;
}
