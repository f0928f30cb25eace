-- The pharmacy issues (posting transactions) of one medicine of the
-- admission, with what has been given under each; a transaction's request
-- number is its charge slip. A slip may issue the medicine more than once,
-- and an issue made outside the program names none: what was given of an
-- issue is what was given on its own medicine line (the line whose
-- stock-card sequence number is the issue's), by the line's request number,
-- as the doses are recorded and as the list of medicines counts them. The
-- medicine's doses are summed per request number once, straight from their
-- index; each issue finds its line by its sequence number and takes that
-- line's sum, so that the work grows with the stay. An issue is one row
-- whatever number of lines name it, with what was given on all of them.
CREATE PROCEDURE STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem
    @IDNum varchar(20),
    @ItemID varchar(20)
AS
SELECT S.TransDate AS [Trans. Date], ISNULL(I.ItemName, '') AS [Drug Name], S.ItemID AS [Drug Code], S.Quantity AS Qty,
       ISNULL(SUM(G.Given), 0) AS Administered,
       S.Refnum AS Requestnum
FROM INVENTORY..tbInvStockcard S
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID
LEFT JOIN STATION..tbNursePatientMedicines M
       ON M.SequenceNumber = S.SequenceNumber AND M.IDNum = @IDNum AND M.ItemID = @ItemID
LEFT JOIN (SELECT A.RequestNum, SUM(A.Quantity) AS Given
           FROM STATION..tbNurse_AdministeredMedicines A
           WHERE A.IDNum = @IDNum AND A.ItemID = @ItemID
           GROUP BY A.RequestNum) G ON G.RequestNum = M.RequestNum
WHERE S.IDNum = @IDNum AND S.ItemID = @ItemID AND S.RevenueID = 'PH' AND S.Quantity > 0
GROUP BY S.TransDate, S.SequenceNumber, I.ItemName, S.ItemID, S.Quantity, S.Refnum
ORDER BY S.TransDate, S.SequenceNumber;
