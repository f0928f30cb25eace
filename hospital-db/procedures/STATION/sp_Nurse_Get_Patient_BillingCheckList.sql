-- The billing checklist of an admission: the active items in their order,
-- done ('2') when the ward stored them, else the item's default ('0' not yet
-- marked, '1' pending). Read by position.
CREATE PROCEDURE STATION..sp_Nurse_Get_Patient_BillingCheckList
    @IDNum varchar(20)
AS
SELECT '' AS [ ], I.Description, ISNULL(I.ItemCode, CAST(I.ItemNo AS varchar(10))) AS ItemNo,
       CASE WHEN EXISTS (SELECT 1 FROM STATION..tbNurse_BillingCheckList C
                          WHERE C.IDNum = LTRIM(RTRIM(@IDNum)) AND C.ItemNo = I.ItemNo)
            THEN '2' ELSE ISNULL(I.DefaultStatus, '0') END AS Status
FROM STATION..tbNurse_BillingCheckListItem I
WHERE I.Active = 1
ORDER BY I.SortOrder, I.ItemNo;
