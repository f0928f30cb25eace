/*
 * Runs a dialog opened over a patient's chart that moves the patient to another room, and also
 * holds the save of a discharge. load() copies the admission's id, date, station and room rate
 * from the chart, and the later checks measure against these copies. A typed room goes through
 * validateRoom(), which keeps it in m_room with its text in m_validatedText; saveNewRoom() goes on
 * only when both still match the box. Both saves first ask the rule gates, then confirm with the
 * user and take a sign-in, and ask the conditions again while writing. Server time, not the
 * desktop's, dates a transfer.
 */
#include "discharge/transfer/frmDischargeMenu.h"

#include "discharge/transfer/DischargeSave.h"
#include "discharge/transfer/RoomTransferSave.h"
#include "discharge/transfer/TransferCommon.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "patients/frmSearch.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/InputDefaults.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/OptionGroups.h"
#include "platform/ui/WindowFrame.h"
#include "rules/SaveGates.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/clsParameters.h"
#include "ui_frmDischargeMenu.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <optional>
#include <utility>
#include <type_traits>

using discharge::transfer::ask;
using discharge::transfer::info;

namespace {

constexpr int kDischargeTab = 0;
constexpr int kTransferTab = 1;

// Cuts the milliseconds off, so that moments compare by whole seconds: 14:05:09.640 becomes
// 14:05:09. Both sides of a comparison must pass through here, or a time picked in the current
// second could come out as later or earlier than it is.
QDateTime toSecond(const QDateTime &dt)
{
    return db::clockReading(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}

// Runs one of the chart's request-list reloads; a reload that answers
// whether it completed is taken at its word, one that fails throws.
template <class Reload>
bool reloaded(Reload reload)
{
    // Decided at compile time: a reload returning void cannot stand in a bool return statement, so
    // the branch that does not fit must not be instantiated.
    if constexpr (std::is_same_v<std::invoke_result_t<Reload>, bool>)
        return reload();
    else {
        reload();
        return true;
    }
}

} // namespace

frmDischargeMenu::frmDischargeMenu(frmFinal &chart, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmDischargeMenu>()), m_chart(chart), m_results(new QButtonGroup(this)),
      m_dispositions(new QButtonGroup(this))
{
    // Must come first, since everything below works on the widgets it creates.
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    ::ui::groupOptions(*m_results, *this, QStringLiteral("optResults"), 5, [this](int id) { onResultOption(id); });
    ::ui::groupOptions(*m_dispositions, *this, QStringLiteral("optDisposition"), 6,
                       [this](int id) { onDispositionOption(id); });
    connect(ui->cmdTransfer_0, &QPushButton::clicked, this, [this] { saveNewRoom(); });
    connect(ui->cmdTransfer_1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdOptions_0, &QPushButton::clicked, this, [this] { saveDischarge(); });
    connect(ui->cmdOptions_1, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before load() runs, so a tab switch made by applyTabRules() can also bring the
    // focus to the room box.
    connect(ui->tabMenu, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == kTransferTab)
            ui->txtNewRoom->setFocus();
    });
    ::ui::KeyFilter::install(ui->txtNewRoom, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
    // The dialog watches each child widget that exists now, which lets eventFilter() see a key
    // whichever control has the focus. Widgets created after this loop would not be watched.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    ::ui::guarded([&] {
        load();
    });
}

frmDischargeMenu::~frmDischargeMenu() = default;

