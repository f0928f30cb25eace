#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmClaimBillSLip;
}

namespace ui {
class FlexGrid;
}

namespace returns {

// The ward's patients whose bill claim slip is ready; a double-click signs
// the nurse in, prints the slip and marks it printed by that nurse.
class frmClaimBillSLip : public QDialog {
    Q_OBJECT
public:
    explicit frmClaimBillSLip(QWidget *parent = nullptr);
    ~frmClaimBillSLip() override;

    // Fills the list (once, when the dialog loads).
    void LoadClaimSlips();
    // The double-click on a row of the list.
    void printRow(int row);

    ui::FlexGrid &grid() const;

private:
    std::unique_ptr<Ui::frmClaimBillSLip> ui;
};

// Registers the opener of the main window's claim-slip button.
void registerClaimSlips();

} // namespace returns
