-- Keeps one pressure reading of an oxygen tank, posted with a charge; the
-- newest row of a tank is where the next reading starts.
CREATE PROCEDURE STATION..sp_Save_Oxygen_Monitoring
    @IDNum varchar(20),
    @RefNum varchar(20),
    @ItemID varchar(20),
    @InitialR float,
    @LastR float,
    @Quantity float,
    @Amount money,
    @TankNum varchar(20),
    @UserID varchar(20),
    @StationID varchar(10)
AS
INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR, IDNum, RefNum, Quantity, Amount, UserID, StationID)
VALUES (@ItemID, @TankNum, GETDATE(), @InitialR, @LastR, @IDNum, @RefNum, @Quantity, @Amount, @UserID, @StationID);
