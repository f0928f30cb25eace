-- The nurses' notes of an admission, newest first: date and time, shift,
-- author's name and user id, and the note's number.
CREATE PROCEDURE STATION..Nurse_GetNotes
    @IDNum varchar(20)
AS
SELECT CONVERT(varchar(10), N.TransDate, 101) + ' ' + LTRIM(RIGHT(CONVERT(varchar(20), N.TransDate, 100), 7)) AS [Date / Time],
       N.Dayshift AS [Day Shift],
       RTRIM(ISNULL(U.LastName, '') + ', ' + ISNULL(U.FirstName, '')) AS [Entered By],
       N.UserID AS [User ID],
       N.TransNum
FROM STATION..tbNurseNotes N
LEFT OUTER JOIN BUILD_FILE..tbCoUsers U ON U.EmployeeID = N.UserID
WHERE N.IDNum = @IDNum
ORDER BY N.TransDate DESC, N.TransNum DESC;
