#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmLogin;
}
class QEventLoop;
class clsCurrentuser;
namespace shell {
class ConnectTask;
}

// The current-user component's sign-in screen. Accepted once the user is
// signed in; rejected when the user gives up.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(clsCurrentuser &session, QWidget *parent = nullptr);
    ~frmLogin() override;

    // While the connection is being opened: the screen says so, its fields
    // wait, and Cancel (or Esc) gives the attempt up.
    bool connecting() const { return m_connecting; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Names the database of the settings as last read.
    void showSettings();
    void confirm();
    void signInWith(const QString &user, const QString &password);
    void setConnecting(bool on, const QString &notice = {});
    // Says `text` under the fields and grows the window so that no text of
    // it is cut.
    void showStatus(const QString &text);
    // Says and logs an attempt that did not sign in for the database layer;
    // reached: the database was reached and refused.
    void showRefusal(const QString &description, bool reached);
    void fitToTexts();

    std::unique_ptr<Ui::frmLogin> ui;
    clsCurrentuser &m_session;
    shell::ConnectTask *m_task = nullptr;
    bool m_connecting = false;
    QEventLoop *m_waitInPlace = nullptr;
};
