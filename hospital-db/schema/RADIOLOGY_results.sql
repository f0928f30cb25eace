-- RADIOLOGY: the results that the radiology department has read, one table
-- per section (x-ray, ultrasound, CT scan), all three with the same columns.
-- A row is one read examination of one request; Requestnum is the ward's
-- request number (STATION..tbNurseCommunicationFile), IDNum the admission.
-- Interpretation is the radiologist's text as rich text (RTF).
-- ItemCode is the examination's code in the department's catalogue (the
-- ultrasound catalogue is BUILD_FILE..tbcoUltraExam). The reading doctor is
-- kept as last, first and middle name; Radiologist2 to 4 are the further
-- readers the printed result names, XrayNum the film number, ControlNum and
-- TelNum the department's own references, RadCode the reading code.
CREATE TABLE RADIOLOGY..tbXRResult (
    Requestnum varchar(20) NOT NULL PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ItemCode varchar(20),
    ExamName varchar(200),
    RequestDate datetime,
    ResultDate datetime,
    DrLastName varchar(60),
    DrFirstName varchar(60),
    DrMiddleName varchar(60),
    Interpretation text,
    XrayNum varchar(20),
    TelNum varchar(20),
    ControlNum varchar(20),
    Radiologist2 varchar(120),
    Remarks varchar(500),
    RadCode varchar(20),
    Radiologist3 varchar(120),
    Radiologist4 varchar(120)
);
CREATE INDEX ix_idnum ON RADIOLOGY..tbXRResult (IDNum, ResultDate);

CREATE TABLE RADIOLOGY..tbUlResult (
    Requestnum varchar(20) NOT NULL PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ItemCode varchar(20),
    ExamName varchar(200),
    RequestDate datetime,
    ResultDate datetime,
    DrLastName varchar(60),
    DrFirstName varchar(60),
    DrMiddleName varchar(60),
    Interpretation text,
    XrayNum varchar(20),
    TelNum varchar(20),
    ControlNum varchar(20),
    Radiologist2 varchar(120),
    Remarks varchar(500),
    RadCode varchar(20),
    Radiologist3 varchar(120),
    Radiologist4 varchar(120)
);
CREATE INDEX ix_idnum ON RADIOLOGY..tbUlResult (IDNum, ResultDate);

CREATE TABLE RADIOLOGY..tbCTResult (
    Requestnum varchar(20) NOT NULL PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ItemCode varchar(20),
    ExamName varchar(200),
    RequestDate datetime,
    ResultDate datetime,
    DrLastName varchar(60),
    DrFirstName varchar(60),
    DrMiddleName varchar(60),
    Interpretation text,
    XrayNum varchar(20),
    TelNum varchar(20),
    ControlNum varchar(20),
    Radiologist2 varchar(120),
    Remarks varchar(500),
    RadCode varchar(20),
    Radiologist3 varchar(120),
    Radiologist4 varchar(120)
);
CREATE INDEX ix_idnum ON RADIOLOGY..tbCTResult (IDNum, ResultDate);

-- The rows the printed radiology result reads: a ward desktop stages the one
-- result it prints here just before it opens the report. A print replaces
-- the rows of its user, admission and desktop (Hostname), so one user
-- printing on two desktops, or two users on one admission, never mix.
CREATE TABLE RADIOLOGY..tbRadioResult (
    UserID varchar(20) NOT NULL,
    AdmNum varchar(20) NOT NULL,
    Hostname varchar(100) NOT NULL,
    PatientName varchar(160),
    HospNum varchar(20),
    AttendingDr varchar(160),
    ExamName varchar(200),
    CivilStatus varchar(20),
    Age varchar(20),
    Sex varchar(10),
    XrayNum varchar(20),
    RoomID varchar(20),
    TransDate varchar(30),
    Interpretation text,
    Radiologist varchar(200),
    Address varchar(300),
    TelNum varchar(20),
    XrayNum2 varchar(20),
    ControlNum varchar(20),
    Radiologist2 varchar(120),
    Remarks varchar(500),
    Spare21 varchar(100),
    RadCode varchar(20),
    Radiologist3 varchar(120),
    Radiologist4 varchar(120)
);
CREATE INDEX ix_user_adm ON RADIOLOGY..tbRadioResult (UserID, AdmNum, Hostname);
