#pragma once

#include "assessments/ClinicalAssessmentLines.h"
#include "charges/ChargeLines.h"
#include "charges/EntryBox.h"
#include "patients/ChartTargets.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmAssessmentClinical;
}
namespace ui {
class EntryGrid;
class FlexGrid;
class GridCells;
}
struct ChartPatientContext;

// "Assessment Entry For Clinical Departments": the exams and services of
// the clinical sections that the chart's patient pays at the cashier before
// the service, typed line by line, saved under one assessment number with
// each exam's remarks and specimen, and printed; below them the patient's
// clinical assessments, which can be reprinted or revoked while open. Opened
// modally by the chart for its own patient.
class frmAssessmentClinical : public QDialog, public charges::EntryWindowParts {
    Q_OBJECT
public:
    frmAssessmentClinical(const patients::ChartLaunch &launch, const ChartPatientContext &patient,
                          QWidget *parent = nullptr);
    ~frmAssessmentClinical() override;

    // Opens the window for the chart, maximised and modal.
    static void open(QWidget *chartWindow, const patients::ChartLaunch &launch, const ChartPatientContext &patient);

    const charges::ChargeContext &context() const { return m_ctx; }
    assessments::ClinicalAssessmentLines &lines() { return *m_lines; }
    ui::FlexGrid *statusList() const { return listGrid(); }

    // The window's load (also after every save).
    void loadForm();
    void Get_Charges();
    void PutTextBox(int col, int row);

    // Command1: 0 save, 1 ignore, 2 exit, 3 refresh, 4 delete.
    // cmdOption: 0 reprint, 1 revoke.
    void cmdOption_Click(int index);
    void mshflexList_Click();
    // F3: the current line goes.
    void deleteCurrentLineByKey();

    // Enter in the box on a cell (what the box holds is the typed text).
    void onEnter(int row, int col);

public slots:
    // Only Exit closes the window.
    void reject() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    void deleteLine();

    std::unique_ptr<Ui::frmAssessmentClinical> ui;
    charges::ChargeContext m_ctx;
    std::unique_ptr<assessments::ClinicalAssessmentLines> m_lines;
    std::unique_ptr<ui::GridCells> m_listCells;
};
