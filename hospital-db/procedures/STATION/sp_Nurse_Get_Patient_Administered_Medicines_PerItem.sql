-- The pharmacy issues (posting transactions) of one medicine of the
-- admission, with what has been given under each; a transaction's request
-- number is its charge slip. A slip may issue the medicine more than once,
-- and an issue made outside the program names none: what was given of an
-- issue is what was given on its own medicine line (the line whose
-- stock-card sequence number is the issue's), by the line's request number,
-- as the doses are recorded and as the list of medicines counts them. The
-- medicine's doses are summed per issue once, each line's by its index, and
-- joined to the issues, so that the work grows with the stay.
CREATE PROCEDURE STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem
    @IDNum varchar(20),
    @ItemID varchar(20)
AS
SELECT S.TransDate AS [Trans. Date], ISNULL(I.ItemName, '') AS [Drug Name], S.ItemID AS [Drug Code], S.Quantity AS Qty,
       ISNULL(G.Given, 0) AS Administered,
       S.Refnum AS Requestnum
FROM INVENTORY..tbInvStockcard S
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID
LEFT JOIN (SELECT M.SequenceNumber, SUM(A.Quantity) AS Given
           FROM STATION..tbNursePatientMedicines M
           INNER JOIN STATION..tbNurse_AdministeredMedicines A
                   ON A.IDNum = M.IDNum AND A.ItemID = M.ItemID AND A.RequestNum = M.RequestNum
           WHERE M.IDNum = @IDNum AND M.ItemID = @ItemID
           GROUP BY M.SequenceNumber) G ON G.SequenceNumber = S.SequenceNumber
WHERE S.IDNum = @IDNum AND S.ItemID = @ItemID AND S.RevenueID = 'PH' AND S.Quantity > 0
ORDER BY S.TransDate, S.SequenceNumber;
