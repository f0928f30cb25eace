-- Records the ward's request to move a patient; the room itself is changed
-- by the admitting office.
CREATE PROCEDURE STATION..NurseReq_RmTransfer
    @IDNum varchar(20),
    @RoomID varchar(20),
    @TransferDate datetime,
    @UserID varchar(20),
    @RoomRate money,
    @RequestType varchar(1)
AS
INSERT INTO STATION..tbNurseRoomTransferRequest (IDNum, RoomID, TransferDate, RequestedBy, RoomRate, RequestType, RequestDate)
VALUES (@IDNum, @RoomID, @TransferDate, @UserID, @RoomRate, @RequestType, GETDATE());
