-- STATION: what the shared ordering and billing checks read.

-- The ward's requests to the service sections, one row per exam or item.
-- RecordStatus: empty while pending, 'X' processed, 'R' revoked.
CREATE TABLE STATION..tbNurseCommunicationFile (
    RequestID int IDENTITY(1,1) PRIMARY KEY,
    RequestNum varchar(20),
    IDNum varchar(20) NOT NULL,
    RevenueID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    Description varchar(200),
    Quantity float,
    Amount money,
    StationID varchar(10),
    RequestDate datetime,
    RequestBy varchar(20),
    StatFlag varchar(1),
    Remarks varchar(200),
    Reason varchar(200),
    SpecimenID varchar(10),
    RecordStatus varchar(1),
    RevokeBy varchar(20),
    RevokeDate datetime,
    ProcessBy varchar(20),
    ProcessDate datetime,
    -- The pharmacy and central-supply lines of one request save share a key.
    TransactionKey varchar(30),
    -- What the order save's log-book line carries besides the above.
    HospNum varchar(20),
    PatientType varchar(1),
    Dosage varchar(20),
    LabSectionID varchar(10),
    RequestDoctorCode varchar(20),
    RequestDoctorName varchar(150),
    GenericFlag varchar(5),
    TransplantID varchar(1),
    DialysisID varchar(1),
    AmPickUp int,
    Portable int,
    -- The laboratory's reference number once the request was charged.
    ReferenceNum varchar(20),
    Charged bit,
    RevokeRemarks varchar(200),
    -- Set by the section when the request's result is out.
    ResultDate datetime,
    ResultBy varchar(20)
);
CREATE INDEX ix_idnum_item ON STATION..tbNurseCommunicationFile (IDNum, ItemID, RevenueID);
CREATE INDEX ix_requestnum ON STATION..tbNurseCommunicationFile (RequestNum);
-- A save's laboratory line finds the log-book line it belongs to by who
-- requested it and when (the same save's time): without this the search
-- skips through every admission's requests, half a second a line at
-- hospital size.
CREATE INDEX ix_requestby_date ON STATION..tbNurseCommunicationFile (RequestBy, RequestDate, ItemID, RevenueID);

-- The departments that have cleared a patient for discharge; a row without a
-- clearing date is a clearance still open.
CREATE TABLE STATION..tbNurseDeptClearance (
    ClearanceID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    DepartmentID varchar(10) NOT NULL,
    ClearDate datetime,
    ClearBy varchar(20)
);
CREATE INDEX ix_idnum_dept ON STATION..tbNurseDeptClearance (IDNum, DepartmentID);

-- The discharge orders sent to billing, at most one per admission;
-- RecordStatus 'S' saved, 'F' final, 'P' processed by billing, 'Y' processing
-- sheet forwarded to billing, 'R' revoked ('C' cancelled in older rows). The
-- ward writes it through STATION..Nurse_SendDcrNotice and billing revokes it
-- through Billing..sp_Billing_RevokeHBPS. OPERATIONDATE is NULL for an order
-- without operation.
CREATE TABLE STATION..TBNURSEDISCHARGENOTICE (
    NoticeID int IDENTITY(1,1) PRIMARY KEY,
    IDNUM varchar(20) NOT NULL,
    NoticeDate datetime,
    SentBy varchar(20),
    RECORDSTATUS varchar(1),
    ORDEREDDATE datetime,
    BILLUPTO datetime,
    OPERATIONDATE datetime,
    PROCEDURES varchar(max),
    MEDICALFEES varchar(max),
    REMARKS varchar(max),
    FINALDIAGNOSIS varchar(max),
    PATIENTNAME varchar(100),
    PATIENTTYPE varchar(1),
    ARG14 varchar(20),
    ISAUTOORDERTIME bit,
    REVOKEDBY varchar(20),
    REVOKEDDATE datetime,
    REVOKEREMARKS varchar(250)
);
CREATE INDEX ix_idnum ON STATION..TBNURSEDISCHARGENOTICE (IDNUM);

-- How the ward prices and classifies an admission: isSpecial 1 or 9 is a
-- special patient (price class F), 0 an ordinary one; isInternational 'Y'
-- an international patient; PHICMember a valid national health insurance
-- member for this stay. An admission without a row is priced at class A.
CREATE TABLE STATION..tbNursePatientClass (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    isSpecial int,
    isInternational varchar(2),
    PHICMember bit
);
