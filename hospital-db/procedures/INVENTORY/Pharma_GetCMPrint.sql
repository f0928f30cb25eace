-- The lines of a credit memo of an admission as the stock card holds them:
-- the item, the quantity returned (negative, as the movement has it), the
-- amount credited, the charge slip of the issue, who issued the item
-- (dispenser) and who posted the return (encoder).
CREATE PROCEDURE Inventory.dbo.Pharma_GetCMPrint
    @IdNum varchar(20),
    @CreditMemo varchar(20)
AS
SELECT S.ItemID,
       S.Quantity,
       -S.Amount AS Amount,
       S.Refnum AS REFNUM,
       ISNULL((SELECT TOP 1 RTRIM(ISNULL(U.LastName, '') + ', ' + ISNULL(U.FirstName, ''))
               FROM INVENTORY..tbInvStockcard I
               INNER JOIN BUILD_FILE..tbCoUsers U ON U.EmployeeID = I.UserID
               WHERE I.IDNum = S.IDNum AND I.Refnum = S.Refnum AND I.ItemID = S.ItemID AND I.Quantity > 0
               ORDER BY I.SequenceNumber), '') AS DispenserName,
       ISNULL(RTRIM(E.LastName + ', ' + E.FirstName), '') AS Encoder
FROM INVENTORY..tbInvStockcard S
LEFT OUTER JOIN BUILD_FILE..tbCoUsers E ON E.EmployeeID = S.UserID
WHERE S.IDNum = @IdNum AND S.CreditMemoNum = @CreditMemo
ORDER BY S.SequenceNumber;
