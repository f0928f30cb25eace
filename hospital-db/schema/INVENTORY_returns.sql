-- The pharmacy's communication file of return requests: one row per line a
-- ward returned or asked to return. RecordStatus is null or empty while the
-- request is pending, 'R' once the ward revoked it; the pharmacy puts its
-- own marks when it processes the request.
CREATE TABLE INVENTORY..TBPHARMACOMMUNICATION (
    RequestID int IDENTITY(1,1) PRIMARY KEY,
    HospNum varchar(20),
    IDNum varchar(20) NOT NULL,
    RevenueID varchar(10),
    ItemID varchar(20),
    QtyIssued float,
    QtyReturned float,
    Amount money,
    ChargeSlip varchar(20),
    CreditMemo varchar(20),
    Extra varchar(20),
    UserID varchar(20),
    StationID varchar(10),
    Remarks varchar(200),
    RequestDate datetime,
    RecordStatus varchar(1)
);
CREATE INDEX ix_pharmacomm_idnum ON INVENTORY..TBPHARMACOMMUNICATION (IDNum, ChargeSlip, ItemID);

-- The next credit-memo number of the wards' returns (one row).
CREATE TABLE INVENTORY..tbInvCreditMemo (
    CreditMemo int NOT NULL
);

-- The lines of a credit-memo slip staged for printing, kept apart by the
-- user who prints, the admission and the credit memo.
CREATE TABLE INVENTORY..tbInvCMPrint (
    UserID varchar(10) NOT NULL,
    RefNum varchar(10) NOT NULL,
    IDNum varchar(10) NOT NULL,
    Description varchar(90),
    Quantity float,
    Amount money,
    ChargeSlip varchar(10),
    QtyIssued int
);
CREATE INDEX ix_cmprint_key ON INVENTORY..tbInvCMPrint (UserID, IDNum, RefNum);

-- Returns are found by their credit memo; an admission's movements by it.
CREATE INDEX ix_stockcard_creditmemo ON INVENTORY..tbInvStockcard (CreditMemoNum);
CREATE INDEX ix_stockcard_idnum ON INVENTORY..tbInvStockcard (IDNum);
-- Whether a return request's credit memo is on the admission's stock card
-- for its item (the rule of which requests still wait at the pharmacy): one
-- look-up a request, not a pass over the item's movements, so that reading
-- a stay's requests grows with the stay.
CREATE INDEX ix_stockcard_item_memo ON INVENTORY..tbInvStockcard (IDNum, ItemID, CreditMemoNum);
