#pragma once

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
// maximised, without minimise and maximise buttons. Print is always offered.
// Closing it releases gReport.
class frmReportMedicationsheet : public QDialog {
    Q_OBJECT
public:
    explicit frmReportMedicationsheet(QWidget *parent = nullptr);
    ~frmReportMedicationsheet() override;

    void setReport(std::shared_ptr<const report::Rendered> report);
    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    void setDirectPrint(bool directPrint) { m_directPrint = directPrint; }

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
};
