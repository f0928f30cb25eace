-- Records one administration of a medicine line (a new TransNum), entered
-- now.
CREATE PROCEDURE STATION..sp_Nurse_Save_Patient_AdministeredMedicines
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Quantity float,
    @RequestNum varchar(20),
    @DateAdministered datetime,
    @AdministeredBy varchar(20),
    @EnteredBy varchar(20),
    @TransRequestNum varchar(20),
    @Remarks varchar(200)
AS
INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered,
    AdministeredBy, EnteredBy, TransRequestNum, Remarks, DateEntered)
VALUES (@IDNum, @ItemID, @Quantity, @RequestNum, @DateAdministered, @AdministeredBy, @EnteredBy, @TransRequestNum,
    @Remarks, GETDATE());
