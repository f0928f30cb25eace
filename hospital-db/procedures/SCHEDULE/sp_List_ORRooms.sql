-- The operating rooms in the order the day view shows them.
CREATE PROCEDURE SCHEDULE..sp_List_ORRooms
AS
SELECT RoomName AS [Room Name] FROM SCHEDULE..tbORRooms ORDER BY SortOrder, RoomName;
