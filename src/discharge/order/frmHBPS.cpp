/*
 * Runs the plain discharge order window for one patient, from loading to sending or revoking. load
 * reads the server's clock and then the notice; Check_Notice keeps that reading in m_notice, and
 * send and revoke later hand it over for comparison with the notice as it is by then. The same
 * reading goes to m_watch, whose signal closes the window through onForwarded. The date limits
 * come from the admission date and gServerNow, so the clock must be read before dates are filled
 * in. A completed send or revoke stops the watch and accepts the dialog, while a refused write
 * leaves it open with the typed texts.
 */
#include "discharge/order/frmHBPS.h"
#include "platform/ui/WindowFrame.h"

#include "patients/PatientContext.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/InputDefaults.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmHBPS.h"


namespace {

const QString kNotification = QStringLiteral("Notification");

} // namespace

namespace discharge {

// Copies the plain values, so the window keeps its patient if the chart context changes later. The
// admission record is shared through its pointer, so a Refresh made by this window acts on the
// chart's object too.
OrderPatient OrderPatient::fromChart(const ChartPatientContext &chart)
{
    OrderPatient p;
    p.admissionId = chart.admissionId;
    p.patientName = chart.patientName;
    p.admissionDate = chart.admissionDate.date();
    p.patientType = chart.patientType();
    p.attendingDoctorCode = chart.attendingDoctorCode;
    p.admission = chart.admission;
    return p;
}

void openPlainOrder(const OrderPatient &patient, QWidget *parent)
{
    // The window is loaded before it is shown. When guarded answers false, the function returns
    // and the window is destroyed without having appeared.
    frmHBPS window(patient, parent);
    if (!::ui::guarded([&] {
        window.load();
    }))
        return;
    ::ui::execModal(window);
}

} // namespace discharge

// m_watch is a member and also has this window as its QObject parent. Members are destroyed before
// the QDialog base, so it has left the list of children by the time the base deletes them.
frmHBPS::frmHBPS(const discharge::OrderPatient &patient, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmHBPS>()), m_patient(patient), m_watch(this)
{
    ui->setupUi(this);
    // Not movable, no control box, no minimise or maximise button: the
    // window is left by its buttons.
    ::ui::setTitleBarButtons(*this, ::ui::NoTitleBarButtons);
    ::ui::setWindowMovable(*this, false);

    // No apostrophe can be typed anywhere in the window; the four texts take
    // capitals unless the ward switched that off.
    ::ui::KeyFilter::Modes textModes = ::ui::KeyFilter::NoQuote;
    if (!gParameters.DisableAutoUCaseHBPS())
        textModes |= ::ui::KeyFilter::UpperCase;
    // The casts give the braced list a single element type, which the loop needs when the boxes
    // are of different widget classes.
    for (QWidget *box : {static_cast<QWidget *>(ui->txtMedDiagnosis), static_cast<QWidget *>(ui->txtMedicalFees),
                         static_cast<QWidget *>(ui->txtOperation), static_cast<QWidget *>(ui->txtRemarks)})
        ::ui::KeyFilter::install(box, textModes);
    for (QWidget *picker : {static_cast<QWidget *>(ui->dtpOrder), static_cast<QWidget *>(ui->dtpOrderTime),
                            static_cast<QWidget *>(ui->dtpBill), static_cast<QWidget *>(ui->dtpOperation),
                            static_cast<QWidget *>(ui->dtpOperTime)})
        ::ui::KeyFilter::install(picker, ::ui::KeyFilter::NoQuote);

    // The signal also comes when code changes a date, so filling in a stored notice passes through
    // applyBounds as well. For a new order, load blocks it.
    for (::ui::DateEdit *picker : {ui->dtpOrder, ui->dtpBill, ui->dtpOperation})
        connect(picker, &::ui::DateEdit::dateChanged, this, [this, picker] { applyBounds(picker); });
    for (::ui::DateEdit *picker : {ui->dtpOrder, ui->dtpBill, ui->dtpOperation})
        picker->installEventFilter(this);
    // clicked comes from the user and not from setChecked, so code that selects one of these
    // buttons must call setOperationEnabled itself, as Check_Notice and load do.
    connect(ui->optWithOperation_0, &QRadioButton::clicked, this, [this] {
        applyBounds(ui->dtpOperation);
        setOperationEnabled(true);
    });
    connect(ui->optWithOperation_1, &QRadioButton::clicked, this, [this] {
        applyBounds(ui->dtpOperation);
        setOperationEnabled(false);
    });
    connect(ui->Command1_1, &QPushButton::clicked, this, &frmHBPS::send);
    connect(ui->Command1_2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdRevoke, &QPushButton::clicked, this, &frmHBPS::revoke);
    connect(&m_watch, &discharge::NoticeWatch::forwarded, this, &frmHBPS::onForwarded);
}

