#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace db {
class Connection;
}

namespace discharge::transfer {

// The values of a list row the revoke is made of (grid columns 6, 7 and 9),
// as the list showed them.
struct ScheduleRequestKey {
    QString first, second, last;
};

// What a revoke found under its hold: nothing (revoked), or the state the
// list shows for the request now; not listed when it no longer holds it.
struct ScheduleRevoke {
    bool revoked = false;
    bool listed = true;
    QString state;
};

// The state words the operating room writes, compared as the window does
// (letter case and blanks aside): whether a request in that state may not
// be revoked.
bool scheduleRequestSettled(const QString &state);

// Revokes the request through SCHEDULE..sp_Revoke_ORSchedule_Request in the
// name of `employeeCode`. Under the hold of that request the station's list
// (SCHEDULE..sp_ListORSchedule_Request) is read again first, and the state
// it shows for the request decides: the operating room may have confirmed
// it, or another desktop revoked it, since the window's list was read.
// Writes nothing unless it answers revoked.
ScheduleRevoke revokeScheduleRequest(db::Connection &conn, const QString &stationCode, const ScheduleRequestKey &key,
                                     const QString &employeeCode);

} // namespace discharge::transfer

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
