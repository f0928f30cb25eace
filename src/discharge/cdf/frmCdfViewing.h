#pragma once

#include "patients/ChartTargets.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmCdfViewing;
}

// "CDF": the five CDF figures of the patient of the window that computed
// them, read-only. Esc or "&Close" closes it.
class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    explicit frmCdfViewing(const patients::CdfSummary &summary, QWidget *parent = nullptr);
    ~frmCdfViewing() override;

    // Shows the figures modally.
    static void showSummary(const patients::CdfSummary &summary, QWidget *parent = nullptr);

private:
    std::unique_ptr<Ui::frmCdfViewing> ui;
};
