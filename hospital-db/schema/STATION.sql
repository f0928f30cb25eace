-- STATION: the ward's own database.

-- The ward's number series (charge slips, assessments, credit memos); the
-- first row is the counter row.
CREATE TABLE STATION..tbNWXChargeSlip (
    ChargeSlip varchar(20),
    IChargeSlip varchar(20),
    OChargeSlip varchar(20),
    AssessNum varchar(20)
);

-- The ward's audit trail; rows are only ever inserted.
CREATE TABLE STATION..tbStationLogs (
    Idnum varchar(20),
    Transdate datetime,
    Remarks varchar(1000),
    UserID varchar(20),
    Hostname varchar(100),
    StationID varchar(10)
);
CREATE INDEX ix_station_date ON STATION..tbStationLogs (StationID, Transdate);
CREATE INDEX ix_idnum ON STATION..tbStationLogs (Idnum);

-- Key/value switches of the ward; only rows with status '1' are active.
CREATE TABLE STATION..tbNurseSetup (
    Field varchar(100) NOT NULL,
    value varchar(255),
    status varchar(1) DEFAULT '1'
);

-- The ward's own settings row (only the first row counts).
CREATE TABLE STATION..tbNursing_Settings (
    DOrderCaseRate bit,
    ShowPrecautions bit,
    AdmMedsAdvQty bit,
    AppendDrugDescCharge bit,
    NoRequestingAfterFinalNotice bit,
    ValidateUnusedMedClearance bit,
    PrintPHCSRequest bit,
    NWXClinicalDFSTAT bit,
    NWXAutoRemarks varchar(200),
    AssessmentMaxItems smallint,
    -- Result and disposition of a discharge chosen from their tables.
    isAllowShowNewResult bit,
    PHICOneDay int,
    NurseResultDispositionOnly bit
);
