#pragma once

#include "platform/db/Param.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class frmNotificationforHemodialysis;
}
namespace ui {
class FlexGrid;
}
namespace db {
class Connection;
}

namespace discharge::transfer {

// The notice's writes, in one transaction holding the admission: refused
// while a notice of the admission is still pending (another desktop may
// have sent one since the window opened), else sent through
// HEMODIALYSIS..sp_Save_Hemodialysis_Request with the hospital and
// admission numbers, `now()` and `request` (the procedure's remaining
// arguments in order). Answers the window's refusal (nothing written), or
// empty when sent. Database errors pass to the caller.
QString sendHemodialysisNotice(db::Connection &conn, const QString &hospNum, const QString &idNum,
                               const std::function<QDateTime()> &now, const db::Params &request);

// What a revoke from the station's list found under its hold.
enum class HemodialysisRevoke {
    Revoked,
    Changed,    // the list shows the request otherwise than the window did
    NotListed,  // the list no longer holds it
};

// Revokes the request the window showed as `shownRow` (the cells of its
// list row, the result's fields in order; the second is the request key)
// through HEMODIALYSIS..sp_Revoke_Hemodialysis_Request. Under the hold of
// that request, the station's list (HEMODIALYSIS..sp_Get_Hemodialysis_Request)
// is read again first: the request must stand there as the window showed
// it, for another desktop may have revoked it or the unit taken it up
// since. Writes nothing unless it answers Revoked.
HemodialysisRevoke revokeHemodialysisNotice(db::Connection &conn, const QString &stationCode,
                                            const QStringList &shownRow);

} // namespace discharge::transfer

// "Notification for Hemodialysis": tells the dialysis unit that the chart's
// patient needs a treatment (unless an earlier notice is still pending),
// and lists the station's notices, revoking one on a double-click.
class frmNotificationforHemodialysis : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
public:
    explicit frmNotificationforHemodialysis(QWidget *parent = nullptr);
    ~frmNotificationforHemodialysis() override;

    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &v) { m_idNum = v; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &v) { m_hospNum = v; }

    // The window's loading (done when it is shown).
    void load();
    // The dialyzers whose description begins with the box's text.
    void LoadDialyzerList();
    void pickDialyzer(int row);
    // The consultant (0) or resident (1) look-up.
    void lookUpDoctor(int which);
    // "Save & Send Notification to Hemo"; answers whether it was sent.
    bool save();
    // "List of Request Entered": expands (and loads) or collapses.
    void toggleList();
    bool isExpanded() const;
    // A double-click on the request list.
    void revokeRow(int row);

    ui::FlexGrid *dialyzers() const;
    ui::FlexGrid *requests() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadPatientDetails();
    void LoadHemodialysisRequests();

    std::unique_ptr<Ui::frmNotificationforHemodialysis> ui;
    QString m_idNum;
    QString m_hospNum;
    bool m_loaded = false;
};
