#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmMaintainedRoom;
}

// "Change Maintained Room": makes another room the maintained room of the
// admission the patient component has loaded (the patient last chosen in
// the patient list). Only a room the patient component validated can be
// saved.
class frmMaintainedRoom : public QDialog {
    Q_OBJECT
public:
    explicit frmMaintainedRoom(QWidget *parent = nullptr);
    ~frmMaintainedRoom() override;

    static void showChange(QWidget *parent = nullptr);

    // The room taken last: its code, station and rate.
    const QString &newStation() const { return m_newStation; }
    db::Decimal newRate() const { return m_newRate; }
    bool hasValidatedRoom() const { return m_validated; }

public slots:
    // The room button: the patient component's list of rooms.
    void pickRoom();
    // Validates the room box; False keeps the focus there.
    bool validateRoomBox();
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeRoom();
    // Shows the admission's maintained room as stored, and keeps it.
    void loadMaintainedRoom();

    std::unique_ptr<Ui::frmMaintainedRoom> ui;
    QString m_oldRoom;
    QString m_newStation;
    db::Decimal m_newRate;
    bool m_validated = false;
    // The maintained room the window showed (the hospital's check), which
    // the save compares under the admission's hold before it replaces it.
    db::LoadedRecord m_loaded;
};
