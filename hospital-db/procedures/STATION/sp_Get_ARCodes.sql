-- The receivable code of a department's charges for the station (or "ICU",
-- "ERM") and the mode of the entry.
CREATE PROCEDURE STATION..sp_Get_ARCodes
    @RevenueID varchar(10),
    @SecondCode varchar(10),
    @Mode varchar(2)
AS
SELECT ARCode
FROM BUILD_FILE..tbCoARCode
WHERE RevenueID = @RevenueID AND SecondCode = @SecondCode AND Mode = @Mode;
