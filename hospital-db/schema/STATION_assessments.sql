-- The print staging of the assessment slips: the lines of one assessment per
-- number, replaced whenever that number is staged again.
CREATE TABLE STATION..tbNWXAssessPrint (
    AssessNum varchar(20) NOT NULL,
    PrintLine int NOT NULL,
    RevenueID varchar(10),
    ItemID varchar(20),
    Description varchar(200),
    Quantity float,
    UnitPrice money,
    Amount money,
    TransDate datetime,
    UserID varchar(20),
    Remarks varchar(1000)
);
CREATE INDEX ix_assessprint_num ON STATION..tbNWXAssessPrint (AssessNum, PrintLine);
