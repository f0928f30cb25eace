-- The ward's catalogues: stations, rooms by class, civil statuses, manners of
-- admission, diets, companies, packages and the hospitals patients are
-- transferred to.

INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES
('NWX', 'Nexwald Ward', 'A'),
('QOVA', 'Tarvish Ward', 'A'),
('SRW', 'Sorrel Ward', 'A'),
('ICU', 'Intensive Care Unit', 'A'),
('ER', 'Emergency Room', 'A'),
('OPD', 'Out-Patient Department', 'A'),
('OBW', 'Obstetrics Ward', 'I');

INSERT INTO BUILD_FILE..tbCoAccomodation (AccomodationID, Description) VALUES
('SU', 'SUITE'),
('PR', 'PRIVATE'),
('SP', 'SEMI-PRIVATE'),
('WD', 'WARD'),
('IS', 'ISOLATION'),
('IC', 'INTENSIVE CARE'),
('ER', 'EMERGENCY');

INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, AccomodationID, RoomRate, Status) VALUES
('301', 'NWX', 'E', 'SU', '6500.00', 'A'),
('302', 'NWX', 'E', 'SU', '6500.00', 'A'),
('303', 'NWX', 'D', 'PR', '4200.00', 'A'),
('304', 'NWX', 'D', 'PR', '4200.00', 'A'),
('305', 'NWX', 'D', 'PR', '4200.00', 'A'),
('306', 'NWX', 'D', 'PR', '4200.00', 'A'),
('307', 'NWX', 'D', 'PR', '4200.00', 'A'),
('308', 'NWX', 'D', 'PR', '4200.00', 'A'),
('309', 'NWX', 'D', 'PR', '4200.00', 'A'),
('310', 'NWX', 'D', 'PR', '4200.00', 'A'),
('311', 'NWX', 'D', 'PR', '4450.50', 'A'),
('312-A', 'NWX', 'C', 'SP', '2450.50', 'A'),
('312-B', 'NWX', 'C', 'SP', '2450.50', 'A'),
('314-A', 'NWX', 'C', 'SP', '2450.50', 'A'),
('314-B', 'NWX', 'C', 'SP', '2450.50', 'A'),
('315-A', 'NWX', 'C', 'SP', '2450.50', 'A'),
('315-B', 'NWX', 'C', 'SP', '2450.50', 'A'),
('320-1', 'NWX', 'B', 'WD', '1200.00', 'A'),
('320-2', 'NWX', 'B', 'WD', '1200.00', 'A'),
('320-3', 'NWX', 'B', 'WD', '1200.00', 'A'),
('320-4', 'NWX', 'B', 'WD', '1200.00', 'A'),
('320-5', 'NWX', 'B', 'WD', '1200.00', 'A'),
('320-6', 'NWX', 'B', 'WD', '1200.00', 'A'),
('321-1', 'NWX', 'B', 'WD', '1200.00', 'A'),
('321-2', 'NWX', 'B', 'WD', '1200.00', 'A'),
('321-3', 'NWX', 'B', 'WD', '1200.00', 'A'),
('321-4', 'NWX', 'B', 'WD', '1200.00', 'A'),
('316-ISO', 'NWX', 'G', 'IS', '5200.00', 'A'),
('317-A', 'NWX', 'C', 'SP', '2450.50', 'A'),
('317-B', 'NWX', 'C', 'SP', '2450.50', 'A'),
('322-1', 'NWX', 'B', 'WD', '1200.00', 'A'),
('322-2', 'NWX', 'B', 'WD', '1200.00', 'A'),
('322-3', 'NWX', 'B', 'WD', '1200.00', 'A'),
('322-4', 'NWX', 'B', 'WD', '1200.00', 'A'),
('322-5', 'NWX', 'B', 'WD', '1200.00', 'A'),
('322-6', 'NWX', 'B', 'WD', '1200.00', 'A'),
('401', 'QOVA', 'D', 'PR', '4100.00', 'A'),
('402', 'QOVA', 'D', 'PR', '4100.00', 'A'),
('403', 'QOVA', 'D', 'PR', '4100.00', 'A'),
('404', 'QOVA', 'D', 'PR', '4100.00', 'A'),
('410-1', 'QOVA', 'B', 'WD', '1150.00', 'A'),
('410-2', 'QOVA', 'B', 'WD', '1150.00', 'A'),
('410-3', 'QOVA', 'B', 'WD', '1150.00', 'A'),
('501', 'SRW', 'D', 'PR', '3900.00', 'A'),
('502', 'SRW', 'D', 'PR', '3900.00', 'A'),
('ICU-1', 'ICU', 'G', 'IC', '8500.00', 'A'),
('ICU-2', 'ICU', 'G', 'IC', '8500.00', 'A'),
('ICU-3', 'ICU', 'G', 'IC', '8500.00', 'A'),
('ER-1', 'ER', 'A', 'ER', '0', 'A'),
('ER-2', 'ER', 'A', 'ER', '0', 'A'),
('ER-3', 'ER', 'A', 'ER', '0', 'A'),
('ER-4', 'ER', 'A', 'ER', '0', 'A'),
('313', 'NWX', 'D', 'PR', '4200.00', 'I');

INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) VALUES
('S', 'SINGLE'),
('M', 'MARRIED'),
('W', 'WIDOW/WIDOWER'),
('SP', 'SEPARATED'),
('C', 'CHILD');

INSERT INTO BUILD_FILE..tbCoHowAdmitted (HowAdmittedID, Description) VALUES
('1', 'WALK-IN'),
('2', 'FROM EMERGENCY ROOM'),
('3', 'FROM OUT-PATIENT CLINIC'),
('4', 'TRANSFERRED FROM ANOTHER HOSPITAL'),
('5', 'BY AMBULANCE');

INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES
('1', 'REGULAR DIET'),
('2', 'SOFT DIET'),
('3', 'LOW SALT, LOW FAT DIET'),
('4', 'DIABETIC DIET 1800 KCAL'),
('5', 'NPO'),
('6', 'CLEAR LIQUIDS'),
('7', 'RENAL DIET'),
('8', NULL);

INSERT INTO BUILD_FILE..TBCOCOMPANY (ACCOUNTNUM, COMPANY) VALUES
('C0101', 'MERIDIAN HEALTH CARE (HMO)'),
('C0102', 'ARCALA MUTUAL HEALTH PLAN'),
('C0103', 'NEXWALD CITY GOVERNMENT'),
('C0104', 'PORTSIDE SHIPPING CORP.'),
('C0105', NULL);

INSERT INTO BUILD_FILE..tbExecPackageCode (PackageID, Description) VALUES
('EX01', 'EXECUTIVE CHECK-UP GOLD'),
('EX02', 'EXECUTIVE CHECK-UP SILVER');

INSERT INTO BUILD_FILE..tbCoADmPackage (PackageID, Package) VALUES
('AP01', 'NORMAL DELIVERY PACKAGE'),
('AP02', 'CATARACT SURGERY PACKAGE'),
('AP03', 'DENGUE CARE PACKAGE');

INSERT INTO BUILD_FILE..tbcoHospital (HospitalID, HospitalName) VALUES
('H001', 'SAINT ADRIAN MEDICAL CENTER'),
('H002', 'SAINT AGATHA HOSPITAL'),
('H003', 'SAINT AUGUSTINE GENERAL HOSPITAL'),
('H004', 'NEXWALD CITY HOSPITAL'),
('H005', 'NEXWALD HEART INSTITUTE'),
('H006', 'CALDER PROVINCIAL HOSPITAL'),
('H007', 'PORTSIDE MEDICAL CENTER'),
('H008', 'ST. JUDE 100% CHARITY CLINIC'),
('H009', 'MERCY_CARE HOSPITAL'),
('H010', NULL);
