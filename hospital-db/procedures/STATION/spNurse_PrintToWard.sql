-- The ward's printer queue of laboratory requests; the demo prints nothing.
CREATE PROCEDURE STATION..spNurse_PrintToWard
    @RequestDate datetime,
    @StationID varchar(10)
AS
SELECT StationID FROM STATION..tbNurse_StatRequest WHERE 1 = 0;
