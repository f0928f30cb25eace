-- The ward revokes its request while the operating room has neither
-- confirmed nor revoked it (whatever the letter case or blanks of the
-- stored state); any other request is left as it is.
CREATE PROCEDURE SCHEDULE..sp_Revoke_ORSchedule_Request
    @IDNum varchar(20),
    @HospNum varchar(20),
    @UserID varchar(20),
    @RequestNum int
AS
UPDATE SCHEDULE..tbORScheduleRequest
   SET Status = 'Revoked', RevokedBy = @UserID, RevokeDate = GETDATE()
 WHERE RequestNum = @RequestNum AND IDNum = @IDNum
   AND UPPER(LTRIM(RTRIM(ISNULL(Status, '')))) NOT IN ('CONFIRMED', 'REVOKED');
