#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmLogin;
}
class clsCurrentuser;

// The current-user component's sign-in screen. Accepted once the user is
// signed in; rejected when the user gives up.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(clsCurrentuser &session, QWidget *parent = nullptr);
    ~frmLogin() override;

private:
    void confirm();

    std::unique_ptr<Ui::frmLogin> ui;
    clsCurrentuser &m_session;
};
