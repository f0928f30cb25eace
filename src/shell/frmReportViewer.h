#pragma once

#include "shell/UserRights.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class frmReportViewer;
}
namespace report {
class Rendered;
class ReportView;
}

// The report viewer as a child window of the main window: the report that
// ShowCrystalReport filled, with page navigation, zoom, the group tree, Save
// as PDF and Print (offered only while gCanPrintReport allowed it when the
// viewer loaded, or, for a report a right guards, by that right). Each
// report opens a viewer of its own; closing one releases gReport and leaves
// the others showing their reports.
class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget *parent = nullptr);
    ~frmReportViewer() override;

    void setReport(std::shared_ptr<const report::Rendered> report);
    // Write-only properties of the old viewer window.
    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    void setDirectPrint(bool directPrint) { m_directPrint = directPrint; }
    // The right that guards the report's printing (gReport's printRight):
    // when it guards, it decides Print instead of gCanPrintReport.
    void setPrintRight(const shell::PrintRight &guard) { m_printRight = guard; }

    report::ReportView *viewer() const;

    // Opens the viewer maximised as a child window of the main window (the
    // top-level window "mdiOrMenu"), or as a window of its own when there is
    // no main window. The viewer is deleted when it is closed; the child
    // window that was active when it opened becomes active again.
    void showInMainWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc closes the viewer, as it closes the modal viewer.

private:
    void load();

    std::unique_ptr<Ui::frmReportViewer> ui;
    bool m_showGroupTree = false;
    bool m_directPrint = false;
    bool m_loaded = false;
    shell::PrintRight m_printRight;
};
