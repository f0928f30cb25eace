-- The discharged patients of the ward to whom late charges may be posted:
-- 'A' the in-patients, 'O' the emergency-room and out-patient visits. The
-- last name is a prefix, matched as typed (its LIKE wildcards find only
-- themselves); the numbers are matched exactly; an empty criterion does not
-- filter. Newest discharge first.
CREATE PROCEDURE STATION..sp_Get_Recievable_NWXPatient
    @SearchType varchar(1),
    @LastName varchar(50) = '',
    @HospNum varchar(20) = '',
    @IDNum varchar(20) = ''
AS
SELECT P.HospNum AS [Hospital #], P.IDNum AS [Admission #],
       RTRIM(ISNULL(M.LastName, '')) + ', ' + RTRIM(ISNULL(M.FirstName, '')) + ' ' + RTRIM(ISNULL(M.MiddleName, '')) AS [Patient Name],
       P.AdmDate AS [Admission Date], P.DcrDate AS [Discharged Date], P.BillingDate AS [Billing Date]
FROM PATIENT_DATA..tbPatient P
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE @SearchType = 'A'
  AND P.StationID = 'NWX' AND P.DcrDate IS NOT NULL
  AND M.LastName LIKE REPLACE(REPLACE(REPLACE(@LastName, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  AND (@HospNum = '' OR P.HospNum = @HospNum)
  AND (@IDNum = '' OR P.IDNum = @IDNum)
UNION ALL
SELECT O.HospNum, O.IDNum,
       RTRIM(ISNULL(M.LastName, '')) + ', ' + RTRIM(ISNULL(M.FirstName, '')) + ' ' + RTRIM(ISNULL(M.MiddleName, '')),
       O.AdmDate, O.DcrDate, O.BillingDate
FROM PATIENT_DATA..tbOutPatient O
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE @SearchType = 'O'
  AND O.StationID = 'NWX' AND O.DcrDate IS NOT NULL
  AND M.LastName LIKE REPLACE(REPLACE(REPLACE(@LastName, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  AND (@HospNum = '' OR O.HospNum = @HospNum)
  AND (@IDNum = '' OR O.IDNum = @IDNum)
ORDER BY 5 DESC, 2;
