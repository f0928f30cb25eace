-- The ward's patients (its admissions and the visits it keeps) whose bill
-- claim slip billing has made ready for printing (status 'R'). Columns by
-- position: admission no. (the claim-slip window marks and prints by it),
-- hospital no., patient name, room. The few ready slips lead the joins (an
-- outer join keeps them in front), so that the ward's years of printed
-- slips are never read. A slip's stay is of the ward by its admission's
-- ward, or by its visit's where no admission with a ward has its number.
-- Every desktop polls it, and nearly every ready slip is another ward's
-- admission's: such a slip is left as soon as its admission is read (the
-- first test, which reads the admission alone), and the visits' table is
-- sought only for a number no admission with a ward has (the key is null
-- otherwise, which seeks nothing).
CREATE PROCEDURE Station..sp_Nurse_Get_Patient_ClaimSlip
    @StationCode varchar(10)
AS
SELECT C.IDNum,
       ISNULL(P.HospNum, O.HospNum) AS HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       ISNULL(P.RoomID, O.RoomID) AS Room
FROM BILLING..tbBillClaimSlip C
LEFT JOIN PATIENT_DATA..tbPatient P ON P.IDNum = C.IDNum
LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = CASE WHEN P.StationID IS NULL THEN C.IDNum END
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = ISNULL(P.HospNum, O.HospNum)
WHERE C.status = 'R'
  AND ISNULL(P.StationID, @StationCode) = @StationCode
  AND ISNULL(P.StationID, O.StationID) = @StationCode
ORDER BY C.ClaimSlipDate, C.ClaimSlipID;
