-- The prices of the inventory's package items (codes ending in "P") by
-- price class A to E; a class the package is not sold in is left empty.
CREATE TABLE INVENTORY..tbInvPackage (
    PackageID varchar(20) NOT NULL PRIMARY KEY,
    Description varchar(100),
    RateA money NULL,
    RateB money NULL,
    RateC money NULL,
    RateD money NULL,
    RateE money NULL
);
