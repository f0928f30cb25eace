#pragma once

#include "../patients/PatientsFixture.h"

#include "builder/HospitalDb.h"
#include "platform/app/Folders.h"
#include "results/ChartResults.h"
#include "results/LabTrendChart.h"
#include "results/Labresultviewer.h"
#include "results/clsResults.h"
#include "shell/Reports.h"
#include "shell/frmReportViewer.h"
#include "shell/report/Printing.h"
#include "shell/report/ReportEngine.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QLabel>

namespace testsupport {

// The signed-in ward with this subsystem's components in their globals, its
// chart pages hooked in, the ward's templates read as the build copies them and
// no printer unless a test installs one.
class ResultsTest : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        auto results = std::make_unique<results::clsResults>();
        results->InitConnection(gSession->sqlConnection());
        gActivityResults = std::move(results);
        gLabResultViewer = std::make_unique<results::Labresultviewer>();
        results::installChartPages();
        report::lineChartPainter = &results::drawLineChart;
        app::setApplicationFolder(testsupport::applicationFolder());
        ReleaseReport();
        report::printerFactory = [] { return std::unique_ptr<QPrinter>(); };
        gIsNursePrint = true;
        gClientName.clear();
    }
    void TearDown() override
    {
        closeViewers();
        ReleaseReport();
        report::printerFactory = nullptr;
        app::setApplicationFolder(QString());
        gActivityResults.reset();
        gLabResultViewer.reset();
        PatientsTest::TearDown();
    }

public:
    // Signs another user in; the components follow to the new connection.
    void signIn(const QString &employee)
    {
        PatientsTest::signIn(employee);
        if (gActivityResults)
            gActivityResults->InitConnection(gSession->sqlConnection());
    }

protected:
    static QList<frmReportViewer *> viewers()
    {
        QList<frmReportViewer *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *v = qobject_cast<frmReportViewer *>(w))
                out << v;
        return out;
    }
    static QStringList viewerCaptions()
    {
        QStringList out;
        for (frmReportViewer *v : viewers())
            out << v->windowTitle();
        out.sort();
        return out;
    }
    static void closeViewers()
    {
        for (frmReportViewer *v : viewers())
            v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Direct printing writes into this PDF file.
    QString installPdfPrinter()
    {
        const QString path = m_folder.filePath(QStringLiteral("printed.pdf"));
        report::printerFactory = [path] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(path);
            return p;
        };
        return path;
    }
    QString folderPath(const QString &name) const { return m_folder.filePath(name); }

    // The chart of an admission with its header loaded and, when asked, the
    // results tab entered.
    frmFinal *openResults(const QString &hospitalNumber, const QString &admission, bool enterTab = true)
    {
        patients::setReloadFlags(true);
        frmFinal *chart = openChart(hospitalNumber, admission);
        if (enterTab)
            chart->tabs()->setCurrentIndex(2);
        return chart;
    }
    results::ChartResults &pages(frmFinal &chart)
    {
        results::ChartResults *r = results::ChartResults::of(chart);
        if (!r)
            throw std::runtime_error("the chart has no result pages");
        return *r;
    }
    QTabWidget *inner(frmFinal &chart) { return chart.findChild<QTabWidget *>(QStringLiteral("tabSSTab2")); }

    // A second desktop of the ward: another connection to the same file,
    // under another host name.
    std::unique_ptr<db::DemoConnection> desktop(const QString &hostName)
    {
        db::DemoOptions opts;
        opts.path = database().path();
        opts.procedures = hospitaldb::catalog();
        opts.hostName = hostName;
        return db::DemoConnection::open(opts);
    }

    void exec(const QString &sql, const db::Params &params = {}) { wardDb().execute(sql, params); }

private:
    QTemporaryDir m_folder;
};

} // namespace testsupport
