#pragma once

#include "patients/frmFinal.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class frmReprintLabForm;
}

namespace ui {
class FlexGrid;
}

namespace orders {

// "List of Posted Laboratory Exams": the chart's posted laboratory exams;
// the form of the charge slip of the row clicked is printed again. No
// window of the ward opens it.
class frmReprintLabForm : public QDialog {
    Q_OBJECT
public:
    explicit frmReprintLabForm(frmFinal &chart, QWidget *parent = nullptr);
    ~frmReprintLabForm() override;

    ui::FlexGrid *list() const;
    // 0 "Re-print Request Form", 1 "Exit".
    void cmdOption_Click(int index);

private:
    void load();
    std::unique_ptr<Ui::frmReprintLabForm> ui;
    QPointer<frmFinal> m_chart;
};

} // namespace orders
