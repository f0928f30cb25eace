-- Revokes a dialysis notice the unit has not acted on yet; any other is
-- left as it is.
CREATE PROCEDURE HEMODIALYSIS..sp_Revoke_Hemodialysis_Request
    @RequestNum varchar(20)
AS
UPDATE HEMODIALYSIS..tbHemo_Communication
   SET recordstatus = 'R', RevokeDate = GETDATE()
 WHERE RequestNum = @RequestNum AND ISNULL(recordstatus, '') = '';
