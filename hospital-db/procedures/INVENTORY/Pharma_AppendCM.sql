-- Stages one line of a credit-memo slip.
CREATE PROCEDURE INVENTORY..Pharma_AppendCM
    @strUserID varchar(10),
    @strRefNum varchar(10),
    @strDescription varchar(90),
    @intQuantity float,
    @monQuantity money,
    @strChargeSlip varchar(10),
    @intQtyIssued int,
    @strIdNum varchar(10)
AS
INSERT INTO INVENTORY..tbInvCMPrint (UserID, RefNum, IDNum, Description, Quantity, Amount, ChargeSlip, QtyIssued)
VALUES (@strUserID, @strRefNum, @strIdNum, @strDescription, @intQuantity, @monQuantity, @strChargeSlip, @intQtyIssued);
