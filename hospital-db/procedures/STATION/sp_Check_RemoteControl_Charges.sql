-- The remote-control charges still on an account; no row when there are none.
CREATE PROCEDURE STATION..sp_Check_RemoteControl_Charges
    @IDNum varchar(20)
AS
SELECT IDNum, SUM(Amount) AS Amount
FROM PATIENT_DATA..tbRemoteControlCharges
WHERE IDNum = @IDNum AND Status = 'A'
GROUP BY IDNum;
