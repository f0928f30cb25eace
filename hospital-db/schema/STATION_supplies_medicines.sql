-- Medicines given on the ward: the running record of a medicine given by
-- amounts of a unit (advance quantities) and the pharmacy transcription
-- notes.

-- One administration stated as an amount: the unit, the amount posted, the
-- amount there was before it and the amount given. The rows of one
-- admission and medicine form a chain, newest by Transdate; TransNo is the
-- TransNum of the administration the row was saved with.
CREATE TABLE STATION..tbAdvMedicineQty (
    AdvID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    DrugID varchar(20) NOT NULL,
    DrugName varchar(100),
    Unit varchar(20),
    PostedAmount numeric(12, 4),
    CurrentAmount numeric(12, 4),
    AmountAdministered numeric(12, 4),
    NurseID varchar(20),
    Transdate datetime,
    Hostname varchar(50),
    TransNo varchar(20)
);
CREATE INDEX ix_adv_qty ON STATION..tbAdvMedicineQty (IDNum, DrugID, Transdate);

-- Pharmacy transcription notes: the lines of one note share its "AS"
-- number. RecordStatus 'R' revoked; OrderNum is the pharmacy's order
-- ("OR...") once it has processed the line.
CREATE TABLE STATION..tbNurseTranscription (
    TransNum int IDENTITY(1,1) PRIMARY KEY,
    HospNum varchar(20),
    IDNum varchar(20) NOT NULL,
    PatientType varchar(1),
    ItemID varchar(20),
    Amount money,
    Quantity varchar(10),
    Dosage varchar(20),
    TransDate datetime,
    RevenueID varchar(10),
    DoctorCode varchar(20),
    UserID varchar(20),
    Remarks varchar(200),
    Description varchar(200),
    StationID varchar(10),
    Flag varchar(1),
    GenericFlag varchar(5),
    AssessNum varchar(20),
    RoomID varchar(20),
    RecordStatus varchar(1),
    RevokeDate datetime,
    OrderNum varchar(20)
);
CREATE INDEX ix_transcription ON STATION..tbNurseTranscription (IDNum, AssessNum);

-- A medicine line is found by its stock-card issue when the issues are
-- brought up to date.
CREATE INDEX ix_patient_meds_seq ON STATION..tbNursePatientMedicines (SequenceNumber);
CREATE INDEX ix_patient_meds_req ON STATION..tbNursePatientMedicines (RequestNum);
