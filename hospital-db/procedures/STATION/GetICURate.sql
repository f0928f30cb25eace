-- The intensive-care price of a department's item.
CREATE PROCEDURE STATION..GetICURate
    @RevenueID varchar(10),
    @ItemID varchar(20)
AS
SELECT ICURate
FROM BUILD_FILE..tbCoICURate
WHERE RevenueID = @RevenueID AND ItemID = @ItemID;
