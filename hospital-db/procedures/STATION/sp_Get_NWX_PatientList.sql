-- The patient list. 'C': the ward's own patients, that is the admissions of
-- the ward the hospital runs this desktop for (site ZAQ runs Tarvish Ward,
-- every other site Nexwald Ward) that the ward has acknowledged and that are
-- still admitted or not yet billed, with the emergency-room and out-patient
-- visits kept on the ward, still open or not yet billed; 'A': every
-- admission and visit. Each criterion is
-- a prefix, matched as typed (its LIKE wildcards find only themselves); an
-- empty one does not filter. Columns by position: hospital number,
-- admission number, name, admission, discharge and billing date-times, the
-- cash-basis flag (1 when billing placed any department of the account on
-- cash basis) and the cash-basis note, whose last character is a separator.
-- The admissions are first found, with the columns shown, by the one way
-- that fits the search (a last name by its index range, the ward by its
-- station, else all), so that a search of a hospital of years reads only
-- what it can show.
CREATE PROCEDURE STATION..sp_Get_NWX_PatientList
    @SearchType varchar(1),
    @LastName varchar(50) = '',
    @HospNum varchar(20) = '',
    @IDNum varchar(20) = ''
AS
SELECT P.HospNum AS HospNum, P.IDNum AS IDNum,
       RTRIM(ISNULL(M.LastName, '')) + ', ' + RTRIM(ISNULL(M.FirstName, '')) + ' ' + RTRIM(ISNULL(M.MiddleName, '')) AS PatientName,
       P.AdmDate AS AdmDate, P.DcrDate AS DcrDate, P.BillingDate AS BillingDate,
       CASE WHEN X.IDNum IS NOT NULL
                 AND (ISNULL(X.OkeyWX, 0) = 0 OR X.OkeyLab = 0 OR X.OkeyXray = 0 OR X.OkeyUltra = 0 OR X.OkeyCT = 0
                      OR X.OkeyPT = 0 OR X.OkeyHS = 0 OR X.OkeyRTS = 0 OR X.OkeyNU = 0 OR X.OkeyAU = 0
                      OR X.OkeyPH = 0 OR X.OkeyCS = 0)
            THEN 1 ELSE 0 END AS CashBasis,
       -- Most admissions have no cash-basis row, or one without a department
       -- on cash basis: their note is the bare heading, without joining a
       -- dozen empty parts.
       CASE WHEN X.IDNum IS NULL
                 OR NOT (ISNULL(X.OkeyWX, 0) = 0 OR X.OkeyLab = 0 OR X.OkeyXray = 0 OR X.OkeyUltra = 0 OR X.OkeyCT = 0
                         OR X.OkeyPT = 0 OR X.OkeyHS = 0 OR X.OkeyRTS = 0 OR X.OkeyNU = 0 OR X.OkeyAU = 0
                         OR X.OkeyPH = 0 OR X.OkeyCS = 0)
            THEN 'CASH BASIS:' ELSE
       RTRIM('CASH BASIS: '
             + CASE WHEN ISNULL(X.OkeyWX, 0) = 0 THEN 'WARD CHARGES, ' ELSE '' END
             + CASE WHEN X.OkeyLab = 0 THEN 'LABORATORY, ' ELSE '' END
             + CASE WHEN X.OkeyXray = 0 THEN 'X-RAY, ' ELSE '' END
             + CASE WHEN X.OkeyUltra = 0 THEN 'ULTRASOUND, ' ELSE '' END
             + CASE WHEN X.OkeyCT = 0 THEN 'CT-SCAN, ' ELSE '' END
             + CASE WHEN X.OkeyPT = 0 THEN 'PULMONARY, ' ELSE '' END
             + CASE WHEN X.OkeyHS = 0 THEN 'HEART STATION, ' ELSE '' END
             + CASE WHEN X.OkeyRTS = 0 THEN 'REHABILITATION, ' ELSE '' END
             + CASE WHEN X.OkeyNU = 0 THEN 'NUCLEAR, ' ELSE '' END
             + CASE WHEN X.OkeyAU = 0 THEN 'AUDIOMETRY, ' ELSE '' END
             + CASE WHEN X.OkeyPH = 0 THEN 'PHARMACY, ' ELSE '' END
             + CASE WHEN X.OkeyCS = 0 THEN 'CENTRAL SUPPLY, ' ELSE '' END) END AS CashBasisNote
