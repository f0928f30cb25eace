#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmCancelMaintainedRoom;
}

// "Revoke Maintained Room": stops keeping the maintained room of the
// admission the patient component has loaded. It revokes only the room it
// shows: one another desktop changed or revoked meanwhile is shown again,
// and a window that shows no room revokes nothing.
class frmCancelMaintainedRoom : public QDialog {
    Q_OBJECT
public:
    explicit frmCancelMaintainedRoom(QWidget *parent = nullptr);
    ~frmCancelMaintainedRoom() override;

    static void showRevoke(QWidget *parent = nullptr);

public slots:
    void revoke();

private:
    void loadMaintainedRoom();

    std::unique_ptr<Ui::frmCancelMaintainedRoom> ui;
    // The maintained room as the window shows it; empty when it shows none.
    db::LoadedRecord m_shown;
};
