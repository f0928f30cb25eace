/*
 * Asks the database at intervals whether work waits for the ward and shows the answer as flashing
 * toolbar buttons. A poll timer's tick goes to runPoll, which calls the kind's procedure and
 * passes the outcome to setShown; that shows or hides the button and starts or stops its flash
 * timer. The timers belong to the main window and are found by the names in pollDefinitions. Click
 * handlers open a window through the main window, and several pause their timer meanwhile and poll
 * again afterwards, so that the button follows what was done there. Discharge rows can also bring
 * out the assistant.
 */
#include "shell/Polls.h"

#include "platform/components/PatientSearch.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "shell/Assistant.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/UserRights.h"
#include "shell/mdiOrMenu.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolBar>

namespace shell {

// The entries must stand in the order of PollKind, because pollDefinition uses the enum value as
// the index: ClaimSlip has the value 2 and so finds the third entry. A new kind needs its entry at
// the matching place, and the arrays of five in AlertPolls must grow with it.
const QList<PollDefinition> &pollDefinitions()
{
    static const QList<PollDefinition> defs = {
        {PollKind::VerifiedResults, "Station..sp_Nurse_Get_ResultsAutoPrint", "cmdCommunication", "tmrComm", "tmrButton"},
        {PollKind::Discharge, "Station..sp_Nurse_Get_Patient_ForDischarge", "cmdDischarge", "tmrChkDischarge",
         "tmrDischarge"},
        {PollKind::ClaimSlip, "Station..sp_Nurse_Get_Patient_ClaimSlip", "cmdClaimSlip", "tmrChkClaimSlip", "tmrClaimSlip"},
        {PollKind::DischargeInstructions, "Station..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet",
         "cmdDCRInstructionsMedicationSheet", "tmrDCRInstructions", "tmrDCRInsMeds"},
        {PollKind::NewPatients, "STATION..LoadNewPatients", "cmdNewPatients", "tmrNewPatients", ""},
    };
    return defs;
}

const PollDefinition &pollDefinition(PollKind kind)
{
    return pollDefinitions()[qsizetype(kind)];
}

db::Recordset openPoll(db::Connection &conn, PollKind kind, const QString &stationCode)
{
    return conn.callProcedure(QLatin1String(pollDefinition(kind).procedure), {stationCode});
}

// Red and yellow run from light to dark and back, green from dark to light and back. Each table is
// a mirror image, so phases 5 and 6 are equal, as are 11 and 0, and the colour holds for two ticks
// at each turn.
QColor flashColour(FlashCycle cycle, int phase)
{
    static const QColor red[kFlashPhases] = {{255, 192, 192}, {255, 128, 128}, {255, 0, 0}, {192, 0, 0},
                                             {128, 0, 0},     {64, 0, 0},      {64, 0, 0},  {128, 0, 0},
                                             {192, 0, 0},     {255, 0, 0},     {255, 128, 128}, {255, 192, 192}};
    static const QColor green[kFlashPhases] = {{0, 64, 0},      {0, 128, 0},     {0, 192, 0}, {0, 255, 0},
                                               {128, 255, 128}, {192, 255, 192}, {192, 255, 192}, {128, 255, 128},
                                               {0, 255, 0},     {0, 192, 0},     {0, 128, 0}, {0, 64, 0}};
    static const QColor yellow[kFlashPhases] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 0}, {192, 192, 0},
                                                {128, 128, 0},   {64, 64, 0},     {64, 64, 0},   {128, 128, 0},
                                                {192, 192, 0},   {255, 255, 0},   {255, 255, 128}, {255, 255, 192}};
    // Brings any phase into 0 to 11. The remainder of a negative number is negative in C++, hence
    // the added length: -1 gives -1, then 11, while 13 gives 1, then 13, then 1 again.
    const int p = ((phase % kFlashPhases) + kFlashPhases) % kFlashPhases;
    switch (cycle) {
    case FlashCycle::Red:
        return red[p];
    case FlashCycle::Green:
        return green[p];
    case FlashCycle::Yellow:
        return yellow[p];
    }
    return {};
}

