/*
 * Shows one menu for two revenues and opens the chart's request, return and reprint windows from
 * it. SetRevenue has to run before the menu is shown, since it loads the settings, captions and
 * button order; until then the empty revenue counts as supplies. Each button goes through
 * cmdRequest_Click, which branches on the revenue. Only the pharmacy request passes the checks in
 * pharmacyEntry, which tells the entry window about a cash-basis bypass through the global
 * gIsStatCashBypass.
 */
#include "supplies/frmPharmacyRequest.h"

#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/components/PatientSearch.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmSupervisorAccessCode.h"
#include "ui_frmPharmacyRequest.h"

#include <QBoxLayout>

#include <QEvent>
#include <QLineEdit>

namespace supplies {

namespace {

const QString kNotification = QStringLiteral("Notification");

// Reads a text box of the chart by its object name. A name that matches no line edit gives an
// empty string instead of an error, so renaming a box in the chart form would go unnoticed here.
QString chartBox(frmFinal &chart, const char *name)
{
    auto *box = chart.findChild<QLineEdit *>(QLatin1String(name));
    return box ? box->text() : QString();
}

patients::ChartLaunch launchNamed(const QString &name)
{
    patients::ChartLaunch launch;
    launch.windowName = name;
    return launch;
}

} // namespace

frmPharmacyRequest::frmPharmacyRequest(frmFinal &chart, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPharmacyRequest>()), m_chart(chart)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The first button is switched off and hidden for both revenues, though cmdRequest_Click still
    // answers index 0 when called directly.
    ui->cmdRequest_0->setEnabled(false);
    ui->cmdRequest_0->setVisible(false);
    // The number in the object name is the index cmdRequest_Click switches on, so renaming a
    // button in the form changes or breaks its action.
    for (int i = 0; i <= 4; ++i) {
        auto *b = findChild<QPushButton *>(QStringLiteral("cmdRequest_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdRequest_Click(i); });
    }
}

frmPharmacyRequest::~frmPharmacyRequest() = default;

void frmPharmacyRequest::SetRevenue(const QString &revenue)
{
    m_revenue = revenue;
    load();
}

void frmPharmacyRequest::load()
{
    // Settings are loaded first because the button order below and activate() read their flags.
    LoadSettings();
    if (m_revenue != QLatin1String("PH")) {
        ui->lblPharmacy->setText(QStringLiteral("Supplies Menu"));
        ui->cmdRequest_3->setText(QStringLiteral("Post Returned Supplies"));
    } else {
        ui->lblPharmacy->setText(QStringLiteral("Pharmacy Menu"));
        ui->cmdRequest_3->setText(QStringLiteral("Post Returned Medicines"));
    }
    // With request-form printing Reprint Request Forms stands above Exit
    // (their places exchanged); without it the reprint button is left out
    // and Exit closes the list.
    QBoxLayout *buttons = ui->layMain;
    // The button is taken out before the position of Exit is looked up, so the index is right
    // however often this runs. If Exit is then at 3, printing inserts at 3 and pushes Exit to 4;
    // without printing the hidden button goes to 4, behind Exit.
    buttons->removeWidget(ui->cmdRequest_4);
    buttons->insertWidget(buttons->indexOf(ui->cmdRequest_2) + (gPrintPHCSRequest ? 0 : 1), ui->cmdRequest_4);
    ui->cmdRequest_4->setVisible(gPrintPHCSRequest);
    activate();
}

void frmPharmacyRequest::activate()
{
    ui->cmdRequest_3->setEnabled(gIsAllowPostReturnMedicinesInNWX);
}

void frmPharmacyRequest::changeEvent(QEvent *event)
{
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // recomputes the button.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
    QDialog::changeEvent(event);
}

void frmPharmacyRequest::reject()
{
    // No control box: the menu closes through Exit only.
}

void frmPharmacyRequest::cmdRequest_Click(int index)
{
    const bool ph = m_revenue == QLatin1String("PH");
    switch (index) {
    case 0:
        if (ph)
            patients::openChartWindow(m_chart, launchNamed(QStringLiteral("frmTranscription")));
        break;
    case 1:
        if (ph)
            pharmacyEntry();
        else
            m_chart.CSR();
        break;
    case 2:
        // Exit uses done() because reject() does nothing, and returns at once since a closing menu
        // needs no button refresh.
        done(QDialog::Accepted);
        return;
    case 3: {
        patients::ChartLaunch launch;
        launch.windowName = QStringLiteral("frmReturn");
        // The returns window is shared by both revenues and is told here which side it works for.
        launch.properties.insert(QStringLiteral("isCSRMode"), !ph);
        launch.properties.insert(QStringLiteral("PatientID"), chartBox(m_chart, "txtId"));
        launch.properties.insert(QStringLiteral("ReturnOrAdjustment"), 1);
        patients::openChartWindow(m_chart, launch);
        break;
    }
    case 4: {
        patients::ChartLaunch launch;
        launch.windowName = QStringLiteral("frmRequestReprint");
        // Whatever revenue is not "PH" is passed on as "CS", in line with the captions set by
        // load().
        launch.properties.insert(QStringLiteral("RevenueID"), ph ? QStringLiteral("PH") : QStringLiteral("CS"));
        patients::openChartWindow(m_chart, launch);
        break;
    }
    default:
        break;
    }
    activate();
}

void frmPharmacyRequest::pharmacyEntry()
{
    const QString admission = chartBox(m_chart, "txtId");
    if (IsAccountClosed(admission))
        return;
    if (IsDepartmentCleared(admission, QStringLiteral("PH"))) {
        ui::msgBox(QStringLiteral("Patient is already cleared by (Pharmacy Department). ")
                       + QStringLiteral("If you have requests to make, notify the Billing staff")
                       + QStringLiteral(" immediately for further instructions."),
                   ui::Buttons::Ok, ui::Icon::Information, kNotification);
        return;
    }
    // This check applies only where the setting asks for it; the two before it always run.
    if (gNoRequestingAfterFinalNotice && IsFinalDischargeOrderSent(admission)) {
        ui::msgBox(QStringLiteral("Final discharge order was already sent for ") + chartBox(m_chart, "txtPatient")
                       + QStringLiteral("."),
                   ui::Buttons::Ok, ui::Icon::Critical, kNotification);
        return;
    }
    const auto &admissionRecord = m_chart.patient().admission;
    // The record is refreshed so that OkeyPH below judges the account as it stands now, not as it
    // was when the chart was loaded.
    if (admissionRecord)
        admissionRecord->Refresh();
    bool bypass = false;
    // A chart without an admission record is treated like an account on cash basis, and the null
    // test must come first to keep OkeyPH from being called on nothing.
    if (!admissionRecord || !admissionRecord->OkeyPH()) {
        ui::msgBox(QStringLiteral("The patient's account has been placed under cash basis ")
                       + QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. ")
                       + QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for "
                                        "further instructions."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
        // Where bypassing is not allowed, the notice just shown is the end of the request.
        if (!gIsAllowByPassClinicalDepartmentCashBasis)
            return;
        const QString lfcr = QStringLiteral("\n\r");
        if (ui::msgBox(QStringLiteral("Note: You can by pass the cash basis condition if the request is really a 'STAT'.")
                           + lfcr + QStringLiteral("Provided that you will enter the reason for the STAT request and a "
                                                   "Supervisor Log-in.")
                           + lfcr + lfcr + QStringLiteral("Do you want to proceed?"),
                       ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return;
        // Repeats until a supervisor id is present or the nurse answers No; a Yes brings the
        // access box up again.
        for (;;) {
            frmSupervisorAccessCode::ask(this);
            if (!gSupervisorId.trimmed().isEmpty())
                break;
            if (ui::msgBox(QStringLiteral("Selected transaction will not continue! \r\n")
                               + QStringLiteral("Are you sure you want to by pass the cash basis condition if the request "
                                                "is really a 'STAT'?"),
                           ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                != ui::Answer::Yes)
                return;
        }
        // The supervisor becomes the validated user until a later sign-in replaces the id.
        gValidatedUserId = gSupervisorId;
        bypass = true;
    }
    // Set on both paths, so a request without bypass starts with the flag down.
    gIsStatCashBypass = bypass;
    // The destructor lowers the flag on every way out, exceptions included. frmRequestEntry reads
    // the flag when it saves, so the entry window has to do its work before the call below
    // returns; otherwise the bypass note is lost.
    struct ResetBypass {
        ~ResetBypass() { gIsStatCashBypass = false; }
    } reset;
    if (openPharmacyEntry)
        openPharmacyEntry(m_chart);
    else
        patients::openChartWindow(m_chart, launchNamed(QStringLiteral("frmPHEntry")));
}

} // namespace supplies
