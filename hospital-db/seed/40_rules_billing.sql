-- Charge-slip numbers already used elsewhere in billing and inventory, so
-- that the ward's next numbers after the counter row (100000) are skipped:
-- 100001 to 100003 and 100005 always, 100004 only while the fifteen-
-- character slip format is on (cash assessments are searched then).
INSERT INTO BILLING..tbBillOPDailyOut (Refnum, ChargeSlip, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) VALUES
('100002', 'ER-55012', '45001B', 'LB', 'CBC', 1, 350, '2026-12-13 23:10:00', 'LAB01'),
('ER-55013', '100003', '45002B', 'XR', 'XR001', 1, 450, '2026-12-14 02:45:00', 'XRAY01');
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus,
    HospNum, PatientName) VALUES
('100004', '261105', 'LB', 'LB-FBS', 1, 180, '2026-12-06 08:30:00', 'P', '104215', 'GARCIA, LUZ DIMAANO');
-- (Two stock adjustments of the stores, no patient's charge.)
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate) VALUES
('100001', 'PHMAIN', 'PARA500', -10, '2026-12-01 09:12:00'),
('100005', 'CSR', 'SYR-3CC', -2, '2026-12-06 14:00:00');

-- The rate types of two emergency-room visits (one not classified).
INSERT INTO BILLING..tbBillOPDClassification (IDNum, RateType) VALUES
('45001B', 'OP'),
('45002B', NULL);
