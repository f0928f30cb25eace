-- STATION: what the ward's charges leave behind for its reports.

-- The ward's charge log book: one row per line the ward posts (charge entry
-- through STATION..Nurse_AppendCharging, the pharmacy and supply issues, the
-- returns). Amount is the line's amount (price times quantity); a return is
-- a line of its own with a negative quantity and amount. RecordStatus 'X' is
-- a posted line. StationID is the ward that posted it; ReferenceNum is the
-- charge slip. LocationID is the stock location of a medicine or supply
-- ('' for a service), EntryMode 'AUTO' marks a consumption the database
-- computed; a revocation keeps its supervisor and reason.
CREATE TABLE STATION..tbNurseLogBook (
    LogID int IDENTITY(1,1) PRIMARY KEY,
    HospNum varchar(20),
    IDNum varchar(20) NOT NULL,
    ItemID varchar(20),
    Amount money,
    Quantity float,
    TransDate datetime,
    RevenueID varchar(10),
    RecordStatus varchar(1),
    UserID varchar(20),
    Description varchar(200),
    PatientType varchar(1),
    ChargeType varchar(1),
    RoomID varchar(20),
    StationID varchar(10),
    DoctorID varchar(20),
    ReferenceNum varchar(20),
    ARCode varchar(20),
    DoctorName varchar(150),
    PackageID varchar(10),
    LocationID varchar(20),
    DosageID varchar(20),
    EntryMode varchar(10),
    SupervisorID varchar(20),
    Remarks varchar(200)
);
CREATE INDEX ix_station_date ON STATION..tbNurseLogBook (StationID, TransDate);
CREATE INDEX ix_idnum ON STATION..tbNurseLogBook (IDNum, ReferenceNum, ItemID);
CREATE INDEX ix_date ON STATION..tbNurseLogBook (TransDate);

-- The doctors' professional fees of a discharge order, one row per doctor
-- line: CASETYPE '1' and '2' are the doctors of the first and second case
-- rate, empty the other doctors; ORDERNUMBER keeps the order of the lines.
CREATE TABLE STATION..TBNURSEPROFFEES (
    IDNUM varchar(20) NOT NULL,
    DOCTORID varchar(20),
    DOCTORNAME varchar(150),
    PF money,
    ORDERNUMBER int,
    CASETYPE varchar(1)
);
CREATE INDEX ix_idnum ON STATION..TBNURSEPROFFEES (IDNUM, CASETYPE);
