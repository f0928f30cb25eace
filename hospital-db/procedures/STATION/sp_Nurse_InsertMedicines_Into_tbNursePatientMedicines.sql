-- Brings the admission's issued medicines up to date: every pharmacy issue
-- on the stock card not yet kept here is added as a line. A line's request
-- number is the stock-card sequence number of its issue, so that it names
-- one line.
CREATE PROCEDURE STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines
    @IDNum varchar(20)
AS
INSERT INTO STATION..tbNursePatientMedicines (IDNum, ItemID, RequestNum, SequenceNumber, RefNum, QuantityPosted, QuantityRec)
SELECT S.IDNum, S.ItemID, CAST(S.SequenceNumber AS varchar(20)), S.SequenceNumber, S.Refnum, S.Quantity, 0
FROM INVENTORY..tbInvStockcard S
WHERE S.IDNum = @IDNum AND S.RevenueID = 'PH' AND S.Quantity > 0
  AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientMedicines M WHERE M.SequenceNumber = S.SequenceNumber);
