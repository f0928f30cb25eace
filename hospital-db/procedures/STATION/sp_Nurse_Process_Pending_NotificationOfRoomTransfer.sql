-- The pending room-transfer notifications of the station: kind 1 the
-- transfers coming from other stations, kind 2 those it sent to others.
-- Columns by position: patient name, hospital no., admission no., request
-- date, from room, to room, room rate, requested by, old station, new
-- station, transaction number.
CREATE PROCEDURE STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer
    @StationCode varchar(10),
    @Kind int
AS
SELECT RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       C.HospNum, C.IDNum, C.RequestDate, C.OriginalRoomID, C.DestinationRoomID, C.RoomRate, C.RequestedBy,
       C.OriginalStationID, C.DestinationStationID, C.TransNum
FROM PATIENT_DATA..tbRoom_Transfer_Communication C
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = C.HospNum
WHERE ISNULL(C.RecordStatus, '') = ''
  AND ((@Kind = 1 AND C.DestinationStationID = @StationCode AND ISNULL(C.OriginalStationID, '') <> @StationCode)
    OR (@Kind = 2 AND C.OriginalStationID = @StationCode AND ISNULL(C.DestinationStationID, '') <> @StationCode))
ORDER BY C.RequestDate, C.TransNum;
