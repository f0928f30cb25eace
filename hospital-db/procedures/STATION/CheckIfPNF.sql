-- A row when the item is on the national drug formulary.
CREATE PROCEDURE STATION..CheckIfPNF
    @ItemID varchar(20)
AS
SELECT ItemID
FROM INVENTORY..tbInvPNFList
WHERE ItemID = @ItemID;
