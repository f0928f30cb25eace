-- Posts the admission's uncharged pending HS requests of the user to the
-- patient's bill, each under its request number.
CREATE PROCEDURE STATION..sp_Nurse_Save_HSCharging
    @IDNum varchar(20),
    @UserID varchar(20)
AS
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT RequestNum, IDNum, RevenueID, ItemID, Quantity, Amount, GETDATE(), @UserID
FROM STATION..tbNurseCommunicationFile
WHERE IDNum = @IDNum AND RevenueID = 'HS' AND RequestBy = @UserID
  AND ISNULL(RecordStatus, '') = '' AND Charged IS NULL;
UPDATE STATION..tbNurseCommunicationFile SET Charged = 1
WHERE IDNum = @IDNum AND RevenueID = 'HS' AND RequestBy = @UserID
  AND ISNULL(RecordStatus, '') = '' AND Charged IS NULL;
