-- Charge entry: the item master, the services, dosages, packages and the
-- earlier charges of the ward's patients.

-- Oxygen is charged as a service (its readings and tanks), never from the
-- supply room's stock; intensive care is one of the ward's departments.
UPDATE BUILD_FILE..tbCoRevenueCode SET LocationID = NULL, StockCardRevenueID = NULL WHERE RevenueID = 'OX';
INSERT INTO STATION..tbNurseChargingDepartments (RevenueID, SortOrder, Status) VALUES ('IC', 9, 'A');

-- Generics.
INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) VALUES
('G-PARA', 'PARACETAMOL', 'ANALGESIC'),
('G-AMOX', 'AMOXICILLIN', 'ANTIBIOTIC'),
('G-CEFT', 'CEFTRIAXONE', 'ANTIBIOTIC'),
('G-MEFE', 'MEFENAMIC ACID', 'ANALGESIC');

-- Medicines (pharmacy) and supplies (central supply); codes that begin with
-- digits are found as typed, others through the pick-list. MEFE500 is not on the
-- national formulary, INSULINR is no longer issued, GLOVES-M is out of stock.
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, GenericID, Status, SellingPriceIn, SellingPriceOut, AverageCost) VALUES
('10001', 'ASCORBIC ACID 500MG TABLET', 'TAB', NULL, 0, 3, 3, 1),
('50001', 'ISOPROPYL ALCOHOL 70% 500ML', 'BTL', NULL, 0, 95, 95, 50),
('PARA500', 'PARACETAMOL 500MG TABLET', 'TAB', 'G-PARA', 0, 5, 4.50, 2),
('AMOX500', 'AMOXICILLIN 500MG CAPSULE', 'CAP', 'G-AMOX', 0, 12.50, 11, 6),
('CEFTX1G', 'CEFTRIAXONE 1G VIAL', 'VIAL', 'G-CEFT', 0, 360, 340, 180),
('MEFE500', 'MEFENAMIC ACID 500MG CAPSULE', 'CAP', 'G-MEFE', 0, 8, 7.50, 3),
('INSULINR', 'INSULIN REGULAR 100IU/ML VIAL', 'VIAL', NULL, 1, 490, 470, 300),
('GAUZE44', 'GAUZE PAD 4X4 STERILE', 'PC', NULL, 0, 15, 15, 7),
('GAUZEROL', 'GAUZE ROLL 2 INCHES', 'ROLL', NULL, 0, 25, 25, 12),
('IVSET', 'IV SET, MACRO DRIP', 'SET', NULL, 0, 185, 185, 90),
('SYR-3CC', 'DISPOSABLE SYRINGE 3CC', 'PC', NULL, 0, 10, 10, 4),
('GLOVES-M', 'EXAMINING GLOVES MEDIUM', 'PAIR', NULL, 0, 12, 12, 5),
('PH-EPO', 'EPOETIN ALFA 4000 IU PFS', 'PFS', NULL, 0, 1600, 1550, 900),
('IRON-SUC', 'IRON SUCROSE 100MG/5ML AMPULE', 'AMP', NULL, 0, 950, 900, 500),
('HD-KIT', 'HEMODIALYSIS KIT', 'KIT', NULL, 0, 2600, 2600, 1500);

INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand) VALUES
('PHMAIN', '10001', 300),
('CSR', '50001', 40),
('PHMAIN', 'PARA500', 500),
('PHMAIN', 'AMOX500', 200),
('PHMAIN', 'CEFTX1G', 40),
('PHMAIN', 'MEFE500', 100),
('PHMAIN', 'INSULINR', 10),
('CSR', 'GAUZE44', 300),
('CSR', 'GAUZEROL', 80),
('CSR', 'IVSET', 25),
('CSR', 'SYR-3CC', 150),
('CSR', 'GLOVES-M', 0),
('PHMAIN', 'PH-EPO', 30),
('PHMAIN', 'IRON-SUC', 30),
('CSR', 'HD-KIT', 20);

INSERT INTO INVENTORY..tbInvRoomClassPrice (ItemID, RoomClassID, SellingPrice) VALUES
('CEFTX1G', 'D', 420),
('PARA500', 'D', 6);

