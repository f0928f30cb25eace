-- Stages the lines of one assessment for its slip; the rows of other
-- numbers stay, so two desktops printing at once keep their own slips.
-- The line keeps neither its description nor its unit price: Description is
-- the department's name and UnitPrice the amount divided by the quantity
-- (not the price of a PSI oxygen or STAT line); the ward's slip templates
-- name the line from the catalogues and print no unit price.
CREATE PROCEDURE STATION..sp_NWX_PrintAssessment
    @AssessNum varchar(20)
AS
DELETE FROM STATION..tbNWXAssessPrint WHERE AssessNum = @AssessNum;
INSERT INTO STATION..tbNWXAssessPrint (AssessNum, PrintLine, RevenueID, ItemID, Description, Quantity, UnitPrice, Amount,
    TransDate, UserID, Remarks)
SELECT A.Refnum, 0, A.RevenueID, A.ItemID,
       ISNULL(R.ItemName, A.RevenueID), A.Quantity,
       CASE WHEN ISNULL(A.Quantity, 0) = 0 THEN A.Amount ELSE A.Amount / A.Quantity END, A.Amount,
       A.TransDate, A.UserID, A.Remarks
FROM BILLING..tbCashAssessment A
LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = A.RevenueID
WHERE A.Refnum = @AssessNum;
