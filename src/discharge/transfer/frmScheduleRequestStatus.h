#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmScheduleRequestStatus;
}
namespace ui {
class FlexGrid;
}

// "List of Request Entered": the station's operating-room schedule
// requests with their state; the ward revokes one the operating room has
// neither confirmed nor revoked, in the name of the nurse signed in to the
// program.
class frmScheduleRequestStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmScheduleRequestStatus(QWidget *parent = nullptr);
    ~frmScheduleRequestStatus() override;

    void loadList();
    // "Revoke" on the current row; answers whether the request was revoked.
    bool revoke();

    ui::FlexGrid *list() const;
    QString recordPosition() const;

private:
    void showPosition();
    void colourRows();

    std::unique_ptr<Ui::frmScheduleRequestStatus> ui;
};
