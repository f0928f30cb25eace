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
    BirthDate datetime,
    CivilStatusID varchar(2),
    Address varchar(250),
    BloodType varchar(5),
    BirthPlace varchar(100),
    Nationality varchar(50),
    Religion varchar(50),
    SpouseName varchar(100),
    FatherName varchar(100),
    MotherName varchar(100),
    -- The patient's own account; the hospital number when there is none.
    AccountNum varchar(20)
);
CREATE INDEX ix_lastname ON PATIENT_DATA..tbMaster (LastName, FirstName);

-- The patient master's extension: the national health insurance membership
-- of the patient ('0' or Null = not a member).
CREATE TABLE PATIENT_DATA..tbMaster2 (
    Hospnum varchar(20) NOT NULL PRIMARY KEY,
    Philhealth varchar(2),
    PhilhealthNo varchar(20)
);

-- The admissions (in-patient stays).
-- DcrDate is Null while the patient is admitted; BillingDate is Null until
-- billing closes the account. A ward's new patient stays off its patient
-- list until a nurse there acknowledges the admission (StationAcknowledged).
CREATE TABLE PATIENT_DATA..tbPatient (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    HospNum varchar(20),
    AccountNum varchar(20),
    AccountNumII varchar(20),
    AdmDate datetime,
    DcrDate datetime,
    RoomID varchar(20),
    StationID varchar(10),
    BillingDate datetime,
    -- The room's rate agreed at admission; the room's own rate when Null.
    RoomRate money,
    Age varchar(20),
    HowAdmittedID varchar(2),
    AttendingDr1 varchar(20),
    AttendingDr2 varchar(20),
    AttendingDr3 varchar(20),
    AttendingDr4 varchar(20),
    AttendingDr5 varchar(20),
    AttendingDr6 varchar(20),
    AttendingDr7 varchar(20),
    AdmittingDr varchar(20),
    ReferringDr varchar(20),
    ResultID varchar(2),
    DispositionID varchar(2),
    ReasonReferredTo varchar(250),
    ReferredTo varchar(250),
    HospID varchar(20),
    DischargedBy varchar(20),
    LateCharges int DEFAULT 0,
    -- Billing's mark: 1 while the account is not yet invoiced (late charges
    -- may still be posted), 0 once it is.
    IsReceivableUpdate int DEFAULT 1,
    StationAcknowledged datetime,
    AcknowledgedBy varchar(20)
);
CREATE INDEX ix_hospnum ON PATIENT_DATA..tbPatient (HospNum);
CREATE INDEX ix_station ON PATIENT_DATA..tbPatient (StationID, DcrDate);
-- The ward's discharged patients not yet billed (its patient list).
CREATE INDEX ix_station_billing ON PATIENT_DATA..tbPatient (StationID, BillingDate);
-- Who is in a room (a revoke back into the room left asks).
CREATE INDEX ix_room ON PATIENT_DATA..tbPatient (RoomID);

-- The ward-side extension of an admission (also of an emergency-room or
-- out-patient visit that the ward keeps), one row per admission. The Okey
-- flags are billing's: 0 places that department's charges on cash basis;
-- Null means billing never set the flag (not on cash basis).
CREATE TABLE PATIENT_DATA..tbPatient2 (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    DietID varchar(10),
    DietRemarks varchar(250),
    isDietCounseling varchar(1),
    OkeyWX int,
    PatientsMed int,
    transplantID varchar(1),
    dialysisID varchar(1),
    VIP bit,
    PackageID varchar(10),
    AdmissiontypeID varchar(10),
    patientclass varchar(1),
    PHICMembership varchar(50),
    OkeyLab bit,
    OkeyXray bit,
    OkeyUltra bit,
    OkeyCT bit,
    OkeyPT bit,
    OkeyHS bit,
    OkeyRTS bit,
    OkeyNU bit,
    OkeyAU bit,
    OkeyPH bit,
    OkeyCS bit,
    okeymri bit,
    okeymammo bit
);

-- The in-patient history of an admission.
CREATE TABLE PATIENT_DATA..tbPatientHistory (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    ADMDiagnosis varchar(1000),
    ChiefComplaint varchar(1000),
    AdmittingImpression varchar(1000),
    Height varchar(10),
    Weight varchar(10),
    FinalDiagnosis varchar(1000),
    Procedures varchar(1000),
    Precautions varchar(2000),
    BriefHistory varchar(2000),
    PhysicalExamination varchar(2000),
    HAMAReason varchar(250)
);

