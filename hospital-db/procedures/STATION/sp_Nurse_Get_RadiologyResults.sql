-- The read result of one radiology request, for its printed result. Type:
-- 1 x-ray, 2 CT scan, 3 ultrasound. No row when the section has not read
-- the request.
CREATE PROCEDURE STATION..sp_Nurse_Get_RadiologyResults
    @RequestNum varchar(20),
    @Type int
AS
SELECT R.XrayNum, R.Interpretation, R.TelNum, R.ControlNum, R.Radiologist2, R.Remarks, R.RadCode,
       R.Radiologist3, R.Radiologist4
FROM RADIOLOGY..tbXRResult R
WHERE @Type = 1 AND R.Requestnum = LTRIM(RTRIM(@RequestNum))
UNION ALL
SELECT R.XrayNum, R.Interpretation, R.TelNum, R.ControlNum, R.Radiologist2, R.Remarks, R.RadCode,
       R.Radiologist3, R.Radiologist4
FROM RADIOLOGY..tbCTResult R
WHERE @Type = 2 AND R.Requestnum = LTRIM(RTRIM(@RequestNum))
UNION ALL
SELECT R.XrayNum, R.Interpretation, R.TelNum, R.ControlNum, R.Radiologist2, R.Remarks, R.RadCode,
       R.Radiologist3, R.Radiologist4
FROM RADIOLOGY..tbUlResult R
WHERE @Type = 3 AND R.Requestnum = LTRIM(RTRIM(@RequestNum));
