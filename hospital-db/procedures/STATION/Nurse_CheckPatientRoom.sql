-- The patient's room and station when the admission is no longer in the
-- room the chart shows (moved meanwhile); no row when it still is.
CREATE PROCEDURE STATION..Nurse_CheckPatientRoom
    @IDNum varchar(20),
    @HospNum varchar(20),
    @RoomID varchar(20)
AS
SELECT RoomID, StationID
FROM PATIENT_DATA..tbPatient
WHERE IDNum = @IDNum AND ISNULL(RoomID, '') <> @RoomID;
