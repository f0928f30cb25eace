-- The pharmacy issues (posting transactions) of one medicine of the
-- admission, with what has been given under each; a transaction's request
-- number is its charge slip. The medicine's doses are summed per transaction
-- once and joined to the issues, so that the work grows with the stay.
CREATE PROCEDURE STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem
    @IDNum varchar(20),
    @ItemID varchar(20)
AS
SELECT S.TransDate AS [Trans. Date], ISNULL(I.ItemName, '') AS [Drug Name], S.ItemID AS [Drug Code], S.Quantity AS Qty,
       ISNULL(G.Given, 0) AS Administered,
       S.Refnum AS Requestnum
FROM INVENTORY..tbInvStockcard S
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID
LEFT JOIN (SELECT A.TransRequestNum, SUM(A.Quantity) AS Given
           FROM STATION..tbNurse_AdministeredMedicines A
           WHERE A.IDNum = @IDNum AND A.ItemID = @ItemID
           GROUP BY A.TransRequestNum) G ON G.TransRequestNum = S.Refnum
WHERE S.IDNum = @IDNum AND S.ItemID = @ItemID AND S.RevenueID = 'PH' AND S.Quantity > 0
ORDER BY S.TransDate, S.SequenceNumber;
