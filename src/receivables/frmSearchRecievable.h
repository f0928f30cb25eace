#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class frmSearchRecievable;
}

// "Search Patient": the ward's discharged patients to whom late charges
// may be posted, billed ones in blue and those on cash basis in red. A pick
// fills the receivable context and the chosen patient and hides the
// dialog; an invoiced account is refused. Close only hides it, so the
// criteria and the list stay for the next opening.
class frmSearchRecievable : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchRecievable(QWidget *parent = nullptr);
    ~frmSearchRecievable() override;

    // Enables or disables the main window's items "Patient's Ledger" and
    // "Request Status" (a pick enables them), and on the dialog's end the
    // three patient items ("Personal Info" too).
    std::function<void(const QStringList &items, bool enabled)> setMenuItems;

    void SearchPatients();
    void ResetPatientList();
    void ColorPatientRows();
    // The pick of the list's current row; True when a patient was chosen.
    bool pick();

    // The option of the search ("In Patient" / "Out Patient").
    void setPatientType(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutList();

    std::unique_ptr<Ui::frmSearchRecievable> ui;
};
