-- INVENTORY: stock locations, stock cards and the national formulary.

-- Stock locations; InventoryType 'C' marks a central-supply location.
CREATE TABLE INVENTORY..tbInvLocation (
    LocationID varchar(20) NOT NULL PRIMARY KEY,
    Description varchar(100),
    InventoryType varchar(1)
);

-- Stock movements, each with the reference (charge slip) that caused it.
CREATE TABLE INVENTORY..tbInvStockcard (
    Refnum varchar(20),
    LocationID varchar(20),
    ItemID varchar(20),
    Quantity float,
    TransDate datetime
);
CREATE INDEX ix_refnum ON INVENTORY..tbInvStockcard (Refnum);

-- The items on the national drug formulary.
CREATE TABLE INVENTORY..tbInvPNFList (
    ItemID varchar(20) NOT NULL PRIMARY KEY,
    Description varchar(100)
);
