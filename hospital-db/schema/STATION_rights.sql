-- The ward's user rights: one text per employee holding the employee's right
-- numbers, each preceded by "|" ("|1|2|10"); the element in front of the
-- first bar never counts. Written only by spNurse_SaveUserRights, which
-- stamps who changed the rights and when.
CREATE TABLE STATION..tbNurseUserRights (
    EmployeeID varchar(20) NOT NULL PRIMARY KEY,
    EmployeeRights varchar(500),
    UpdatedBy varchar(20),
    UpdatedOn datetime
);

-- The catalogue of rights the rights editor offers; only rows with Status
-- 'A' are shown. ItemID is the right number as text, one or two characters.
CREATE TABLE STATION..tbNurseUserSettings (
    ItemID varchar(2) NOT NULL PRIMARY KEY,
    Description varchar(100),
    Status varchar(1) DEFAULT 'A'
);
