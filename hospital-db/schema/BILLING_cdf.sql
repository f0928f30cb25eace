-- Billing's patient transactions, as its kidney transaction procedures list
-- them: charges and credits of an admission (or of an emergency-room visit)
-- by revenue code. DrCr 'P' marks a doctor's fee, 'C' a hospital charge;
-- LGRP 'D' a discount, 'I' an item; hemorequest 1 a dialysis request.
-- Amounts may be negative.
CREATE TABLE BILLING..tbBillPatientTransaction (
    TransID int IDENTITY(1,1) PRIMARY KEY,
    IdNum varchar(20) NOT NULL,
    HospNum varchar(20),
    RevenueID varchar(4),
    ItemID varchar(20),
    DrCr varchar(1),
    LGRP varchar(1),
    LocationID varchar(10),
    hemorequest int,
    Amount money,
    TransDate datetime
);
CREATE INDEX ix_idnum ON BILLING..tbBillPatientTransaction (IdNum);

-- The CDF granted to a patient, one row per grant.
CREATE TABLE BILLING..tbParsCDFTransaction (
    CDFID int IDENTITY(1,1) PRIMARY KEY,
    hospnum varchar(20) NOT NULL,
    Amount money,
    TransDate datetime,
    Remarks varchar(250)
);
CREATE INDEX ix_hospnum ON BILLING..tbParsCDFTransaction (hospnum);

-- The CDF already used up by a patient's bills.
CREATE TABLE BILLING..tbParsCDFUtilized (
    hospnum varchar(20) NOT NULL,
    IDNum varchar(20),
    Amount money,
    TransDate datetime
);
CREATE INDEX ix_hospnum ON BILLING..tbParsCDFUtilized (hospnum);
