-- The patient's bill holds what the ward's records say was done, as the
-- postings that made those records write it: the statement of account and
-- the discharge order's figures add up the same lines the chart's lists
-- show. Every row below is derived from the row it bills, so that the two
-- cannot disagree.

-- The laboratory files a request's exams under the slip of its charge (the
-- slip its results and the verified results name), as its charging does.
-- (The slips are read through columns of their own names, so that the
-- request's own IDNum and RequestNum are the row's being updated.)
UPDATE STATION..tbNurseCommunicationFile
SET ReferenceNum = ISNULL((SELECT MIN(X.Slip) FROM (SELECT IDNum AS SlipIDNum, RequestNum AS SlipRequestNum, ChargeSlip AS Slip
                                             FROM LABORATORY..tbLabResult WHERE ISNULL(ChargeSlip, '') <> '') X
                    WHERE X.SlipIDNum = IDNum AND X.SlipRequestNum = RequestNum), ReferenceNum)
WHERE RevenueID = 'LB' AND ISNULL(ReferenceNum, '') = '';
UPDATE STATION..tbNurseCommunicationFile
SET ReferenceNum = ISNULL((SELECT MIN(X.Slip) FROM (SELECT IDNum AS SlipIDNum, RequestNum AS SlipRequestNum, ChargeSlip AS Slip
                                             FROM STATION..tbNurseVerifiedResults WHERE ISNULL(ChargeSlip, '') <> '') X
                    WHERE X.SlipIDNum = IDNum AND X.SlipRequestNum = RequestNum), ReferenceNum)
WHERE RevenueID = 'LB' AND ISNULL(ReferenceNum, '') = '';

-- Each exam a section charged stands on the bill: a request charged when it
-- was ordered, and one the section processed or resulted (a section that
-- is not charged directly charges the exam when it does it). The laboratory
-- bills under its slip, the other sections under the request's number. A
-- revoked request was never charged, or had its charge reversed with it.
-- (What the pharmacy and the central supply serve is billed from their
-- stock card, below.)
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT CASE WHEN ISNULL(C.ReferenceNum, '') <> '' THEN C.ReferenceNum ELSE C.RequestNum END, C.IDNum, C.RevenueID,
       C.ItemID, C.Quantity, C.Amount, ISNULL(C.ProcessDate, C.RequestDate), ISNULL(C.ProcessBy, C.RequestBy)
FROM STATION..tbNurseCommunicationFile C
WHERE ISNULL(C.RecordStatus, '') <> 'R'
  AND C.RevenueID NOT IN (SELECT R.RevenueID FROM BUILD_FILE..tbCoRevenueCode R WHERE ISNULL(R.LocationID, '') <> '')
  AND (C.Charged = 1 OR ISNULL(C.RecordStatus, '') = 'X' OR C.ResultDate IS NOT NULL)
  AND (C.IDNum IN (SELECT IDNum FROM PATIENT_DATA..tbPatient)
       OR C.IDNum IN (SELECT IDNum FROM PATIENT_DATA..tbOutPatient))
  AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B
                  WHERE B.IDNum = C.IDNum AND B.ItemID = C.ItemID AND B.RevenueID = C.RevenueID
                    AND (B.Refnum = C.RequestNum OR B.Refnum = C.ReferenceNum));

-- Each pressure reading of an oxygen tank was posted with its charge: the
-- ward's log-book line and the bill's, under the reading's slip, as the
-- charge posting writes them.
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus,
    UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName,
    PackageID, LocationID, DosageID, EntryMode)
SELECT P.HospNum, O.IDNum, O.ItemID, O.Amount, O.Quantity, O.TransDate, 'OX', 'X', O.UserID, ISNULL(R.OtherRevenue, O.ItemID),
       'I', 'D', P.RoomID, O.StationID, '', O.RefNum, 'AR-OX', '', '', '', '', ''
FROM INVENTORY..tbCSROxygen O
INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = O.IDNum
LEFT OUTER JOIN BUILD_FILE..tbCoOtherRevenue R ON R.OtherRevenueID = O.ItemID
WHERE NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook L
                  WHERE L.IDNum = O.IDNum AND L.ReferenceNum = O.RefNum AND L.ItemID = O.ItemID);
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT O.RefNum, O.IDNum, 'OX', O.ItemID, O.Quantity, O.Amount, O.TransDate, O.UserID
FROM INVENTORY..tbCSROxygen O
WHERE O.IDNum IN (SELECT IDNum FROM PATIENT_DATA..tbPatient)
  AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B
                  WHERE B.IDNum = O.IDNum AND B.Refnum = O.RefNum AND B.ItemID = O.ItemID);

-- Each tank the ward opened was charged when it was opened, under the
-- tank's slip: one tank, on the log book and the bill, as the charge
-- posting that opens a tank writes both (its price is the patient's, set
-- with every other service's below; the tank row keeps the charge).
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus,
    UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName,
    PackageID, LocationID, DosageID, EntryMode)
SELECT T.HospNum, T.IDNum, T.ItemID, 0, 1, T.OpeningTime, 'OX', 'X', T.OpenBy, ISNULL(R.OtherRevenue, T.ItemID),
       'I', 'D', P.RoomID, T.StationID, '', T.RefNum, 'AR-OX', '', '', '', '', ''
