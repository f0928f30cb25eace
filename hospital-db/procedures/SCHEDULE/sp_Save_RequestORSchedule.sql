-- A ward's request to schedule an operation, pending until the operating
-- room confirms it.
CREATE PROCEDURE SCHEDULE..sp_Save_RequestORSchedule
    @ScheduleDate datetime,
    @Description varchar(500),
    @ScheduleTime datetime,
    @IDNum varchar(20),
    @RequestedBy varchar(20),
    @ProcedureID varchar(20),
    @SurgeonID varchar(20),
    @AnesthesiologistID varchar(20),
    @HospNum varchar(20),
    @StationID varchar(10),
    @Remarks varchar(500)
AS
INSERT INTO SCHEDULE..tbORScheduleRequest (ScheduleDate, Description, ScheduleTime, IDNum, RequestedBy, ProcedureID,
    SurgeonID, AnesthesiologistID, HospNum, StationID, Remarks, Status, RequestDate)
VALUES (@ScheduleDate, @Description, @ScheduleTime, @IDNum, @RequestedBy, @ProcedureID, @SurgeonID,
    @AnesthesiologistID, @HospNum, @StationID, @Remarks, 'Pending', GETDATE());
