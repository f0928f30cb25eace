#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmChargeSlipVerification;
}

namespace returns {

// The ward's next charge-slip number: shown when the dialog becomes active,
// stored (moved past the numbers already used) by "Save" or by any key in the
// box other than a digit, "." , "/" and Backspace.
class frmChargeSlipVerification : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeSlipVerification(QWidget *parent = nullptr);
    ~frmChargeSlipVerification() override;

    // The activation steps: the counter into the box, the station labels.
    void loadSequence();
    // The save; answers whether the number was stored.
    bool SaveChargeSlipSequence();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::frmChargeSlipVerification> ui;
    // The counter as the dialog last read or stored it, which a save
    // writes over only while it is still so.
    QString m_shownCounter;
    bool m_changedElsewhere = false;
};

// Registers the opener of the main window's "Charge Slip Setting".
void registerChargeSlipSetting();

} // namespace returns
