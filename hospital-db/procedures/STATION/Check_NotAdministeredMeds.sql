-- The quantity of a medicine issued to the admission and neither given nor
-- brought back (mode 2: the request clearance).
CREATE PROCEDURE STATION..Check_NotAdministeredMeds
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Mode varchar(2)
AS
SELECT ISNULL(SUM(ISNULL(M.QuantityPosted, 0) - ISNULL(M.QuantityRec, 0)), 0)
       - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                 WHERE A.IDNum = @IDNum AND A.ItemID = @ItemID), 0) AS Unused
FROM STATION..tbNursePatientMedicines M
WHERE M.IDNum = @IDNum AND M.ItemID = @ItemID;