-- The departments' services, by class A to H (H is the HMO rate).
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('NWX-NEB', 'NEBULIZATION', 'NWX', '0', 175, 200, 225, 250, 275, 150, 300, 180, 'A'),
('NWX-IVINS', 'IV INSERTION', 'NWX', '0', 250, 275, 300, 325, 350, 200, 375, 260, 'A'),
('NWX-CBG', 'CAPILLARY BLOOD GLUCOSE MONITORING', 'NWX', '0', 75, 80, 85, 90, 95, 60, 100, 70, 'A'),
('NWX-FOLEY', 'FOLEY CATHETER INSERTION', 'NWX', '0', 650, 675, 700, 725, 750, 500, 800, 600, 'A'),
('OX-TANK-01', 'OXYGEN TANK (PER TANK)', 'OX', '0', 1200, 1250, 1300, 1350, 1400, 1000, 1500, 1100, 'A'),
('OX-PSI', 'OXYGEN BY PRESSURE (PER 100 PSI)', 'OX', '0', 200, 200, 200, 200, 200, 150, 220, 180, 'A'),
('OX-PIPE', 'OXYGEN, PIPE-IN (PER HOUR)', 'OX', '1', 100, 110, 120, 130, 140, 80, 150, 95, 'A'),
('ICU-MON', 'ICU CARDIAC MONITORING', 'IC', '0', 1000, 1100, 1200, 1300, 1400, 800, 1500, 950, 'A'),
('ICU-VENT', 'MECHANICAL VENTILATOR (PER DAY)', 'IC', '0', 2500, 2600, 2700, 2800, 2900, 2000, 3000, 2400, 'A'),
('NWX-IO', 'INTAKE AND OUTPUT MONITORING', 'NWX', '0', 200, 210, 220, 230, 240, 180, 250, 190, 'A'),
('NWX-ECG', 'ECG TRACING AT BEDSIDE', 'NWX', '0', 500, 520, 540, 560, 580, 450, 600, 480, 'A'),
('NWX-DRESS', 'WOUND DRESSING, SMALL', 'NWX', '0', 150, 160, 170, 180, 190, 130, 200, 140, 'A'),
('NWX-NGT', 'NASOGASTRIC TUBE INSERTION', 'NWX', '0', 450, 470, 490, 510, 530, 400, 550, 430, 'A'),
('QOVA-NEB', 'NEBULIZATION', 'QOVA', '0', 175, 200, 225, 250, 275, 150, 300, 180, 'A');

INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES
('OD', 'ONCE A DAY', 1),
('BID', 'TWICE A DAY', 2),
('TID', 'THREE TIMES A DAY', 3),
('QID', 'FOUR TIMES A DAY', 4),
('Q6', 'EVERY 6 HOURS', 4);

-- Receivable codes of the ward's services and oxygen.
INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, SecondCode, Mode, ARCode) VALUES
('NWX', 'NWX', '1', 'AR-NWX'),
('NWX', 'NWX', '2', 'AR-NWX-R'),
('OX', 'NWX', '1', 'AR-OX'),
('OX', 'NWX', '2', 'AR-OX-R'),
('IC', 'NWX', '1', 'AR-IC'),
('CS', 'NWX', '2', 'AR-CS-NWX-R');

-- Packages: each has a medicine (with its dosage), a supply and a service.
INSERT INTO STATION..tbNurseAdmPackage (PackageID, Description, GrossAmount, Status) VALUES
('AP01', 'NORMAL DELIVERY PACKAGE', 18500, 1),
('AP02', 'CATARACT SURGERY PACKAGE', 32000, 1),
('AP03', 'DENGUE CARE PACKAGE', 9500, 1);
INSERT INTO STATION..tbNurseAdmPackageItem (PackageID, SortOrder, ItemID, RevenueID, Description, Quantity, Amount, DosageID) VALUES
('AP01', 1, 'AMOX500', 'PH', 'AMOXICILLIN 500MG CAPSULE', 21, 262.50, 'TID'),
('AP01', 2, 'IVSET', 'CS', 'IV SET, MACRO DRIP', 1, 185, ''),
('AP01', 3, 'NWX-IVINS', 'NWX', 'IV INSERTION', 1, 250, ''),
('AP02', 1, 'CEFTX1G', 'PH', 'CEFTRIAXONE 1G VIAL', 2, 720, 'OD'),
('AP02', 2, 'GAUZE44', 'CS', 'GAUZE PAD 4X4 STERILE', 10, 150, ''),
('AP02', 3, 'NWX-NEB', 'NWX', 'NEBULIZATION', 2, 350, ''),
('AP03', 1, 'PARA500', 'PH', 'PARACETAMOL 500MG TABLET', 12, 60, 'QID'),
('AP03', 2, 'SYR-3CC', 'CS', 'DISPOSABLE SYRINGE 3CC', 6, 60, ''),
('AP03', 3, 'NWX-CBG', 'NWX', 'CAPILLARY BLOOD GLUCOSE MONITORING', 4, 300, ''),
('AP03', 4, 'GAUZEROL', 'CS', 'GAUZE ROLL 2 INCHES', 0, 0, '');

