-- The discharge notice of an admission: no row when there is none.
CREATE PROCEDURE STATION..Nurse_CheckDcrNotice
    @IDNum varchar(20)
AS
SELECT RECORDSTATUS AS RecordStatus, BILLUPTO AS BillUpTo, OPERATIONDATE AS OperationDate,
       PROCEDURES AS procedures, ORDEREDDATE AS OrderedDate, MEDICALFEES AS medicalfees,
       REMARKS AS Remarks, FINALDIAGNOSIS AS FinalDiagnosis, NoticeDate AS Noticedate,
       SentBy, PATIENTTYPE AS PatientType
FROM STATION..TBNURSEDISCHARGENOTICE
WHERE IDNUM = LTRIM(RTRIM(@IDNum));
