#pragma once

#include "patients/frmFinal.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class frmPrintRequestForm;
}

namespace orders {

// "Printing of Request Form": REPRINT prints again the form of the last
// saved laboratory request (gLabRequestReferenceNo) and closes; OK closes.
// No window of the ward opens it.
class frmPrintRequestForm : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintRequestForm(frmFinal &chart, QWidget *parent = nullptr);
    ~frmPrintRequestForm() override;

    // 0 "OK", 1 "REPRINT".
    void cmdOption_Click(int index);

private:
    std::unique_ptr<Ui::frmPrintRequestForm> ui;
    QPointer<frmFinal> m_chart;
};

} // namespace orders
