#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmCancelMaintainedRoom;
}

// "Revoke Maintained Room": stops keeping the maintained room of the
// admission the patient component has loaded.
class frmCancelMaintainedRoom : public QDialog {
    Q_OBJECT
public:
    explicit frmCancelMaintainedRoom(QWidget *parent = nullptr);
    ~frmCancelMaintainedRoom() override;

    static void showRevoke(QWidget *parent = nullptr);

public slots:
    void revoke();

private:
    std::unique_ptr<Ui::frmCancelMaintainedRoom> ui;
};
