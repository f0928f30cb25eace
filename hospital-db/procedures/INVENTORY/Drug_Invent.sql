-- The stock on hand of an item at a location.
CREATE PROCEDURE INVENTORY..Drug_Invent
    @LocationID varchar(20),
    @ItemID varchar(20)
AS
SELECT OnHand FROM INVENTORY..tbInvStock WHERE LocationID = @LocationID AND ItemID = @ItemID;