frmHBPS::~frmHBPS() = default;

// Changes only whether the controls can be used. Their date, time and text stay, so send must look
// at the radio button to know whether there is an operation.
void frmHBPS::setOperationEnabled(bool on)
{
    ui->dtpOperation->setEnabled(on);
    ui->dtpOperTime->setEnabled(on);
    ui->txtOperation->setEnabled(on);
}

// For an admission on 3 March and a server date of 10 March, the order and operation dates may run
// from 3 to 10 March, and the bill date from 3 March with no upper limit. Today is the last
// reading in gServerNow, not a running clock.
void frmHBPS::applyBounds(QObject *picker)
{
    const QDate admitted = m_patient.admissionDate;
    const QDate today = gServerNow.date();
    // Setting a bound may move the value, which comes back here; the bounds
    // are the same then.
    if (picker == ui->dtpOrder) {
        ui->dtpOrder->setDateRange(admitted, today);
    } else if (picker == ui->dtpBill) {
        ui->dtpBill->setMinimumDate(admitted);
        ui->dtpBill->clearMaximumDate();
    } else if (picker == ui->dtpOperation) {
        ui->dtpOperation->setDateRange(admitted, today);
    }
}

bool frmHBPS::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a picker for another control applies its bounds, as a change
    // does; its calendar popping up or another window taking the focus is
    // no leaving.
    if (::ui::leavesForAnotherControl(event))
        applyBounds(watched);
    // The event is passed on after the bounds are applied, so the picker still does its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// Stores the reading in m_notice and in the watch before it looks at exists. A missing notice is
// thus remembered too, and a first send is refused if someone else has created one since. On false
// the form's fields are left for load to fill.
bool frmHBPS::Check_Notice()
{
    m_notice = discharge::DischargeNotice::check(shell::connection(), m_patient.admissionId);
    m_watch.keep(m_notice);
    if (!m_notice.exists)
        return false;
    const discharge::NoticeButtons buttons =
        discharge::buttonsFor(discharge::OrderWindow::Plain, true, m_notice.letter(), gClientName);
    ui->Command1_1->setEnabled(buttons.send);
    ui->cmdRevoke->setEnabled(buttons.revoke);

    // The bounds go first, so that the stored dates are set against the admission date and the
    // server's today rather than the limits the form started with.
    applyBounds(ui->dtpOrder);
    applyBounds(ui->dtpBill);
    applyBounds(ui->dtpOperation);
    ui->dtpBill->setDate(m_notice.billUpTo.date());
    // An invalid operation date is taken as an order without operation: the operation controls are
    // disabled and the notice's procedures are not copied into the box.
    if (!m_notice.operationDate.isValid()) {
        ui->optWithOperation_1->setChecked(true);
        setOperationEnabled(false);
    } else {
        setOperationEnabled(true);
        ui->optWithOperation_0->setChecked(true);
        ui->dtpOperation->setDate(m_notice.operationDate.date());
        ui->dtpOperTime->setTime(m_notice.operationDate.time());
        ui->txtOperation->setPlainText(m_notice.procedures);
    }
    ui->dtpOrder->setDate(m_notice.orderedDate.date());
    ui->dtpOrderTime->setTime(m_notice.orderedDate.time());
    ui->txtMedicalFees->setPlainText(m_notice.medicalFees);
    ui->txtRemarks->setPlainText(m_notice.remarks);
    ui->txtMedDiagnosis->setPlainText(m_notice.finalDiagnosis);
    ui->StatusBar1_6->setText(discharge::noticeDateText(m_notice));
    return true;
}

