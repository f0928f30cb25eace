-- Oxygen tanks open at a patient's bedside. A tank is opened with a charge
-- line (its slip number, quantity and unit price are written back when the
-- slip is posted) and closed by a nurse; while one is open the patient cannot
-- be sent home.
CREATE TABLE STATION..tbOpenCloseTank (
    TankID int IDENTITY(1,1) PRIMARY KEY,
    StationID varchar(10),
    HospNum varchar(20),
    IDNum varchar(20) NOT NULL,
    ItemID varchar(20),
    RefNum varchar(20),
    Status int,
    OpeningTime datetime,
    OpenBy varchar(20),
    ClosingTime datetime,
    CloseBy varchar(20),
    Quantity money,
    Amount money
);
CREATE INDEX ix_tank_idnum ON STATION..tbOpenCloseTank (IDNum, Status);
