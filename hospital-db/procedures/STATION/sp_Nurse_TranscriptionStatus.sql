-- The stay's (an admission's or a visit's) transcription-note lines with their status: REVOKED, the
-- pharmacy's order number ("OR...") once processed, else PENDING.
CREATE PROCEDURE STATION..sp_Nurse_TranscriptionStatus
    @IDNum varchar(20)
AS
SELECT T.TransNum AS TRANSNUM,
       ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '') AS [PATIENT NAME],
       T.ItemID AS CODE, T.Description AS DESCRIPTION, T.AssessNum AS [ASSESS #], T.Amount AS AMOUNT,
       CASE WHEN T.RecordStatus = 'R' THEN 'REVOKED'
            WHEN ISNULL(T.OrderNum, '') <> '' THEN T.OrderNum
            ELSE 'PENDING' END AS STATUS
FROM STATION..tbNurseTranscription T
LEFT JOIN PATIENT_DATA..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = COALESCE(P.HospNum, O.HospNum)
WHERE T.IDNum = @IDNum
ORDER BY T.TransNum;