void frmHBPS::load()
{
    ui->StatusBar1_4->clear();
    ui->StatusBar1_6->clear();
    setOperationEnabled(false);
    // The bounds are the server's: read its clock before the notice.
    GetServerDateTime();
    if (Check_Notice()) {
        if (m_patient.admission) {
            // Refreshed first, so that BillingDate is read from the renewed record. The admission
            // pointer may be null, and the panel then stays empty.
            m_patient.admission->Refresh();
            const QDateTime billed = m_patient.admission->BillingDate();
            ui->StatusBar1_4->setText(billed.isValid() ? text::usDateTime(billed) : QString());
        }
    } else {
        ui->optWithOperation_1->setChecked(true);
        setOperationEnabled(false);
        const QDate today = gServerNow.date();
        // A new order starts at the server's date; the pickers' own bounds
        // apply once the nurse changes one (not when these bounds move them).
        const QSignalBlocker b1(ui->dtpOrder), b2(ui->dtpBill), b3(ui->dtpOperation);
        // With an admission on 3 March and a server date of 10 March, all three pickers start at
        // 10 March and accept nothing earlier. Once the nurse changes a picker, or leaves it for
        // another control, applyBounds moves its minimum back to 3 March.
        ui->dtpOrder->setMinimumDate(today);
        ui->dtpBill->setMinimumDate(today);
        ui->dtpOperation->setMinimumDate(today);
        ui->dtpOperation->setMaximumDate(today);
        ui->dtpOrder->setDate(today);
        ui->dtpBill->setDate(today);
        ui->dtpOperation->setDate(today);
        // Rebuilt from hour, minute and second to drop the milliseconds.
        const QTime now = QTime(gServerNow.time().hour(), gServerNow.time().minute(), gServerNow.time().second());
        ui->dtpOrderTime->setTime(now);
        ui->dtpOperTime->setTime(now);
        // Proposes the texts already in the patient's history. The operation text is filled in
        // although its box is disabled, so it is there if the nurse chooses an operation;
        // otherwise send leaves it out.
        if (m_patient.admission) {
            ui->txtMedDiagnosis->setPlainText(m_patient.admission->History().FinalDiagnosis);
            ui->txtOperation->setPlainText(m_patient.admission->History().procedures);
        }
    }
    ui->StatusBar1_2->setText(gSession ? gSession->EmployeeCode() : QString());
    // Started last, once Check_Notice has given the watch its state. Ticks need the event loop, so
    // a notice already in "Y" closes the window from within its modal run, about a second after
    // loading.
    m_watch.start(1000);
}

