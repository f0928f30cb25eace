-- The station's operating-room schedule requests, newest schedule first.
-- Columns by position: schedule, description, remarks, requested by, date
-- requested, admission no. and hospital no. (the revoke's first two
-- values), state word, request number (the revoke's last value).
CREATE PROCEDURE SCHEDULE..sp_ListORSchedule_Request
    @StationCode varchar(10)
AS
SELECT R.ScheduleDate AS [Schedule],
       R.Description,
       R.Remarks,
       R.RequestedBy AS [Requested By],
       R.RequestDate AS [Date Requested],
       R.IDNum AS [Adm. No.],
       R.HospNum AS [Hosp. No.],
       R.Status,
       R.RequestNum AS [Request No.]
FROM SCHEDULE..tbORScheduleRequest R
WHERE R.StationID = @StationCode
ORDER BY R.ScheduleDate DESC, R.RequestNum DESC;
