#pragma once

#include "ShellFixture.h"

#include "platform/app/Folders.h"
#include "shell/Reports.h"
#include "shell/frmReportViewer.h"
#include "shell/report/Printing.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace testsupport {

// A signed-in session that reads the ward's templates as the build copies them,
// with a folder of its own for templates and output, no report open, no
// viewer left over from an earlier test and no printer unless a test
// installs one.
class ReportTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app::setApplicationFolder(applicationFolder());
        closeViewers();
        report::printerFactory = [] { return std::unique_ptr<QPrinter>(); };
    }
    void TearDown() override
    {
        closeViewers();
        shell::resetReports();
        report::printerFactory = nullptr;
        app::setApplicationFolder(QString());
        ShellTest::TearDown();
    }

    static QList<frmReportViewer *> viewers()
    {
        QList<frmReportViewer *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *v = qobject_cast<frmReportViewer *>(w))
                out << v;
        return out;
    }
    static void closeViewers()
    {
        for (frmReportViewer *v : viewers())
            v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes a template into the test's folder and answers its path.
    QString writeTemplate(const QString &fileName, const QString &text)
    {
        const QString path = folder.filePath(fileName);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }

    // Direct printing and the viewers' Print write into this PDF file.
    QString installPdfPrinter()
    {
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        report::printerFactory = [path] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(path);
            return p;
        };
        return path;
    }

    // The text of a PDF file by pdftotext, or a null text when the tool is
    // not installed (the caller then checks the rendered text instead).
    static QString pdfText(const QString &path)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            return QString();
        QProcess p;
        p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static bool isPdf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }

    db::Connection &sql() { return gSession->sqlConnection(); }

    QTemporaryDir folder;
};

} // namespace testsupport
