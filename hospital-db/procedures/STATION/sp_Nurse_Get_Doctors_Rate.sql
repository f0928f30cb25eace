-- A doctor's professional fee for a price class.
CREATE PROCEDURE STATION..sp_Nurse_Get_Doctors_Rate
    @DoctorID varchar(20),
    @RateClass varchar(5)
AS
SELECT Amount
FROM BUILD_FILE..tbCoDoctorRate
WHERE DoctorID = @DoctorID AND RateClass = @RateClass;
