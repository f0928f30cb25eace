-- The charge packages in use: code, description and gross amount.
CREATE PROCEDURE STATION..sp_Get_AdmPackages
    @Mode int
AS
SELECT PackageID, Description, GrossAmount
FROM STATION..tbNurseAdmPackage
WHERE Status = 1
ORDER BY PackageID;
