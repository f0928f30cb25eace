-- PATIENT_DATA: the names of the discharge results and dispositions stored
-- in tbPatient.ResultID and DispositionID. Status 1 = offered to the ward.
CREATE TABLE PATIENT_DATA..tbAdmResult (
    ResultID int NOT NULL PRIMARY KEY,
    Result varchar(50),
    Status int
);

CREATE TABLE PATIENT_DATA..tbAdmDisposition (
    DispositionID int NOT NULL PRIMARY KEY,
    Disposition varchar(50),
    Status int
);
