-- BUILD_FILE: the hospital's catalogues that ordering, pricing and charging
-- read: examinations, specimens and profiles, doctors and their rates,
-- revenue (department) codes, ICU rates and receivable codes.

-- The laboratory's examinations. An exam that is a procedure with an open
-- quantity may be ordered up to MaxQty times; stat 'Y' always goes STAT,
-- 'N' never, anything else by the day and hour.
CREATE TABLE BUILD_FILE..tbCoLabExam (
    LabexamID varchar(20) NOT NULL PRIMARY KEY,
    LabExam varchar(100),
    LabSectionID varchar(10),
    Isprocedure bit,
    Openquantity bit,
    MaxQty float,
    stat varchar(1),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    -- 'Y': listed on the chart's list of common exams.
    Common varchar(1),
    Status varchar(1) DEFAULT 'A'
);

-- The x-ray department's examinations.
CREATE TABLE BUILD_FILE..tbCoXrayExam (
    XrayexamID varchar(20) NOT NULL PRIMARY KEY,
    XrayExam varchar(100),
    Isprocedure bit,
    Openquantity bit,
    MaxQty float,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    -- 'Y': listed on the chart's list of common exams.
    Common varchar(1),
    Status varchar(1) DEFAULT 'A'
);

-- The specimens the laboratory takes, and which of them an exam can be run on.
CREATE TABLE BUILD_FILE..tbCoSpecimen (
    SpecimenID varchar(10) NOT NULL PRIMARY KEY,
    Description varchar(100)
);
CREATE TABLE BUILD_FILE..tbCoLabExamSpecimen (
    LabexamID varchar(20) NOT NULL,
    SpecimenID varchar(10) NOT NULL,
    SortOrder int DEFAULT 0
);
CREATE INDEX ix_exam ON BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SortOrder);

-- Laboratory profiles: one catalogue exam (ProfileID) that stands for a
-- group of member exams.
CREATE TABLE BUILD_FILE..tbCoLabProfile (
    ProfileID varchar(20) NOT NULL,
    ExamID varchar(20) NOT NULL,
    SortOrder int DEFAULT 0
);
CREATE INDEX ix_profile ON BUILD_FILE..tbCoLabProfile (ProfileID, SortOrder);

-- The hospital's doctors.
CREATE TABLE BUILD_FILE..tbCoDoctor (
    DoctorID varchar(20) NOT NULL PRIMARY KEY,
    Lastname varchar(50),
    Firstname varchar(50),
    Middlename varchar(50),
    Specialization varchar(100),
    Status varchar(1) DEFAULT 'A'
);
CREATE INDEX ix_lastname ON BUILD_FILE..tbCoDoctor (Lastname, Firstname);

-- A doctor's own professional-fee list (Status 1 = offered).
CREATE TABLE BUILD_FILE..tbCoDoctorBill (
    DoctorBillID int IDENTITY(1,1) PRIMARY KEY,
    DoctorID varchar(20) NOT NULL,
    Description varchar(100),
    Amount money,
    Status int DEFAULT 1
);
CREATE INDEX ix_doctor ON BUILD_FILE..tbCoDoctorBill (DoctorID);

-- A doctor's professional fee by price class (room class or OPD rate type).
CREATE TABLE BUILD_FILE..tbCoDoctorRate (
    DoctorID varchar(20) NOT NULL,
    RateClass varchar(5) NOT NULL,
    Amount money
);
CREATE INDEX ix_doctor_class ON BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass);

-- Revenue (department) codes: where a department's stock is kept, and which
-- stock card its items post to ('PH' for the pharmacy's).
CREATE TABLE BUILD_FILE..tbCoRevenueCode (
    RevenueID varchar(10) NOT NULL PRIMARY KEY,
    ItemName varchar(100),
    LocationID varchar(20),
    StockCardRevenueID varchar(10)
);

-- The intensive-care price of an item of a department.
CREATE TABLE BUILD_FILE..tbCoICURate (
    RevenueID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    ICURate money
);
CREATE INDEX ix_rev_item ON BUILD_FILE..tbCoICURate (RevenueID, ItemID);

-- The accounts-receivable code of a department's charges, by the second
-- code (the station, "ICU" or "ERM") and the mode of the entry.
CREATE TABLE BUILD_FILE..tbCoARCode (
    RevenueID varchar(10) NOT NULL,
    SecondCode varchar(10) NOT NULL,
    Mode varchar(2) NOT NULL,
    ARCode varchar(20)
);
CREATE INDEX ix_rev_second_mode ON BUILD_FILE..tbCoARCode (RevenueID, SecondCode, Mode);
