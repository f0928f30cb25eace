-- Whether the admission is priced as a special patient; no row for an
-- admission the ward prices at the ordinary class.
CREATE PROCEDURE STATION..sp_Nurse_Get_PatientType
    @IDNum varchar(20),
    @PatientType varchar(1)
AS
SELECT isSpecial
FROM STATION..tbNursePatientClass
WHERE IDNum = @IDNum;
