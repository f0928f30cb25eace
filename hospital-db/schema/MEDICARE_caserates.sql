-- The national health insurance's case rates: what an ICD code or an RVS
-- procedure is paid under, the packages with their fees, the relative value
-- units of procedures, and the admissions whose benefits billing computed.

-- The case rate of an ICD code. Description may hold several descriptions
-- separated by ';'. Status '1' makes the code valid for the discharge order
-- even when the hospital's ICD catalogue lacks it.
CREATE TABLE MEDICARE..tbMed_MedicalCaseRates (
    ICDCode varchar(10) NOT NULL PRIMARY KEY,
    PackageId varchar(20),
    Description varchar(max),
    Status varchar(1)
);

-- The case rate of a procedure by its RVS code.
CREATE TABLE MEDICARE..tbMed_Procedures (
    rvscode varchar(20) NOT NULL PRIMARY KEY,
    PackageID varchar(20),
    Description varchar(max)
);

-- A case-rate package: its whole amount and the professional-fee part of
-- it; the percentages apply to a second case rate when CaseRatePercentage
-- is 50; isAllowSecondCR 1 lets it be claimed as the second case rate.
CREATE TABLE MEDICARE..tbMedPackage (
    packageid varchar(20) NOT NULL PRIMARY KEY,
    Package varchar(200),
    Amount money,
    PF money,
    HCIPercentage numeric(5,2),
    PFPercentage numeric(5,2),
    CaseRatePercentage numeric(5,2),
    isAllowSecondCR int
);

-- The relative value units of a procedure.
CREATE TABLE MEDICARE..tbMedRVS (
    node_key varchar(20) NOT NULL PRIMARY KEY,
    Unit numeric(9,2)
);

-- A row once billing has computed the insurance benefits of an admission.
CREATE TABLE MEDICARE..TBMEDACTUAL (
    IDNUM varchar(20) NOT NULL,
    HospitalFee money,
    ProfessionalFee money,
    ComputedDate datetime,
    ComputedBy varchar(20)
);
CREATE INDEX ix_idnum ON MEDICARE..TBMEDACTUAL (IDNUM);
