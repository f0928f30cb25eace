-- The catalogues behind ordering and pricing.

-- Laboratory exams. CBC and the blood typing go STAT by the day and hour
-- (stat empty, and a lower-case 'y' that is not 'Y'); potassium always;
-- the fasting blood sugar never. The blood gas is an open-quantity
-- procedure (at most 5); the transfusion is one without a maximum (1).
INSERT INTO BUILD_FILE..tbCoLabExam (LabexamID, LabExam, LabSectionID, Isprocedure, Openquantity, MaxQty, stat,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('CBC', 'COMPLETE BLOOD COUNT', 'HEMA', 0, 0, NULL, '', 350, 380, 420, 450, 500, 300, 550, 400, 'A'),
('FBS', 'FASTING BLOOD SUGAR', 'CHEM', 0, 0, NULL, 'N', 180, 200, 220, 240, 260, 150, 280, 210, 'A'),
('K', 'POTASSIUM', 'CHEM', 0, 0, NULL, 'Y', 250, 270, 290, 310, 330, 220, 350, 280, 'A'),
('NA', 'SODIUM', 'CHEM', 0, 0, NULL, 'Y', 250, 270, 290, 310, 330, 220, 350, 280, 'A'),
('CL', 'CHLORIDE', 'CHEM', 0, 0, NULL, 'Y', 250, 270, 290, 310, 330, 220, 350, 280, 'A'),
('ELEC', 'ELECTROLYTES (NA, K, CL)', 'CHEM', 0, 0, NULL, 'Y', 650, 700, 760, 810, 870, 580, 920, 720, 'A'),
('CHOL', 'CHOLESTEROL', 'CHEM', 0, 0, NULL, NULL, 200, 220, 240, 260, 280, 170, 300, 230, 'A'),
('TRIG', 'TRIGLYCERIDES', 'CHEM', 0, 0, NULL, NULL, 250, 270, 290, 310, 330, 220, 350, 280, 'A'),
('HDL', 'HDL CHOLESTEROL', 'CHEM', 0, 0, NULL, NULL, 280, 300, 320, 340, 360, 250, 380, 310, 'A'),
('LIPID', 'LIPID PROFILE', 'CHEM', 0, 0, NULL, 'N', 650, 700, 760, 810, 870, 580, 920, 720, 'A'),
('BT', 'BLOOD TYPING', 'BBANK', 0, 0, NULL, 'y', 150, 160, 170, 180, 190, 130, 200, 165, 'A'),
('PT', 'PROTHROMBIN TIME', 'HEMA', 0, 0, NULL, '', 400, 430, 460, 490, 520, 350, 550, 440, 'A'),
('CULT', 'CULTURE AND SENSITIVITY', 'MICRO', 0, 0, NULL, 'N', 900, 950, 1000, 1050, 1100, 800, 1150, 980, 'A'),
('ABG', 'ARTERIAL BLOOD GAS', 'CHEM', 1, 1, 5, 'Y', 1200, 1300, 1400, 1500, 1600, 1050, 1700, 1350, 'A'),
('BLDTX', 'BLOOD TRANSFUSION', 'BBANK', 1, 1, NULL, 'Y', 1500, 1600, 1700, 1800, 1900, 1300, 2000, 1650, 'A'),
('GLUC', 'CAPILLARY BLOOD GLUCOSE', 'CHEM', 1, 0, 3, '', 120, 130, 140, 150, 160, 100, 170, 135, 'A'),
('HBA1C', 'GLYCOSYLATED HEMOGLOBIN', 'CHEM', NULL, 1, 4, 'N', 850, 900, 950, 1000, 1050, 750, 1100, 920, 'A');

-- X-ray exams: fluoroscopy may be ordered up to three times.
INSERT INTO BUILD_FILE..tbCoXrayExam (XrayexamID, XrayExam, Isprocedure, Openquantity, MaxQty,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('XR001', 'CHEST PA', 0, 0, NULL, 450, 480, 520, 560, 600, 400, 650, 500, 'A'),
('XR002', 'CHEST PA AND LATERAL', 0, 0, NULL, 650, 700, 750, 800, 850, 580, 900, 720, 'A'),
('XR010', 'FLUOROSCOPY', 1, 1, 3, 1800, 1900, 2000, 2100, 2200, 1600, 2300, 1950, 'A'),
('XR011', 'PORTABLE CHEST (SERIAL)', 1, NULL, 2, 900, 950, 1000, 1050, 1100, 800, 1150, 980, 'A');

INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES
('S01', 'WHOLE BLOOD (EDTA)'),
('S02', 'SERUM'),
('S03', 'URINE'),
('S04', 'SPUTUM'),
('S05', 'PLASMA (CITRATE)'),
('S06', 'ARTERIAL BLOOD');

-- The prothrombin time and the profiles have no specimen of their own; the
-- culture can be run on three.
INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID, SortOrder) VALUES
('CBC', 'S01', 1),
('FBS', 'S02', 1),
('K', 'S02', 1),
('NA', 'S02', 1),
('CL', 'S02', 1),
('CHOL', 'S02', 1),
('TRIG', 'S02', 1),
('HDL', 'S02', 1),
('BT', 'S01', 1),
('ABG', 'S06', 1),
('GLUC', 'S01', 1),
('HBA1C', 'S01', 1),
('CULT', 'S01', 1),
('CULT', 'S03', 2),
('CULT', 'S04', 3);

-- Two profiles, the lipid profile and the electrolytes,
-- three members each.
INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ExamID, SortOrder) VALUES
('LIPID', 'CHOL', 1),
('LIPID', 'TRIG', 2),
('LIPID', 'HDL', 3),
('ELEC', 'NA', 1),
('ELEC', 'K', 2),
('ELEC', 'CL', 3);

INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, Specialization, Status) VALUES
('D001', 'Santiago', 'Emilio', 'Reyes', 'Internal Medicine', 'A'),
('D002', 'Navarro', 'Celia', 'Bautista', 'Pediatrics', 'A'),
('D003', 'Aquino', 'Rafael', 'Dominguez', 'General Surgery', 'A'),
('D004', 'Santos', 'Miguel', 'Lazaro', 'Cardiology', 'A'),
('D005', 'Ocampo', 'Lourdes', 'Villanueva', 'Obstetrics and Gynecology', 'A'),
('D006', 'O''Neill', 'Brendan', NULL, 'Anesthesiology', 'A'),
('D007', 'Velasco', 'Corazon', 'Mendoza', 'Nephrology', 'A'),
('D009', 'Ilagan', 'Ernesto', 'Cruz', 'Family Medicine', 'I');

-- Dr. Santiago has a fee list; Dr. Navarro's only fee is withdrawn and Dr.
-- Aquino's is free of charge, so neither offers one.
INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Amount, Status) VALUES
('D001', 'CONSULTATION', 500, 1),
('D001', 'DAILY VISIT', 350, 1),
('D002', 'CONSULTATION', 400, 0),
('D003', 'CHARITY CONSULTATION', 0, 1);

INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) VALUES
('D001', 'A', 500),
('D001', 'B', 750),
('D001', 'C', 1000),
('D001', 'D', 1250),
('D001', 'E', 1500),
('D001', 'OP', 400),
('D002', 'A', 400),
('D002', 'B', 600.5),
('D004', 'E', 2500);

-- Departments: the pharmacy's and the supply room's stock locations; the
-- laboratory and x-ray have none (one Null, one empty). A return is
-- credited under the pharmacy's or the supply room's credit code.
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, StockCardRevenueID) VALUES
('PH', 'PHARMACY', 'PHMAIN', 'PH'),
('CS', 'CENTRAL SUPPLY', 'CSR', 'CS'),
('PC', 'PHARMACY CREDIT', NULL, NULL),
('CC', 'CENTRAL SUPPLY CREDIT', NULL, NULL),
('ORPH', 'OR PHARMACY', 'ORPH', 'PH'),
('OX', 'OXYGEN', 'CSR', 'CS'),
('LB', 'LABORATORY', NULL, NULL),
('XR', 'X-RAY', '', NULL),
('US', 'ULTRASOUND', NULL, NULL),
('MD', 'DOCTORS FEE', NULL, NULL),
('IC', 'INTENSIVE CARE', NULL, NULL),
('NWX', 'NEXWALD WARD', NULL, NULL),
('QOVA', 'TARVISH WARD', NULL, NULL),
('NE', 'NEUROLOGY', NULL, NULL),
('ER', 'EMERGENCY ROOM', NULL, NULL);

-- Billing's own codes on a patient's bill besides the departments': the
-- room, the professional fees, the social-service and other discounts,
-- payments and the CDF applied.
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, StockCardRevenueID) VALUES
('RM', 'ROOM AND BOARD', NULL, NULL),
('PF', 'PROFESSIONAL FEE', NULL, NULL),
('SS', 'SOCIAL SERVICE DISCOUNT', NULL, NULL),
('DS', 'DISCOUNT', NULL, NULL),
('PY', 'PAYMENT', NULL, NULL),
('CP', 'CDF PAYMENT', NULL, NULL);

INSERT INTO BUILD_FILE..tbCoICURate (RevenueID, ItemID, ICURate) VALUES
('IC', 'ICU-MON', 1500),
('IC', 'ICU-VENT', 3250.75),
('LB', 'CBC', 450);

-- The receivable codes of the ward's charges (mode 1 entry, 2 revocation),
-- of receivable entry ("ICU", 3) and of cash assessment ("ERM", 1).
INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, SecondCode, Mode, ARCode) VALUES
('PH', 'NWX', '1', 'AR-PH-NWX'),
('PH', 'NWX', '2', 'AR-PH-NWX-R'),
('CS', 'NWX', '1', 'AR-CS-NWX'),
('LB', 'NWX', '1', 'AR-LB-NWX'),
('LB', 'ICU', '3', 'AR-LB-ICU'),
('LB', 'ERM', '1', 'AR-LB-ER'),
('XR', 'NWX', '1', NULL);

INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES
('PHMAIN', 'MAIN PHARMACY', 'P'),
('CSR', 'CENTRAL SUPPLY ROOM', 'C'),
('ORPH', 'OPERATING ROOM PHARMACY', NULL);

INSERT INTO INVENTORY..tbInvPNFList (ItemID, Description) VALUES
('PARA500', 'PARACETAMOL 500MG TABLET'),
('AMOX500', 'AMOXICILLIN 500MG CAPSULE'),
('CEFTX1G', 'CEFTRIAXONE 1G VIAL');
