-- The items of a package: a mark the picker fills, the item or service
-- code, its department, description, quantity, the line's amount, the
-- department's stock location, the selection flag ('1' selected), a spare
-- column and the dosage.
CREATE PROCEDURE STATION..sp_Get_ADMPackage_Items
    @PackageID varchar(10),
    @Mode int
AS
SELECT '' AS Mark, I.ItemID, I.RevenueID, I.Description, I.Quantity, I.Amount,
       ISNULL(R.LocationID, '') AS LocationID, '1' AS Flag, '' AS Spare, ISNULL(I.DosageID, '') AS DosageID
FROM STATION..tbNurseAdmPackageItem I
LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = I.RevenueID
WHERE I.PackageID = @PackageID
ORDER BY I.SortOrder, I.ItemID;
