-- BUILD_FILE: the hospital's catalogues that the patient list, the chart
-- header and the patient component read.

-- The hospital's stations (wards and units).
CREATE TABLE BUILD_FILE..tbCoStation (
    StationID varchar(10) NOT NULL PRIMARY KEY,
    Station varchar(60),
    Status varchar(1) DEFAULT 'A'
);

-- Kinds of accommodation a room offers (private, semi-private, ward, ...).
CREATE TABLE BUILD_FILE..tbCoAccomodation (
    AccomodationID varchar(5) NOT NULL PRIMARY KEY,
    Description varchar(60)
);

-- The rooms (beds) of every station, with the price class letter of the
-- room ("A" to "H") and the room's daily rate.
CREATE TABLE BUILD_FILE..tbCoRoom (
    RoomID varchar(20) NOT NULL PRIMARY KEY,
    StationID varchar(10),
    RoomClassID varchar(1),
    AccomodationID varchar(5),
    RoomRate money,
    Status varchar(1) DEFAULT 'A'
);
CREATE INDEX ix_station ON BUILD_FILE..tbCoRoom (StationID);

CREATE TABLE BUILD_FILE..tbCoCivilStatus (
    CivilStatusID varchar(2) NOT NULL PRIMARY KEY,
    Description varchar(30)
);

-- How a patient came to be admitted (walk-in, from the emergency room, ...).
CREATE TABLE BUILD_FILE..tbCoHowAdmitted (
    HowAdmittedID varchar(2) NOT NULL PRIMARY KEY,
    Description varchar(60)
);

CREATE TABLE BUILD_FILE..tbCoDiet (
    DietID varchar(10) NOT NULL PRIMARY KEY,
    -- The dietary department's standing remarks for the diet.
    Remarks varchar(250),
    Diet varchar(100)
);

-- The companies (and HMOs) that carry patients' accounts.
CREATE TABLE BUILD_FILE..TBCOCOMPANY (
    ACCOUNTNUM varchar(20) NOT NULL PRIMARY KEY,
    COMPANY varchar(100)
);

-- Executive health packages.
CREATE TABLE BUILD_FILE..tbExecPackageCode (
    PackageID varchar(10) NOT NULL PRIMARY KEY,
    Description varchar(100)
);

-- Admission packages (fixed-price confinements).
CREATE TABLE BUILD_FILE..tbCoADmPackage (
    PackageID varchar(10) NOT NULL PRIMARY KEY,
    Package varchar(100)
);

-- Other hospitals, for transfers.
CREATE TABLE BUILD_FILE..tbcoHospital (
    HospitalID varchar(10) NOT NULL PRIMARY KEY,
    HospitalName varchar(150)
);
CREATE INDEX ix_name ON BUILD_FILE..tbcoHospital (HospitalName);

-- BILLING: the emergency-room and out-patient visit bills that are
-- consolidated into the admission when the ward acknowledges the patient.
CREATE TABLE BILLING..tbBillOPConfinement (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    HospitalBill money DEFAULT 0,
    TotalPayment money DEFAULT 0,
    AdditionalERFee money DEFAULT 0
);

CREATE TABLE BILLING..tbBillConsolidation (
    IDNum varchar(20) NOT NULL,
    OPDIDNum varchar(20) NOT NULL,
    HospNum varchar(20),
    Balance money,
    ConsolidatedBy varchar(20),
    ConsolidatedOn datetime
);
CREATE INDEX ix_idnum ON BILLING..tbBillConsolidation (IDNum);
