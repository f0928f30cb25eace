-- Whether a section without a flag of its own on the admission serves the
-- patient on cash only, and the section's name; one row for every known
-- admission or visit (a null hold is no hold).
CREATE PROCEDURE STATION..sp_Nurse_Check_OtherDept_If_CashBasis
    @IDNum varchar(20),
    @RevenueID varchar(10)
AS
SELECT ISNULL((SELECT TOP 1 C.CashBasis FROM BILLING..tbBillDeptCashBasis C
               WHERE C.IDNum = @IDNum AND C.RevenueID = @RevenueID), 0) AS CashBasis,
       ISNULL((SELECT TOP 1 O.ItemName FROM STATION..tbNurseOtherExams O WHERE O.RevenueID = @RevenueID), @RevenueID) AS Department
FROM (SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = @IDNum
      UNION ALL
      SELECT IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = @IDNum) P;
