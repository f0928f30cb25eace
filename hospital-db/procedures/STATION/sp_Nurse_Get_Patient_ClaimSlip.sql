-- The ward's patients whose bill claim slip billing has made ready for
-- printing (status 'R'). Columns by position: admission no. (the claim-slip
-- window marks and prints by it), hospital no., patient name, room. The
-- few ready slips lead the join (CROSS JOIN keeps them in front), so that
-- the ward's years of printed slips are never read.
CREATE PROCEDURE Station..sp_Nurse_Get_Patient_ClaimSlip
    @StationCode varchar(10)
AS
SELECT C.IDNum,
       P.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       P.RoomID AS Room
FROM BILLING..tbBillClaimSlip C
CROSS JOIN PATIENT_DATA..tbPatient P
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE C.status = 'R' AND P.IDNum = C.IDNum AND P.StationID = @StationCode
ORDER BY C.ClaimSlipDate, C.ClaimSlipID;
