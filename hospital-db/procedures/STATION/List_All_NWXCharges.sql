-- Every charge the ward posted to the admission, reversals included (with a
-- negative quantity), oldest first: department, item, description,
-- quantity, amount, slip, date and time, posting mark ("AUTO" for computed
-- consumption), stock location ('' for a service), package and dosage.
CREATE PROCEDURE STATION..List_All_NWXCharges
    @HospNum varchar(20),
    @IDNum varchar(20),
    @StationID varchar(10)
AS
SELECT L.RevenueID, L.ItemID, L.Description, L.Quantity, L.Amount, L.ReferenceNum, L.TransDate,
       ISNULL(L.EntryMode, '') AS EntryMode, ISNULL(L.LocationID, '') AS LocationID,
       ISNULL(L.PackageID, '') AS PackageID, ISNULL(L.DosageID, '') AS DosageID
FROM STATION..tbNurseLogBook L
WHERE L.IDNum = @IDNum AND L.StationID = @StationID AND L.RecordStatus = 'X'
  AND ISNULL(L.ReferenceNum, '') <> ''
ORDER BY L.TransDate, L.LogID;
