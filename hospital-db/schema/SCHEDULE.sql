-- SCHEDULE: the operating room's requests from the wards. The chart's
-- schedule tab sends a request for a date and time with the procedure, the
-- surgeon and the anaesthesiologist (SCHEDULE..sp_Save_RequestORSchedule,
-- whose first and third values are both the scheduled moment); the
-- operating room confirms it, or the ward revokes it while it is pending.
-- Status holds the word the ward's list shows: 'Pending' when saved,
-- 'Confirmed' or 'Revoked' afterwards (the operating room's application may
-- write it in its own letter case).
CREATE TABLE SCHEDULE..tbORScheduleRequest (
    RequestNum int IDENTITY(1,1) PRIMARY KEY,
    ScheduleDate datetime,
    Description varchar(500),
    ScheduleTime datetime,
    IDNum varchar(20) NOT NULL,
    RequestedBy varchar(20),
    ProcedureID varchar(20),
    SurgeonID varchar(20),
    AnesthesiologistID varchar(20),
    HospNum varchar(20),
    StationID varchar(10),
    Remarks varchar(500),
    Status varchar(20),
    RequestDate datetime,
    ConfirmedBy varchar(20),
    ConfirmDate datetime,
    RevokedBy varchar(20),
    RevokeDate datetime
);
CREATE INDEX ix_orrequest_station ON SCHEDULE..tbORScheduleRequest (StationID, Status);
CREATE INDEX ix_orrequest_idnum ON SCHEDULE..tbORScheduleRequest (IDNum);
