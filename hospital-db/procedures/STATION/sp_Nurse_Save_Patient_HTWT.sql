-- Stores the height and weight of an admission or visit in its history,
-- writing the history row when there is none yet.
CREATE PROCEDURE STATION..sp_Nurse_Save_Patient_HTWT
    @IDNum varchar(20),
    @Height varchar(10),
    @Weight varchar(10)
AS
UPDATE PATIENT_DATA..tbPatientHistory SET Height = @Height, Weight = @Weight WHERE IDNum = @IDNum;
UPDATE PATIENT_DATA..tbOutpatientHistory SET Height = @Height, Weight = @Weight WHERE IDNum = @IDNum;
INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, Height, Weight)
SELECT IDNum, @Height, @Weight FROM PATIENT_DATA..tbPatient
WHERE IDNum = @IDNum AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = @IDNum);
INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, Height, Weight)
SELECT IDNum, @Height, @Weight FROM PATIENT_DATA..tbOutPatient
WHERE IDNum = @IDNum AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = @IDNum);
