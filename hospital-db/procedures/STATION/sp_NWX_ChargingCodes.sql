-- The ward's charging departments, in the ward's own order: the code and
-- the department's name.
CREATE PROCEDURE STATION..sp_NWX_ChargingCodes
AS
SELECT D.RevenueID, ISNULL(R.ItemName, '') AS ItemName
FROM STATION..tbNurseChargingDepartments D
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = D.RevenueID
WHERE D.Status = 'A'
ORDER BY D.SortOrder, D.RevenueID;
