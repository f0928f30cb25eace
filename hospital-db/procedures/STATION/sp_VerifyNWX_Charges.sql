-- What is left to revoke of an item of a slip: what was posted less what
-- was revoked, returned (a medicine's returns stand under 'PC', a supply's
-- under 'CC') or asked of the pharmacy to be returned; 0 or less once
-- nothing is left. Given the line's quantity and amount, also 0 once that
-- line was revoked: each reversal of that quantity and amount answers one
-- line of them, so that the tank's consumption line, on the opening line's
-- slip, does not leave the opening line to be revoked again.
CREATE PROCEDURE STATION..sp_VerifyNWX_Charges
    @IDNum varchar(20),
    @ItemID varchar(20),
    @RefNum varchar(20),
    @RevenueID varchar(10),
    @Quantity float = NULL,
    @Amount money = NULL
AS
SELECT CASE
         WHEN @Quantity IS NOT NULL
              AND (SELECT COUNT(*) FROM STATION..tbNurseLogBook R
                   WHERE R.IDNum = @IDNum AND R.ItemID = @ItemID AND R.ReferenceNum = @RefNum
                     AND R.RevenueID = @RevenueID AND R.RecordStatus = 'X' AND R.Quantity < 0
                     AND ABS(R.Quantity + ABS(@Quantity)) < 0.00005
                     AND ABS(R.Amount + ABS(ISNULL(@Amount, 0))) < 0.005)
                  >= (SELECT COUNT(*) FROM STATION..tbNurseLogBook P
                      WHERE P.IDNum = @IDNum AND P.ItemID = @ItemID AND P.ReferenceNum = @RefNum
                        AND P.RevenueID = @RevenueID AND P.RecordStatus = 'X' AND P.Quantity > 0
                        AND ABS(P.Quantity - @Quantity) < 0.00005
                        AND ABS(P.Amount - ISNULL(@Amount, 0)) < 0.005)
           THEN 0
         ELSE SUM(L.Amount)
              - ISNULL((SELECT SUM(CR.Amount) FROM INVENTORY..TBPHARMACOMMUNICATION CR
                        WHERE CR.IDNum = @IDNum AND CR.ItemID = @ItemID AND CR.ChargeSlip = @RefNum
                          AND $(OpenReturnRequest)), 0)
       END AS Amount
FROM STATION..tbNurseLogBook L
WHERE L.IDNum = @IDNum AND L.ItemID = @ItemID AND L.ReferenceNum = @RefNum AND L.RecordStatus = 'X'
  AND (L.RevenueID = @RevenueID
       OR L.RevenueID = CASE @RevenueID WHEN 'PH' THEN 'PC' WHEN 'CS' THEN 'CC' ELSE @RevenueID END)
HAVING COUNT(*) > 0;
