-- SCHEDULE: the operating rooms, their day as the operating room plans it,
-- and the bookings it has confirmed, which the ward's schedule tab shows.

-- The operating room's day: the first hour shown, the day's length in hours
-- and the minutes of one row of the day view. The first row counts.
CREATE TABLE SCHEDULE..tbORApplication (
    StartTime datetime,
    DayLength int,
    ScheduleIncrement int
);

CREATE TABLE SCHEDULE..tbORRooms (
    RoomName varchar(50) NOT NULL PRIMARY KEY,
    SortOrder int
);

-- A booking of a room: its start, length in minutes, what is done and its
-- category (either may be missing).
CREATE TABLE SCHEDULE..tbORSchedule (
    BookingID int IDENTITY(1,1) PRIMARY KEY,
    RoomName varchar(50),
    StartTime datetime,
    Length int,
    Description varchar(500),
    CategoryName varchar(50)
);
CREATE INDEX ix_orschedule_start ON SCHEDULE..tbORSchedule (StartTime);
