-- Stores the admitting diagnosis and chief complaints of an admission (or
-- visit), and its diet when a diet is given: an empty diet id leaves the
-- diet as it is.
CREATE PROCEDURE STATION..Nurse_UpdatePatientHistory
    @IDNum varchar(20),
    @DietID varchar(10) = '',
    @ADMDiagnosis varchar(1000) = '',
    @ChiefComplaint varchar(1000) = ''
AS
UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = @ADMDiagnosis, ChiefComplaint = @ChiefComplaint WHERE IDNum = @IDNum;
UPDATE PATIENT_DATA..tbOutpatientHistory SET Diagnosis1 = @ADMDiagnosis, ChiefComplaint = @ChiefComplaint WHERE IDNum = @IDNum;
INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint)
SELECT IDNum, @ADMDiagnosis, @ChiefComplaint FROM PATIENT_DATA..tbPatient
WHERE IDNum = @IDNum AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = @IDNum);
INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, Diagnosis1, ChiefComplaint)
SELECT IDNum, @ADMDiagnosis, @ChiefComplaint FROM PATIENT_DATA..tbOutPatient
WHERE IDNum = @IDNum AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = @IDNum);
UPDATE PATIENT_DATA..tbPatient2 SET DietID = @DietID WHERE IDNum = @IDNum AND RTRIM(ISNULL(@DietID, '')) <> '';
