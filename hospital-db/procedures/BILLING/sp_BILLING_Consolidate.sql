-- Carries the unpaid balance of an emergency-room or out-patient visit over
-- to the admission it led to.
CREATE PROCEDURE BILLING..sp_BILLING_Consolidate
    @IDNum varchar(20),
    @OPDIDNum varchar(20),
    @HospNum varchar(20),
    @Balance money,
    @UserID varchar(20)
AS
INSERT INTO BILLING..tbBillConsolidation (IDNum, OPDIDNum, HospNum, Balance, ConsolidatedBy, ConsolidatedOn)
VALUES (@IDNum, @OPDIDNum, @HospNum, @Balance, @UserID, GETDATE());
