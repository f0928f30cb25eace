-- Two operating rooms with bookings on the demo's today: one booking
-- without a description, one without a category (a walk-in's, of no ward).
-- Every operation of the ward's patients the board holds is a request the
-- operating room confirmed, at the request's time, and every confirmed
-- request is on the board. 261106 has been cleared by the operating room.
INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES
('2026-12-14 07:00:00', 12, 30);

INSERT INTO SCHEDULE..tbORRooms (RoomName, SortOrder) VALUES
('OR 1', 1),
('OR 2', 2);

INSERT INTO SCHEDULE..tbORSchedule (RoomName, StartTime, Length, Description, CategoryName) VALUES
('OR 1', '2026-12-14 08:00:00', 120, 'HERNIORRHAPHY - REYES, JOSE (DR. AQUINO)', 'ELECTIVE'),
('OR 1', '2026-12-14 13:00:00', 60, '', 'BLOCKED'),
('OR 2', '2026-12-14 09:30:00', 90, 'APPENDECTOMY - WALK-IN (DR. AQUINO)', NULL),
('OR 2', '2026-12-15 13:00:00', 90, 'APPENDECTOMY - BAUTISTA, ANA (DR. AQUINO)', 'ELECTIVE');

INSERT INTO STATION..tbNurseDeptClearance (IDNum, DepartmentID, ClearDate, ClearBy) VALUES
('261106', 'OR', '2026-12-13 16:00:00', 'ORNURSE');
