#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmProcessNotification;
}
namespace ui {
class FlexGrid;
}

// The station's pending room-transfer notifications: ShowType 1 lists the
// transfers coming from other stations (confirmed or revoked here), any
// other value the transfers this station sent (which can only be revoked).
class frmProcessNotification : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint16 ShowType READ ShowType WRITE setShowType)
public:
    explicit frmProcessNotification(QWidget *parent = nullptr);
    ~frmProcessNotification() override;

    qint16 ShowType() const { return m_showType; }
    void setShowType(qint16 value) { m_showType = value; }

    // Loads the list (also done when the window is shown).
    void loadList();
    // A click on the list's row.
    void rowClicked(int row);
    // "Confirm the Room Transfer", the panel's "Save" and "Cancel", and
    // "Revoke Request".
    void showDetails();
    void saveConfirmation();
    void cancelDetails();
    void revokeRequest();

    ui::FlexGrid *list() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Sends the confirm (1) or revoke (2) when the notification is still
    // pending; false when it was settled meanwhile or a revoke finds the
    // room left taken (told to the nurse).
    bool settle(const QString &hospitalNumber, const QString &admissionId, const QString &oldRoom,
                const QString &newRoom, const QString &transNum, int action);
    void clearDetails();

    std::unique_ptr<Ui::frmProcessNotification> ui;
    qint16 m_showType = 1;
    bool m_loaded = false;
};
