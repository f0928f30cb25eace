#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmCustomMessage;
}

// "Message": a long validation message, possibly over several lines, with
// one OK button. The opener puts its text into txtMessage and shows it
// modally. The text box never keeps the focus, so the text cannot be edited
// or selected and Enter closes the window.
class frmCustomMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomMessage(QWidget *parent = nullptr);
    ~frmCustomMessage() override;

    void setMessage(const QString &text);
    QString message() const;

    // Opens a new window with the text and shows it modally.
    static void showMessage(const QString &text, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmCustomMessage> ui;
};
