#pragma once

#include "shell/UserRights.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSupervisorAccessCode;
}

// The supervisor's approval of an action beyond the nurse's own sign-in: a
// supervisor signs in here. It answers through gSupervisorId (empty: closed,
// cancelled or refused) and gValidationRemarks ("Allowed " after an
// approval, else empty); the check also leaves the name of whoever signed in
// to it in gValidatedUserName.
class frmSupervisorAccessCode : public QDialog {
    Q_OBJECT
public:
    explicit frmSupervisorAccessCode(QWidget *parent = nullptr);
    ~frmSupervisorAccessCode() override;

    // Shows the dialog modally and answers whether a supervisor approved.
    static bool ask(QWidget *parent);

    // The right that makes a user a supervisor.
    static constexpr const char *kSupervisoryRight = rights::Supervisor;

    // Showing clears the mailboxes.
    void setVisible(bool visible) override;

public slots:
    // OK, or Enter in the password.
    void confirm();
    // Close, Esc or the title bar: nothing approved.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The dialog has no title bar: a raised panel edge shows where it ends
    // over the window below.
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::frmSupervisorAccessCode> ui;
};
