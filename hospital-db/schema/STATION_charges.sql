-- STATION: what charge entry keeps besides the log book.

-- The lines of the charge slips to print, by slip: posting adds each line
-- of its slip, a reprint rebuilds the lines of that slip only. The slip
-- templates read the rows of their slip. (The hospital's older print
-- procedure takes no slip number: its table holds one slip, emptied at each
-- draw of a number, and the templates print all of it.)
CREATE TABLE STATION..tbNWXChargePrint (
    PrintID int IDENTITY(1,1) PRIMARY KEY,
    RefNum varchar(20),
    ItemID varchar(20),
    Amount money,
    Quantity float,
    RevenueID varchar(10),
    Description varchar(200)
);
CREATE INDEX ix_refnum ON STATION..tbNWXChargePrint (RefNum);

-- Charge packages that admitting tags to patients, with their items.
CREATE TABLE STATION..tbNurseAdmPackage (
    PackageID varchar(10) NOT NULL PRIMARY KEY,
    Description varchar(100),
    GrossAmount money,
    Status int DEFAULT 1
);
CREATE TABLE STATION..tbNurseAdmPackageItem (
    PackageID varchar(10) NOT NULL,
    SortOrder int DEFAULT 0,
    ItemID varchar(20),
    RevenueID varchar(10),
    Description varchar(100),
    Quantity float,
    Amount money,
    DosageID varchar(20)
);
CREATE INDEX ix_package ON STATION..tbNurseAdmPackageItem (PackageID, SortOrder);
