-- BUILD_FILE: the services the departments charge (other revenue items)
-- and the dosages of medicines.

-- A service of a department (OtherSectionID), priced by class A to H.
-- IsOpenCLose '1' marks a piped item charged by the hour.
CREATE TABLE BUILD_FILE..tbCoOtherRevenue (
    OtherRevenueID varchar(20) NOT NULL PRIMARY KEY,
    OtherRevenue varchar(100),
    OtherSectionID varchar(10),
    IsOpenCLose varchar(1),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);
CREATE INDEX ix_section ON BUILD_FILE..tbCoOtherRevenue (OtherSectionID, OtherRevenue);

-- Dosages; Frequency is the number of doses a day, which becomes the
-- quantity of a medicine line.
CREATE TABLE BUILD_FILE..tbCoDosage (
    DosageID varchar(20) NOT NULL PRIMARY KEY,
    Dosage varchar(100),
    Frequency float
);
