-- The quantity of a medicine issued to the admission and neither given,
-- brought back by the patient, set aside as unused or going home, nor come
-- back to the pharmacy on its slips (returned or revoked) nor asked of it to
-- be taken back (mode 2: the request clearance).
CREATE PROCEDURE STATION..Check_NotAdministeredMeds
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Mode varchar(2)
AS
SELECT ISNULL(SUM(ISNULL(M.QuantityPosted, 0) - ISNULL(M.QuantityRec, 0) - ISNULL(S.QuantityRec, 0)), 0)
       - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A
                 WHERE A.IDNum = @IDNum AND A.ItemID = @ItemID), 0)
       - ISNULL((SELECT -SUM(B.Quantity) FROM INVENTORY..tbInvStockcard B
                 WHERE B.IDNum = @IDNum AND B.ItemID = @ItemID AND B.Quantity < 0
                   AND B.Refnum IN (SELECT L.RefNum FROM STATION..tbNursePatientMedicines L
                                    WHERE L.IDNum = @IDNum AND L.ItemID = @ItemID)), 0)
       - ISNULL((SELECT SUM(CR.QtyReturned) FROM INVENTORY..TBPHARMACOMMUNICATION CR
                 WHERE CR.IDNum = @IDNum AND CR.ItemID = @ItemID
                   AND CR.ChargeSlip IN (SELECT L.RefNum FROM STATION..tbNursePatientMedicines L
                                         WHERE L.IDNum = @IDNum AND L.ItemID = @ItemID)
                   AND $(OpenReturnRequest)), 0) AS Unused
FROM STATION..tbNursePatientMedicines M
LEFT JOIN INVENTORY..tbInvStockcard S ON S.SequenceNumber = M.SequenceNumber
WHERE M.IDNum = @IDNum AND M.ItemID = @ItemID;