// Works as a two-state switch whose only memory is the button's present colour, so the button must
// start out in one of the two colours for the blink to begin.
QColor blinkedInstructionColour(const QColor &current, const QColor &buttonFace)
{
    if (current == buttonFace)
        return kInstructionBlink;
    if (current == kInstructionBlink)
        return buttonFace;
    return current;
}

qint64 clockMinutesBetween(const QDateTime &from, const QDateTime &to)
{
    // Calendar arithmetic on the clock readings, as the ward's clock shows
    // them: no time zone or daylight-saving step gets in between.
    const auto minute = [](const QDateTime &t) {
        // Seconds are dropped from both ends before subtracting, so the difference is a whole
        // number of minutes and the division by 60 loses nothing. It is negative when the second
        // time is the earlier one.
        return db::clockReading(t.date(), QTime(t.time().hour(), t.time().minute()));
    };
    return minute(from).secsTo(minute(to)) / 60;
}

bool isDischargeOverdue(const QVariant &goodUpTo, const QDateTime &serverNow)
{
    const QDateTime due = db::Recordset::valueToDateTime(goodUpTo);
    // Whole clock minutes decide, not the time elapsed: due 09:45:30 and server 10:05:10 are 19
    // minutes 40 seconds apart, but count as 20 and so as overdue. If either time is invalid the
    // answer is false.
    return due.isValid() && serverNow.isValid() && clockMinutesBetween(due, serverNow) >= kDischargeOverdueMinutes;
}

} // namespace shell

using shell::FlashCycle;
using shell::PollKind;

namespace {

// The buttons' pictures, drawn so that the program needs no picture files
// for them: a result sheet, a patient leaving, a bill slip, a clipboard.
QIcon pollIcon(PollKind kind)
{
    // All coordinates below are for this 32 by 32 canvas, the same size as the icon size set on
    // the buttons. Pen and brush stay in force until replaced, so the order of the drawing calls
    // matters.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(30, 30, 30), 1.5);
    switch (kind) {
    case PollKind::VerifiedResults:
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 18, 26));
        for (int y = 9; y <= 17; y += 4)
            p.drawLine(QPointF(10, y), QPointF(22, y));
        p.setPen(QPen(QColor(0, 140, 0), 3));
        p.drawPolyline(QPolygonF({QPointF(11, 23), QPointF(15, 27), QPointF(26, 16)}));
        break;
    case PollKind::Discharge:
        p.setPen(ink);
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(15, 16), 1.5, 1.5);
        p.setPen(QPen(QColor(255, 255, 255), 3));
        p.drawLine(QPointF(20, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF({QPointF(25, 11), QPointF(29, 16), QPointF(25, 21)}));
        break;
    case PollKind::ClaimSlip:
        p.setPen(ink);
        p.setBrush(QColor(255, 255, 230));
        // The bottom edge zigzags between y 29 and y 26, which gives the slip its torn-off look.
        p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(26, 3), QPointF(26, 29), QPointF(22, 26), QPointF(18, 29),
                                 QPointF(14, 26), QPointF(10, 29), QPointF(6, 26)}));
        for (int y = 8; y <= 20; y += 4)
            p.drawLine(QPointF(9, y), QPointF(23, y));
        break;
    case PollKind::DischargeInstructions:
        p.setPen(ink);
        p.setBrush(QColor(200, 160, 100));
        p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 8, 16, 19));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(12, 2, 8, 5));
        p.setBrush(QColor(220, 60, 60));
        p.drawRoundedRect(QRectF(12, 17, 10, 5), 2.5, 2.5);
        break;
    case PollKind::NewPatients:
        // Nothing is drawn, so the icon stays transparent; this button is set to show only its
        // text.
        break;
    }
    return QIcon(pm);
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

AlertButton::AlertButton(QWidget *parent) : QToolButton(parent)
{
    setAutoFillBackground(true);
    setAutoRaise(false);
}

void AlertButton::setBackColor(const QColor &colour)
{
    // Spares a palette change on ticks that bring no new colour, such as the step from phase 5 to
    // 6. The stored colour starts out invalid, so the first real colour is applied.
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    QPalette pal = palette();
    // Both roles get the colour, so that the filled background and the button's face agree.
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Button, colour);
    setPalette(pal);
}

