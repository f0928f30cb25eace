#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmUser;
}

// The employee picker: a modal list of the ward's users. The opener shows
// it, then reads gPickedEmployeeCode and gPickedEmployeeName; an empty code
// means nothing was chosen.
class frmUser : public QDialog {
    Q_OBJECT
public:
    explicit frmUser(QWidget *parent = nullptr);
    ~frmUser() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearChoice();
    void pick(const QString &employeeCode, const QString &employeeName);

    std::unique_ptr<Ui::frmUser> ui;
};
