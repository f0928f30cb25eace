-- Stores one checklist item of an admission as done.
CREATE PROCEDURE STATION..sp_Nurse_Save_Patient_BillingCheckList
    @IDNum varchar(20),
    @ItemNo int,
    @UserID varchar(20)
AS
INSERT INTO STATION..tbNurse_BillingCheckList (IDNum, ItemNo, UserID, DateSaved)
VALUES (LTRIM(RTRIM(@IDNum)), @ItemNo, LTRIM(RTRIM(@UserID)), GETDATE());
