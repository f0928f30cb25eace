-- The amount per piece actually charged for an item on a charge slip: the
-- slip's issue rows of the item on the stock card.
CREATE PROCEDURE INVENTORY..Pharma_GetActualAmount
    @ChargeSlip varchar(20),
    @ItemID varchar(20)
AS
SELECT SUM(Amount) / SUM(Quantity) AS Amount FROM INVENTORY..tbInvStockcard
WHERE Refnum = @ChargeSlip AND ItemID = @ItemID AND Quantity > 0 AND ISNULL(TransType, '') <> 'C'
HAVING SUM(Quantity) > 0;
