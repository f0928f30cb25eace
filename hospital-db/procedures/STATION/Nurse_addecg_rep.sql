-- Stages an ECG result for its printed report, one row per desktop.
CREATE PROCEDURE STATION..Nurse_addecg_rep
    @rhythm varchar(61), @atrial varchar(21), @ventric varchar(21), @pwave varchar(61), @pr_inter varchar(21),
    @qrs varchar(21), @st_seg varchar(61), @twave varchar(61), @qt_inter varchar(21), @interpret varchar(501),
    @PatientName varchar(160), @IDNum varchar(20), @Age varchar(20), @ResultDate varchar(30),
    @ExamTime varchar(21), @RoomID varchar(20), @AttendingDr varchar(160), @Cardiologist varchar(160),
    @ResidentID varchar(21), @bp varchar(21), @WT varchar(21)
AS
DELETE FROM STATION..tbNurseECGReport WHERE Hostname = HOST_NAME();
INSERT INTO STATION..tbNurseECGReport (Hostname, rhythm, atrial, ventric, pwave, pr_inter, qrs, st_seg, twave,
    qt_inter, interpret, PatientName, IDNum, Age, ResultDate, ExamTime, RoomID, AttendingDr, Cardiologist,
    ResidentID, bp, WT)
VALUES (HOST_NAME(), @rhythm, @atrial, @ventric, @pwave, @pr_inter, @qrs, @st_seg, @twave, @qt_inter, @interpret,
    @PatientName, @IDNum, @Age, @ResultDate, @ExamTime, @RoomID, @AttendingDr, @Cardiologist, @ResidentID, @bp, @WT);
