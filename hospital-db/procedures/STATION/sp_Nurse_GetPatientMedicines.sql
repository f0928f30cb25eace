-- The admission's medicine lines for the administered-medicines window, in
-- the order the window reads them: code, name, dosage, quantity posted,
-- quantity given on the line, the line's request number, the quantity
-- received from the patient, the doctor's order date, the unused or
-- going-home quantity and the stock-card row of the issue.
CREATE PROCEDURE STATION..sp_Nurse_GetPatientMedicines
    @IDNum varchar(20)
AS
SELECT M.ItemID AS Code, ISNULL(I.ItemName, '') AS Description, ISNULL(S.DosageID, '') AS Dosage,
       ISNULL(M.QuantityPosted, 0) AS Qty,
       ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
               WHERE A.IDNum = M.IDNum AND A.ItemID = M.ItemID AND A.RequestNum = M.RequestNum), 0) AS Administered,
       CAST(M.RequestNum AS int) AS Requestnum,
       ISNULL(M.QuantityRec, 0) AS QtyFromPx,
       M.OrderDate,
       ISNULL(S.QuantityRec, 0) AS [Unused/GHM],
       M.SequenceNumber,
       ISNULL(M.RefNum, '') AS RefNum
FROM STATION..tbNursePatientMedicines M
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = M.ItemID
LEFT JOIN INVENTORY..tbInvStockcard S ON S.SequenceNumber = M.SequenceNumber
WHERE M.IDNum = @IDNum
ORDER BY M.SequenceNumber;
