#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QToolButton>
#include <QVariant>
#include <array>

class QAction;
class QTimer;
class QToolBar;
class mdiOrMenu;

namespace db {
class Connection;
class Recordset;
}

namespace shell {

// What the main window asks the database about every few seconds, each with
// its procedure (called with the station code), its alert button on the
// toolbar, its timer and the timer that flashes the button.
enum class PollKind { VerifiedResults, Discharge, ClaimSlip, DischargeInstructions, NewPatients };

struct PollDefinition {
    PollKind kind;
    const char *procedure;
    const char *button;
    const char *timer;
    const char *flashTimer;  // empty: the button does not flash
};

// The five polls, in the order of their buttons on the toolbar.
const QList<PollDefinition> &pollDefinitions();
const PollDefinition &pollDefinition(PollKind kind);

// One tick's question: the procedure's rows for the station, as the station
// code stands (untrimmed). Database errors pass to the caller.
db::Recordset openPoll(db::Connection &conn, PollKind kind, const QString &stationCode);

// The three 50 ms flashes run through twelve colours, dark to light and back.
enum class FlashCycle { Red, Green, Yellow };
inline constexpr int kFlashPhases = 12;
QColor flashColour(FlashCycle cycle, int phase);

// The instruction button's 500 ms blink: button face and pale cyan take
// turns; a button of any other colour is left alone.
inline const QColor kInstructionBlink(192, 255, 255);
QColor blinkedInstructionColour(const QColor &current, const QColor &buttonFace);

// The minutes from one time to another as the difference of their clock
// minutes: seconds do not count, so 10:00:59 to 10:20:00 is 20 minutes.
qint64 clockMinutesBetween(const QDateTime &from, const QDateTime &to);

// A discharge is overdue for the assistant once the server's clock is 20 or
// more minutes past the row's "Good Up To"; a Null "Good Up To" never is.
inline constexpr int kDischargeOverdueMinutes = 20;
bool isDischargeOverdue(const QVariant &goodUpTo, const QDateTime &serverNow);

// What the assistant says about overdue discharges, in this order.
inline const QString kAnnounceReady = QStringLiteral("There are available patients ready to be discharge!");
inline const QString kAnnounceDoubleClick = QStringLiteral(" Double click me to view the list!");
// US English, as the character was set to speak.
inline constexpr int kAssistantLanguage = 1033;

} // namespace shell

// A toolbar button that shows a back colour, as the ward's graphical alert
// buttons did.
class AlertButton : public QToolButton {
    Q_OBJECT
public:
    explicit AlertButton(QWidget *parent = nullptr);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &colour);

private:
    QColor m_backColor;
};

// The alert buttons of the main window's toolbar and the polls behind them:
// each tick asks its procedure, shows the button while rows come back and
// flashes it; a click opens the window that deals with the waiting items
// (through the main window's openers). The discharge poll also brings out
// the assistant when a discharge is overdue.
class AlertPolls : public QObject {
    Q_OBJECT
public:
    AlertPolls(mdiOrMenu &main, QToolBar &toolbar);

    // One tick of a poll, as its timer runs it.
    void runPoll(shell::PollKind kind);

    AlertButton *button(shell::PollKind kind) const;
    AlertButton *roomTransferButton() const { return m_roomTransfer; }
    // Whether the button is on the toolbar (the last tick found rows).
    bool isShown(shell::PollKind kind) const;
    // The phase the flash's next tick paints.
    int flashPhase(shell::FlashCycle cycle) const { return m_phase[size_t(cycle)]; }

    // The button clicks, and the double-click on the assistant.
    void cmdCommunication_Click();
    void cmdDischarge_Click();
    void cmdClaimSlip_Click();
    void cmdDCRInstructionsMedicationSheet_Click();
    void cmdNewPatients_Click();
    void cmdRoomTransferNotification_Click();
    void Agent1_DblClick(const QString &characterId);

private:
    AlertButton *addButton(shell::PollKind kind, const QString &toolTip, const QColor &backColor);
    void setShown(shell::PollKind kind, bool shown);
    void flash(shell::FlashCycle cycle, shell::PollKind kind);
    void announceOverdueDischarge(const db::Recordset &rows);
    void hideAssistant();
    bool mayDischarge();
    bool refreshChosenPatient();
    QTimer *timerOf(shell::PollKind kind) const;
    QTimer *flashTimerOf(shell::PollKind kind) const;

    mdiOrMenu &m_main;
    QToolBar &m_toolbar;
    std::array<AlertButton *, 5> m_buttons{};
    std::array<QAction *, 5> m_actions{};
    // Each flash keeps its own phase from the window's load on, never reset.
    std::array<int, 3> m_phase{};
    // A poll whose error box is still open does not stack a second one.
    std::array<bool, 5> m_running{};
    AlertButton *m_roomTransfer = nullptr;
};
