-- The final diagnoses of an admission by ICD code, as the case-rate
-- discharge order saved them; the first in order is the primary one.
CREATE TABLE PATIENT_DATA..TBPATIENTDIAGNOSIS (
    IDNUM varchar(20) NOT NULL,
    DIAGNOSISID varchar(10),
    ORDERNUMBER int,
    PRIMARYDIAGNOSIS char(1)
);
CREATE INDEX ix_idnum ON PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM);
