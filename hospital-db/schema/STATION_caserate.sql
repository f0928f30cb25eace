-- The operation procedures posted to an admission, with their points and
-- the fees billing priced them at.
CREATE TABLE STATION..tbNursePostedProcedure (
    IdNum varchar(20) NOT NULL,
    RVSCode varchar(20),
    Description varchar(max),
    RUV numeric(10, 2),
    OperationDate datetime,
    HospitalFee money,
    ProfessionalFee money,
    CaseRate varchar(200)
);
CREATE INDEX ix_idnum ON STATION..tbNursePostedProcedure (IdNum);

-- The billing checklist: its items, and the items of an admission that the
-- ward marked done when it sent the discharge order. DefaultStatus '1' is an
-- item billing wants marked pending until the ward says otherwise. ItemCode
-- is the number as billing writes it on the list ("04").
CREATE TABLE STATION..tbNurse_BillingCheckListItem (
    ItemNo int NOT NULL PRIMARY KEY,
    ItemCode varchar(5),
    Description varchar(200),
    SortOrder int,
    Active bit,
    DefaultStatus varchar(1)
);
CREATE TABLE STATION..tbNurse_BillingCheckList (
    IDNum varchar(20) NOT NULL,
    ItemNo int NOT NULL,
    UserID varchar(20),
    DateSaved datetime
);
CREATE INDEX ix_idnum ON STATION..tbNurse_BillingCheckList (IDNum);
