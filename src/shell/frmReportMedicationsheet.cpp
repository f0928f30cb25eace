/*
 * Shows one rendered report in a maximised modal dialog. The opener passes the report and the
 * options before showing it; the first show event runs load(), which applies the options to the
 * view once, so an option set later has no effect. Every way of closing ends in done(), which
 * releases the shared report.
 */
#include "shell/frmReportMedicationsheet.h"
#include "ui_frmReportMedicationsheet.h"

#include "platform/ui/EscKey.h"
#include "shell/Reports.h"
#include "shell/report/ReportView.h"

#include <QTimer>

frmReportMedicationsheet::frmReportMedicationsheet(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmReportMedicationsheet>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // A viewer holds nothing typed: Esc closes it, as it closes the child
    // viewer.
    ::ui::setEscCloses(this);
}

frmReportMedicationsheet::~frmReportMedicationsheet() = default;

void frmReportMedicationsheet::setReport(std::shared_ptr<const report::Rendered> report)
{
    ui->CRViewer1->setReport(std::move(report));
}

report::ReportView *frmReportMedicationsheet::viewer() const
{
    return ui->CRViewer1;
}

void frmReportMedicationsheet::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui->CRViewer1->setGroupTreeVisible(m_showGroupTree);
    if (m_printRight.guards())
        ui->CRViewer1->requirePrintRight(m_printRight);
    else
        ui->CRViewer1->setPrintEnabled(true);
    // The zero timer starts printing from the event loop, once this show event has returned; zoom
    // is set only when not printing directly.
    if (m_directPrint)
        QTimer::singleShot(0, ui->CRViewer1, &report::ReportView::printReport);
    else
        ui->CRViewer1->setZoomPercent(100);
}

void frmReportMedicationsheet::showEvent(QShowEvent *event)
{
    load();
    QDialog::showEvent(event);
}

void frmReportMedicationsheet::done(int result)
{
    ReleaseReport();
    QDialog::done(result);
}
