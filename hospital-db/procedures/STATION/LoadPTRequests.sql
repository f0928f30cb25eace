-- The admission's rehabilitation requests with their state as a word.
-- Columns by position: remarks, requesting doctor, date requested,
-- requested by, status, process date, processed by, revoke date, revoked
-- by, request number.
CREATE PROCEDURE STATION..LoadPTRequests
    @IDNum varchar(20)
AS
SELECT R.Remarks,
       CASE WHEN R.RequestDocID = '0' THEN 'OUTSIDE DOCTOR'
            ELSE ISNULL(D.Lastname + ', ' + D.Firstname, R.RequestDocID) END AS [Requesting MD],
       R.RequestDate AS [Date Requested],
       R.NurseID AS [Requested By],
       CASE R.Status WHEN 'P' THEN 'PENDING' WHEN 'C' THEN 'CANCELED' WHEN 'X' THEN 'PROCESSED'
                     WHEN 'R' THEN 'REVOKED' ELSE R.Status END AS Status,
       R.ProcessDate AS [Process Date],
       R.ProcessBy AS [Processed By],
       R.RevokeDate AS [Revoke Date],
       R.RevokeBy AS [Revoked By],
       R.Requestnum AS [Request No.]
FROM STATION..tbNursePTRequestLink R
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.RequestDocID
WHERE R.IDNum = @IDNum
ORDER BY R.Requestnum;
