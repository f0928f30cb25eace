-- The user's staged laboratory lines of an admission for the request form,
-- in the order they were staged; only those of a reference number when one
-- is given.
CREATE PROCEDURE STATION..sp_Nurse__GetLabStatRequest_RequestNumber
    @IDNum varchar(20),
    @UserID varchar(20),
    @ReferenceNum varchar(20)
AS
SELECT Stat, SectionID, ExamID, SpecimenID, RequestNum
FROM STATION..tbNurse_StatRequest
WHERE IDNum = @IDNum AND UserID = @UserID
  AND (@ReferenceNum = '' OR ReferenceNum = @ReferenceNum)
ORDER BY StatRequestID;
