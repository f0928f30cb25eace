-- The state of the admission's discharge order (its latest notice not
-- cancelled): 'F' sent, 'P' processed by billing. No row: none sent.
CREATE PROCEDURE STATION..Nurse_CheckDischargeNotice
    @IDNum varchar(20)
AS
SELECT TOP 1 RECORDSTATUS AS RecordStatus, NoticeDate
FROM STATION..TBNURSEDISCHARGENOTICE
WHERE IDNUM = @IDNum AND ISNULL(RECORDSTATUS, '') <> 'C'
ORDER BY NoticeID DESC;
