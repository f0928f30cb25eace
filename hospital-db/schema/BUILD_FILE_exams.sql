-- BUILD_FILE: the catalogues of the service sections the ward orders from
-- besides the laboratory and x-ray (BUILD_FILE_catalogs.sql): ultrasound, CT
-- scan, heart station, nuclear medicine, rehabilitation, pulmonary,
-- neurology and audiometry. Status 'A' is an active exam; Rate<class> is the
-- price for a price class (room class letter, 'A' out-patients, 'H' HMO).

-- Ultrasound exams; Common 'Y' puts an exam on the chart's common list,
-- FormType names the result form the section writes.
CREATE TABLE BUILD_FILE..tbCoUltraExam (
    UltraexamID varchar(20) NOT NULL PRIMARY KEY,
    UltraExam varchar(100),
    Isprocedure bit,
    Openquantity bit,
    MaxQty float,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Common varchar(1),
    Status varchar(1) DEFAULT 'A',
    FormType varchar(10)
);

CREATE TABLE BUILD_FILE..tbCoCTExam (
    CtExamID varchar(20) NOT NULL PRIMARY KEY,
    CtExam varchar(100),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);

CREATE TABLE BUILD_FILE..tbCoHSExam (
    HSExamID varchar(20) NOT NULL PRIMARY KEY,
    HSExam varchar(100),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);

CREATE TABLE BUILD_FILE..tbCoNucExam (
    NucExamID varchar(20) NOT NULL PRIMARY KEY,
    NucExam varchar(100),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);

CREATE TABLE BUILD_FILE..tbCoPTExam (
    PTExamID varchar(20) NOT NULL PRIMARY KEY,
    PTExam varchar(100),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);

CREATE TABLE BUILD_FILE..tbCoRTSExam (
    RTSExamID varchar(20) NOT NULL PRIMARY KEY,
    RTSExam varchar(100),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);

CREATE TABLE BUILD_FILE..tbCoNeuroExam (
    NeuroExamID varchar(20) NOT NULL PRIMARY KEY,
    NeuroExam varchar(100),
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A'
);

-- Audiometry is not priced by class.
CREATE TABLE BUILD_FILE..tbCoAudioExam (
    AudioExamID varchar(20) NOT NULL PRIMARY KEY,
    AudioExam varchar(100),
    Status varchar(1) DEFAULT 'A'
);
