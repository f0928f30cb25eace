-- PATIENT_DATA: patients, admissions and the hospital's own information.

-- The hospital's information row: name, address, client site and the
-- switches of the hospital's programs (only the first row counts).
CREATE TABLE PATIENT_DATA..tbHospitalInfo (
    Company varchar(100),
    Address1 varchar(200),
    Bygeneric bit,
    MTSServerName varchar(50),
    IsNursePrint bit,
    PhoneNum varchar(50),
    clientname varchar(20),
    IsLBDirectCharging bit,
    IsXRDirectCharging bit,
    IsUSDirectCharging bit,
    IsCTDirectCharging bit,
    IsHSDirectCharging bit,
    IsShowAmount bit,
    IsPrintChargeSlip bit,
    IsCutoffClearance bit,
    CutoffClearanceTime datetime,
    IsValidateRoomTransfer bit,
    IsAllowRoomTransferWithPendingRequest bit,
    IsAllowNWXPostChargesIfCashBasis bit,
    IsAllowSupervisorCodeForCancellationOfCharges bit,
    IsAllowPostReturnMedicinesInNWX bit,
    IsAllowClinicalAssessmentWithoutValidation bit,
    IsAllowEntryOfReasonForCancellation bit,
    IsAllowByPassClinicalDepartmentCashBasis bit,
    PSIOxygenComputationType smallint,
    isStat bit,
    CashStatRate float,
    AllowZeroOnHand bit,
    isListCost bit,
    MultipleDxNurseCaseRate bit,
    UseICDNurseDischarge bit,
    isClearFinalDiag bit,
    RequireCaseRateTag bit,
    RequireNurseMedicalFee bit,
    IsAutoSavingOfDischargeOrderDateTime bit,
    EnableSaveButtonDischargeOrder bit,
    IsAllowBillingCheckListEntry int,
    NurseNoPreprinted bit,
    PHQtyBaseFrequency bit,
    isCompanyPrice bit,
    HighAlert bit,
    blnRequireRadioReason bit,
    AutoBillingDate bit,
    IsAllowNurseToDischarge bit
);

-- The patient master: one row per hospital number.
CREATE TABLE PATIENT_DATA..tbMaster (
    HospNum varchar(20) NOT NULL PRIMARY KEY,
    LastName varchar(50),
    FirstName varchar(50),
    MiddleName varchar(50),
    Sex varchar(1),
    BirthDate datetime
);

-- The admissions (in-patient stays).
CREATE TABLE PATIENT_DATA..tbPatient (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    HospNum varchar(20),
    AccountNum varchar(20),
    AccountNumII varchar(20),
    AdmDate datetime,
    DcrDate datetime,
    RoomID varchar(20),
    StationID varchar(10)
);
CREATE INDEX ix_hospnum ON PATIENT_DATA..tbPatient (HospNum);
