#pragma once

#include "charges/ChargeEntry.h"
#include "charges/ChargeLines.h"
#include "charges/ChargeRevocation.h"
#include "charges/EntryBox.h"
#include "patients/ChartTargets.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class frmCharge;
}
namespace ui {
class EntryGrid;
class FlexGrid;
}
struct ChartPatientContext;

// "POST CHARGES": the charges of the chart's patient, typed into the entry
// grid line by line, posted under one new charge slip, printed; below them
// the charges already posted, which can be revoked or reprinted, and the
// oxygen tanks. The window works on its own copy of the chart's patient.
class frmCharge : public QWidget, public charges::EntryWindowParts {
    Q_OBJECT
public:
    frmCharge(const patients::ChartLaunch &launch, const ChartPatientContext &patient, QWidget *parent = nullptr);
    ~frmCharge() override;

    // Opens the window for the chart (brought forward when one is open for
    // the same admission).
    static frmCharge *open(QWidget *chartWindow, const patients::ChartLaunch &launch, const ChartPatientContext &patient);
    // The open charge windows.
    static QList<frmCharge *> openWindows();

    const charges::ChargeContext &context() const { return m_ctx; }
    ui::FlexGrid *postedList() const { return listGrid(); }

    // PutTextBox, QualifiedRow, Get_Charges.
    void PutTextBox(int col, int row);
    bool QualifiedRow(int row) const;
    void Get_Charges();

    // The window's load and the grid layout (also after a save).
    void loadForm();
    void ResetEntryGrid();
    // The row counter of the next row.
    int rowCounter() const { return m_rowCounter; }

    // The buttons.
    void cmdOption_Click(int index);
    void cmdCloseTank_Click();
    void mshflexList_Click();
    void DeleteRow(int row);
    void AddRow(int row);
    void ColorPackageRows();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnter(int row, int col);
    void onCellLeft(int row, int col);
    void enterCellSteps();
    void save();
    void viewPackages();
    void deleteCurrentRow();
    void ColorNegativeCharges();
    void ColorTankRows();
    void HidePackageItemPrices();

    std::unique_ptr<Ui::frmCharge> ui;
    charges::ChargeContext m_ctx;
    std::unique_ptr<charges::ChargeEntry> m_entry;
    int m_rowCounter = 1;
    std::optional<patients::CdfSummary> m_cdf;
    QList<QDateTime> m_postedTimes;
};