bool frmHBPS::HasUnpaidAssessments(const QString &admissionId, const QString &deptCode)
{
    try {
        return discharge::hasUnpaidAssessments(shell::connection(), admissionId, deptCode);
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
}

// Asks in stages, and an unmet condition ends the send with the window still open: the gates for
// the button press, the form's own checks, the gates before the sign-in, the sign-in itself, and
// last the compared write. Only a result of Written closes the window.
void frmHBPS::send()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    const QString admissionId = m_patient.admissionId;
    // The send's list: its rows are hints here before the sign-in box, and
    // the send asks all of them again under the admission's hold.
    discharge::SendGates gates;
    // The same gates value serves the early questions and sendIfUnchanged, so all of them rest on
    // the switches as they were read at this click.
    gates.window = discharge::OrderWindow::Plain;
    if (gParameters.ChkUnpaidAssessDOrder())
        gates.noUnpaidAssessmentsIn = QStringLiteral("IC");
    gates.noOpenTank = gParameters.AllowOpenCloseTank();
    const rules::SaveGates list = rules::dischargeOrderGates(gates);
    const rules::GateSubject subject{admissionId, m_patient.patientName, QString()};
    try {
        if (!rules::passes(shell::connection(), list, subject, rules::GateStage::Pressed))
            return;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
    try {
        db::Connection &conn = shell::connection();
        GetServerDateTime();
        const QDateTime ordered = db::clockReading(ui->dtpOrder->date(), ui->dtpOrderTime->time());
        const QDateTime operation = db::clockReading(ui->dtpOperation->date(), ui->dtpOperTime->time());
        // Blanks alone count as no diagnosis. With the switch off, an empty diagnosis is accepted.
        if (gIsClearFinalDiag && ui->txtMedDiagnosis->toPlainText().trimmed().isEmpty()) {
            ::ui::msgBox(QStringLiteral("Please enter final diagnosis."), ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
            ui->txtMedDiagnosis->setFocus();
            return;
        }
        if (gParameters.DcrOrderValidateCF4() && gParameters.ShowCF4()) {
            // An object in gCF4 takes precedence over the session's own. Either one is given this
            // admission and employee before it is asked, because it may be shared, but a
            // connection only when it has none.
            clsCF4 &cf4 = gCF4 ? *gCF4 : gSession->getKelvorclasses().getClsCF4();
            cf4.IdNum = admissionId;
            cf4.EmployeeCode = gSession->EmployeeCode();
            if (!cf4.connection)
                cf4.connection = &conn;
            // The claim form names what is missing itself.
            if (!cf4.ValidateRequirements())
                return;
        }
        // Asked before the sign-in box, so that the nurse does not sign for an order these gates
        // already refuse.
        if (!rules::passes(conn, list, subject, rules::GateStage::BeforeSignIn))
            return;
        if (!frmTransaction_UserValidation::ask(this, 0))
            return;

        discharge::NoticeValues v;
        v.admissionId = admissionId;
        // Valid only after the sign-in above has succeeded, so this must not move ahead of it.
        v.user = gValidatedUserId;
        // The clock is read again because the sign-in box may have been open for some time; the
        // notice date is that of the confirmed send.
        v.noticeDate = GetServerDateTime();
        v.orderedDate = ordered;
        v.billUpTo = db::clockReading(ui->dtpBill->date());
        v.operationDate = operation;
        v.finalDiagnosis = ui->txtMedDiagnosis->toPlainText();
        // The disabled box may still hold text, so the radio button decides: without operation an
        // empty text goes out, while the operation date is passed either way.
        v.operation = ui->optWithOperation_0->isChecked() ? ui->txtOperation->toPlainText() : QString();
        v.medicalFees = ui->txtMedicalFees->toPlainText();
        v.remarks = ui->txtRemarks->toPlainText();
        v.status = QStringLiteral("F");
        v.patientName = m_patient.patientName.trimmed();
        v.patientType = m_patient.patientType;
        v.autoOrderTime = gIsAutoSavingOfDischargeOrderDateTime;
        // Compares against the reading from opening. m_notice is not renewed after a refusal, so
        // pressing Send again meets the same difference until the window is reopened.
        const discharge::WriteOutcome outcome = discharge::DischargeNotice::sendIfUnchanged(conn, m_notice, v, gates);
        if (outcome != discharge::WriteOutcome::Written) {
            ::ui::msgBox(discharge::refusalText(discharge::OrderWindow::Plain, outcome), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, kNotification);
            return;
        }
        m_watch.stop();
        accept();
    } catch (const rules::SaveRefused &refused) {
        // Reached when a gate no longer holds inside the write, for example because another
        // desktop opened a tank during the sign-in. The window stays open, so the nurse can send
        // again once that is settled.
        rules::tell(refused.refusal());
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Saving Discharged Notice  ") + e.description(), ::ui::Buttons::Ok,
                   ::ui::Icon::None, QStringLiteral("Warning"));
    }
}

void frmHBPS::revoke()
{
    if (::ui::msgBox(QStringLiteral("Are you sure you want to Revoke the Discharge Order?"), ::ui::Buttons::YesNo,
                   ::ui::Icon::Question, QStringLiteral("Confirmation"))
        == ::ui::Answer::No)
        return;
    // Repeats until a sign-in succeeds or the nurse answers No, so the code below always has a
    // validated user.
    while (!frmTransaction_UserValidation::ask(this, 1)) {
        if (::ui::msgBox(QStringLiteral("You have entered invalid user information! ") + QStringLiteral("\r\n")
                           + QStringLiteral("Are you sure you want to revoke  Discharge Order?"),
                       ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
            == ::ui::Answer::No)
            return;
    }
    try {
        // gValidationRemarks travels as the reason for the revoke. A changed notice or a database
        // error returns early, which keeps the success message for a revoke that was really
        // written.
        if (discharge::DischargeNotice::revokeIfUnchanged(shell::connection(), m_notice, m_patient.admissionId,
                                                          gValidatedUserId, gValidationRemarks)
            == discharge::WriteOutcome::Changed) {
            ::ui::msgBox(discharge::noticeChangedMessage(), ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            return;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    ::ui::msgBox(QStringLiteral("Discharge Order Successfully Revoked."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation);
    m_watch.stop();
    accept();
}

// tick has already stopped the timer, so this message appears once. The window closes as rejected
// because nothing was sent or revoked from it.
void frmHBPS::onForwarded()
{
    ::ui::msgBox(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), ::ui::Buttons::Ok,
               ::ui::Icon::Information, kNotification);
    reject();
}
