-- What the hospital's other programs write beside the ward's rows, so that
-- every window that reads a fact from another table finds the same fact.

-- The pharmacy's catalogue holds every medicine the ward has charged, at
-- the price it was charged (the return window looks the item up there).
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, GenericID, Status, SellingPriceIn, SellingPriceOut,
    AverageCost)
SELECT L.ItemID, MIN(L.Description), '', NULL, 0, MIN(L.Amount / L.Quantity), MIN(L.Amount / L.Quantity),
    MIN(L.Amount / L.Quantity) / 2
FROM STATION..tbNurseLogBook L
WHERE L.RevenueID = 'PH' AND L.Quantity > 0
  AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvMaster M WHERE M.ItemID = L.ItemID)
GROUP BY L.ItemID;

-- The pharmacy's issue behind each medicine charged to a patient: the
-- charge and its stock-card line share the slip, the quantity, the amount
-- and the moment, as the charge entry writes them. A medicine can be
-- returned only from its stock card.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID)
SELECT L.ReferenceNum, 'PHMAIN', L.ItemID, L.Quantity, L.TransDate, L.IDNum, L.HospNum, L.Amount, L.UserID,
    '', L.RoomID, L.RevenueID, '', L.PatientType, ''
FROM STATION..tbNurseLogBook L
WHERE L.RevenueID = 'PH' AND L.Quantity > 0
  AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard S
                  WHERE S.IDNum = L.IDNum AND S.ItemID = L.ItemID AND S.Refnum = L.ReferenceNum);

-- 261101's four paracetamol tablets given back went back to the pharmacy's
-- stock under the slip they were issued on.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID)
SELECT '100118', 'PHMAIN', L.ItemID, L.Quantity, L.TransDate, L.IDNum, L.HospNum, L.Amount, L.UserID,
    '', L.RoomID, L.RevenueID, 'C', L.PatientType, ''
FROM STATION..tbNurseLogBook L
WHERE L.IDNum = '261101' AND L.ReferenceNum = '100118' AND L.ItemID = 'PH-PCM500' AND L.Quantity < 0;

-- The patient's bill behind each slip of the nurses' log book: billing's
-- daily bill holds every line the ward charged, which the statement of
-- account and the discharge order's figures add up.
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT L.ReferenceNum, L.IDNum, L.RevenueID, L.ItemID, L.Quantity, L.Amount, L.TransDate, L.UserID
FROM STATION..tbNurseLogBook L
WHERE NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B
                  WHERE B.IDNum = L.IDNum AND B.Refnum = L.ReferenceNum);

-- Every admission has the class row the admitting clerk makes with it: the
-- ones classified above keep theirs, every other is an ordinary patient,
-- priced at its room's class, neither international nor an insurance member
-- for the stay.
INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational, PHICMember)
SELECT P.IDNum, 0, NULL, 0
FROM PATIENT_DATA..tbPatient P
WHERE NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientClass C WHERE C.IDNum = P.IDNum);
