-- A department's clearance of an admission, oldest first; the ward counts
-- the patient cleared when the first row has a clearing date.
CREATE PROCEDURE STATION..sp_Nurse_Check_ClearedDepartment
    @IDNum varchar(20),
    @DepartmentID varchar(10)
AS
SELECT ClearDate, ClearBy
FROM STATION..tbNurseDeptClearance
WHERE IDNum = @IDNum AND DepartmentID = @DepartmentID
ORDER BY ClearanceID;
