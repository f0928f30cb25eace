-- The room an admission keeps after moving, while it is kept: the room, the
-- name of its station and its rate. No row: no maintained room.
CREATE PROCEDURE STATION..sp_Nurse_Check_Maintained_Room
    @IDNum varchar(20)
AS
SELECT TOP 1 M.OldRoomID, ISNULL(S.Station, M.StationID) AS Station, M.RoomRate
FROM PATIENT_DATA..tbMaintainedRoom M
LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = M.StationID
WHERE M.IDNum = @IDNum AND M.Status = 'A'
ORDER BY M.CreatedOn DESC;
