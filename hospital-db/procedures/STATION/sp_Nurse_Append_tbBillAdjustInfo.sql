-- Adds one billing-adjustment note, stamped with the server's time. The
-- callers pass the amount and quantity as they want them booked (a revoked
-- charge with a minus sign).
CREATE PROCEDURE STATION..sp_Nurse_Append_tbBillAdjustInfo
    @IDNum varchar(20),
    @RevenueID varchar(10),
    @ItemID varchar(20),
    @Amount money,
    @SupervisorID varchar(20),
    @Quantity float,
    @Refnum varchar(20),
    @Remarks varchar(200)
AS
INSERT INTO BILLING..tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, SupervisorID, Quantity, Refnum, Remarks, TransDate)
VALUES (@IDNum, @RevenueID, @ItemID, @Amount, @SupervisorID, @Quantity, @Refnum, @Remarks, GETDATE());
