-- Whether an item is tagged high alert or refrigerated.
CREATE PROCEDURE INVENTORY..CheckHAlertRefrigerated
    @ItemID varchar(20)
AS
SELECT ISNULL(HighAlert, 0) AS HighAlert, ISNULL(Refrigerated, 0) AS Refrigerated
FROM INVENTORY..tbInvItemTags
WHERE ItemID = @ItemID;