-- Emergency-room and out-patient visits; their numbers end in "B".
CREATE TABLE PATIENT_DATA..tbOutPatient (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    HospNum varchar(20),
    AccountNum varchar(20),
    AdmDate datetime,
    DcrDate datetime,
    BillingDate datetime,
    Age varchar(20),
    RoomID varchar(20),
    StationID varchar(10),
    Doctor1 varchar(20),
    Doctor2 varchar(20),
    Doctor3 varchar(20),
    PackageID varchar(10),
    LateCharges int DEFAULT 0,
    IsReceivableUpdate int DEFAULT 1,
    -- A visit kept on a ward is discharged from there as an admission is:
    -- the same places, under the same names, as tbPatient's.
    ResultID varchar(2),
    DispositionID varchar(2),
    ReasonReferredTo varchar(250),
    ReferredTo varchar(250),
    HospID varchar(20),
    DischargedBy varchar(20)
);
CREATE INDEX ix_hospnum ON PATIENT_DATA..tbOutPatient (HospNum);
CREATE INDEX ix_station ON PATIENT_DATA..tbOutPatient (StationID, DcrDate);
-- The ward's discharged visits not yet billed (its patient list).
CREATE INDEX ix_station_billing ON PATIENT_DATA..tbOutPatient (StationID, BillingDate);
CREATE INDEX ix_room ON PATIENT_DATA..tbOutPatient (RoomID);

-- The history of an emergency-room or out-patient visit.
CREATE TABLE PATIENT_DATA..tbOutpatientHistory (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    ChiefComplaint varchar(1000),
    Diagnosis1 varchar(250),
    AdmittingImpression varchar(1000),
    Height varchar(10),
    Weight varchar(10),
    FinalDiagnosis varchar(1000),
    Procedures varchar(1000),
    Precautions varchar(2000),
    HAMAReason varchar(250)
);

-- Room transfers, one row per transfer. RecordStatus is Null or blank while
-- the receiving ward has not confirmed it, 'C' when confirmed, 'R' when
-- revoked.
CREATE TABLE PATIENT_DATA..tbRoom_Transfer_Communication (
    TransNum int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    HospNum varchar(20),
    OriginalRoomID varchar(20),
    DestinationRoomID varchar(20),
    OriginalStationID varchar(10),
    DestinationStationID varchar(10),
    RoomRate money,
    RequestDate datetime,
    RequestedBy varchar(20),
    RecordStatus varchar(1),
    ProcessedBy varchar(20),
    ProcessDate datetime
);
CREATE INDEX ix_idnum ON PATIENT_DATA..tbRoom_Transfer_Communication (IDNum);

-- The emergency-room or out-patient visit an admission came from; only rows
-- with RecordStatus 'S' count.
CREATE TABLE PATIENT_DATA..tbER_Admitting_Communication (
    IDNum varchar(20) NOT NULL,
    OPDIDNum varchar(20),
    RecordStatus varchar(1),
    SentDate datetime
);
CREATE INDEX ix_idnum ON PATIENT_DATA..tbER_Admitting_Communication (IDNum);

-- A room an admission keeps after moving: Status 'A' while kept; closed
-- with 'C' (revoked at the ward), 'R' (room transfer) or 'D' (discharge).
CREATE TABLE PATIENT_DATA..tbMaintainedRoom (
    IDNum varchar(20) NOT NULL,
    OldRoomID varchar(20),
    StationID varchar(10),
    RoomRate money,
    Status varchar(1) DEFAULT 'A',
    CreatedBy varchar(20),
    CreatedOn datetime,
    UpdatedBy varchar(20),
    UpdatedOn datetime
);
CREATE INDEX ix_idnum ON PATIENT_DATA..tbMaintainedRoom (IDNum, Status);

-- Charges of the rooms' remote controls still on an account: the discharge
-- order waits until they are credited (Status 'A' = still charged).
CREATE TABLE PATIENT_DATA..tbRemoteControlCharges (
    IDNum varchar(20) NOT NULL,
    Amount money,
    ChargeDate datetime,
    Status varchar(1) DEFAULT 'A'
);
CREATE INDEX ix_idnum ON PATIENT_DATA..tbRemoteControlCharges (IDNum);
