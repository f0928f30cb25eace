-- The price of an exam of a section for a price class (a room-class letter,
-- 'A' for out-patients, 'H' for HMO members); no row for an exam the
-- section's catalogue does not hold, a null amount for a class it does not
-- price.
CREATE PROCEDURE STATION..Nurse_GetExamAmount
    @RevenueID varchar(10),
    @RateClass varchar(5),
    @ExamID varchar(20)
AS
SELECT CASE @RateClass WHEN 'A' THEN RateA WHEN 'B' THEN RateB WHEN 'C' THEN RateC WHEN 'D' THEN RateD
                       WHEN 'E' THEN RateE WHEN 'F' THEN RateF WHEN 'G' THEN RateG WHEN 'H' THEN RateH END AS Amount
FROM (
    SELECT 'LB' AS Dept, LabexamID AS Code, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoLabExam
    UNION ALL SELECT 'XR', XrayexamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoXrayExam
    UNION ALL SELECT 'US', UltraexamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoUltraExam
    UNION ALL SELECT 'CT', CtExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoCTExam
    UNION ALL SELECT 'HS', HSExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoHSExam
    UNION ALL SELECT 'NU', NucExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoNucExam
    UNION ALL SELECT 'PT', PTExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoPTExam
    UNION ALL SELECT 'PA', RTSExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoRTSExam
    UNION ALL SELECT 'NE', NeuroExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM BUILD_FILE..tbCoNeuroExam
) E
WHERE E.Dept = @RevenueID AND E.Code = @ExamID;
