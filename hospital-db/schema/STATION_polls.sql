-- What the main window's alert buttons ask about every few seconds, and the
-- work tables of the two ward reports that are prepared by a procedure.
-- The polls run on every desktop of the ward all day: each is answered from
-- a small index range, never by reading a whole table.

-- Results that a service section has verified for a ward's patient and that
-- the ward has not printed yet. The section puts the row here when it
-- verifies; printing the result at the ward stamps PrintedDate, which takes
-- it out of the ward's lists and its poll. SectionID: 'LB' laboratory, 'XR'
-- x-ray, 'CT' CT scan, 'US' ultrasound.
CREATE TABLE STATION..tbNurseVerifiedResults (
    ResultID int IDENTITY(1,1) PRIMARY KEY,
    RequestNum varchar(20) NOT NULL,
    IDNum varchar(20) NOT NULL,
    StationID varchar(10) NOT NULL,
    SectionID varchar(2) NOT NULL,
    ExamName varchar(200),
    ChargeSlip varchar(20),
    VerifiedDate datetime,
    VerifiedBy varchar(20),
    PrintedDate datetime,
    PrintedMark varchar(2)
);
CREATE INDEX ix_station_printed ON STATION..tbNurseVerifiedResults (StationID, PrintedDate);
CREATE INDEX ix_requestnum ON STATION..tbNurseVerifiedResults (RequestNum);

-- The discharge instructions and medication sheet written for an admission
-- (one sheet per admission; TransNum identifies it when it is saved again).
CREATE TABLE STATION..tbNurseDischargeInstructions (
    TransNum int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    Instructions varchar(4000),
    Medications varchar(4000),
    CheckUpTo varchar(200),
    CheckUpInOn varchar(200),
    UserID varchar(20),
    TransDate datetime
);
CREATE INDEX ix_idnum ON STATION..tbNurseDischargeInstructions (IDNum);

-- Billing's discharge slip: once billing has processed the discharge order
-- it clears the patient to leave, the bill being good up to a time. A
-- patient still in the ward 20 minutes after that time is overdue.
CREATE TABLE BILLING..tbBillDischargeSlip (
    SlipID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    SlipDate datetime,
    GoodUpTo datetime,
    IssuedBy varchar(20)
);
CREATE INDEX ix_idnum ON BILLING..tbBillDischargeSlip (IDNum);

-- The bill claim slips that billing has made ready for the ward to print.
-- status: 'R' ready for printing, 'P' printed (NurseID is the nurse who
-- printed it).
CREATE TABLE BILLING..tbBillClaimSlip (
    ClaimSlipID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ClaimSlipDate datetime,
    PreparedBy varchar(20),
    NurseID varchar(20),
    status varchar(1)
);
CREATE INDEX ix_status ON BILLING..tbBillClaimSlip (status, IDNum);
CREATE INDEX ix_idnum ON BILLING..tbBillClaimSlip (IDNum);

-- The census of a ward on a day, as PATIENT_DATA..sp_Adm_CensusByStation
-- prepares it for the census report: one row per patient who was in the
-- ward during the day. Each desktop prepares its own rows (Hostname), so two
-- desktops printing at once do not mix their censuses.
CREATE TABLE PATIENT_DATA..tbAdmCensusByStation (
    Hostname varchar(100) NOT NULL,
    StationID varchar(10) NOT NULL,
    CensusDate datetime NOT NULL,
    IDNum varchar(20) NOT NULL,
    HospNum varchar(20),
    PatientName varchar(160),
    RoomID varchar(20),
    AdmDate datetime,
    DcrDate datetime,
    -- 1 when admitted on the census date, 1 when discharged on it, 1 when
    -- still in the ward at the end of it.
    AdmittedToday int,
    DischargedToday int,
    Remaining int
);
CREATE INDEX ix_host ON PATIENT_DATA..tbAdmCensusByStation (Hostname);

-- The ward's discharges of a day, as STATION..Nurse_dischargeList prepares
-- them for the discharge report; kept per desktop like the census.
CREATE TABLE STATION..tbNurseDischargeList (
    Hostname varchar(100) NOT NULL,
    StationID varchar(10) NOT NULL,
    ReportDate datetime NOT NULL,
    IDNum varchar(20) NOT NULL,
    HospNum varchar(20),
    PatientName varchar(160),
    RoomID varchar(20),
    AdmDate datetime,
    DcrDate datetime,
    ResultID varchar(2),
    DispositionID varchar(2),
    DischargedBy varchar(20)
);
CREATE INDEX ix_host ON STATION..tbNurseDischargeList (Hostname);

-- The departments the ward charges to, in the order the ward lists them
-- (the walk-in assessment has room for nine). Status 'A' = in use.
CREATE TABLE STATION..tbNurseChargingDepartments (
    RevenueID varchar(10) NOT NULL PRIMARY KEY,
    SortOrder int,
    Status varchar(1)
);
