-- The station's dialysis notices, newest first. Columns by position:
-- admission no., request no. (the revoke's key), patient name, treatment
-- date, date sent, room, duration, dialyzer, consultant, state.
CREATE PROCEDURE HEMODIALYSIS..sp_Get_Hemodialysis_Request
    @StationCode varchar(10)
AS
SELECT H.idnum AS [Adm. No.],
       H.RequestNum AS [Request No.],
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       H.HemoDateTime AS [Hemodialysis Date],
       H.Transdate AS [Date Sent],
       H.Room,
       H.Duration,
       ISNULL(Z.Description, H.DialyzerID) AS Dialyzer,
       ISNULL(D.Lastname + ', ' + D.Firstname, H.ConsultantID) AS Consultant,
       CASE WHEN ISNULL(H.recordstatus, '') = '' THEN 'PENDING' WHEN H.recordstatus = 'R' THEN 'REVOKED'
            ELSE 'PROCESSED' END AS Status
FROM HEMODIALYSIS..tbHemo_Communication H
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = H.HospNum
LEFT JOIN HEMODIALYSIS..tbHemoDialyzer Z ON Z.DialyzerID = H.DialyzerID
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = H.ConsultantID
WHERE H.Ward = @StationCode
ORDER BY H.Transdate DESC, H.RequestNum DESC;
