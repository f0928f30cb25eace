#pragma once

#include "shell/UserRights.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmReportMedicationsheet;
}
namespace report {
class Rendered;
class ReportView;
}

// The modal report viewer, for reports opened from modal windows (request
// forms, medication sheets, assessments, claim slips): a fixed window,
// maximised, without minimise and maximise buttons. Print is offered always,
// or by the right that guards the report.
// Closing it releases gReport.
class frmReportMedicationsheet : public QDialog {
    Q_OBJECT
public:
    explicit frmReportMedicationsheet(QWidget *parent = nullptr);
    ~frmReportMedicationsheet() override;

    void setReport(std::shared_ptr<const report::Rendered> report);
    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    void setDirectPrint(bool directPrint) { m_directPrint = directPrint; }
    // The right that guards the report's printing (gReport's printRight):
    // when it guards, Print is offered by it rather than always.
    void setPrintRight(const shell::PrintRight &guard) { m_printRight = guard; }

    report::ReportView *viewer() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();

    std::unique_ptr<Ui::frmReportMedicationsheet> ui;
    bool m_showGroupTree = false;
    bool m_directPrint = false;
    bool m_loaded = false;
    shell::PrintRight m_printRight;
};
