-- INVENTORY: stock locations, stock cards and the national formulary.

-- Stock locations; InventoryType 'C' marks a central-supply location.
CREATE TABLE INVENTORY..tbInvLocation (
    LocationID varchar(20) NOT NULL PRIMARY KEY,
    Description varchar(100),
    InventoryType varchar(1)
);

-- Stock movements, each with the reference (charge slip) that caused it.
-- A patient's issue carries the admission; a reversal (TransType 'D') has a
-- negative quantity and amount. PackageID tags the items of a package.
CREATE TABLE INVENTORY..tbInvStockcard (
    SequenceNumber int IDENTITY(1,1) PRIMARY KEY,
    Refnum varchar(20),
    LocationID varchar(20),
    ItemID varchar(20),
    Quantity float,
    TransDate datetime,
    IDNum varchar(20),
    HospNum varchar(20),
    Amount money,
    UserID varchar(20),
    DosageID varchar(20),
    RoomID varchar(20),
    RevenueID varchar(10),
    TransType varchar(1),
    PatientType varchar(1),
    PackageID varchar(10),
    QuantityRec float,
    HomeMeds int,
    CreditMemoNum varchar(20),
    Remarks varchar(200)
);
CREATE INDEX ix_refnum ON INVENTORY..tbInvStockcard (Refnum);
CREATE INDEX ix_idnum_item ON INVENTORY..tbInvStockcard (IDNum, ItemID, Refnum);
-- An admission's stock card in the order of issue (date, then sequence).
CREATE INDEX ix_idnum_date ON INVENTORY..tbInvStockcard (IDNum, TransDate);

-- The items on the national drug formulary.
CREATE TABLE INVENTORY..tbInvPNFList (
    ItemID varchar(20) NOT NULL PRIMARY KEY,
    Description varchar(100)
);
