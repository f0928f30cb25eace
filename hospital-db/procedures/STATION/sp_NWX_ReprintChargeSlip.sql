-- Rebuilds the print lines of one slip from the lines posted under it (the
-- original lines, not their reversals); other slips' lines stay. With the
-- OnlyShowPackageCSlip switch on, a package prints as one line of its
-- package code with the items' total.
CREATE PROCEDURE STATION..sp_NWX_ReprintChargeSlip
    @RefNum varchar(20)
AS
DELETE FROM STATION..tbNWXChargePrint WHERE RefNum = @RefNum;
INSERT INTO STATION..tbNWXChargePrint (RefNum, ItemID, Amount, Quantity, RevenueID, Description)
SELECT L.ReferenceNum, L.ItemID, L.Amount, L.Quantity, L.RevenueID, L.Description
FROM STATION..tbNurseLogBook L
WHERE L.ReferenceNum = @RefNum AND L.Quantity > 0 AND ISNULL(L.EntryMode, '') <> 'AUTO'
  AND (ISNULL(L.PackageID, '') = ''
       OR NOT EXISTS (SELECT 1 FROM STATION..tbNurseSetup S
                      WHERE S.Field = 'OnlyShowPackageCSlip' AND S.value = '1' AND S.status = '1'))
ORDER BY L.LogID;
INSERT INTO STATION..tbNWXChargePrint (RefNum, ItemID, Amount, Quantity, RevenueID, Description)
SELECT @RefNum, L.PackageID, SUM(L.Amount), 1, 'PKG', MAX(ISNULL(P.Description, L.PackageID))
FROM STATION..tbNurseLogBook L
LEFT OUTER JOIN STATION..tbNurseAdmPackage P ON P.PackageID = L.PackageID
WHERE L.ReferenceNum = @RefNum AND L.Quantity > 0 AND ISNULL(L.PackageID, '') <> ''
  AND EXISTS (SELECT 1 FROM STATION..tbNurseSetup S
              WHERE S.Field = 'OnlyShowPackageCSlip' AND S.value = '1' AND S.status = '1')
GROUP BY L.PackageID;
