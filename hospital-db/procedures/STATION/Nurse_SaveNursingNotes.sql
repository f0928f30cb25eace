-- Adds a nurse's note to an admission.
CREATE PROCEDURE STATION..Nurse_SaveNursingNotes
    @IDNum varchar(20),
    @TransDate datetime,
    @Notes varchar(4000),
    @Dayshift varchar(10),
    @UserID varchar(20),
    @StationID varchar(10)
AS
INSERT INTO STATION..tbNurseNotes (IDNum, UserID, TransDate, Dayshift, Notes, StationID, EncodedDate)
VALUES (@IDNum, @UserID, @TransDate, @Dayshift, @Notes, @StationID, GETDATE());
