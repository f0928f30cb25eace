-- HEMODIALYSIS: the dialysis unit's dialyzers and the wards' notices.

CREATE TABLE HEMODIALYSIS..tbHemoDialyzer (
    DialyzerID varchar(10) NOT NULL PRIMARY KEY,
    Description varchar(100)
);
CREATE INDEX ix_description ON HEMODIALYSIS..tbHemoDialyzer (Description);

-- One notice per treatment asked for; recordstatus Null or '' while the
-- unit has not acted on it, 'X' done, 'R' revoked. Access and Dialysate
-- are the ward's option numbers ("0" AVF .. "5" SC; "0" Na .. "4" KCL);
-- TransactionType "0" cash, "1" charge; PatientType 'I' in-patient.
CREATE TABLE HEMODIALYSIS..tbHemo_Communication (
    RequestNum int IDENTITY(1,1) PRIMARY KEY,
    HospNum varchar(20),
    idnum varchar(20) NOT NULL,
    Transdate datetime,
    Ward varchar(10),
    Room varchar(20),
    Class varchar(1),
    HemoDateTime datetime,
    Duration varchar(50),
    AccessType varchar(1),
    DialyzerID varchar(10),
    ConsultantID varchar(20),
    ResidentID varchar(20),
    Diagnosis varchar(1000),
    Dialysate varchar(1),
    Heparin varchar(100),
    Others varchar(1000),
    ProtamineSulfate varchar(100),
    TransactionType varchar(1),
    PatientType varchar(1),
    recordstatus varchar(1),
    RevokeDate datetime
);
CREATE INDEX ix_idnum ON HEMODIALYSIS..tbHemo_Communication (idnum);
