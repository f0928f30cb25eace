-- The administrations recorded on one medicine line, oldest first.
CREATE PROCEDURE STATION..sp_Nurse_Get_AdministeredMeds_Details
    @IDNum varchar(20),
    @ItemID varchar(20),
    @RequestNum varchar(20)
AS
SELECT A.DateEntered AS [Date/Time Entered], A.DateAdministered AS [Date/Time Administered],
       A.AdministeredBy AS [Administered By], A.Quantity AS Qty, ISNULL(A.Remarks, '') AS Remarks
FROM STATION..tbNurse_AdministeredMedicines A
WHERE A.IDNum = @IDNum AND A.ItemID = @ItemID AND A.RequestNum = @RequestNum
ORDER BY A.DateAdministered, A.TransNum;
