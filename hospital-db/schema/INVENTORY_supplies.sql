-- Medicines and supplies: the items' high-alert and refrigeration tags and
-- the company prices of the pharmacy (location "20") and the supply room
-- ("21").
CREATE TABLE INVENTORY..tbInvItemTags (
    ItemID varchar(20) NOT NULL PRIMARY KEY,
    HighAlert bit DEFAULT 0,
    Refrigerated bit DEFAULT 0
);

CREATE TABLE INVENTORY..tbInvCompanyPrice (
    ItemID varchar(20) NOT NULL,
    LocationID varchar(20) NOT NULL,
    CompanyPrice money
);
CREATE UNIQUE INDEX ix_company_price ON INVENTORY..tbInvCompanyPrice (ItemID, LocationID);
