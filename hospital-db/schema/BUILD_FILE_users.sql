-- The hospital's employees who may sign in, with the stations they may work
-- at ("|NWX|QOVA|"). Passwords are kept as a salted SHA-256 of the scrambled
-- password the desktops send, never as text.
CREATE TABLE BUILD_FILE..tbCoUsers (
    EmployeeID varchar(20) NOT NULL PRIMARY KEY,
    LastName varchar(50),
    FirstName varchar(50),
    MiddleName varchar(50),
    Position varchar(60),
    Stations varchar(200),
    Station varchar(10),
    Salt varchar(40),
    PasswordHash varchar(64),
    Status varchar(1) DEFAULT 'A'
);
