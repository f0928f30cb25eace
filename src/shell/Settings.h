#pragma once

#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// The ward's settings: the hospital information row of
// PATIENT_DATA..tbHospitalInfo and the ward's row of STATION..tbNursing_Settings,
// copied into globals that every window reads. A load builds a complete new
// set and replaces the current one only when it was read whole, so that a
// lost connection never switches protective flags off behind the ward's back.
struct WardSettings {
    // PATIENT_DATA..tbHospitalInfo
    QString hospitalName;                              // Company
    QString hospitalAddress;                           // Address1
    bool isByGeneric = false;                          // Bygeneric
    QString mtsServerName;                             // MTSServerName
    bool isNursePrint = false;                         // IsNursePrint
    QString hospitalPhone;                             // PhoneNum
    QString clientName;                                // clientname
    bool isLBDirectCharging = false;
    bool isXRDirectCharging = false;
    bool isUSDirectCharging = false;
    bool isCTDirectCharging = false;
    bool isHSDirectCharging = false;
    bool isShowAmount = false;
    bool isPrintChargeSlip = false;
    bool isCutoffClearance = false;
    QDateTime cutoffClearanceTime;                     // only the time of day is used
    bool isValidateRoomTransfer = false;
    bool isAllowRoomTransferWithPendingRequest = false;
    bool isAllowNWXPostChargesIfCashBasis = false;
    bool isAllowSupervisorCodeForCancellationOfCharges = false;
    bool isAllowPostReturnMedicinesInNWX = false;
    bool isAllowClinicalAssessmentWithoutValidation = false;
    bool isAllowEntryOfReasonForCancellation = false;
    bool isAllowByPassClinicalDepartmentCashBasis = false;
    qint16 psiOxygenComputationType = 0;
    bool isStat = false;
    db::Decimal cashStatRate;                          // percent; it prices money
    bool allowZeroOnHand = false;                      // True switches the stock check ON
    bool isListCost = false;
    bool multipleDxNurseCaseRate = false;
    bool useICDNurseDischarge = false;
    bool isClearFinalDiag = false;
    bool requireCaseRateTag = false;
    bool requireNurseMedicalFee = false;
    bool isAutoSavingOfDischargeOrderDateTime = false;
    bool enableSaveButtonDischargeOrder = false;
    bool isAllowBillingCheckListEntry = false;
    bool nurseNoPreprinted = false;
    bool phQtyBaseFrequency = false;
    bool isCompanyPrice = false;
    bool highAlert = false;
    bool requireRadioReason = false;
    bool autoBillingDate = false;
    bool isAllowNurseToDischarge = false;

    // STATION..tbNursing_Settings
    bool dOrderCaseRate = false;
    bool showPrecautions = false;
    bool admMedsAdvQty = false;
    bool appendDrugDescCharge = false;
    bool noRequestingAfterFinalNotice = false;
    bool validateUnusedMedClearance = false;
    bool printPHCSRequest = false;
    bool nwxClinicalDFSTAT = false;
    QString nwxAutoRemarks;
    qint16 assessmentMaxItems = 0;                     // 0 = no limit
    bool phicOneDay = false;
    bool nurseResultDispositionOnly = false;

    // Resets what every load resets: each flag but isByGeneric to False and
    // the two whole numbers to 0; texts, isByGeneric, the cut-off time and
    // the STAT rate keep their values.
    void clearForLoad();
    // Reads the two settings rows (only the first row of each counts). A
    // missing, Null or unconvertible column leaves its setting as it is.
    // Throws db::DbError when a table cannot be read.
    void readFrom(db::Connection &conn);
};

// The one settings set of the program.
inline WardSettings gSettings;

