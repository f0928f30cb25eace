-- The results of the smaller service sections: rehabilitation medicine,
-- nuclear medicine, neurology (EEG and EMG/NCV) and the pulmonary unit.
-- Each row is one read examination of one ward request (RequestNum).

-- Rehabilitation medicine: the therapist's result, the initial evaluation
-- and the endorsement back to the doctor. RefNum is the section's own
-- reference number.
CREATE TABLE REHAB..tbPTResult (
    RefNum varchar(20) NOT NULL PRIMARY KEY,
    RequestNum varchar(20) NOT NULL,
    IDNum varchar(20) NOT NULL,
    ExamName varchar(200),
    ResultDate datetime,
    Result varchar(2000),
    InitialEvaluation varchar(2000),
    Endorsement varchar(2000)
);
CREATE INDEX ix_idnum ON REHAB..tbPTResult (IDNum);

-- Nuclear medicine and the pulmonary unit read their exams like radiology:
-- a reading doctor and a written interpretation (line breaks kept).
CREATE TABLE NUCLEAR..tbNMResult (
    RequestNum varchar(20) NOT NULL PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ExamName varchar(200),
    RequestDate datetime,
    ResultDate datetime,
    DrLastName varchar(60),
    DrFirstName varchar(60),
    DrMiddleName varchar(60),
    Interpretation varchar(4000)
);
CREATE INDEX ix_idnum ON NUCLEAR..tbNMResult (IDNum);

CREATE TABLE PULMONARY..tbPulmoResult (
    RequestNum varchar(20) NOT NULL PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ExamName varchar(200),
    RequestDate datetime,
    ResultDate datetime,
    DrLastName varchar(60),
    DrFirstName varchar(60),
    DrMiddleName varchar(60),
    Interpretation varchar(4000)
);
CREATE INDEX ix_idnum ON PULMONARY..tbPulmoResult (IDNum);

-- Neurology: one file per examination (FileNumber). Section 'A' is an EEG;
-- any other section an EMG/NCV study, whose nerve conductions and muscle
-- findings are rows of the two data tables.
CREATE TABLE NEUROLOGY..tbNeuroResult (
    FileNumber varchar(20) NOT NULL PRIMARY KEY,
    RequestNum varchar(20) NOT NULL,
    IDNum varchar(20) NOT NULL,
    HospNum varchar(20),
    Code varchar(20),
    Description varchar(200),
    RequestDate datetime,
    ChargeSlip varchar(20),
    Section varchar(2),
    ResultDate datetime,
    Neurologist varchar(160),
    Findings varchar(4000),
    Impression varchar(2000)
);
CREATE INDEX ix_idnum ON NEUROLOGY..tbNeuroResult (IDNum);
CREATE TABLE NEUROLOGY..tbNCVData (
    FileNumber varchar(20) NOT NULL,
    HospNum varchar(20),
    Nerve varchar(60),
    Latency varchar(20),
    Amplitude varchar(20),
    Velocity varchar(20)
);
CREATE INDEX ix_file ON NEUROLOGY..tbNCVData (FileNumber);
CREATE TABLE NEUROLOGY..tbEMGData (
    FileNumber varchar(20) NOT NULL,
    HospNum varchar(20),
    Muscle varchar(60),
    Activity varchar(60),
    Findings varchar(200)
);
CREATE INDEX ix_file ON NEUROLOGY..tbEMGData (FileNumber);
