-- The laboratory request of the user's last save for the admission: with an
-- empty flag its request number; with flag 'X' and a request number the
-- reference number the laboratory gave it when it charged it.
CREATE PROCEDURE STATION..sp_Nurse_Get_RequestNum_ReferenceNum
    @IDNum varchar(20),
    @UserID varchar(20),
    @RequestNum varchar(20),
    @Flag varchar(1)
AS
SELECT TOP 1 RequestNum, ReferenceNum
FROM STATION..tbNurse_StatRequest
WHERE IDNum = @IDNum AND UserID = @UserID
  AND (@Flag <> 'X' OR RequestNum = @RequestNum)
ORDER BY StatRequestID DESC;
