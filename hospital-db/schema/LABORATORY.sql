-- LABORATORY: what the laboratory keeps of the ward's requests.

-- The laboratory request form rows of one form, per user and desktop
-- (HostName): each form first clears its own rows.
CREATE TABLE LABORATORY..tbLabRequestForm (
    Origin varchar(5),
    ExamID varchar(20),
    SpecimenID varchar(10),
    UserID varchar(20),
    SectionID varchar(10),
    NurseID varchar(20),
    Stat varchar(10),
    AccountNum varchar(20),
    RequestNum varchar(20),
    DoctorCode varchar(20),
    RequestDate datetime,
    EncoderID varchar(20),
    HostName varchar(50)
);
CREATE INDEX ix_user_host ON LABORATORY..tbLabRequestForm (UserID, HostName);

-- The reference-number series of the laboratory's charged requests.
CREATE TABLE LABORATORY..tbLabReferenceCounter (
    LastReferenceNum int NOT NULL
);

-- The laboratory sections (hematology, chemistry, ...).
CREATE TABLE LABORATORY..tbLabSection (
    SectionID varchar(10) NOT NULL PRIMARY KEY,
    Section varchar(60)
);
