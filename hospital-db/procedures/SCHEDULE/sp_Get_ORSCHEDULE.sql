-- The bookings of one day, by room and start.
CREATE PROCEDURE SCHEDULE..sp_Get_ORSCHEDULE
    @Date datetime
AS
SELECT RoomName, StartTime, Length, Description, CategoryName
FROM SCHEDULE..tbORSchedule
WHERE StartTime >= CONVERT(varchar(10), @Date, 120) AND StartTime < DATEADD(day, 1, CONVERT(varchar(10), @Date, 120))
ORDER BY RoomName, StartTime;
