#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmTransaction_UserValidation;
}

// The per-transaction sign-in: the nurse who posts, sends, saves or revokes
// names herself here, whoever is signed in to the desktop. It answers through
// gValidatedUserId (empty: cancelled or refused), gValidatedUserName and, for
// a cancellation or return, gValidationRemarks.
//
// The opener sets PostOrCancel before every showing (1 for a cancellation or
// a return, which asks for the reason); it goes back to 0 when the dialog
// closes, so a second showing of the same dialog is a plain sign-in unless
// the opener sets it again.
class frmTransaction_UserValidation : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint16 PostOrCancel READ PostOrCancel WRITE setPostOrCancel)
public:
    explicit frmTransaction_UserValidation(QWidget *parent = nullptr);
    ~frmTransaction_UserValidation() override;

    qint16 PostOrCancel() const { return m_postOrCancel; }
    void setPostOrCancel(qint16 value) { m_postOrCancel = value; }

    // Shows the sign-in modally and answers whether somebody signed in
    // (gValidatedUserId not empty); the mailboxes hold the rest.
    static bool ask(QWidget *parent, int postOrCancel = 0);

    // The heights of the old form, in twips: the two fields alone, and with
    // the reason frame and the OK button.
    static constexpr int kPlainHeightTwips = 2505;
    static constexpr int kReasonHeightTwips = 4155;

public slots:
    // OK, or Enter in the password.
    void confirm();
    // The reason's search button: appends the remark picked in frmCMRemarks.
    void searchRemarks();
    // Esc: nobody signed in.
    void reject() override;

    // Showing runs the old form's loading; hiding resets PostOrCancel.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The dialog has no title bar: a raised panel edge shows where it ends
    // over the window below.
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::frmTransaction_UserValidation> ui;
    qint16 m_postOrCancel = 0;
};

namespace shell {

// The most characters the reason holds: the narrowest parameter or column
// that receives it (the revocations' and billing adjustments' @Remarks
// varchar(200); an assessment's revocation takes 500, a discharge order's
// 250).
inline constexpr int kValidationRemarksLength = 200;

// The reason box after a standard remark was picked: the remark (trimmed)
// is added unless the box already contains it; after ", " when the box holds
// non-blank text.
QString appendRemark(const QString &reason, const QString &pickedRemark);

} // namespace shell
