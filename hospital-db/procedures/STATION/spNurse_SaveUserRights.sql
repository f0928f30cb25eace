-- Stores an employee's rights text ("|n|m..."; empty means no right at all),
-- with the administrator who saved it and the server's time.
CREATE PROCEDURE STATION..spNurse_SaveUserRights
    @EmployeeID varchar(20),
    @EmployeeRights varchar(500),
    @UpdatedBy varchar(20)
AS
UPDATE STATION..tbNurseUserRights
   SET EmployeeRights = @EmployeeRights, UpdatedBy = @UpdatedBy, UpdatedOn = GETDATE()
 WHERE EmployeeID = @EmployeeID;
INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn)
SELECT @EmployeeID, @EmployeeRights, @UpdatedBy, GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM STATION..tbNurseUserRights WHERE EmployeeID = @EmployeeID);
