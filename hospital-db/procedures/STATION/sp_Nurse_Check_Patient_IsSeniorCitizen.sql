-- A row when the patient of the admission or visit was sixty or older on
-- the day of admission.
CREATE PROCEDURE STATION..sp_Nurse_Check_Patient_IsSeniorCitizen
    @IDNum varchar(20)
AS
SELECT P.IDNum
FROM PATIENT_DATA..tbPatient P
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE P.IDNum = @IDNum AND M.BirthDate IS NOT NULL AND DATEADD(year, 60, M.BirthDate) <= P.AdmDate
UNION ALL
SELECT O.IDNum
FROM PATIENT_DATA..tbOutPatient O
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE O.IDNum = @IDNum AND M.BirthDate IS NOT NULL AND DATEADD(year, 60, M.BirthDate) <= O.AdmDate;
