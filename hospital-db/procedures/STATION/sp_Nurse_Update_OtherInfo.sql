-- Stores the transplant ('0'/'1') and dialysis ('0' none, '1' pre-, '2'
-- post-dialysis) tags of an admission ('I') or visit; the ward extension
-- row is written when there is none yet.
CREATE PROCEDURE STATION..sp_Nurse_Update_OtherInfo
    @IDNum varchar(20),
    @TransplantID varchar(1),
    @DialysisID varchar(1),
    @PatientType varchar(1) = 'I'
AS
UPDATE PATIENT_DATA..tbPatient2 SET transplantID = @TransplantID, dialysisID = @DialysisID WHERE IDNum = @IDNum;
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID)
SELECT @IDNum, @TransplantID, @DialysisID
WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient2 WHERE IDNum = @IDNum)
  AND (EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IDNum = @IDNum)
       OR EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient WHERE IDNum = @IDNum));
