-- Billing's adjustment notes: a revoked charge, a returned item, or an order
-- let through on a cash-basis account under a supervisor's approval. Billing
-- reads them when it settles the account.
CREATE TABLE BILLING..tbBillAdjustInfo (
    AdjustID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20),
    RevenueID varchar(10),
    ItemID varchar(20),
    Amount money,
    SupervisorID varchar(20),
    Quantity float,
    Refnum varchar(20),
    Remarks varchar(200),
    TransDate datetime
);
CREATE INDEX ix_adjust_idnum ON BILLING..tbBillAdjustInfo (IDNum);
