-- Drops the credit-memo lines a user staged for an admission and credit memo.
CREATE PROCEDURE INVENTORY..Pharma_EraseCM
    @strID varchar(10),
    @strIdNum varchar(10),
    @strRefNum varchar(10)
AS
DELETE FROM INVENTORY..tbInvCMPrint WHERE UserID = @strID AND IDNum = @strIdNum AND RefNum = @strRefNum;
