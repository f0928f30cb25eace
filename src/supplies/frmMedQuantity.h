#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmMedQuantity;
}

namespace supplies {

class frmAdministeredMeds;

// "Medicine - Advanced Quantity Entry": a dose stated as an amount of a
// unit taken from the current amount of the medicine. The first entry of an
// admission and medicine opens unit, posted and current amount; later ones
// start from the newest row of the chain, the current amount reduced by
// what was given then. Save hands the prepared row, the quantity it stands
// for and its caption to the administered-medicines window, which writes
// the row when it saves the administration.
class frmMedQuantity : public QDialog {
    Q_OBJECT
public:
    frmMedQuantity(frmAdministeredMeds &owner, QWidget *parent = nullptr);
    ~frmMedQuantity() override;

    // Set by the opener before the dialog is shown.
    QString IdNum;
    QString DrugID;
    QString DrugName;
    long QtyPosted = 0;

    // Fills the boxes from the newest row of the chain (or opens them).
    void LoadLastAdvanceQuantity();
    void cmdSave_Click();

protected:
    void reject() override;

private:
    void amountAdministeredChanged();

    std::unique_ptr<Ui::frmMedQuantity> ui;
    frmAdministeredMeds &m_owner;
};

} // namespace supplies
