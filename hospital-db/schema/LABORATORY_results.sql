-- LABORATORY: the results the laboratory has released, one row per result
-- of one examination. RequestNum is the ward's request number
-- (STATION..tbNurseCommunicationFile), ChargeSlip the charge slip the
-- request was billed on (several requests may share one), IDNum the
-- admission. SectionName is the laboratory section that ran the exam
-- (BLOOD CHEMISTRY, HEMATOLOGY, ...); NormalValue the reference range
-- printed beside the result; Result the value as the section wrote it.
CREATE TABLE LABORATORY..tbLabResult (
    ResultID int IDENTITY(1,1) PRIMARY KEY,
    RequestNum varchar(20) NOT NULL,
    IDNum varchar(20) NOT NULL,
    ChargeSlip varchar(20),
    LabExamID varchar(20),
    LabExam varchar(200),
    SectionName varchar(60),
    SortOrder int DEFAULT 0,
    ResultDate datetime,
    Result varchar(200),
    Unit varchar(30),
    NormalValue varchar(100),
    MedTech varchar(120),
    Pathologist varchar(120)
);
CREATE INDEX ix_idnum ON LABORATORY..tbLabResult (IDNum, SectionName, LabExam, ResultDate);
CREATE INDEX ix_request ON LABORATORY..tbLabResult (RequestNum);
CREATE INDEX ix_chargeslip ON LABORATORY..tbLabResult (ChargeSlip);
