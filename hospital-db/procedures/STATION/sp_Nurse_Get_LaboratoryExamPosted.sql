-- The laboratory exams posted to an admission's bill for the ward's
-- requests, one row per request charged. Mode '0' lists them all, newest
-- first; mode '1' the exams of one key, which may be the charge slip or the
-- laboratory's reference number of the request. A request's charge is a
-- bill line of its exam under its reference; the reversal a revocation adds
-- there is no second posting, and the lines of other requests of the same
-- exam under that reference give it no second row: the charge date and the
-- nurse who charged it are those of the exam's charge under the reference.
CREATE PROCEDURE STATION..sp_Nurse_Get_LaboratoryExamPosted
    @IDNum varchar(20),
    @StationID varchar(10),
    @Key varchar(20),
    @Mode varchar(1)
AS
SELECT C.ItemID AS Code, ISNULL(C.Description, '') AS Description, B.Refnum AS [CHARGE SLIP],
       MIN(B.TransDate) AS [CHARGE DATE], ISNULL(C.LabSectionID, '') AS Section, ISNULL(C.StatFlag, 'N') AS Type,
       ISNULL(C.SpecimenID, '') AS Specimen, ISNULL(C.DialysisID, '0') AS Dialysis,
       ISNULL(C.TransplantID, '0') AS Transplant, C.RequestNum, ISNULL(C.RequestBy, '') AS Nurse,
       ISNULL(MIN(B.UserID), '') AS CNurse
FROM BILLING..tbBillDailyBill B
INNER JOIN STATION..tbNurseCommunicationFile C
        ON C.IDNum = B.IDNum AND C.ItemID = B.ItemID AND C.RevenueID = 'LB' AND C.ReferenceNum = B.Refnum
WHERE B.IDNum = @IDNum AND B.RevenueID = 'LB' AND B.Quantity > 0 AND ISNULL(C.StationID, @StationID) = @StationID
  AND (@Mode = '0' OR B.Refnum = @Key OR C.ReferenceNum = @Key)
GROUP BY C.RequestID, C.ItemID, C.Description, B.Refnum, C.LabSectionID, C.StatFlag, C.SpecimenID, C.DialysisID,
         C.TransplantID, C.RequestNum, C.RequestBy
ORDER BY MIN(B.TransDate) DESC, B.Refnum, C.RequestNum;