void frmDischargeMenu::load()
{
    const ChartPatientContext &patient = m_chart.patient();
    m_admissionId = m_chart.box(QStringLiteral("txtId"));
    m_admissionDate = patient.admissionDate;
    m_admissionRate = patient.roomRate;
    // Without an admission the station code is not filled here, and validateRoom() then compares
    // the new room's station with that unfilled code.
    if (patient.admission) {
        m_stationCode = patient.admission->Room().Station.Code;
        ui->txtOldStation->setText(patient.admission->Room().Station.Description);
    }
    ui->txtOldRoom->setText(m_chart.box(QStringLiteral("txtRoom")));
    applyTabRules();
    // Hiding the time box does more than tidy the window: transferMomentValid() and saveNewRoom()
    // test whether it is hidden and then take the server's time in place of a typed one.
    if (gParameters.DisableRoomTransferNotice()) {
        ui->lblTimeTransfer->hide();
        ui->dtpTimeTransfer->hide();
    }
    const QDateTime now = GetServerDateTime();
    ui->dtpTimeTransfer->setTime(toSecond(now).time());
    ui->txtADMDate->setText(m_admissionDate.toString(QStringLiteral("MM/dd/yyyy")));
    ui->txtADMTime->setText(QLocale::c().toString(m_admissionDate, QStringLiteral("hh:mm:ss AP")));
    // The range goes in before the value because the editor forces its value into the range. One
    // reading of the clock serves as upper limit and as value, so the value always fits. With no
    // valid admission date the range shrinks to that single moment.
    ui->dtpDCR_0->setDateTimeRange(toSecond(m_admissionDate.isValid() ? m_admissionDate : now), toSecond(now));
    ui->dtpDCR_0->setDateTime(toSecond(now));
}

void frmDischargeMenu::applyTabRules()
{
    const bool discharge = CheckUserRight(QStringLiteral("4"));
    const bool transfer = CheckUserRight(QStringLiteral("5"));
    // The transfer tab is the only one shown; with the discharge right
    // alone its controls are shown disabled, and Close stays usable.
    m_transferUsable = transfer || !discharge;
    for (QWidget *w : {static_cast<QWidget *>(ui->txtNewRoom), static_cast<QWidget *>(ui->dtpTimeTransfer),
                       static_cast<QWidget *>(ui->chkAdditionBeds), static_cast<QWidget *>(ui->cmdTransfer_0)})
        w->setEnabled(m_transferUsable);
    ui->tabMenu->setTabVisible(kDischargeTab, false);
    ui->tabMenu->setCurrentIndex(kTransferTab);
}

