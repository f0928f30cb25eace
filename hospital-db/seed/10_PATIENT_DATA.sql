-- The hospital's settings row.
INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, Bygeneric, MTSServerName, IsNursePrint, PhoneNum, clientname,
    IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging,
    IsShowAmount, IsPrintChargeSlip, IsCutoffClearance, CutoffClearanceTime, IsValidateRoomTransfer,
    IsAllowRoomTransferWithPendingRequest, IsAllowNWXPostChargesIfCashBasis, IsAllowSupervisorCodeForCancellationOfCharges,
    IsAllowPostReturnMedicinesInNWX, IsAllowClinicalAssessmentWithoutValidation, IsAllowEntryOfReasonForCancellation,
    IsAllowByPassClinicalDepartmentCashBasis, PSIOxygenComputationType, isStat, CashStatRate, AllowZeroOnHand, isListCost,
    MultipleDxNurseCaseRate, UseICDNurseDischarge, isClearFinalDiag, RequireCaseRateTag, RequireNurseMedicalFee,
    IsAutoSavingOfDischargeOrderDateTime, EnableSaveButtonDischargeOrder, IsAllowBillingCheckListEntry, NurseNoPreprinted,
    PHQtyBaseFrequency, isCompanyPrice, HighAlert, blnRequireRadioReason, AutoBillingDate, IsAllowNurseToDischarge)
VALUES ('Nexwald General Hospital', '12 Calder Street, Nexwald City', 0, 'APPSRV01', 1, '(02) 8555-0142', 'NWG',
    1, 1, 1, 0, 0,
    1, 1, 1, '1899-12-30 17:00:00', 1,
    0, 0, 1,
    1, 0, 1,
    1, 0, 1, 30, 1, 0,
    1, 1, 1, 0, 0,
    1, 1, 1, 0,
    0, 0, 1, 1, 0, 1);