FROM (SELECT C.HospNum, C.IDNum, C.AdmDate, C.DcrDate, C.BillingDate FROM PATIENT_DATA..tbMaster CM
      INNER JOIN PATIENT_DATA..tbPatient C ON C.HospNum = CM.HospNum
      WHERE @SearchType = 'A' AND @LastName <> ''
        AND CM.LastName >= @LastName AND CM.LastName < @LastName + NCHAR(65535)
      UNION ALL
      SELECT C.HospNum, C.IDNum, C.AdmDate, C.DcrDate, C.BillingDate FROM PATIENT_DATA..tbPatient C
      WHERE @SearchType = 'A' AND @LastName = ''
      UNION ALL
      -- The ward's admissions still admitted, then those discharged and not
      -- yet billed: each by its own index (station and discharge, station
      -- and billing), so that the ward's years of billed stays are not read.
      SELECT C.HospNum, C.IDNum, C.AdmDate, C.DcrDate, C.BillingDate FROM PATIENT_DATA..tbPatient C
      WHERE ISNULL(@SearchType, '') <> 'A'
        AND C.StationID = (SELECT TOP 1 CASE WHEN UPPER(LTRIM(RTRIM(ISNULL(clientname, '')))) = 'ZAQ' THEN 'QOVA' ELSE 'NWX' END
                           FROM PATIENT_DATA..tbHospitalInfo)
        AND C.StationAcknowledged IS NOT NULL
        AND C.DcrDate IS NULL
      UNION ALL
      SELECT C.HospNum, C.IDNum, C.AdmDate, C.DcrDate, C.BillingDate FROM PATIENT_DATA..tbPatient C
      WHERE ISNULL(@SearchType, '') <> 'A'
        AND C.StationID = (SELECT TOP 1 CASE WHEN UPPER(LTRIM(RTRIM(ISNULL(clientname, '')))) = 'ZAQ' THEN 'QOVA' ELSE 'NWX' END
                           FROM PATIENT_DATA..tbHospitalInfo)
        AND C.StationAcknowledged IS NOT NULL
        AND C.BillingDate IS NULL
        AND C.DcrDate IS NOT NULL) P
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient2 X ON X.IDNum = P.IDNum
WHERE M.LastName LIKE REPLACE(REPLACE(REPLACE(@LastName, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  AND P.HospNum LIKE REPLACE(REPLACE(REPLACE(@HospNum, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  AND P.IDNum LIKE REPLACE(REPLACE(REPLACE(@IDNum, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
UNION ALL
SELECT O.HospNum, O.IDNum,
       RTRIM(ISNULL(M.LastName, '')) + ', ' + RTRIM(ISNULL(M.FirstName, '')) + ' ' + RTRIM(ISNULL(M.MiddleName, '')),
       O.AdmDate, O.DcrDate, O.BillingDate,
       0, ''
-- Every visit, or the ward's visits kept as its admissions are: still open,
-- then those discharged and not yet billed, each by its own index (station
-- and discharge, station and billing).
FROM (SELECT V.HospNum, V.IDNum, V.AdmDate, V.DcrDate, V.BillingDate FROM PATIENT_DATA..tbOutPatient V
      WHERE @SearchType = 'A'
      UNION ALL
      SELECT V.HospNum, V.IDNum, V.AdmDate, V.DcrDate, V.BillingDate FROM PATIENT_DATA..tbOutPatient V
      WHERE ISNULL(@SearchType, '') <> 'A'
        AND V.StationID = (SELECT TOP 1 CASE WHEN UPPER(LTRIM(RTRIM(ISNULL(clientname, '')))) = 'ZAQ' THEN 'QOVA' ELSE 'NWX' END
                           FROM PATIENT_DATA..tbHospitalInfo)
        AND V.DcrDate IS NULL
      UNION ALL
      SELECT V.HospNum, V.IDNum, V.AdmDate, V.DcrDate, V.BillingDate FROM PATIENT_DATA..tbOutPatient V
      WHERE ISNULL(@SearchType, '') <> 'A'
        AND V.StationID = (SELECT TOP 1 CASE WHEN UPPER(LTRIM(RTRIM(ISNULL(clientname, '')))) = 'ZAQ' THEN 'QOVA' ELSE 'NWX' END
                           FROM PATIENT_DATA..tbHospitalInfo)
        AND V.BillingDate IS NULL
        AND V.DcrDate IS NOT NULL) O
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE M.LastName LIKE REPLACE(REPLACE(REPLACE(@LastName, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  AND O.HospNum LIKE REPLACE(REPLACE(REPLACE(@HospNum, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  AND O.IDNum LIKE REPLACE(REPLACE(REPLACE(@IDNum, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
ORDER BY 3, 2;
