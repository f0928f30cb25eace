-- Moves the patient to the room at once, at the rate given. A move to
-- another station leaves a notification for the receiving ward to confirm
-- (or revoke, which takes the patient back). The admission number names an
-- in-patient stay or an emergency-room or out-patient visit (a number ending
-- in "B", kept in tbOutPatient); either moves the same way, a visit taking
-- the rate of its room from the room itself. Only the statements of the
-- stay's kind run: each pair is guarded by the number's last letter, an
-- upper-case "B" only (its code, 66: a comparison of the letter itself would
-- ignore case, and 261119b is an admission).
CREATE PROCEDURE PATIENT_DATA..sp_Adm_RoomTransfer
    @IDNum varchar(20),
    @RoomID varchar(20),
    @TransferDate datetime,
    @UserID varchar(20),
    @RoomRate money,
    @TransferType varchar(1),
    @StationID varchar(10)
AS
INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, OriginalRoomID, DestinationRoomID,
    OriginalStationID, DestinationStationID, RoomRate, RequestDate, RequestedBy, RecordStatus)
SELECT P.IDNum, P.HospNum, P.RoomID, R.RoomID, P.StationID, R.StationID, @RoomRate, @TransferDate, @UserID, NULL
FROM PATIENT_DATA..tbPatient P, BUILD_FILE..tbCoRoom R
WHERE ISNULL(UNICODE(RIGHT(RTRIM(@IDNum), 1)), 0) <> 66
  AND P.IDNum = @IDNum AND R.RoomID = @RoomID AND ISNULL(P.StationID, '') <> ISNULL(R.StationID, '');
UPDATE PATIENT_DATA..tbPatient
   SET RoomID = @RoomID,
       StationID = ISNULL((SELECT TOP 1 StationID FROM BUILD_FILE..tbCoRoom WHERE RoomID = @RoomID), StationID),
       RoomRate = @RoomRate
 WHERE ISNULL(UNICODE(RIGHT(RTRIM(@IDNum), 1)), 0) <> 66 AND IDNum = @IDNum;
INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, OriginalRoomID, DestinationRoomID,
    OriginalStationID, DestinationStationID, RoomRate, RequestDate, RequestedBy, RecordStatus)
SELECT O.IDNum, O.HospNum, O.RoomID, R.RoomID, O.StationID, R.StationID, @RoomRate, @TransferDate, @UserID, NULL
FROM PATIENT_DATA..tbOutPatient O, BUILD_FILE..tbCoRoom R
WHERE UNICODE(RIGHT(RTRIM(@IDNum), 1)) = 66
  AND O.IDNum = @IDNum AND R.RoomID = @RoomID AND ISNULL(O.StationID, '') <> ISNULL(R.StationID, '');
UPDATE PATIENT_DATA..tbOutPatient
   SET RoomID = @RoomID,
       StationID = ISNULL((SELECT TOP 1 StationID FROM BUILD_FILE..tbCoRoom WHERE RoomID = @RoomID), StationID)
 WHERE UNICODE(RIGHT(RTRIM(@IDNum), 1)) = 66 AND IDNum = @IDNum;
