-- The price class of a room.
CREATE PROCEDURE STATION..sp_Nurse_Get_RoomClassification
    @RoomID varchar(20)
AS
SELECT RoomClassID
FROM BUILD_FILE..tbCoRoom
WHERE RoomID = @RoomID;