// The buttons have to be added first, since the connections further down look them up with
// button(). The main window becomes the parent and so deletes this object, while the buttons are
// children of the toolbar.
AlertPolls::AlertPolls(mdiOrMenu &main, QToolBar &toolbar) : QObject(&main), m_main(main), m_toolbar(toolbar)
{
    setObjectName(QStringLiteral("AlertPolls"));
    // Left to right as on the ward's toolbar; all hidden until their polls
    // find something.
    addButton(PollKind::VerifiedResults,
              QStringLiteral("There are available verified result(s) for printing! Click to view the results...."),
              QColor(64, 64, 0));
    addButton(PollKind::Discharge, QStringLiteral("There are available Patient(s) ready to be Discharge!"), QColor(64, 0, 0));
    addButton(PollKind::ClaimSlip, QStringLiteral("There are available Bill Claim Slip(s) ready for printing!"),
              QColor(64, 0, 0));
    // Starts in the plain button face because blinkedInstructionColour would leave any colour but
    // that and its own blink colour unchanged. It is also disabled until setShown finds rows for
    // it.
    addButton(PollKind::DischargeInstructions, QStringLiteral("Discharge Instructions and Medications Sheet Entry"),
              buttonFace())
        ->setEnabled(false);
    AlertButton *newPatients =
        addButton(PollKind::NewPatients, QStringLiteral("There are available patients to be acknowledged."),
                  QColor(128, 255, 128));
    newPatients->setText(QStringLiteral("N"));
    QFont f(QStringLiteral("Arial Black"), 18);
    f.setBold(true);
    f.setUnderline(true);
    f.setStrikeOut(true);
    newPatients->setFont(f);
    newPatients->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The room-transfer alert is never shown: the notifications come to the
    // ward another way, but its handler stays the window's only opener.
    m_roomTransfer = new AlertButton(&m_toolbar);
    m_roomTransfer->setObjectName(QStringLiteral("cmdRoomTransferNotification"));
    m_roomTransfer->setIconSize(QSize(32, 32));
    m_roomTransfer->hide();
    connect(m_roomTransfer, &QToolButton::clicked, this, &AlertPolls::cmdRoomTransferNotification_Click);

    // One loop serves all the polls. The kind is copied into each lambda, so each timer keeps its
    // own after the loop has moved on.
    for (const shell::PollDefinition &def : shell::pollDefinitions())
        connect(timerOf(def.kind), &QTimer::timeout, this, [this, kind = def.kind] { runPoll(kind); });
    // The flash handlers are connected once and for good; whether they run is decided by setShown,
    // which starts and stops these timers.
    connect(m_main.timer(QStringLiteral("tmrButton")), &QTimer::timeout, this,
            [this] { flash(FlashCycle::Yellow, PollKind::VerifiedResults); });
    connect(m_main.timer(QStringLiteral("tmrDischarge")), &QTimer::timeout, this,
            [this] { flash(FlashCycle::Red, PollKind::Discharge); });
    connect(m_main.timer(QStringLiteral("tmrClaimSlip")), &QTimer::timeout, this,
            [this] { flash(FlashCycle::Green, PollKind::ClaimSlip); });
    connect(m_main.timer(QStringLiteral("tmrDCRInsMeds")), &QTimer::timeout, this, [this] {
        AlertButton *b = button(PollKind::DischargeInstructions);
        b->setBackColor(shell::blinkedInstructionColour(b->backColor(), buttonFace()));
    });

    connect(button(PollKind::VerifiedResults), &QToolButton::clicked, this, &AlertPolls::cmdCommunication_Click);
    connect(button(PollKind::Discharge), &QToolButton::clicked, this, &AlertPolls::cmdDischarge_Click);
    connect(button(PollKind::ClaimSlip), &QToolButton::clicked, this, &AlertPolls::cmdClaimSlip_Click);
    connect(button(PollKind::DischargeInstructions), &QToolButton::clicked, this,
            &AlertPolls::cmdDCRInstructionsMedicationSheet_Click);
    connect(button(PollKind::NewPatients), &QToolButton::clicked, this, &AlertPolls::cmdNewPatients_Click);
}

