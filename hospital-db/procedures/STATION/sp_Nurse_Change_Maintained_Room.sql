-- Makes another room the admission's maintained room (keeping one when there
-- was none), with the room's station code and rate.
CREATE PROCEDURE STATION..sp_Nurse_Change_Maintained_Room
    @IDNum varchar(20),
    @RoomID varchar(20),
    @StationID varchar(10),
    @RoomRate money,
    @UserID varchar(20),
    @OldRoomID varchar(20) = ''
AS
UPDATE PATIENT_DATA..tbMaintainedRoom
   SET OldRoomID = @RoomID, StationID = @StationID, RoomRate = @RoomRate, UpdatedBy = @UserID, UpdatedOn = GETDATE()
 WHERE IDNum = @IDNum AND Status = 'A';
INSERT INTO PATIENT_DATA..tbMaintainedRoom (IDNum, OldRoomID, StationID, RoomRate, Status, CreatedBy, CreatedOn)
SELECT @IDNum, @RoomID, @StationID, @RoomRate, 'A', @UserID, GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = @IDNum AND Status = 'A');
