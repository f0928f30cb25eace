-- The admission's medicine lines for the administered-medicines window, in
-- the order the window reads them: code, name, dosage, quantity posted,
-- quantity given on the line, the line's request number, the quantity
-- received from the patient, the doctor's order date, the unused or
-- going-home quantity and the stock-card row of the issue.
-- The quantity posted is what the patient still holds of the issue: what
-- came back to the pharmacy on the issue's slip (a return or a revocation,
-- a negative movement of the item under that slip) and what the ward asked
-- the pharmacy to take back of it, not yet processed, are taken off. When one
-- slip issued the item on several lines, what came back is taken from them
-- in the order of their issue, each giving at most what is left of it (its
-- issue less the doses given on it and its unused or going-home quantity),
-- so that no line shows fewer than it has given or kept.
CREATE PROCEDURE STATION..sp_Nurse_GetPatientMedicines
    @IDNum varchar(20)
AS
SELECT D.ItemID AS Code, ISNULL(I.ItemName, '') AS Description, ISNULL(S.DosageID, '') AS Dosage,
       D.Posted - CASE WHEN D.Back - D.TakenBefore <= 0 THEN 0
                       WHEN D.Back - D.TakenBefore < D.LeftOf THEN D.Back - D.TakenBefore
                       ELSE D.LeftOf END AS Qty,
       D.Given AS Administered,
       CAST(D.RequestNum AS int) AS Requestnum,
       ISNULL(D.QuantityRec, 0) AS QtyFromPx,
       D.OrderDate,
       ISNULL(S.QuantityRec, 0) AS [Unused/GHM],
       D.SequenceNumber,
       ISNULL(D.RefNum, '') AS RefNum
FROM (SELECT M.ItemID, M.RequestNum, M.QuantityRec, M.OrderDate, M.SequenceNumber, M.RefNum,
             ISNULL(M.QuantityPosted, 0) AS Posted,
             ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                     WHERE A.IDNum = M.IDNum AND A.ItemID = M.ItemID AND A.RequestNum = M.RequestNum), 0) AS Given,
             -- What is left of this line.
             CASE WHEN ISNULL(M.QuantityPosted, 0)
                       - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                                 WHERE A.IDNum = M.IDNum AND A.ItemID = M.ItemID AND A.RequestNum = M.RequestNum), 0)
                       - ISNULL((SELECT K.QuantityRec FROM INVENTORY..tbInvStockcard K
                                 WHERE K.SequenceNumber = M.SequenceNumber), 0) > 0
                  THEN ISNULL(M.QuantityPosted, 0)
                       - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                                 WHERE A.IDNum = M.IDNum AND A.ItemID = M.ItemID AND A.RequestNum = M.RequestNum), 0)
                       - ISNULL((SELECT K.QuantityRec FROM INVENTORY..tbInvStockcard K
                                 WHERE K.SequenceNumber = M.SequenceNumber), 0)
                  ELSE 0 END AS LeftOf,
             -- What came back of the item on the slip, and what the ward
             -- asked the pharmacy to take back and it has not yet.
             ISNULL((SELECT -SUM(B.Quantity) FROM INVENTORY..tbInvStockcard B
                     WHERE B.IDNum = M.IDNum AND B.ItemID = M.ItemID AND B.Refnum = M.RefNum AND B.Quantity < 0), 0)
             + ISNULL((SELECT SUM(CR.QtyReturned) FROM INVENTORY..TBPHARMACOMMUNICATION CR
                       WHERE CR.IDNum = M.IDNum AND CR.ItemID = M.ItemID AND CR.ChargeSlip = M.RefNum
                         AND $(OpenReturnRequest)), 0)
                 AS Back,
             -- What is left of the slip's earlier lines of the item.
             ISNULL((SELECT SUM(CASE WHEN ISNULL(P.QuantityPosted, 0)
                                          - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                                                    WHERE A.IDNum = P.IDNum AND A.ItemID = P.ItemID
                                                      AND A.RequestNum = P.RequestNum), 0)
                                          - ISNULL((SELECT K.QuantityRec FROM INVENTORY..tbInvStockcard K
                                                    WHERE K.SequenceNumber = P.SequenceNumber), 0) > 0
                                     THEN ISNULL(P.QuantityPosted, 0)
                                          - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                                                    WHERE A.IDNum = P.IDNum AND A.ItemID = P.ItemID
                                                      AND A.RequestNum = P.RequestNum), 0)
                                          - ISNULL((SELECT K.QuantityRec FROM INVENTORY..tbInvStockcard K
                                                    WHERE K.SequenceNumber = P.SequenceNumber), 0)
                                     ELSE 0 END)
                     FROM STATION..tbNursePatientMedicines P
                     WHERE P.IDNum = M.IDNum AND P.ItemID = M.ItemID AND P.RefNum = M.RefNum
                       AND P.SequenceNumber < M.SequenceNumber), 0) AS TakenBefore
      FROM STATION..tbNursePatientMedicines M
      WHERE M.IDNum = @IDNum) D
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = D.ItemID
LEFT JOIN INVENTORY..tbInvStockcard S ON S.SequenceNumber = D.SequenceNumber
ORDER BY D.SequenceNumber;
