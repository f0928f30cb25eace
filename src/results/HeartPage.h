#pragma once

#include "results/HeartPrint.h"

#include <QWidget>
#include <memory>

class frmFinal;
class QLabel;
class QPushButton;
namespace Ui {
class HeartPage;
}
namespace ui {
class FlexGrid;
}

namespace results {

// The Heart Station page of the chart's View Results tab: the admission's
// heart-station results, the chosen one's details, and View, which opens the
// result's report(s) by its form (a package request: each of its exams').
class HeartPage : public QWidget {
    Q_OBJECT
public:
    explicit HeartPage(frmFinal &chart, QWidget *parent = nullptr);
    ~HeartPage() override;

    // Get_HeartResults; errors in the common error box.
    void load();
    void rowClicked();
    // The double-click stages an ECG ("E" in column 8) or pulmonary-function
    // ("R") result for its report; the list never fills column 8.
    void rowDoubleClicked();
    // cmdExitResultE: 0 Exit, 1 Refresh, 2 View.
    void buttonClicked(int index);
    // View: answers whether it ended without an error.
    bool PrintHeartResult();

    ::ui::FlexGrid *grid() const;
    QLabel *label(int index) const;
    QPushButton *button(int index) const;

private:
    HeartPrintContext context() const;

    std::unique_ptr<Ui::HeartPage> ui;
    frmFinal &m_chart;
};

} // namespace results
