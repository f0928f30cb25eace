-- The measurements of an ECG ('E') or a pulmonary-function test ('R').
CREATE PROCEDURE STATION..sp_hrtsearchresult
    @Kind varchar(1),
    @RequestNum varchar(20)
AS
SELECT M.rhythm, M.atrial, M.ventric, M.pwave, M.pr_inter, M.qrs, M.st_seg, M.twave, M.qt_inter, M.interpret,
       M.ExamTime, M.ResidentID, M.bp, M.WT, M.Transtime, M.Height, M.result
FROM HEARTSTATION..tbHSMeasurement M
WHERE M.Kind = @Kind AND M.RequestNum = LTRIM(RTRIM(@RequestNum));
