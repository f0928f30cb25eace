#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class frmRequestingDoctor;
}

class clsCodeSearch;

// "Enter Requesting Doctor": the nurse names the doctor who asked for what
// is being saved, picked by code through the code search or, under the code
// "0", typed by name. OK closes it only when both the code and the name are
// filled, and leaves them in gRequestingDoctorCode and gRequestingDoctorName.
// There is no way to leave it otherwise.
class frmRequestingDoctor : public QDialog {
    Q_OBJECT
public:
    struct Doctor {
        QString code;
        QString name;
    };
    // Shows the dialog and answers the doctor named (also left in the
    // mailboxes), or no value when none was.
    static std::optional<Doctor> ask(QWidget *parent);

    explicit frmRequestingDoctor(QWidget *parent = nullptr);
    ~frmRequestingDoctor() override;

    // Showing loads the dialog afresh: the mailboxes are emptied and the
    // chart patient's attending doctor is proposed.
    void setVisible(bool visible) override;

    // The check of the code box that runs when the focus leaves either box
    // (for any control but the search button), on Enter in the code box and
    // at loading. True when the focus may move on.
    bool validateCode();

public slots:
    void cmdOption_Click();
    void cmdReqDoc_Click();
    // No cancel: Esc and the title bar do nothing.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool isBox(const QWidget *w) const;
    void fillFromDoctorRecord(clsCodeSearch &search);

    std::unique_ptr<Ui::frmRequestingDoctor> ui;
    bool m_validating = false;
    bool m_movingOn = false;
};
