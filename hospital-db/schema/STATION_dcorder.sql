-- The diagnosis and procedure rows of a case-rate discharge order, with the
-- descriptions as the order's grid showed them. CASETYPE '1' first case
-- rate, '2' second, '' untagged.
CREATE TABLE STATION..tbPxICDRVS (
    IDNUM varchar(20) NOT NULL,
    CASETYPE varchar(1),
    RVS varchar(20),
    ICD varchar(10),
    ICDDESCRIPTION varchar(max),
    RVSDESCRIPTION varchar(max)
);
CREATE INDEX ix_idnum ON STATION..tbPxICDRVS (IDNUM);

-- The specific descriptions the insurance offers for an ICD code, listed by
-- ascending [Order].
CREATE TABLE STATION..TBPHICSUBDESC (
    CODE varchar(10) NOT NULL,
    SubDesc varchar(max),
    [Order] int
);
CREATE INDEX ix_code ON STATION..TBPHICSUBDESC (CODE);
