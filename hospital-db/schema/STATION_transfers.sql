-- STATION: room-transfer requests and rehabilitation requests of the ward.

-- A room transfer the ward asked for instead of making it (the station's
-- DisableRoomTransferNotice switch): the admitting office moves the patient.
-- Nothing in the ward reads it back.
CREATE TABLE STATION..tbNurseRoomTransferRequest (
    RequestID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    RoomID varchar(20),
    TransferDate datetime,
    RequestedBy varchar(20),
    RoomRate money,
    RequestType varchar(1),
    RequestDate datetime
);
CREATE INDEX ix_idnum ON STATION..tbNurseRoomTransferRequest (IDNum);

-- Free-text requests to rehabilitation medicine. Status: 'P' sent, 'C'
-- cancelled by the ward, 'X' processed by the department, 'R' revoked by
-- the department (the department's application may also write its own
-- words, which the ward's list shows as they are). RequestDocID "0" is a doctor outside the catalogue.
CREATE TABLE STATION..tbNursePTRequestLink (
    Requestnum int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    NurseID varchar(20),
    Remarks varchar(500),
    RequestDocID varchar(20),
    RequestDate datetime,
    Status varchar(20),
    ProcessDate datetime,
    ProcessBy varchar(20),
    RevokeDate datetime,
    RevokeBy varchar(20)
);
CREATE INDEX ix_idnum ON STATION..tbNursePTRequestLink (IDNum);

-- The diet notices the ward sent to the dietary department; the patient's
-- current diet is kept in PATIENT_DATA..tbPatient2.
CREATE TABLE STATION..tbNurseDietNotice (
    NoticeID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    HospNum varchar(20),
    DietID varchar(10),
    NoticeDate datetime,
    Remarks varchar(250),
    PostedBy varchar(100),
    ExtraMeal varchar(1),
    DietCounseling varchar(1)
);
CREATE INDEX ix_idnum ON STATION..tbNurseDietNotice (IDNum);
