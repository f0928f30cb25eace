#include "shell/frmUser.h"
#include "ui_frmUser.h"

#include "platform/ui/KeyFilter.h"
#include "shell/NurseUsers.h"
#include "shell/Session.h"

#include <QShowEvent>

frmUser::frmUser(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmUser>())
{
    ui->setupUi(this);

    // The window drops a typed single quote whichever control has the focus.
    for (QWidget *w : {static_cast<QWidget *>(ui->txtEmployeeID), static_cast<QWidget *>(ui->grdUsers)})
        ::ui::KeyFilter::install(w, ::ui::KeyFilter::NoQuote);

    auto *search = new shell::NurseUserSearch(ui->txtEmployeeID, ui->cmdSearch, ui->fmeUsers, ui->grdUsers, this);
    connect(search, &shell::NurseUserSearch::picked, this, &frmUser::pick);
    connect(ui->cmdClose, &QPushButton::clicked, this, [this] {
        gPickedEmployeeCode.clear();
        gPickedEmployeeName.clear();
        reject();
    });

    clearChoice();
}

frmUser::~frmUser() = default;

void frmUser::showEvent(QShowEvent *event)
{
    // No answer of an earlier showing may reach the opener. (A window
    // restored from the task bar gets a spontaneous show; it keeps its text.)
    if (!event->spontaneous())
        clearChoice();
    QDialog::showEvent(event);
}

void frmUser::clearChoice()
{
    ui->txtEmployeeID->clear();
    ui->txtEmployee->clear();
    gPickedEmployeeCode.clear();
    gPickedEmployeeName.clear();
}

void frmUser::pick(const QString &employeeCode, const QString &employeeName)
{
    ui->txtEmployeeID->setText(employeeCode);
    ui->txtEmployee->setText(employeeName);
    gPickedEmployeeCode = employeeCode;
    gPickedEmployeeName = employeeName;
    accept();
}