FROM STATION..tbOpenCloseTank T
INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = T.IDNum
LEFT OUTER JOIN BUILD_FILE..tbCoOtherRevenue R ON R.OtherRevenueID = T.ItemID
WHERE ISNULL(T.RefNum, '') <> ''
  AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook L
                  WHERE L.IDNum = T.IDNum AND L.ReferenceNum = T.RefNum AND L.ItemID = T.ItemID);
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT L.ReferenceNum, L.IDNum, L.RevenueID, L.ItemID, L.Quantity, L.Amount, L.TransDate, L.UserID
FROM STATION..tbNurseLogBook L
WHERE L.RevenueID = 'OX' AND L.Quantity > 0
  AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B
                  WHERE B.IDNum = L.IDNum AND B.Refnum = L.ReferenceNum AND B.ItemID = L.ItemID);

-- The central supply served 261119's syringes (request CS-900104): its
-- issue stands on her stock card under a slip of its own, at the item's
-- in-patient price, as the serving posts it.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID, QuantityRec, HomeMeds)
SELECT 'C099986A', 'CSR', C.ItemID, C.Quantity, DATEADD(hour, -19, GETDATE()), C.IDNum, C.HospNum,
       C.Quantity * M.SellingPriceIn, C.ProcessBy, '', P.RoomID, 'CS', '', 'I', '', 0, 0
FROM STATION..tbNurseCommunicationFile C
INNER JOIN INVENTORY..tbInvMaster M ON M.ItemID = C.ItemID
INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = C.IDNum
WHERE C.RequestNum = 'CS-900104' AND C.IDNum = '261119'
  AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard S WHERE S.Refnum = 'C099986A');

-- Each movement of the stock card of an admission (an issue, an adjustment,
-- a return on a credit memo) stands on the bill under its slip, with its
-- quantity and amount, as the item's posting writes both.
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT S.Refnum, S.IDNum, S.RevenueID, S.ItemID, S.Quantity, S.Amount, S.TransDate, S.UserID
FROM INVENTORY..tbInvStockcard S
WHERE (S.IDNum IN (SELECT IDNum FROM PATIENT_DATA..tbPatient)
       OR S.IDNum IN (SELECT IDNum FROM PATIENT_DATA..tbOutPatient))
  AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B
                  WHERE B.IDNum = S.IDNum AND B.Refnum = S.Refnum AND B.ItemID = S.ItemID
                    AND B.RevenueID = S.RevenueID AND B.Quantity = S.Quantity AND B.Amount = S.Amount);

-- One membership: each stay's chart header (the admission's), which the
-- ward's class row of the stay (the discharge rules read it) repeats, and
-- the patient master as of the patient's latest stay. 261131 and 261132 are
-- members.
UPDATE PATIENT_DATA..tbPatient2 SET PHICMembership = 'MEMBER', AdmissiontypeID = 'PHIC'
WHERE IDNum IN ('261131', '261132');
UPDATE STATION..tbNursePatientClass SET PHICMember = 1
WHERE IDNum IN (SELECT P.IDNum FROM PATIENT_DATA..tbPatient P
                INNER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum
                WHERE LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) <> '');
UPDATE STATION..tbNursePatientClass SET PHICMember = 0
WHERE IDNum IN (SELECT P.IDNum FROM PATIENT_DATA..tbPatient P
                LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum
                WHERE LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) = '');
UPDATE PATIENT_DATA..tbMaster2 SET Philhealth = '1'
WHERE Hospnum IN (SELECT P.HospNum FROM PATIENT_DATA..tbPatient P
                  INNER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum
                  WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient Q WHERE Q.HospNum = P.HospNum AND Q.AdmDate > P.AdmDate)
                    AND LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) <> '');
INSERT INTO PATIENT_DATA..tbMaster2 (Hospnum, Philhealth, PhilhealthNo)
SELECT DISTINCT P.HospNum, '1', '12-0' + P.HospNum + '-5'
FROM PATIENT_DATA..tbPatient P
INNER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum
WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient Q WHERE Q.HospNum = P.HospNum AND Q.AdmDate > P.AdmDate)
  AND LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) <> ''
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster2 M WHERE M.Hospnum = P.HospNum);
UPDATE PATIENT_DATA..tbMaster2 SET Philhealth = '0'
WHERE Hospnum IN (SELECT P.HospNum FROM PATIENT_DATA..tbPatient P
                  LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum
                  WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient Q WHERE Q.HospNum = P.HospNum AND Q.AdmDate > P.AdmDate)
                    AND LTRIM(RTRIM(ISNULL(P2.PHICMembership, ''))) = '');

-- The pharmacy holds stock of every item it still issues (the ones the ward
-- has charged among them), so that a request for one is not refused for
-- want of stock; the central supply's out-of-stock gloves stay out of stock.
INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand)
SELECT 'PHMAIN', M.ItemID, 100
FROM INVENTORY..tbInvMaster M
WHERE ISNULL(M.Status, 0) = 0
  AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStock S WHERE S.ItemID = M.ItemID);

-- The emergency room's fee a walk-in is assessed for is one of its services.
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('ERFEE', 'EMERGENCY ROOM FEE', 'ER', '0', 300, 300, 300, 300, 300, 300, 300, 300, 'A');

-- Each service and exam an admission is charged stands, on the bill, the
-- log book, the request and the assessment, at the price the patient pays
-- for it: the builder prices those lines with the program's own rule once
-- every seed file is in (SeedPricing.cpp), so that the seed cannot disagree
-- with the windows.
