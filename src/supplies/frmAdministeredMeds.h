#pragma once

#include "supplies/AdministeredMeds.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmAdministeredMeds;
}
class QLabel;

namespace supplies {

// "Entry for Administered Medicines": the medicines issued to the chart's
// admission, the posting transactions and the doses recorded of the picked
// line, the entry of one dose (directly or as an amount of a unit through
// the advance-quantity dialog), the quantity received from the patient and
// the doctor's order date of a line, the unused or going-home quantity of
// an issue, and the medication sheet. The saves record the user signed in
// when the chart opened the window (gValidatedUserId).
class frmAdministeredMeds : public QDialog {
    Q_OBJECT
public:
    frmAdministeredMeds(QString admissionId, QString dateAdmitted, QWidget *parent = nullptr);
    ~frmAdministeredMeds() override;

    // The handlers, each showing the common error box for a failure.
    void Form_Load();
    void mshFlexList_Click(int row);
    void mshflexMeds_Click(int row);
    void cmdOption_Click(int index);   // 0 Save, 1 Close
    void cmdUpdate_Click();
    void cmdReset_Click();
    void cmdAdvQty_Click();
    void cmdUpdateUnusedMeds_Click();
    void cmdPrintMedsSheet_Click();
    void txtQuantity_GotFocus();

    // The advance-quantity entry the dialog prepared (AdvanceQtyQuery), the
    // quantity it stands for and its "= amount unit" caption; the quantity
    // box is then locked.
    void setAdvanceEntry(const AdvanceEntry &entry, const QString &quantity, const QString &equivalent);
    const std::optional<AdvanceEntry> &advanceEntry() const { return m_advance; }

    // lblMed(index), 4 to 7.
    QLabel *lblMed(int index) const;
    // What is left to give of the picked line: the quantity posted less the
    // doses given (the two captions, each the whole text a number) and less
    // what the line keeps unused or going home, and never more than is left
    // of its issue (charges::IssueLeft); none when a caption is not a
    // number.
    std::optional<db::Decimal> pickedLineLeft() const;
    QString keptItemCode() const { return m_itemCode; }
    QString keptAdmission() const { return m_keptAdmission; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void LoadPatientMedicines();
    void ClearMedicineDetails();
    void LoadItemTransactions();
    void LoadAdministeredDetails();
    void listClick(int row);
    void medsClick(int row);
    void save();
    void update();
    void saveUnused();
    void printSheet();
    void chkFromPx_Click();
    void chkOrder_Click();
    void chkUnusedEntry_Click();
    void clearAdvance();
    void setDateToServerNow();
    // Nothing is left to give of the picked line (pickedLineLeft is not
    // above 0, or none).
    bool pickedLineHasNothingLeft() const;
    // Tells that another desktop changed the picked line since it was shown
    // and shows it as it is now.
    void showChangedElsewhere();
    // The list read again and the picked line picked again, as it is now;
    // false when it is no longer listed.
    bool reloadPickedLine();
    // What the dose's save lets through of the picked line, by the figures
    // the window shows.
    db::Decimal shownAvailable() const;

    std::unique_ptr<Ui::frmAdministeredMeds> ui;
    QString m_admissionId;
    QString m_dateAdmitted;
    QString m_itemCode, m_lineRequestNum, m_transRequestNum, m_keptAdmission;
    QString m_lineSlip;   // the charge slip that issued the picked line
    db::Decimal m_lineKept;   // the picked line's unused or going-home quantity
    std::optional<db::Decimal> m_slipLeft;   // what is left of the picked line's issue
    db::Recordset m_list;   // the list as shown (STATION..sp_Nurse_GetPatientMedicines)
    db::LoadedRecord m_shown;   // what the picked line's saves write back, as shown
    std::optional<AdvanceEntry> m_advance;
};

} // namespace supplies