-- A list-cost patient (admission type 9).
UPDATE PATIENT_DATA..tbPatient2 SET AdmissiontypeID = '9' WHERE IDNum = '261116';

-- Earlier slips of 261110: a supply, a service with its reversal, an oxygen
-- tank still open with its computed consumption ("AUTO"). At fixed times
-- before the charges' morning of the 14th (9:30 AM), not counted back from
-- the moment the database is built: a tank opened after the closing time the
-- nurse is given would charge no consumption.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID) VALUES
('C099990A', 'CSR', 'GAUZE44', 4, '2026-12-12 07:30:00', '261110', '104220', 60, 'SNURSE', '', '310', 'CS', '', 'I', '');
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
    Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName, PackageID,
    LocationID, DosageID, EntryMode, SupervisorID, Remarks) VALUES
('104220', '261110', 'GAUZE44', 60, 4, '2026-12-12 07:30:00', 'CS', 'X', 'SNURSE', 'GAUZE PAD 4X4 STERILE', 'I', 'D', '310', 'NWX', '', 'C099990A', 'AR-CS-NWX', '', '', 'CSR', '', '', '', ''),
('104220', '261110', 'NWX-NEB', 200, 1, '2026-12-12 07:30:00', 'NWX', 'X', 'SNURSE', 'NEBULIZATION', 'I', 'D', '310', 'NWX', '', 'C099990A', 'AR-NWX', '', '', '', '', '', '', ''),
('104220', '261110', 'NWX-NEB', -200, -1, '2026-12-12 08:30:00', 'NWX', 'X', 'CNURSE', 'NEBULIZATION', 'I', 'C', '310', 'NWX', '', 'C099990A', 'AR-NWX-R', '', '', '', '', '', 'CNURSE', 'Allowed'),
('104220', '261110', 'OX-TANK-01', 1200, 1, '2026-12-13 03:30:00', 'OX', 'X', 'SNURSE', 'OXYGEN TANK (PER TANK)', 'I', 'D', '310', 'NWX', '', 'C099991A', 'AR-OX', '', '', '', '', '', '', ''),
('104220', '261110', 'OX-TANK-01', 0, 0, '2026-12-14 03:30:00', 'OX', 'X', 'AUTO', 'OXYGEN TANK (PER TANK) (CONSUMPTION)', 'I', 'D', '310', 'NWX', '', 'C099991A', '', '', '', '', '', 'AUTO', '', '');
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) VALUES
('C099990A', '261110', 'CS', 'GAUZE44', 4, 60, '2026-12-12 07:30:00', 'SNURSE'),
('C099990A', '261110', 'NWX', 'NWX-NEB', 1, 200, '2026-12-12 07:30:00', 'SNURSE'),
('C099990A', '261110', 'NWX', 'NWX-NEB', -1, -200, '2026-12-12 08:30:00', 'CNURSE'),
('C099991A', '261110', 'OX', 'OX-TANK-01', 1, 1200, '2026-12-13 03:30:00', 'SNURSE');
INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, ItemID, RefNum, Status, OpeningTime, OpenBy, Quantity, Amount) VALUES
('NWX', '104220', '261110', 'OX-TANK-01', 'C099991A', 1, '2026-12-13 03:30:00', 'SNURSE', 1, 1200);

-- Pressure readings: tank 100 goes on from 1500 (it began at 1800);
-- tank 200 is used up.
INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR, IDNum, RefNum, Quantity, Amount, UserID, StationID) VALUES
('OX-PSI', '100', '2026-12-12 17:30:00', 2000, 1800, '261110', 'C099983A', 200, 400, 'SNURSE', 'NWX'),
('OX-PSI', '100', '2026-12-13 13:30:00', 1800, 1500, '261110', 'C099984A', 300, 600, 'SNURSE', 'NWX'),
('OX-PSI', '200', '2026-12-13 23:30:00', 500, 0, '261110', 'C099985A', 500, 1000, 'SNURSE', 'NWX');