AlertButton *AlertPolls::addButton(PollKind kind, const QString &toolTip, const QColor &backColor)
{
    auto *b = new AlertButton(&m_toolbar);
    b->setObjectName(QLatin1String(shell::pollDefinition(kind).button));
    b->setToolTip(toolTip);
    b->setIcon(pollIcon(kind));
    b->setIconSize(QSize(32, 32));
    b->setBackColor(backColor);
    // In a QToolBar a widget's visibility is governed by the action that addWidget returns, not by
    // the widget itself. The action is therefore kept beside the button, and isShown and setShown
    // work on it.
    QAction *a = m_toolbar.addWidget(b);
    a->setObjectName(b->objectName() + QStringLiteral("_action"));
    a->setVisible(false);
    m_buttons[size_t(kind)] = b;
    m_actions[size_t(kind)] = a;
    return b;
}

AlertButton *AlertPolls::button(PollKind kind) const
{
    return m_buttons[size_t(kind)];
}

bool AlertPolls::isShown(PollKind kind) const
{
    return m_actions[size_t(kind)]->isVisible();
}

// Puts the button, its enabled state and its flash in step with the last poll. It runs after each
// successful poll, also when nothing has changed; start() on a running QTimer begins its interval
// anew, but the flash phase is untouched. Stopping the flash leaves the button in its last colour.
void AlertPolls::setShown(PollKind kind, bool shown)
{
    m_actions[size_t(kind)]->setVisible(shown);
    if (kind == PollKind::DischargeInstructions)
        button(kind)->setEnabled(shown);
    if (QTimer *flashTimer = flashTimerOf(kind)) {
        if (shown)
            flashTimer->start();
        else
            flashTimer->stop();
    }
}

QTimer *AlertPolls::timerOf(PollKind kind) const
{
    return m_main.timer(QLatin1String(shell::pollDefinition(kind).timer));
}

QTimer *AlertPolls::flashTimerOf(PollKind kind) const
{
    const char *name = shell::pollDefinition(kind).flashTimer;
    // An empty name in the definition means that there is no flash timer, as for NewPatients, and
    // callers that take any kind must check for null.
    return *name ? m_main.timer(QLatin1String(name)) : nullptr;
}

void AlertPolls::flash(FlashCycle cycle, PollKind kind)
{
    int &phase = m_phase[size_t(cycle)];
    // The yellow flash paints only a button that is out, but keeps counting.
    if (cycle != FlashCycle::Yellow || isShown(kind))
        button(kind)->setBackColor(shell::flashColour(cycle, phase));
    // The phase is painted first and then advanced, wrapping from 11 to 0. It lives outside the
    // timer, so a flash that was stopped goes on where it left off.
    phase = (phase + 1) % shell::kFlashPhases;
}

void AlertPolls::runPoll(PollKind kind)
{
    bool &running = m_running[size_t(kind)];
    // An error box runs its own event loop, so the timer can tick again while this call is still
    // waiting. Such a tick, or a click handler's poll, returns here without asking the database.
    if (running)
        return;
    running = true;
    ::ui::guarded([&] {
        // If the query throws, the lines after it are skipped: the button keeps the state of the
        // last successful poll, and the assistant is left as it was.
        const db::Recordset rows = shell::openPoll(shell::connection(), kind, gStationCode);
        setShown(kind, !rows.isEmpty());
        if (kind == PollKind::Discharge) {
            // Without rows the assistant is sent away. With rows that are not overdue it is
            // neither called nor hidden.
            if (rows.isEmpty())
                hideAssistant();
            else
                announceOverdueDischarge(rows);
        }
    });
    running = false;
}

void AlertPolls::announceOverdueDischarge(const db::Recordset &rows)
{
    // Must come before the comparison, so that gServerNow holds the server's present time and the
    // workstation's clock plays no part.
    GetServerDateTime();
    if (!shell::isDischargeOverdue(rows.value(QStringLiteral("Good Up To")), gServerNow))
        return;
    Assistant *agent = m_main.assistant();
    if (!agent)
        return;  // not loaded yet: the button alone tells the ward
    agent->Show();
    agent->setLanguageID(shell::kAssistantLanguage);
    agent->Play(QStringLiteral("announce"));
    agent->Speak(shell::kAnnounceReady);
    agent->Speak(shell::kAnnounceDoubleClick);
}

