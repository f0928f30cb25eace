-- Corrects the shift, date and text of a nurse's note.
CREATE PROCEDURE STATION..sp_Nurse_Update_NurseNotes_New
    @Dayshift varchar(10),
    @TransDate datetime,
    @Notes varchar(4000),
    @TransNum int
AS
UPDATE STATION..tbNurseNotes SET Dayshift = @Dayshift, TransDate = @TransDate, Notes = @Notes
WHERE TransNum = @TransNum;
