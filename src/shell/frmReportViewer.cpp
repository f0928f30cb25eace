#include "shell/frmReportViewer.h"
#include "platform/ui/EscKey.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/TitleWidth.h"
#include "ui_frmReportViewer.h"

#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/report/ReportView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

frmReportViewer::frmReportViewer(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frmReportViewer>())
{
    ui->setupUi(this);
    ::ui::setEscCloses(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

frmReportViewer::~frmReportViewer() = default;

void frmReportViewer::setReport(std::shared_ptr<const report::Rendered> report)
{
    ui->CRViewer1->setReport(std::move(report));
}

report::ReportView *frmReportViewer::viewer() const
{
    return ui->CRViewer1;
}

void frmReportViewer::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui->CRViewer1->setGroupTreeVisible(m_showGroupTree);
    // Read now: the opener sets the permission for this one report and
    // gives it back right after the viewer has opened.
    if (m_printRight.guards())
        ui->CRViewer1->requirePrintRight(m_printRight);
    else
        ui->CRViewer1->setPrintEnabled(gCanPrintReport);
    if (m_directPrint)
        QTimer::singleShot(0, ui->CRViewer1, &report::ReportView::printReport);
    else
        ui->CRViewer1->setZoomPercent(100);
}

void frmReportViewer::showInMainWindow()
{
    load();
    QMdiArea *mdi = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("mdiOrMenu")) {
            mdi = w->findChild<QMdiArea *>();
            break;
        }
    }
    if (!mdi) {
        // A window of its own: an empty caption leaves its title bar blank.
        ::ui::setCaption(*this, windowTitle());
        showMaximized();
        return;
    }
    // Closing the viewer returns to the window it was opened from (the
    // chart, the user logs), not to whichever child the work area would
    // pick next.
    QMdiSubWindow *openedFrom = mdi->activeSubWindow();
    QMdiSubWindow *sub = mdi->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(windowTitle());
    sub->showMaximized();
    mdi->setActiveSubWindow(sub);
    if (openedFrom && openedFrom->widget())
        ::ui::handBackOnClose(this, openedFrom->widget());
}

void frmReportViewer::showEvent(QShowEvent *event)
{
    load();
    QWidget::showEvent(event);
}

void frmReportViewer::closeEvent(QCloseEvent *event)
{
    // Unload: the engine's current report goes, even when it is not this
    // viewer's; this viewer's pages go with the window.
    ReleaseReport();
    event->accept();
}
