-- BILLING: the patients' bills. The ward reads them to keep a charge-slip
-- number from being handed out twice.

-- In-patient charges, one row per line.
CREATE TABLE BILLING..tbBillDailyBill (
    Refnum varchar(20),
    IDNum varchar(20),
    RevenueID varchar(10),
    ItemID varchar(20),
    Quantity float,
    Amount money,
    TransDate datetime,
    UserID varchar(20)
);
CREATE INDEX ix_refnum ON BILLING..tbBillDailyBill (Refnum);
-- A stay's lines: its bill, its CDF figures (read at the opening of Post
-- Charges and Cash Assessment) and its statement of account.
CREATE INDEX ix_idnum ON BILLING..tbBillDailyBill (IDNum);

-- Out-patient and emergency-room charges; a line has its reference and the
-- charge slip it was written on.
CREATE TABLE BILLING..tbBillOPDailyOut (
    Refnum varchar(20),
    ChargeSlip varchar(20),
    IDNum varchar(20),
    RevenueID varchar(10),
    ItemID varchar(20),
    Quantity float,
    Amount money,
    TransDate datetime,
    UserID varchar(20)
);
CREATE INDEX ix_refnum ON BILLING..tbBillOPDailyOut (Refnum);
CREATE INDEX ix_chargeslip ON BILLING..tbBillOPDailyOut (ChargeSlip);

-- Cash assessments (bills paid before the service). Status: Null or empty
-- while unpaid, 'Given' once paid, 'REVOKED'; RecordStatus keeps its own meaning.
CREATE TABLE BILLING..tbCashAssessment (
    Refnum varchar(20),
    IDNum varchar(20),
    RevenueID varchar(10),
    ItemID varchar(20),
    Quantity float,
    Amount money,
    TransDate datetime,
    RecordStatus varchar(1),
    HospNum varchar(20),
    PatientName varchar(100),
    UserID varchar(20),
    RequestDocID varchar(20),
    RequestDocName varchar(100),
    Remarks varchar(1000),
    SpecimenID varchar(20),
    -- NULL or '' while open, 'Given' once the cashier processed it, 'REVOKED'.
    Status varchar(10),
    RevokedBy varchar(20),
    RevokeReason varchar(500),
    RevokeDate datetime
);
CREATE INDEX ix_refnum ON BILLING..tbCashAssessment (Refnum);
CREATE INDEX ix_cashassess_idnum ON BILLING..tbCashAssessment (IDNum, TransDate);

-- The rate type of an out-patient or emergency-room visit, which prices its
-- doctors' fees.
CREATE TABLE BILLING..tbBillOPDClassification (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    RateType varchar(5)
);
