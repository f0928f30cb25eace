-- Charges the admission's staged laboratory lines that have no reference
-- number yet: they get one new reference number, their requests are posted
-- to the patient's bill under it.
CREATE PROCEDURE LABORATORY..Lab_NurseCharging2
    @IDNum varchar(20)
AS
UPDATE LABORATORY..tbLabReferenceCounter SET LastReferenceNum = LastReferenceNum + 1;
UPDATE STATION..tbNurse_StatRequest
SET ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12)) FROM LABORATORY..tbLabReferenceCounter)
WHERE IDNum = @IDNum AND ReferenceNum IS NULL;
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT S.ReferenceNum, C.IDNum, C.RevenueID, C.ItemID, C.Quantity, C.Amount, GETDATE(), S.UserID
FROM STATION..tbNurse_StatRequest S
INNER JOIN STATION..tbNurseCommunicationFile C ON C.RequestNum = S.RequestNum
WHERE S.IDNum = @IDNum AND C.Charged IS NULL;
UPDATE STATION..tbNurseCommunicationFile
SET Charged = 1,
    ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12)) FROM LABORATORY..tbLabReferenceCounter)
WHERE IDNum = @IDNum AND Charged IS NULL
  AND RequestNum IN (SELECT S.RequestNum FROM STATION..tbNurse_StatRequest S
                     WHERE S.IDNum = @IDNum
                       AND S.ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12))
                                             FROM LABORATORY..tbLabReferenceCounter));
