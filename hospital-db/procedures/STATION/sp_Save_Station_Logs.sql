-- Stores one row of the ward's audit trail, stamped with the server's time
-- and the desktop's name.
CREATE PROCEDURE STATION..sp_Save_Station_Logs
    @Idnum varchar(20),
    @Remarks varchar(1000),
    @UserID varchar(20),
    @StationID varchar(10)
AS
INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID)
VALUES (@Idnum, GETDATE(), @Remarks, @UserID, HOST_NAME(), @StationID);
