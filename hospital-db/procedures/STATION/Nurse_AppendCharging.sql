-- Posts one service charge of a ward: a log-book row (what the ward's lists
-- and reports read), the patient's daily-bill row (what billing reads) and
-- the line of its slip in the print table. Charge entry passes 19 values,
-- the receivable update 17 (no doctor's name, no package).
CREATE PROCEDURE STATION..Nurse_AppendCharging
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Amount money,
    @Quantity float,
    @TransDate datetime,
    @RevenueID varchar(10),
    @RecordStatus varchar(1),
    @UserID varchar(20),
    @Description varchar(200),
    @PatientType varchar(1),
    @ChargeType varchar(1),
    @RoomID varchar(20),
    @StationID varchar(10),
    @DoctorID varchar(20),
    @RefNum varchar(20),
    @ARCode varchar(20),
    @DoctorName varchar(150) = '',
    @PackageID varchar(10) = ''
AS
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus,
    UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName,
    PackageID, LocationID, DosageID, EntryMode)
VALUES (@HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, 'X', @UserID, @Description,
    @PatientType, @ChargeType, @RoomID, @StationID, @DoctorID, @RefNum, @ARCode, @DoctorName, @PackageID, '', '', '');
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
VALUES (@RefNum, @IDNum, @RevenueID, @ItemID, @Quantity, @Amount, @TransDate, @UserID);
INSERT INTO STATION..tbNWXChargePrint (RefNum, ItemID, Amount, Quantity, RevenueID, Description)
VALUES (@RefNum, @ItemID, @Amount, @Quantity, @RevenueID, @Description);
