-- STATION: what the chart's exam orders, request lists and ward reports use.

-- The ward's reports on the chart's Nurses Activity page (RecordStatus 1 =
-- listed); ReportType is the program's dispatch key "0" to "9".
CREATE TABLE STATION..tbNurse_ReportList (
    ReportType varchar(2) NOT NULL,
    ReportName varchar(60),
    RecordStatus int
);

-- The service sections of the chart's "Other Departments" list.
CREATE TABLE STATION..tbNurseOtherExams (
    RevenueID varchar(2) NOT NULL PRIMARY KEY,
    ItemName varchar(100)
);

-- The request-number series of the ward's requests (one row).
CREATE TABLE STATION..tbNurseRequestCounter (
    LastRequestNum int NOT NULL
);

-- Laboratory request lines staged by the order save, per signed-in user.
-- IDNum and RequestNum link a line to the request the same save wrote;
-- ReferenceNum is the laboratory's once the lines were charged.
CREATE TABLE STATION..tbNurse_StatRequest (
    StatRequestID int IDENTITY(1,1) PRIMARY KEY,
    UserID varchar(20) NOT NULL,
    ExamID varchar(20),
    SpecimenID varchar(10),
    SectionID varchar(10),
    Stat varchar(1),
    StationID varchar(10),
    RequestDate datetime,
    IDNum varchar(20),
    RequestNum varchar(20),
    ReferenceNum varchar(20)
);
CREATE INDEX ix_user ON STATION..tbNurse_StatRequest (UserID, IDNum);
-- The laboratory's charging reads an admission's staged lines by their
-- reference number (none yet, or the one it just gave) and joins them to
-- their requests by request number; without an index of its own the lookup
-- by admission can make the planner read every request of the hospital.
CREATE INDEX ix_admission ON STATION..tbNurse_StatRequest (IDNum, ReferenceNum, RequestNum);

-- Direct department charges staged per signed-in user while a save posts
-- them.
CREATE TABLE STATION..tbNurse_DepartmentCharging (
    UserID varchar(20) NOT NULL,
    IDNum varchar(20),
    RevenueID varchar(10),
    ItemID varchar(20),
    RequestNum varchar(20),
    Amount money
);
