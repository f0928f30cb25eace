-- Charges the consumption of the admission's open oxygen tank before it is
-- closed: one "AUTO" line under the tank's slip whose quantity is the hours
-- the clock has struck since the tank was opened (10:30 to 12:29 is two,
-- 10:05 to 10:55 none, and then no line), at the tank's unit price; the
-- piped-oxygen window counts its hours so too.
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
