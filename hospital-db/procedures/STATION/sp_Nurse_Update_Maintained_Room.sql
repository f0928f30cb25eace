-- Stops keeping the admission's maintained room: 'C' revoked at the ward,
-- 'R' on a room transfer, 'D' on discharge.
CREATE PROCEDURE STATION..sp_Nurse_Update_Maintained_Room
    @IDNum varchar(20),
    @UserID varchar(20),
    @Status varchar(1)
AS
UPDATE PATIENT_DATA..tbMaintainedRoom
   SET Status = @Status, UpdatedBy = @UserID, UpdatedOn = GETDATE()
 WHERE IDNum = @IDNum AND Status = 'A';