// Refreshes the chart's request lists before hasPendingRequests() is relied on. A database error
// is shown here and answered with false, so callers must stop without a second message; going on
// would judge the patient by lists that were not renewed.
bool frmDischargeMenu::reloadPending(bool allLists)
{
    try {
        if (allLists)
            return reloaded([this] { return m_chart.Get_CanPenProc(); });
        return reloaded([this] { return m_chart.Reload_PendingRequests(); });
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
}

// Tells the reason, then forgets the room completely. Clearing m_room and m_validatedText along
// with the boxes is what makes the next save validate again instead of using the refused room.
void frmDischargeMenu::refuseRoom(const QString &first, const QString &second)
{
    info(first + QStringLiteral("\n\r \n\r") + second, ::ui::Icon::Critical);
    ui->txtNewRoom->clear();
    ui->txtNewStation->clear();
    m_room.reset();
    m_validatedText.clear();
}

// Looks the typed room up and applies the rate and pending-request rules. Refused means the user
// has already been told why; Unknown means the box is blank or the lookup did not accept the text,
// and saveNewRoom() then asks for a room itself.
frmDischargeMenu::RoomCheck frmDischargeMenu::validateRoom()
{
    const QString text = ui->txtNewRoom->text();
    // The earlier result is dropped before anything can return, so that no early exit leaves a
    // formerly accepted room behind different text.
    m_room.reset();
    m_validatedText.clear();
    ui->txtNewStation->clear();
    if (text.trimmed().isEmpty())
        return RoomCheck::Unknown;
    components::PatientSearch *ps = patients::patientSearch();
    if (!ps || !ps->ValidateRoom(text)) {
        ui->txtNewRoom->setFocus();
        return RoomCheck::Unknown;
    }
    const components::RoomRecord room = ps->Room();
    // The box takes the record's own spelling of the room, the same text stored in m_validatedText
    // below. Without this, an accepted room typed differently would look edited and be looked up
    // again.
    ui->txtNewRoom->setText(room.RoomID);
    ui->txtNewStation->setText(room.Station.Description);
    m_newRoomRate = room.RoomRate;
    // Only a dearer room is refused: against an admission rate of 1500, a room at 1500 passes and
    // one at 1600 does not.
    if (gIsValidateRoomTransfer && m_newRoomRate > m_admissionRate) {
        refuseRoom(QStringLiteral("You can't transfer this Patient to other room at this time."),
                   QStringLiteral("Call BILLING Department for approval of Room Transfer."));
        return RoomCheck::Refused;
    }
    // Pending requests matter here only when the station changes; blanks around the codes do not
    // count as a change.
    if (!gIsAllowRoomTransferWithPendingRequest && room.Station.Code.trimmed() != m_stationCode.trimmed()) {
        if (!reloadPending(true)) {
            // reloadPending() has already shown the error, so the boxes are emptied without
            // another message. m_room and m_validatedText were reset at the top.
            ui->txtNewRoom->clear();
            ui->txtNewStation->clear();
            return RoomCheck::Refused;
        }
        if (m_chart.hasPendingRequests()) {
            refuseRoom(QStringLiteral("You can`t transfer this Patient to other stations at this time! There are still "
                                      "pending requests."),
                       QStringLiteral("Please verify to the department(s) concerned to process your pending request(s)."));
            return RoomCheck::Refused;
        }
    }
    // The one place where a room becomes accepted. These two are set together and must stay so, as
    // saveNewRoom() checks both.
    m_room = room;
    m_validatedText = room.RoomID;
    return RoomCheck::Accepted;
}

// Fills in the moment of transfer and answers whether it may be used. A typed time must lie from
// the admission to the server's present, both ends included; without a valid admission date no
// typed time passes.
bool frmDischargeMenu::transferMomentValid(QDateTime &moment)
{
    const QDateTime now = toSecond(GetServerDateTime());
    if (ui->dtpTimeTransfer->isHidden()) {
        moment = now;
        return true;
    }
    // The box gives only a time, and the date is the server's today. Just after midnight, at
    // 00:10, a typed 23:50 therefore means tonight, lies in the future and is refused.
    moment = toSecond(db::clockReading(now.date(), ui->dtpTimeTransfer->time()));
    if (m_admissionDate.isValid() && toSecond(m_admissionDate) <= moment && moment <= now)
        return true;
    info(QStringLiteral("Invalid Transfer Time."), ::ui::Icon::Critical);
    ui->dtpTimeTransfer->setTime(toSecond(GetServerDateTime()).time());
    ui->dtpTimeTransfer->setFocus();
    return false;
}

// Returns true only once the transfer or its request is saved. The other ways out leave the window
// open, so the user can correct the entry and press again.
bool frmDischargeMenu::saveNewRoom()
{
    if (!m_transferUsable)
        return false;
    try {
        // The conditions of a transfer: asked here as the window's hint, and
        // again by the save under the admission's hold.
        const rules::SaveGates gates =
            rules::roomTransferGates(gIsAllowRoomTransferWithPendingRequest, gParameters.AllowOpenCloseTank());
        const rules::GateSubject subject{m_admissionId, QString(), QString()};
        if (!rules::passes(shell::connection(), gates, subject, rules::GateStage::Pressed))
            return false;
        if (ui->txtNewRoom->text().trimmed().isEmpty()) {
            info(QStringLiteral("Please provide a new room."));
            return false;
        }
        // Covers a room never validated and one edited since; an accepted, untouched room is not
        // looked up a second time.
        if (!m_room || ui->txtNewRoom->text() != m_validatedText) {
            const RoomCheck check = validateRoom();
            if (check == RoomCheck::Refused)
                return false;
            if (check == RoomCheck::Unknown) {
                info(QStringLiteral("Please provide a new room."));
                return false;
            }
        }
        // Taken once, so that the question, the sign-in text, the saved record and the closing
        // message name the same room.
        const QString room = m_room->RoomID;
        QDateTime moment;
        if (!transferMomentValid(moment))
            return false;
        // Unlike the check in validateRoom(), this one does not look at the station. The list is
        // reloaded first because requests may have been added since the room was validated.
        if (!gIsAllowRoomTransferWithPendingRequest) {
            if (!reloadPending(false))
                return false;
            if (!rules::passesShown(gates, rules::GateRow::PendingRequest, subject, m_chart.hasPendingRequests()))
                return false;
        }
        if (!ask(QStringLiteral("Are you sure you want to transfer this patient  to Room ") + room + QLatin1Char('?')))
            return false;
        if (!discharge::transfer::signInOrGiveUp(this, QStringLiteral("Selected patient will not be transfered to room ")
                                                           + room + QStringLiteral(" \r\n")
                                                           + QStringLiteral("Are you sure you want to transfer this patient?")))
            return false;
        // An additional bed is charged at half the new room's rate: 1500 becomes 750.
        db::Decimal rate = m_newRoomRate;
        if (ui->chkAdditionBeds->isChecked())
            rate = rate / db::Decimal(2);
        // The question and the sign-in may have taken minutes, so an untyped moment is read again
        // just before the save. A typed one stays as it was checked.
        if (ui->dtpTimeTransfer->isHidden())
            moment = toSecond(GetServerDateTime());

        discharge::transfer::RoomTransfer t;
        t.admissionId = m_admissionId;
        t.hospitalNumber = m_chart.box(QStringLiteral("txtPno"));
        t.oldRoom = ui->txtOldRoom->text();
        t.newRoom = room;
        t.moment = moment;
        // Read after the sign-in above, so the order of the two matters.
        t.userId = gValidatedUserId;
        t.rate = rate;
        t.stationCode = gStationCode;
        // The same setting hides the time box, so a mere request carries the server's time.
        t.requestOnly = gParameters.DisableRoomTransferNotice();
        t.allowWithPendingRequest = gIsAllowRoomTransferWithPendingRequest;
        t.refuseWithOpenTank = gParameters.AllowOpenCloseTank();
        const bool requestOnly = t.requestOnly;
        const discharge::transfer::TransferOutcome done = discharge::transfer::saveRoomTransfer(shell::connection(), t);
        // The stay's room is no longer the one this window was opened with; the message gives the
        // room and station reported by the save.
        if (done.refusal == discharge::transfer::TransferRefusal::RoomChanged) {
            info(QStringLiteral("Patient is transfered to room ") + done.roomNow + QStringLiteral("  -") + done.stationNow);
            return false;
        }
        if (done.refusal == discharge::transfer::TransferRefusal::NotMoved) {
            info(QStringLiteral("The patient was not moved to room ") + room
                     + QStringLiteral(": the database did not move the stay into that room, so nothing was saved. "
                                      "Please refresh the patient list and try again; if the patient is still not "
                                      "moved, notify your IT department."),
                 ::ui::Icon::Exclamation);
            return false;
        }
        info(requestOnly ? QStringLiteral("Request for room transfer to ") + room + QStringLiteral(" sent.")
                         : QStringLiteral("Patient successfully transfered to ") + room + QLatin1Char('.'));
        // Set before accept(), so that whoever reacts to the dialog's closing already finds it
        // true.
        m_transferred = true;
        accept();
        m_chart.close();
        if (frmSearch *list = frmSearch::instance())
            list->chartClosed();
        return true;
    } catch (const rules::SaveRefused &refused) {
        rules::tell(refused.refusal());
        return false;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
}

// Keeps result 3 and disposition 3 paired: choosing another result takes disposition 3 away.
// Choosing result 3 leaves the disposition alone.
void frmDischargeMenu::onResultOption(int index)
{
    if (index != 3 && ui->optDisposition_3->isChecked()) {
        const QSignalBlocker block(m_dispositions);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment. The blocker keeps the group's own signals from starting the
        // opposite handler. Afterwards no disposition is chosen, and saveDischarge() will ask for
        // one.
        m_dispositions->setExclusive(false);
        ui->optDisposition_3->setChecked(false);
        m_dispositions->setExclusive(true);
    }
}

// The other half of the pairing, and the stronger one: disposition 3 also selects result 3, while
// another disposition clears result 3 if it was chosen.
void frmDischargeMenu::onDispositionOption(int index)
{
    if (index == 3) {
        ui->optResults_3->setChecked(true);
    } else if (ui->optResults_3->isChecked()) {
        const QSignalBlocker block(m_results);
        m_results->setExclusive(false);
        ui->optResults_3->setChecked(false);
        m_results->setExclusive(true);
    }
}

bool frmDischargeMenu::saveDischarge()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return false;
    try {
        db::Connection &conn = shell::connection();
        // The conditions of a discharge, asked before the boxes and again
        // under the admission's hold: another desktop may have revoked the
        // notice or added a request while the boxes were open.
        const rules::SaveGates gates = rules::dischargeTabGates(
            discharge::isValidDischargeDate(ui->dtpDCR_0->dateTime(), m_admissionDate, gServerNow));
        const rules::GateSubject subject{m_admissionId, QString(), QString()};
        if (!rules::passes(conn, gates, subject))
            return false;
        // checkedId() is -1 when nothing in the group is chosen, which the two tests below rely
        // on.
        const int r = m_results->checkedId();
        const int d = m_dispositions->checkedId();
        // A discharge without its result or disposition would leave the
        // stay unclassified for the records office.
        if (r < 0) {
            info(QStringLiteral("Please choose discharge result for the patient."));
            return false;
        }
        if (d < 0) {
            info(QStringLiteral("Please choose discharge disposition for the patient."));
            return false;
        }
        if (!discharge::transfer::signInOrGiveUp(this,
                                                 QStringLiteral("Selected charge(s) will not be saved. \r\n"
                                                                "Do you really want to discharge the patient?"),
                                                 ::ui::Icon::Information))
            return false;
        // Fixed before the last question; this same text is what the discharge is written with.
        const QString when = text::usDateTime(ui->dtpDCR_0->dateTime());
        if (!ask(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"), ::ui::Icon::Critical,
                 QStringLiteral("WARNING")))
            return false;
        components::PatientSearch *ps = patients::patientSearch();
        // Thrown rather than told here, so that it ends in the same error box as a database
        // failure.
        if (!ps)
            throw db::DbError(QStringLiteral("The patient component is not available."));
        // The state the nurse discharged on: none of the discharge's
        // conditions refusing, asked again under the admission's hold.
        db::LoadedRecord decided;
        // An empty text stands for "nothing refuses". The record read again must equal this one
        // for the write to go ahead.
        decided.set(QStringLiteral("Refusal"), QString());
        std::optional<rules::GateRefusal> refusal;
        // Besides building the record to compare, it leaves the refusal in the outer variable,
        // where it is picked up for the message if the write does not happen.
        const auto read = [&](db::Connection &c) {
            refusal = rules::firstRefusal(c, gates, subject);
            return db::LoadedRecord().set(QStringLiteral("Refusal"), refusal ? refusal->text : QString());
        };
        // A type of its own carries a declined discharge out of the write step, skipping the room
        // procedures, and keeps its message apart from that of database errors.
        struct NotDischarged {};
        try {
            if (db::writeBackIfUnchanged(conn, db::Hold::admission(m_admissionId), decided, read, [&] {
                // The options count from 0 and the stored codes from 1, so option 3 is passed as
                // "4".
                if (!ps->Admission().DischargePatient(m_admissionId, when, QString::number(r + 1),
                                                      QString::number(d + 1), gValidatedUserId.trimmed(),
                                                      m_chart.box(QStringLiteral("txtRoom")),
                                                      m_chart.patient().attendingDoctorCode))
                    throw NotDischarged{};
                // The update runs only when the check returns rows for this admission.
                if (!conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {m_admissionId})
                         .isEmpty())
                    db::callWrittenBack(conn, QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                                        {m_admissionId, gValidatedUserId, QStringLiteral("D")});
            })) {
                if (refusal)
                    rules::tell(*refusal);
                return false;
            }
        } catch (const NotDischarged &) {
            info(QStringLiteral("The patient could not be discharged."), ::ui::Icon::Exclamation);
            return false;
        }
        ::ui::msgBox(QStringLiteral("Patient Successfully Discharged ."));
        accept();
        return true;
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Discharging Patient  ") + e.description(), ::ui::Buttons::Ok,
                     ::ui::Icon::None, QStringLiteral("Warning"));
        return false;
    }
}

bool frmDischargeMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Swallows the apostrophe for every watched control, judged by the character produced and
        // not by the key.
        if (key->text() == QLatin1String("'"))
            return true;
        // Enter validates the room and goes no further; passed on, it could press the dialog's
        // default button.
        if (watched == ui->txtNewRoom && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ::ui::guarded([&] {
                validateRoom();
            });
            return true;
        }
    } else if (watched == ui->txtNewRoom && ::ui::leavesForAnotherControl(event)) {
        // Leaving the box validates only text that is neither blank nor already accepted. A
        // refused room has been cleared from the box, so moving on does not repeat the refusal.
        if (!ui->txtNewRoom->text().trimmed().isEmpty() && ui->txtNewRoom->text() != m_validatedText) {
            ::ui::guarded([&] {
                validateRoom();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}
