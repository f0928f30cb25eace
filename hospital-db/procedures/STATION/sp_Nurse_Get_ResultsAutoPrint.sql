-- The verified results of the ward's patients that the ward has not printed
-- yet, oldest first. The main window only asks whether there are any; the
-- result lists of the verified-results window read the sections' own lists.
CREATE PROCEDURE Station..sp_Nurse_Get_ResultsAutoPrint
    @StationCode varchar(10)
AS
SELECT R.RequestNum, R.IDNum, R.SectionID, R.ExamName, R.VerifiedDate
FROM STATION..tbNurseVerifiedResults R
WHERE R.StationID = @StationCode AND R.PrintedDate IS NULL
ORDER BY R.VerifiedDate, R.ResultID;
