#pragma once

#include "platform/db/Decimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class frmFinal;
class QWidget;

namespace patients {

// The sixteen header boxes that the charge, cash-assessment and
// clinical-assessment windows carry under the same names.
struct PatientHeader {
    QString txtPatient, txtDoctor1, txtDoctor2, txtDoctor3, txtId, txtPno, txtDateAdmitted, txtDateDischarged, txtDob,
        txtRoom, txtAge, txtSex, txtBloodType, txtStatus, txtAdiet, txtDiagnosis;

    // The box values by the boxes' names, in the order above.
    QList<QPair<QString, QString>> boxes() const;
};

// What the chart hands a window of another subsystem when it opens it past
// its gates. The window acts on the chart's own patient (frmFinal::patient()).
struct ChartLaunch {
    QString windowName;
    // The caption the chart gives the window ("POST CHARGES", ...), if any.
    QString caption;
    // lblDeptCode and the department list (RevenueID, ItemName) of the
    // charge and assessment windows.
    QString deptCode;
    QList<QPair<QString, QString>> departments;
    // The header copy (charges, cash and clinical assessments).
    PatientHeader header;
    // Properties set on the window before it is shown: SetRevenue ("PH" or
    // "CS"), IdNum, HospNum, SMSMode, PName.
    QVariantMap properties;
    // A modal window returns from its opener when it has closed; the
    // charge and cash-assessment windows open beside the chart.
    bool modal = true;
};

// Opens a window of a later subsystem for the chart. Each subsystem
// registers its windows under their names: frmPharmacyRequest, frmPHEntry,
// frmCSREntry, frmPostDiet, frmDischargeMenu, frmHBPS, frmHBPSCaseRate,
// frmCharge, frmCashAssessment, frmAssessmentClinical, frmAdministeredMeds,
// frmDoctors, frmNotificationforHemodialysis, frmScheduleRequestStatus, and
// "ValidateICDCode" for the diagnosis-code search (F10).
using ChartOpener = std::function<void(frmFinal &chart, const ChartLaunch &launch)>;
void setChartOpener(const QString &windowName, ChartOpener opener);
ChartOpener chartOpener(const QString &windowName);

// Runs the window's opener; until its subsystem registers one, a box says
// which function is not available yet. Errors of the window are shown in the
// common error box (ui::guarded). Answers whether an opener ran.
bool openChartWindow(frmFinal &chart, const ChartLaunch &launch);

// The function a window stands for, as the "not available yet" box names it.
QString chartFunctionName(const QString &windowName);

// The members of the chart that the pages of other subsystems provide
// (order entry, request lists, results, vital signs, notes, profile,
// summary, operating-room schedule). Each subsystem sets its own when it
// registers; until then a page has nothing to load.
struct ChartPageHooks {
    // Build the pages of other subsystems into the chart's empty tabs; the
    // chart runs each once in its constructor, before it puts its key
    // preview on every control, so that the pages' boxes are covered too.
    std::vector<std::function<void(frmFinal &)>> BuildPages;
    // The order-entry reset (the window's Initialize).
    std::function<void(frmFinal &)> Initialize;
    // Refills the processed and pending request lists and the exams with
    // results; answers whether the reload completed (a failed one has been
    // reported and never reads as "nothing pending").
    std::function<bool(frmFinal &)> Get_CanPenProc;
    // Refills the pending-requests list only.
    std::function<void(frmFinal &)> Reload_PendingRequests;
    // The "&Save" of the Send Requests page: sends the entered orders.
    std::function<void(frmFinal &)> SendOrders;
    std::function<void(frmFinal &)> GetXrayResults;
    std::function<void(frmFinal &)> Get_VitalSigns;
    std::function<void(frmFinal &)> GetNurseNotes;
    std::function<void(frmFinal &)> GetPatientProfile;
    std::function<void(frmFinal &)> GetClinicalSummary;
    std::function<void(frmFinal &)> GetORRooms;
    std::function<void(frmFinal &)> ResetScheduleEntry;
    // Closes the section pick-list windows the chart's exit and unload
    // close (frmPTFile, frmCTfile, frmRTfile, frmAudio, frmHeart,
    // frmNuclear, and on the exit also frmNeuRoExams).
    std::function<void(bool alsoNeurology)> UnloadPickLists;
};

inline ChartPageHooks gChartPages;

// The CDF figures of a kidney patient, computed for the patient of the window
// that asks (the charge and assessment windows, when they load).
struct CdfSummary {
    db::Decimal HospBill;
    db::Decimal TotalCDF;
    db::Decimal PaidCDF;      // utilized
    db::Decimal CDFBalance;
    db::Decimal NetHospBill;
    // The patient has CDF rows and a balance left: the CDF button is enabled.
    bool hasBalance = false;
};

// Set by the discharge-order subsystem; while empty, the CDF buttons stay
// disabled.
struct CdfHooks {
    std::function<CdfSummary(const QString &admissionId, const QString &hospitalNumber)> compute;
    std::function<void(const CdfSummary &summary, QWidget *parent)> show;
};

inline CdfHooks gCdf;

// No page hooks and no CDF hooks, as before the subsystems register theirs.
inline void resetChartHooks()
{
    gChartPages = ChartPageHooks();
    gCdf = CdfHooks();
}

} // namespace patients