// The settings under the names the windows know them by.
inline QString &gHospitalName = gSettings.hospitalName;
inline QString &gHospitalAddress = gSettings.hospitalAddress;
inline bool &gIsByGeneric = gSettings.isByGeneric;
inline QString &gMtsServerName = gSettings.mtsServerName;
inline bool &gIsNursePrint = gSettings.isNursePrint;
inline QString &gHospitalPhone = gSettings.hospitalPhone;
inline QString &gClientName = gSettings.clientName;
inline bool &gIsLBDirectCharging = gSettings.isLBDirectCharging;
inline bool &gIsXRDirectCharging = gSettings.isXRDirectCharging;
inline bool &gIsUSDirectCharging = gSettings.isUSDirectCharging;
inline bool &gIsCTDirectCharging = gSettings.isCTDirectCharging;
inline bool &gIsHSDirectCharging = gSettings.isHSDirectCharging;
inline bool &gIsShowAmount = gSettings.isShowAmount;
inline bool &gIsPrintChargeSlip = gSettings.isPrintChargeSlip;
inline bool &gIsCutoffClearance = gSettings.isCutoffClearance;
inline QDateTime &gCutoffClearanceTime = gSettings.cutoffClearanceTime;
inline bool &gIsValidateRoomTransfer = gSettings.isValidateRoomTransfer;
inline bool &gIsAllowRoomTransferWithPendingRequest = gSettings.isAllowRoomTransferWithPendingRequest;
inline bool &gIsAllowNWXPostChargesIfCashBasis = gSettings.isAllowNWXPostChargesIfCashBasis;
inline bool &gIsAllowSupervisorCodeForCancellationOfCharges = gSettings.isAllowSupervisorCodeForCancellationOfCharges;
inline bool &gIsAllowPostReturnMedicinesInNWX = gSettings.isAllowPostReturnMedicinesInNWX;
inline bool &gIsAllowClinicalAssessmentWithoutValidation = gSettings.isAllowClinicalAssessmentWithoutValidation;
inline bool &gIsAllowEntryOfReasonForCancellation = gSettings.isAllowEntryOfReasonForCancellation;
inline bool &gIsAllowByPassClinicalDepartmentCashBasis = gSettings.isAllowByPassClinicalDepartmentCashBasis;
inline qint16 &gPSIOxygenComputationType = gSettings.psiOxygenComputationType;
inline bool &gIsStat = gSettings.isStat;
inline db::Decimal &gCashStatRate = gSettings.cashStatRate;
inline bool &gAllowZeroOnHand = gSettings.allowZeroOnHand;
inline bool &gIsListCost = gSettings.isListCost;
inline bool &gMultipleDxNurseCaseRate = gSettings.multipleDxNurseCaseRate;
inline bool &gUseICDNurseDischarge = gSettings.useICDNurseDischarge;
inline bool &gIsClearFinalDiag = gSettings.isClearFinalDiag;
inline bool &gRequireCaseRateTag = gSettings.requireCaseRateTag;
inline bool &gRequireNurseMedicalFee = gSettings.requireNurseMedicalFee;
inline bool &gIsAutoSavingOfDischargeOrderDateTime = gSettings.isAutoSavingOfDischargeOrderDateTime;
inline bool &gEnableSaveButtonDischargeOrder = gSettings.enableSaveButtonDischargeOrder;
inline bool &gIsAllowBillingCheckListEntry = gSettings.isAllowBillingCheckListEntry;
inline bool &gNurseNoPreprinted = gSettings.nurseNoPreprinted;
inline bool &gPHQtyBaseFrequency = gSettings.phQtyBaseFrequency;
inline bool &gIsCompanyPrice = gSettings.isCompanyPrice;
inline bool &gHighAlert = gSettings.highAlert;
inline bool &gRequireRadioReason = gSettings.requireRadioReason;
inline bool &gAutoBillingDate = gSettings.autoBillingDate;
inline bool &gIsAllowNurseToDischarge = gSettings.isAllowNurseToDischarge;
inline bool &gDOrderCaseRate = gSettings.dOrderCaseRate;
inline bool &gShowPrecautions = gSettings.showPrecautions;
inline bool &gAdmMedsAdvQty = gSettings.admMedsAdvQty;
inline bool &gAppendDrugDescCharge = gSettings.appendDrugDescCharge;
inline bool &gNoRequestingAfterFinalNotice = gSettings.noRequestingAfterFinalNotice;
inline bool &gValidateUnusedMedClearance = gSettings.validateUnusedMedClearance;
inline bool &gPrintPHCSRequest = gSettings.printPHCSRequest;
inline bool &gNWXClinicalDFSTAT = gSettings.nwxClinicalDFSTAT;
inline QString &gNWXAutoRemarks = gSettings.nwxAutoRemarks;
inline qint16 &gAssessmentMaxItems = gSettings.assessmentMaxItems;
inline bool &gPHICOneDay = gSettings.phicOneDay;
inline bool &gNurseResultDispositionOnly = gSettings.nurseResultDispositionOnly;

// Reloads the settings and then the setup switches (gParameters) from the
// shared connection. Called at start-up and whenever the chart or an entry
// window opens. Answers false when the settings could not be read: the
// previous settings and switches then stay in force, the error is shown in
// the common error box (unless quiet) and written to the program log.
bool LoadSettings(bool quiet = false);

// The same on a given connection, without any box: throws db::DbError.
void LoadSettingsFrom(db::Connection &conn);

namespace shell {

// Puts the settings and the setup switches back as the program starts,
// before any load: every flag off, every text empty.
void resetSettings();

} // namespace shell
