-- Cancels a posted service line: a reversal row in the log book (negative
-- quantity and amount, under the same slip) and in the daily bill, with the
-- supervisor and the reason.
CREATE PROCEDURE STATION..Nurse_UpdateCharging
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Amount money,
    @Quantity float,
    @TransDate datetime,
    @RevenueID varchar(10),
    @UserID varchar(20),
    @PatientType varchar(1),
    @ChargeType varchar(1),
    @RoomID varchar(20),
    @RefNum varchar(20),
    @ARCode varchar(20),
    @SupervisorID varchar(20),
    @Remarks varchar(200)
AS
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus,
    UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName,
    PackageID, LocationID, DosageID, EntryMode, SupervisorID, Remarks)
SELECT @HospNum, @IDNum, @ItemID, -ABS(@Amount), -ABS(@Quantity), @TransDate, @RevenueID, 'X', @UserID,
    O.Description, @PatientType, @ChargeType, @RoomID, O.StationID, O.DoctorID, @RefNum, @ARCode, O.DoctorName,
    O.PackageID, '', '', '', @SupervisorID, @Remarks
FROM STATION..tbNurseLogBook O
WHERE O.LogID = (SELECT MIN(LogID) FROM STATION..tbNurseLogBook
                 WHERE IDNum = @IDNum AND ItemID = @ItemID AND ReferenceNum = @RefNum AND RevenueID = @RevenueID
                   AND Quantity > 0);
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
VALUES (@RefNum, @IDNum, @RevenueID, @ItemID, -ABS(@Quantity), -ABS(@Amount), @TransDate, @UserID);
