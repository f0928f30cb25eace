-- Adds one line of a charge slip to the print table. The slip number is the
-- sixth argument (the hospital's older version takes five and keeps one
-- slip in the table at a time).
CREATE PROCEDURE STATION..sp_NWX_SaveChargePrint
    @ItemID varchar(20),
    @Amount money,
    @Quantity float,
    @RevenueID varchar(10),
    @Description varchar(200),
    @RefNum varchar(20) = ''
AS
INSERT INTO STATION..tbNWXChargePrint (RefNum, ItemID, Amount, Quantity, RevenueID, Description)
VALUES (RTRIM(LTRIM(@RefNum)), @ItemID, @Amount, @Quantity, @RevenueID, @Description);
