#pragma once

#include "assessments/CashAssessmentLines.h"
#include "charges/ChargeLines.h"
#include "charges/EntryBox.h"
#include "patients/ChartTargets.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class frmCashAssessment;
}
namespace ui {
class EntryGrid;
class FlexGrid;
class GridCells;
}
struct ChartPatientContext;

// "Cash Assessment Entry": the charges a cash-basis patient (or an
// emergency-room or out-patient stay) pays at the cashier first, typed line
// by line, saved under one assessment number and printed on the slip; below
// them the patient's assessments, reprinted or revoked from the list. One
// window beside the chart, for the chart's patient as it was handed over.
class frmCashAssessment : public QWidget, public charges::EntryWindowParts {
    Q_OBJECT
public:
    frmCashAssessment(const patients::ChartLaunch &launch, const ChartPatientContext &patient,
                      QWidget *parent = nullptr);
    ~frmCashAssessment() override;

    // Opens the one window for the chart: brought forward for the same
    // admission, started afresh (its lines dropped) for another one.
    static frmCashAssessment *open(QWidget *chartWindow, const patients::ChartLaunch &launch,
                                   const ChartPatientContext &patient);
    static frmCashAssessment *instance();

    const charges::ChargeContext &context() const { return m_ctx; }
    assessments::AssessmentLines &lines() { return *m_lines; }
    ui::FlexGrid *assessmentList() const { return listGrid(); }

    // The window's initialisation (also after every save).
    void loadForm();
    void Get_Charges();
    void cmdOption_Click(int index);
    void mshflexList_Click();
    void mshflexList_DblClick();
    // F3: the current line removed without a question.
    void deleteLineAtOnce();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adopt(const patients::ChartLaunch &launch, const ChartPatientContext &patient);
    void onEnter(int row, int col);
    void onCellLeft(int row, int col);
    void save();
    void ignoreLines();
    void deleteCurrentLine();

    std::unique_ptr<Ui::frmCashAssessment> ui;
    charges::ChargeContext m_ctx;
    std::unique_ptr<assessments::AssessmentLines> m_lines;
    std::optional<patients::CdfSummary> m_cdf;
};
