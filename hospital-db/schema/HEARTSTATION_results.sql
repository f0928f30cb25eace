-- HEARTSTATION: the heart station's results, one row per examination of a
-- request. FormType is the result form the cardiologist filled (one letter,
-- A to M, N or T); a package request (several exams ordered together) has
-- no form of its own: its exams are rows whose PackageRequestNum is the
-- package's request number. Findings and Impression are the written result.
CREATE TABLE HEARTSTATION..tbHSResult (
    RequestNum varchar(20) NOT NULL PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    PackageRequestNum varchar(20),
    ExamName varchar(200),
    RequestDate datetime,
    ResultDate datetime,
    FormType varchar(2),
    AttendingDr varchar(160),
    Cardiologist varchar(160),
    Findings text,
    Impression text
);
CREATE INDEX ix_idnum ON HEARTSTATION..tbHSResult (IDNum, RequestDate);
CREATE INDEX ix_package ON HEARTSTATION..tbHSResult (PackageRequestNum);

-- The measurements of an ECG ('E') or a pulmonary-function test ('R').
CREATE TABLE HEARTSTATION..tbHSMeasurement (
    RequestNum varchar(20) NOT NULL,
    Kind varchar(1) NOT NULL,
    rhythm varchar(60), atrial varchar(20), ventric varchar(20), pwave varchar(60),
    pr_inter varchar(20), qrs varchar(20), st_seg varchar(60), twave varchar(60),
    qt_inter varchar(20), interpret varchar(500), ExamTime varchar(20), ResidentID varchar(20),
    bp varchar(20), WT varchar(20), Transtime varchar(20), Height varchar(20), result varchar(500)
);
CREATE INDEX ix_request ON HEARTSTATION..tbHSMeasurement (RequestNum, Kind);

-- What the ward stages for the printed ECG and pulmonary-function results.
CREATE TABLE STATION..tbNurseECGReport (
    Hostname varchar(100),
    rhythm varchar(61), atrial varchar(21), ventric varchar(21), pwave varchar(61),
    pr_inter varchar(21), qrs varchar(21), st_seg varchar(61), twave varchar(61),
    qt_inter varchar(21), interpret varchar(501), PatientName varchar(160), IDNum varchar(20),
    Age varchar(20), ResultDate varchar(30), ExamTime varchar(21), RoomID varchar(20),
    AttendingDr varchar(160), Cardiologist varchar(160), ResidentID varchar(21), bp varchar(21), WT varchar(21)
);
CREATE TABLE STATION..tbNursePulmoReport (
    Hostname varchar(100),
    PatientName varchar(160), Age varchar(20), Extra varchar(100), RoomID varchar(20), Sex varchar(10),
    AttendingDr varchar(160), Transtime varchar(21), Height varchar(21), ResultDate varchar(30),
    result varchar(501), Cardiologist varchar(160), IDNum varchar(20)
);
