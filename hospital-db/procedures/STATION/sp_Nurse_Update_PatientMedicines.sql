-- The quantity the patient brought back and the doctor's order date of one
-- medicine line (a Null date clears it).
CREATE PROCEDURE STATION..sp_Nurse_Update_PatientMedicines
    @RequestNum int,
    @QuantityRec float,
    @OrderDate datetime = NULL,
    @UpdatedBy varchar(20)
AS
UPDATE STATION..tbNursePatientMedicines
SET QuantityRec = @QuantityRec, OrderDate = @OrderDate, UpdatedBy = @UpdatedBy
WHERE RequestNum = CAST(@RequestNum AS varchar(20));
