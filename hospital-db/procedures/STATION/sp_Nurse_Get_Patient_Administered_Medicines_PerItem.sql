-- The pharmacy issues (posting transactions) of one medicine of the
-- admission, with what has been given under each; a transaction's request
-- number is its charge slip.
CREATE PROCEDURE STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem
    @IDNum varchar(20),
    @ItemID varchar(20)
AS
SELECT S.TransDate AS [Trans. Date], ISNULL(I.ItemName, '') AS [Drug Name], S.ItemID AS [Drug Code], S.Quantity AS Qty,
       ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
               WHERE A.IDNum = S.IDNum AND A.ItemID = S.ItemID AND A.TransRequestNum = S.Refnum), 0) AS Administered,
       S.Refnum AS Requestnum
FROM INVENTORY..tbInvStockcard S
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID
WHERE S.IDNum = @IDNum AND S.ItemID = @ItemID AND S.RevenueID = 'PH' AND S.Quantity > 0
ORDER BY S.TransDate, S.SequenceNumber;
