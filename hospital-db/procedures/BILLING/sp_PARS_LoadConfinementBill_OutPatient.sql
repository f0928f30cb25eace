-- The bill of an emergency-room or out-patient visit: no row when the visit
-- has none.
CREATE PROCEDURE BILLING..sp_PARS_LoadConfinementBill_OutPatient
    @IDNum varchar(20)
AS
SELECT HospitalBill, TotalPayment
FROM BILLING..tbBillOPConfinement
WHERE IDNum = @IDNum;
