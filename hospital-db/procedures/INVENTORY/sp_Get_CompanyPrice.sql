-- The company price of an item at the pharmacy ("20") or the supply room ("21").
CREATE PROCEDURE INVENTORY..sp_Get_CompanyPrice
    @ItemID varchar(20),
    @LocationID varchar(20)
AS
SELECT CompanyPrice
FROM INVENTORY..tbInvCompanyPrice
WHERE ItemID = @ItemID AND LocationID = @LocationID;
