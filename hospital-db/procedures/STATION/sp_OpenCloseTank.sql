-- Opens an oxygen tank (or piped oxygen) for an admission ('0'), or stops
-- the one running ('1', closed at the server's time by the user given).
CREATE PROCEDURE STATION..sp_OpenCloseTank
    @StationID varchar(10),
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @TransDate datetime,
    @UserID varchar(20),
    @Flag varchar(1)
AS
INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, ItemID, RefNum, Status, OpeningTime, OpenBy)
SELECT @StationID, @HospNum, @IDNum, @ItemID, '', 1, @TransDate, @UserID
WHERE @Flag = '0';
UPDATE STATION..tbOpenCloseTank SET Status = 0, ClosingTime = GETDATE(), CloseBy = @UserID
WHERE @Flag = '1' AND IDNum = @IDNum AND Status = 1;
