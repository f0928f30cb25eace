-- The nursing record of a stay kept on the chart's pages: vital signs,
-- nurses' notes by shift, the nursing profile of the admission, and the
-- dates on which the admission's doctors were last changed.

-- One set of vital signs as the nurse entered it. The values are kept as
-- typed; the blood pressure as "systolic/diastolic".
CREATE TABLE STATION..tbNurseVitalSigns (
    TransNum int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    TransDate datetime,
    BloodPressure varchar(10),
    Temperature varchar(10),
    PulseRate varchar(10),
    RespiratoryRate varchar(10),
    Encoder varchar(20)
);
CREATE INDEX ix_vitals_idnum ON STATION..tbNurseVitalSigns (IDNum, TransDate);

-- A nurse's note on an admission, with its shift and author.
CREATE TABLE STATION..tbNurseNotes (
    TransNum int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    UserID varchar(20),
    TransDate datetime,
    Dayshift varchar(10),
    Notes varchar(4000),
    StationID varchar(10),
    EncodedDate datetime
);
CREATE INDEX ix_notes_idnum ON STATION..tbNurseNotes (IDNum, TransDate);

-- The nursing profile of one admission: history codes by slot, the brief
-- history and the physical examination.
CREATE TABLE STATION..tbNurseProfile (
    Hospnum varchar(20) NOT NULL,
    IDNum varchar(20) NOT NULL,
    PH1 varchar(5), PH2 varchar(5), PH3 varchar(5), PH4 varchar(5),
    FH1 varchar(5), FH2 varchar(5), FH3 varchar(5), FH4 varchar(5),
    PSH1 varchar(5), PSH2 varchar(5), PSH3 varchar(5),
    BriefHistory varchar(2000),
    PEskin varchar(1000),
    PEheadneck varchar(1000),
    PEthorax varchar(1000),
    PEabdomen varchar(1000),
    PEextremeties varchar(1000),
    PElympnodes varchar(1000),
    PEgenitalia varchar(1000),
    PErectal varchar(1000),
    PEneurological varchar(1000),
    PEOthers varchar(2000),
    Others varchar(1000),
    UpdatedDate datetime,
    UpdatedBy varchar(20),
    PRIMARY KEY (Hospnum, IDNum)
);

-- When each doctor slot of an admission was last changed: DR2 the second
-- attending doctor, DR3-DR5 attending doctors 3-5, DR6-DR15 attending
-- doctors 6-15, DR16 the admitting and DR17 the referring doctor.
CREATE TABLE STATION..TBUPDATEDRLOGS (
    IDNUM varchar(20) NOT NULL PRIMARY KEY,
    DR2 datetime, DR3 datetime, DR4 datetime, DR5 datetime, DR6 datetime,
    DR7 datetime, DR8 datetime, DR9 datetime, DR10 datetime, DR11 datetime,
    DR12 datetime, DR13 datetime, DR14 datetime, DR15 datetime, DR16 datetime,
    DR17 datetime
);
