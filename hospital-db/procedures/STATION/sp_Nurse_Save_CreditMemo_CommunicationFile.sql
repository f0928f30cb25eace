-- Adds one return of a ward to the pharmacy's communication file, pending
-- (no status). Older servers take twelve values; this one takes the reason
-- as a thirteenth.
CREATE PROCEDURE STATION..sp_Nurse_Save_CreditMemo_CommunicationFile
    @HospNum varchar(20),
    @IDNum varchar(20),
    @RevenueID varchar(10),
    @ItemID varchar(20),
    @QtyIssued float,
    @QtyReturned float,
    @Amount money,
    @ChargeSlip varchar(20),
    @CreditMemo varchar(20),
    @Extra varchar(20),
    @UserID varchar(20),
    @StationID varchar(10),
    @Remarks varchar(200) = ''
AS
INSERT INTO INVENTORY..TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, QtyIssued, QtyReturned, Amount,
    ChargeSlip, CreditMemo, Extra, UserID, StationID, Remarks, RequestDate, RecordStatus)
VALUES (@HospNum, @IDNum, @RevenueID, @ItemID, @QtyIssued, @QtyReturned, @Amount, @ChargeSlip, @CreditMemo, @Extra,
    @UserID, @StationID, @Remarks, GETDATE(), NULL);
