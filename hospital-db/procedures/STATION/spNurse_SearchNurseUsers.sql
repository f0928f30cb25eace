-- The ward's active users whose employee code begins with the typed text or
-- whose last or first name holds it, without regard to case. The typed text
-- is matched as written: its LIKE wildcards ("[", "%", "_") are bracketed so
-- that they find only themselves. Columns by position: employee code,
-- employee name ("Last, First Middle"), position.
CREATE PROCEDURE STATION..spNurse_SearchNurseUsers
    @StationCode varchar(10),
    @Text varchar(100) = ''
AS
SELECT EmployeeID AS EmployeeCode,
       RTRIM(ISNULL(LastName, '') + ', ' + ISNULL(FirstName, '') + ' ' + ISNULL(MiddleName, '')) AS EmployeeName,
       ISNULL(Position, '') AS Position
FROM BUILD_FILE..tbCoUsers
WHERE Status = 'A'
  AND Stations LIKE '%|' + REPLACE(REPLACE(REPLACE(RTRIM(@StationCode), '[', '[[]'), '%', '[%]'), '_', '[_]') + '|%'
  AND (EmployeeID LIKE REPLACE(REPLACE(REPLACE(@Text, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
       OR LastName LIKE '%' + REPLACE(REPLACE(REPLACE(@Text, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
       OR FirstName LIKE '%' + REPLACE(REPLACE(REPLACE(@Text, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%')
ORDER BY LastName, FirstName, EmployeeID;
