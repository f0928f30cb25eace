-- Stages one laboratory line of an order save for the signed-in user. The
-- line is linked to its admission and request through the user's log-book
-- row of the same exam written by the same save (same request time).
CREATE PROCEDURE STATION..sp_Nurse_SaveStatRequest
    @ExamID varchar(20),
    @SpecimenID varchar(10),
    @SectionID varchar(10),
    @UserID varchar(20),
    @Stat varchar(1),
    @StationID varchar(10),
    @RequestDate datetime
AS
INSERT INTO STATION..tbNurse_StatRequest (UserID, ExamID, SpecimenID, SectionID, Stat, StationID, RequestDate, IDNum, RequestNum)
SELECT @UserID, @ExamID, @SpecimenID, @SectionID, @Stat, @StationID, @RequestDate,
       (SELECT TOP 1 C.IDNum FROM STATION..tbNurseCommunicationFile C
        WHERE C.RequestBy = @UserID AND C.ItemID = @ExamID AND C.RevenueID = 'LB' AND C.RequestDate = @RequestDate
        ORDER BY C.RequestID DESC),
       (SELECT TOP 1 C.RequestNum FROM STATION..tbNurseCommunicationFile C
        WHERE C.RequestBy = @UserID AND C.ItemID = @ExamID AND C.RevenueID = 'LB' AND C.RequestDate = @RequestDate
        ORDER BY C.RequestID DESC);
