-- Adds the additional emergency-room fee (350.00) to an emergency-room or
-- out-patient visit's bill.
CREATE PROCEDURE STATION..AddAdditionalERFee
    @OPDIDNum varchar(20)
AS
INSERT INTO BILLING..tbBillOPConfinement (IDNum, HospitalBill, TotalPayment, AdditionalERFee)
SELECT @OPDIDNum, 0, 0, 0
WHERE NOT EXISTS (SELECT 1 FROM BILLING..tbBillOPConfinement WHERE IDNum = @OPDIDNum);
UPDATE BILLING..tbBillOPConfinement
   SET HospitalBill = HospitalBill + 350, AdditionalERFee = AdditionalERFee + 350
 WHERE IDNum = @OPDIDNum;
