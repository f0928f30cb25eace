-- INVENTORY: the item master behind the item component (medicines and
-- supplies), their generics, the stock on hand per location and the prices.

-- One medicine or supply. Status 1 marks an item no longer issued.
-- SellingPriceIn is the in-patient price, SellingPriceOut the out-patient
-- one; AverageCost is what list-cost patients pay.
CREATE TABLE INVENTORY..tbInvMaster (
    ItemID varchar(20) NOT NULL PRIMARY KEY,
    ItemName varchar(100),
    Description varchar(100),
    GenericID varchar(20),
    Status int DEFAULT 0,
    SellingPriceIn money,
    SellingPriceOut money,
    AverageCost money
);
CREATE INDEX ix_itemname ON INVENTORY..tbInvMaster (ItemName);

-- Generic names with their classification.
CREATE TABLE INVENTORY..tbInvGeneric (
    GenericID varchar(20) NOT NULL PRIMARY KEY,
    GenericName varchar(100),
    ClassificationName varchar(100)
);

-- Stock on hand of an item at a location.
CREATE TABLE INVENTORY..tbInvStock (
    LocationID varchar(20) NOT NULL,
    ItemID varchar(20) NOT NULL,
    OnHand float
);
CREATE UNIQUE INDEX ix_loc_item ON INVENTORY..tbInvStock (LocationID, ItemID);

-- An item's in-patient price by room class, where the hospital prices by
-- class (the InventoryRoomClassRate switch).
CREATE TABLE INVENTORY..tbInvRoomClassPrice (
    ItemID varchar(20) NOT NULL,
    RoomClassID varchar(5) NOT NULL,
    SellingPrice money
);
CREATE INDEX ix_item_class ON INVENTORY..tbInvRoomClassPrice (ItemID, RoomClassID);

-- The pressure readings of the ward's oxygen tanks: one row per reading
-- saved with a charge (the newest row of a tank tells where it stands).
CREATE TABLE INVENTORY..tbCSROxygen (
    OxygenID int IDENTITY(1,1) PRIMARY KEY,
    ItemID varchar(20),
    TankNum varchar(20),
    TransDate datetime,
    InitialR float,
    LastR float,
    IDNum varchar(20),
    RefNum varchar(20),
    Quantity float,
    Amount money,
    UserID varchar(20),
    StationID varchar(10)
);
CREATE INDEX ix_tank ON INVENTORY..tbCSROxygen (TankNum, TransDate);
