#pragma once

#include <QString>
#include <QVariantList>

// The one road to the report engine: open a template with its parameter
// values in order, give values to its subreports, then print it at once or
// show it in a viewer.

struct OpenReport {
    QString templatePath;
    QVariantList parameters;
    struct Subreport {
        QString name;
        QVariantList parameters;
    };
    QList<Subreport> subreports;
    bool isOpen = false;
};

// The report last opened (the engine's current report).
inline OpenReport gReport;

// The full path of a template of the application folder's reports/.
QString reportTemplatePath(const QString &fileName);

// Errors of the engine or the database pass to the caller.
void OpenCrystalReport(const QString &templatePath, const QVariantList &parameters);
void OpenCrystalSubreport(const QString &subreportName, const QVariantList &parameters);
void ShowCrystalReport(bool showGroupTree, const QString &caption, bool directPrint, bool modalViewer);
