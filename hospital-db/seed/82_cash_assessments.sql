-- Cash and walk-in assessments: the receivable codes of the assessment
-- lines, and a package item priced by class (class D not sold).
INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, SecondCode, Mode, ARCode) VALUES
('PH', 'ERM', '1', 'AR-PH-ER'),
('CS', 'ERM', '1', 'AR-CS-ER'),
('NWX', 'ERM', '1', 'AR-NWX-ER'),
('OX', 'ERM', '1', 'AR-OX-ER'),
('IC', 'ERM', '1', 'AR-IC-ER');

-- 10009 is no longer issued (found by its code only).
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, GenericID, Status, SellingPriceIn, SellingPriceOut, AverageCost) VALUES
('20001P', 'POST-OP MEDICINE PACKAGE', 'PKG', NULL, 0, 990, 880, 500),
('10009', 'LAGUNDI SYRUP 60ML', 'BTL', NULL, 1, 85, 80, 40);
INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand) VALUES
('PHMAIN', '20001P', 20),
('PHMAIN', '10009', 12);
INSERT INTO INVENTORY..tbInvPackage (PackageID, Description, RateA, RateB, RateC, RateD, RateE) VALUES
('20001P', 'POST-OP MEDICINE PACKAGE', 1500, 1650, 1800, NULL, 2100);


-- Assessments of the emergency-room visits: one open, one processed.
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus,
    HospNum, PatientName, UserID, RequestDocID, RequestDocName, Remarks, SpecimenID, Status) VALUES
('WX000394', '45001B', 'NWX', 'NWX-NEB', 1, 175, DATEADD(hour, -3, GETDATE()), NULL, '104260', 'ILAGAN, MARIO BAUTISTA', 'SNURSE', '', '', '', '', NULL),
('WX000395', '45002B', 'PH', '10001', 2, 6, DATEADD(hour, -1, GETDATE()), NULL, '104261', 'QUIZON, ESTELA RIVERA', 'SNURSE', '', '', '', '', 'Given');