void AlertPolls::hideAssistant()
{
    if (Assistant *agent = m_main.assistant()) {
        agent->Stop();
        agent->Hide();
    }
}

// Answers true only when the right was confirmed. A failed check counts as a refusal, and shows
// the database error in place of the message about missing rights.
bool AlertPolls::mayDischarge()
{
    try {
        if (CheckUserRight(rights::Discharge))
            return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
    ui::msgBox(QStringLiteral("Sorry, you have no user rights to discharge patients."), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("Message"));
    return false;
}

// Answers true only if a patient is chosen and the admission was both validated and read again.
// With no admission chosen, or no patient component of the expected type, it does nothing and
// answers false. Errors are shown here and do not reach the callers.
bool AlertPolls::refreshChosenPatient()
{
    // The windows of the alerts may have discharged or re-billed the patient
    // chosen in the list: the patient component reads that admission again.
    const QString admissionId = gAdmissionId.trimmed();
    auto *patients = dynamic_cast<components::PatientSearch *>(gPatientSearch.get());
    if (admissionId.isEmpty() || !patients)
        return false;
    try {
        if (!patients->ValidateAdmission(admissionId))
            return false;
        patients->Admission().Refresh();
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

void AlertPolls::cmdCommunication_Click()
{
    // The flash is not restarted in this method: the closing runPoll does it through setShown if
    // rows are still waiting. If that poll fails, the button stays still until a later tick finds
    // rows.
    m_main.timer(QStringLiteral("tmrButton"))->stop();
    timerOf(PollKind::VerifiedResults)->stop();
    m_main.openWindow(QStringLiteral("frmAutoPrint"));
    timerOf(PollKind::VerifiedResults)->start();
    runPoll(PollKind::VerifiedResults);
}

void AlertPolls::cmdDischarge_Click()
{
    if (!mayDischarge())
        return;
    m_main.openWindow(QStringLiteral("frmDischargeComm"));
    // The window may have changed the chosen patient, so that admission is read again. The alert
    // itself is left to the next tick of the discharge poll.
    refreshChosenPatient();
}

void AlertPolls::Agent1_DblClick(const QString &characterId)
{
    // Double-clicks on any other character are ignored.
    if (characterId != QLatin1String(Assistant::kCharacterId))
        return;
    if (!mayDischarge())
        return;
    // Sent away only once the right is confirmed, so a refused user leaves the assistant on the
    // screen. The poll is then paused, so that its tick cannot call the assistant back while the
    // window is being opened.
    hideAssistant();
    QTimer *poll = timerOf(PollKind::Discharge);
    poll->stop();
    m_main.openWindow(QStringLiteral("frmDischargeComm"));
    if (refreshChosenPatient())
        runPoll(PollKind::Discharge);
    poll->start();
    runPoll(PollKind::Discharge);
}

// Needs no user right here, unlike the discharge handlers.
void AlertPolls::cmdClaimSlip_Click()
{
    m_main.openWindow(QStringLiteral("frmClaimBillSLip"));
    refreshChosenPatient();
}

void AlertPolls::cmdDCRInstructionsMedicationSheet_Click()
{
    // Only the blinking is halted, not the poll's own timer. The runPoll below sets it going again
    // if rows remain, and otherwise hides and disables the button.
    flashTimerOf(PollKind::DischargeInstructions)->stop();
    m_main.openWindow(QStringLiteral("frmDCRInstructionMedicationSheet"));
    runPoll(PollKind::DischargeInstructions);
}

void AlertPolls::cmdNewPatients_Click()
{
    // This kind has no flash timer, so pausing the poll is enough. The poll at the end updates the
    // button at once, without waiting for the next tick.
    QTimer *poll = timerOf(PollKind::NewPatients);
    poll->stop();
    m_main.openWindow(QStringLiteral("frmNewPatients"));
    poll->start();
    runPoll(PollKind::NewPatients);
}

void AlertPolls::cmdRoomTransferNotification_Click()
{
    // This timer belongs to none of the poll definitions, so no runPoll follows and the hidden
    // button stays as it is.
    QTimer *t = m_main.timer(QStringLiteral("tmrRoomTransfer"));
    t->stop();
    m_main.openWindow(QStringLiteral("frmProcessNotification"));
    t->start();
}
