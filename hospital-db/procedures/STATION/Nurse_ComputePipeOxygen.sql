-- Charges the consumption of the admission's open oxygen tank before it is
-- closed: one "AUTO" line under the tank's slip for every started hour
-- beyond the first since it was opened, at the tank's unit price.
CREATE PROCEDURE STATION..Nurse_ComputePipeOxygen
    @IDNum varchar(20)
AS
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus,
    UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName,
    PackageID, LocationID, DosageID, EntryMode)
SELECT T.HospNum, T.IDNum, T.ItemID, ISNULL(T.Amount, 0) * DATEDIFF(hour, T.OpeningTime, GETDATE()),
    DATEDIFF(hour, T.OpeningTime, GETDATE()), GETDATE(), 'OX', 'X', 'AUTO',
    ISNULL(R.OtherRevenue, T.ItemID) + ' (CONSUMPTION)', 'I', 'D', '', T.StationID, '', T.RefNum, '', '', '', '', '', 'AUTO'
FROM STATION..tbOpenCloseTank T
LEFT OUTER JOIN BUILD_FILE..tbCoOtherRevenue R ON R.OtherRevenueID = T.ItemID
WHERE T.IDNum = @IDNum AND T.Status = 1 AND DATEDIFF(hour, T.OpeningTime, GETDATE()) > 0;
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT T.RefNum, T.IDNum, 'OX', T.ItemID, DATEDIFF(hour, T.OpeningTime, GETDATE()),
    ISNULL(T.Amount, 0) * DATEDIFF(hour, T.OpeningTime, GETDATE()), GETDATE(), 'AUTO'
FROM STATION..tbOpenCloseTank T
WHERE T.IDNum = @IDNum AND T.Status = 1 AND DATEDIFF(hour, T.OpeningTime, GETDATE()) > 0;
