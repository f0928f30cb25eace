-- Charges the laboratory lines that the calling save has just staged for the
-- admission: they get one new reference number, and their requests, still
-- pending and not charged yet, are posted to the patient's bill under it.
-- The staged lines are each user's own, and a save clears its user's earlier
-- ones before it stages its own; the call names the admission only, so the
-- save's lines are those of the user who staged the admission's newest line
-- (the save holds the admission, so no other save staged one since). Lines
-- other users staged for the admission and left uncharged (direct charging
-- was off, say), and requests revoked or charged since, are no part of this
-- save: they are neither given the reference nor billed.
CREATE PROCEDURE LABORATORY..Lab_NurseCharging2
    @IDNum varchar(20)
AS
UPDATE LABORATORY..tbLabReferenceCounter SET LastReferenceNum = LastReferenceNum + 1;
UPDATE STATION..tbNurse_StatRequest
SET ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12)) FROM LABORATORY..tbLabReferenceCounter)
WHERE IDNum = @IDNum AND ReferenceNum IS NULL
  AND UserID = (SELECT N.UserID FROM STATION..tbNurse_StatRequest N
                WHERE N.StatRequestID = (SELECT MAX(M.StatRequestID) FROM STATION..tbNurse_StatRequest M
                                         WHERE M.IDNum = @IDNum))
  AND RequestNum IN (SELECT C.RequestNum FROM STATION..tbNurseCommunicationFile C
                     WHERE C.IDNum = @IDNum AND C.RevenueID = 'LB' AND C.Charged IS NULL
                       AND ISNULL(C.RecordStatus, '') = '');
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT S.ReferenceNum, C.IDNum, C.RevenueID, C.ItemID, C.Quantity, C.Amount, GETDATE(), S.UserID
FROM STATION..tbNurse_StatRequest S
INNER JOIN STATION..tbNurseCommunicationFile C ON C.RequestNum = S.RequestNum AND C.IDNum = S.IDNum
WHERE S.IDNum = @IDNum AND C.Charged IS NULL AND ISNULL(C.RecordStatus, '') = ''
  AND S.ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12)) FROM LABORATORY..tbLabReferenceCounter);
UPDATE STATION..tbNurseCommunicationFile
SET Charged = 1,
    ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12)) FROM LABORATORY..tbLabReferenceCounter)
WHERE IDNum = @IDNum AND Charged IS NULL AND ISNULL(RecordStatus, '') = ''
  AND RequestNum IN (SELECT S.RequestNum FROM STATION..tbNurse_StatRequest S
                     WHERE S.IDNum = @IDNum
                       AND S.ReferenceNum = (SELECT 'LR-' + CAST(LastReferenceNum AS varchar(12))
                                             FROM LABORATORY..tbLabReferenceCounter));
