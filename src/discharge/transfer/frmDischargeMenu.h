#pragma once

#include "platform/components/PatientSearch.h"

#include <QDateTime>
#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmDischargeMenu;
}
class frmFinal;
class QButtonGroup;

// "Discharges /Room Transfer": moves the chart's patient to another room
// (or, by the station's switch, asks the admitting office to), and carries a
// discharge tab the window keeps hidden. It acts on the chart's own
// admission whatever the patient component holds meanwhile.
class frmDischargeMenu : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeMenu(frmFinal &chart, QWidget *parent = nullptr);
    ~frmDischargeMenu() override;

    enum class RoomCheck { Accepted, Unknown, Refused };
    // The new-room box's validation (Enter, or leaving the box).
    RoomCheck validateRoom();
    // "Save New Room"; answers whether the transfer (or request) was made.
    bool saveNewRoom();
    // "Save Discharge" of the hidden tab; answers whether discharged.
    bool saveDischarge();

    // Whether the room-transfer controls can be used (a nurse holding the
    // discharge right alone cannot).
    bool roomTransferUsable() const { return m_transferUsable; }
    // The rate the validated room would be sent at.
    db::Decimal newRoomRate() const { return m_newRoomRate; }
    // Whether a transfer or request closed the window and the chart.
    bool transferred() const { return m_transferred; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void applyTabRules();
    bool transferMomentValid(QDateTime &moment);
    // Reloads the chart's request lists (all of them, or the pending one);
    // false when the reload failed (the error has been shown).
    bool reloadPending(bool allLists);
    void refuseRoom(const QString &first, const QString &second);
    void onResultOption(int index);
    void onDispositionOption(int index);

    std::unique_ptr<Ui::frmDischargeMenu> ui;
    frmFinal &m_chart;
    QButtonGroup *m_results;
    QButtonGroup *m_dispositions;
    QString m_stationCode;
    QString m_admissionId;
    QDateTime m_admissionDate;
    db::Decimal m_admissionRate;
    std::optional<components::RoomRecord> m_room;
    QString m_validatedText;
    db::Decimal m_newRoomRate;
    bool m_transferUsable = true;
    bool m_transferred = false;
};
