-- Stages a pulmonary-function result for its printed report, one row per
-- desktop.
CREATE PROCEDURE STATION..Nurse_addpulmo_rep
    @PatientName varchar(160), @Age varchar(20), @Extra varchar(100), @RoomID varchar(20), @Sex varchar(10),
    @AttendingDr varchar(160), @Transtime varchar(21), @Height varchar(21), @ResultDate varchar(30),
    @result varchar(501), @Cardiologist varchar(160), @IDNum varchar(20)
AS
DELETE FROM STATION..tbNursePulmoReport WHERE Hostname = HOST_NAME();
INSERT INTO STATION..tbNursePulmoReport (Hostname, PatientName, Age, Extra, RoomID, Sex, AttendingDr, Transtime,
    Height, ResultDate, result, Cardiologist, IDNum)
VALUES (HOST_NAME(), @PatientName, @Age, @Extra, @RoomID, @Sex, @AttendingDr, @Transtime, @Height, @ResultDate,
    @result, @Cardiologist, @IDNum);
