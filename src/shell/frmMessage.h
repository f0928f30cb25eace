#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmMessage;
}

// "IMPORTANT MESSAGE": the yes/no box whose answer comes back in
// gIsMessageConfirmed. With its own three lines it asks whether to send the
// chart's unsent requests; setAlert turns it into a one-button alert with
// the opener's text.
//
// Every showing starts from gIsMessageConfirmed = false, so that closing the
// box by the title bar or Esc answers No rather than whatever an earlier box
// answered; and every opening starts from the yes/no layout.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget *parent = nullptr);
    ~frmMessage() override;

    // The one-button alert: "NO" captioned "OK" in the middle, "YES" hidden,
    // the text centred. Call before showing; lasts until the box closes.
    void setAlert(const QString &text);
    bool isAlert() const { return m_alert; }

    // Shows the yes/no box modally; answers gIsMessageConfirmed.
    static bool ask(QWidget *parent = nullptr);
    // Shows the alert modally.
    static void alert(const QString &text, QWidget *parent = nullptr);

    // The box's own three lines.
    static QString questionText();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void answer(bool confirmed);
    void restoreQuestionLayout();

    std::unique_ptr<Ui::frmMessage> ui;
    bool m_alert = false;
};
