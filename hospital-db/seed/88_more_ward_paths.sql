-- Patients whose stay leads down a path no other patient reaches:
--   261133  keeps the intensive-care room it came from (a maintained room
--           still kept, 'A') and has nothing pending, so a room transfer goes
--           through and closes the kept room;
--   261134  has nothing pending and no remote-control charge, so the discharge
--           order opens; its only obstacle to sending it is an intensive-care
--           monitoring assessment not paid yet;
--   261207, 261208  discharged last month, billing has not invoiced them; the
--           ward posted late charges to both before: a medicine with its
--           dosage, a supply, a service, an oxygen reading by pressure, and a
--           service reversed the same day.

-- Two more semi-private rooms of the ward.
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, AccomodationID, RoomRate, Status) VALUES
('319-A', 'NWX', 'C', 'SP', '2450.50', 'A'),
('319-B', 'NWX', 'C', 'SP', '2450.50', 'A');

INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatusID, Address, BloodType, Nationality, Religion, SpouseName, FatherName, MotherName, AccountNum, BirthPlace) VALUES
('104243', 'GONZAGA', 'LEONARDO', 'PASCUAL', 'M', '1959-08-21 00:00:00', 'M', '14 Anahaw St., Nexwald City', 'O+', 'FILIPINO', 'ROMAN CATHOLIC', 'MRS. GONZAGA', 'FATHER OF LEONARDO', 'MOTHER OF LEONARDO', '104243', 'NEXWALD CITY'),
('104244', 'HERRERA', 'CONSUELO', 'MAGBANUA', 'F', '1968-02-17 00:00:00', 'M', '6 Balete St., Calder', 'B+', 'FILIPINO', 'ROMAN CATHOLIC', 'MR. HERRERA', 'FATHER OF CONSUELO', 'MOTHER OF CONSUELO', '104244', 'CALDER'),
('104307', 'IBARRA', 'FELICIDAD', 'TOLENTINO', 'F', '1955-05-09 00:00:00', 'W', '10 Mabolo St., Portside', 'A+', 'FILIPINO', 'ROMAN CATHOLIC', 'MR. IBARRA', 'FATHER OF FELICIDAD', 'MOTHER OF FELICIDAD', '104307', 'PORTSIDE'),
('104308', 'JACINTO', 'EDGARDO', 'LUMBERA', 'M', '1974-10-28 00:00:00', 'M', '55 Kamagong St., Nexwald City', 'O-', 'FILIPINO', 'ROMAN CATHOLIC', 'MRS. JACINTO', 'FATHER OF EDGARDO', 'MOTHER OF EDGARDO', '104308', 'NEXWALD CITY');

INSERT INTO PATIENT_DATA..tbMaster2 (Hospnum, Philhealth, PhilhealthNo) VALUES
('104243', '1', '12-0104243-5'),
('104244', '0', NULL),
('104307', '1', '12-0104307-5'),
('104308', '0', NULL);

INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, AccountNumII, AdmDate, DcrDate, RoomID, StationID, BillingDate, Age, HowAdmittedID, AttendingDr1, AttendingDr2, AdmittingDr, StationAcknowledged, AcknowledgedBy) VALUES
('261133', '104243', '104243', NULL, '2026-12-08 15:20:00', NULL, '319-A', 'NWX', NULL, '67 Y', '2', 'D005', NULL, 'D005', '2026-12-11 09:40:00', 'SNURSE'),
('261134', '104244', '104244', NULL, '2026-12-11 13:10:00', NULL, '319-B', 'NWX', NULL, '58 Y', '1', 'D004', NULL, 'D004', '2026-12-11 13:35:00', 'SNURSE');

INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate, RoomID, StationID, BillingDate, Age, HowAdmittedID, AttendingDr1, AttendingDr2, AdmittingDr, StationAcknowledged, AcknowledgedBy, LateCharges, IsReceivableUpdate, ResultID, DispositionID, DischargedBy) VALUES
('261207', '104307', '104307', '2026-11-22 10:00:00', '2026-11-27 11:30:00', '311', 'NWX', NULL, '71 Y', '2', 'D001', NULL, 'D001', '2026-11-22 10:20:00', 'SNURSE', 1, 1, '2', '1', 'SNURSE'),
('261208', '104308', '104308', '2026-11-24 08:30:00', '2026-11-29 09:45:00', '306', 'NWX', NULL, '52 Y', '1', 'D002', NULL, 'D002', '2026-11-24 08:50:00', 'SNURSE', 1, 1, '2', '1', 'SNURSE');

INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, OkeyWX, PatientsMed, transplantID, dialysisID, VIP, PackageID, PHICMembership, AdmissiontypeID, OkeyLab, OkeyXray, OkeyUltra, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyPH, OkeyCS, okeymri, okeymammo) VALUES
('261133', '1', 1, 0, '0', '0', 0, NULL, 'MEMBER', 'PHIC', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
('261134', '1', 1, 0, '0', '0', 0, NULL, NULL, 'PAY', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
('261207', '1', 1, 0, '0', '0', 0, NULL, 'MEMBER', 'PHIC', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, NULL, NULL),
('261208', '1', 1, 0, '0', '0', 0, NULL, NULL, 'PAY', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, NULL, NULL);

INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, AdmittingImpression, Height, Weight, FinalDiagnosis, Precautions) VALUES
('261133', 'ACUTE MYOCARDIAL INFARCTION, STABLE AFTER ICU CARE', 'CHEST PAIN', 'AMI', '168', '76', NULL, NULL),
('261134', 'ACUTE PANCREATITIS', 'EPIGASTRIC PAIN RADIATING TO THE BACK', 'PANCREATITIS', '157', '63', 'ACUTE PANCREATITIS, MILD', NULL),
('261207', 'COMMUNITY ACQUIRED PNEUMONIA', 'COUGH AND FEVER', 'CAP', '150', '52', 'COMMUNITY ACQUIRED PNEUMONIA', NULL),
('261208', 'ACUTE GASTROENTERITIS', 'DIARRHEA', 'AGE', '170', '74', 'ACUTE GASTROENTERITIS', NULL);

-- 261133 came up from intensive care on the 11th and still keeps ICU-3.
INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RoomRate, RequestDate, RequestedBy, RecordStatus, ProcessedBy, ProcessDate) VALUES
('261133', '104243', 'ICU-3', '319-A', 'ICU', 'NWX', '2450.50', '2026-12-11 09:00:00', 'ICUNURSE', 'C', 'SNURSE', '2026-12-11 09:40:00');
INSERT INTO PATIENT_DATA..tbMaintainedRoom (IDNum, OldRoomID, StationID, RoomRate, Status, CreatedBy, CreatedOn) VALUES
('261133', 'ICU-3', 'ICU', '8500.00', 'A', 'CNURSE', '2026-12-11 09:40:00');

-- 261134's intensive-care monitoring, assessed and not paid yet.
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus, HospNum, PatientName, UserID, Status) VALUES
('400103', '261134', 'IC', 'ICU-MON', 1, 1500, '2026-12-13 11:00:00', 'A', '104244', 'HERRERA, CONSUELO MAGBANUA', 'SNURSE', NULL);

-- The earlier late charges, each slip of the receivable series: a medicine
-- with its dosage and a supply from their stock rooms (stock card), a
-- service, an oxygen reading of tank 300 and a service posted and reversed.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID) VALUES
('199951', 'PHMAIN', 'AMOX500', 21, '2026-11-28 09:00:00', '261207', '104307', 262.50, 'SNURSE', 'TID', '311', 'PH', '', 'I', ''),
('199951', 'CSR', 'IVSET', 1, '2026-11-28 09:00:00', '261207', '104307', 185, 'SNURSE', '', '311', 'CS', '', 'I', ''),
('199953', 'PHMAIN', 'PARA500', 12, '2026-11-30 08:00:00', '261208', '104308', 60, 'CNURSE', 'QID', '306', 'PH', '', 'I', ''),
('199953', 'CSR', 'GAUZE44', 4, '2026-11-30 08:00:00', '261208', '104308', 60, 'CNURSE', '', '306', 'CS', '', 'I', '');
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
    Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName, PackageID,
    LocationID, DosageID, EntryMode, SupervisorID, Remarks) VALUES
('104307', '261207', 'AMOX500', 262.50, 21, '2026-11-28 09:00:00', 'PH', 'X', 'SNURSE', 'AMOXICILLIN 500MG CAPSULE', 'I', 'D', '311', 'NWX', '', '199951', 'AR-PH-NWX', '', '', 'PHMAIN', 'TID', '', '', ''),
('104307', '261207', 'IVSET', 185, 1, '2026-11-28 09:00:00', 'CS', 'X', 'SNURSE', 'IV SET, MACRO DRIP', 'I', 'D', '311', 'NWX', '', '199951', 'AR-CS-NWX', '', '', 'CSR', '', '', '', ''),
('104307', '261207', 'NWX-IVINS', 250, 1, '2026-11-28 09:00:00', 'NWX', 'X', 'SNURSE', 'IV INSERTION', 'I', 'D', '311', 'NWX', '', '199951', 'AR-NWX', '', '', '', '', '', '', ''),
('104307', '261207', 'OX-PSI', 600, 3, '2026-11-28 09:05:00', 'OX', 'X', 'SNURSE', 'OXYGEN BY PRESSURE (PER 100 PSI)', 'I', 'D', '311', 'NWX', '', '199952', 'AR-OX', '', '', '', '', '', '', ''),
('104307', '261207', 'NWX-NEB', 200, 1, '2026-11-28 09:05:00', 'NWX', 'X', 'SNURSE', 'NEBULIZATION', 'I', 'D', '311', 'NWX', '', '199952', 'AR-NWX', '', '', '', '', '', '', ''),
('104307', '261207', 'NWX-NEB', -200, -1, '2026-11-28 10:15:00', 'NWX', 'X', 'CNURSE', 'NEBULIZATION', 'I', 'C', '311', 'NWX', '', '199952', 'AR-NWX-R', '', '', '', '', '', 'CNURSE', 'Allowed'),
('104308', '261208', 'PARA500', 60, 12, '2026-11-30 08:00:00', 'PH', 'X', 'CNURSE', 'PARACETAMOL 500MG TABLET', 'I', 'D', '306', 'NWX', '', '199953', 'AR-PH-NWX', '', '', 'PHMAIN', 'QID', '', '', ''),
('104308', '261208', 'GAUZE44', 60, 4, '2026-11-30 08:00:00', 'CS', 'X', 'CNURSE', 'GAUZE PAD 4X4 STERILE', 'I', 'D', '306', 'NWX', '', '199953', 'AR-CS-NWX', '', '', 'CSR', '', '', '', ''),
('104308', '261208', 'NWX-CBG', 75, 1, '2026-11-30 08:00:00', 'NWX', 'X', 'CNURSE', 'CAPILLARY BLOOD GLUCOSE MONITORING', 'I', 'D', '306', 'NWX', '', '199953', 'AR-NWX', '', '', '', '', '', '', ''),
('104308', '261208', 'OX-PSI', 400, 2, '2026-11-30 08:10:00', 'OX', 'X', 'CNURSE', 'OXYGEN BY PRESSURE (PER 100 PSI)', 'I', 'D', '306', 'NWX', '', '199954', 'AR-OX', '', '', '', '', '', '', ''),
('104308', '261208', 'NWX-IVINS', 250, 1, '2026-11-30 08:10:00', 'NWX', 'X', 'CNURSE', 'IV INSERTION', 'I', 'D', '306', 'NWX', '', '199954', 'AR-NWX', '', '', '', '', '', '', ''),
('104308', '261208', 'NWX-IVINS', -250, -1, '2026-11-30 11:00:00', 'NWX', 'X', 'CNURSE', 'IV INSERTION', 'I', 'C', '306', 'NWX', '', '199954', 'AR-NWX-R', '', '', '', '', '', 'CNURSE', 'Allowed');
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) VALUES
('199951', '261207', 'PH', 'AMOX500', 21, 262.50, '2026-11-28 09:00:00', 'SNURSE'),
('199951', '261207', 'CS', 'IVSET', 1, 185, '2026-11-28 09:00:00', 'SNURSE'),
('199951', '261207', 'NWX', 'NWX-IVINS', 1, 250, '2026-11-28 09:00:00', 'SNURSE'),
('199952', '261207', 'OX', 'OX-PSI', 3, 600, '2026-11-28 09:05:00', 'SNURSE'),
('199952', '261207', 'NWX', 'NWX-NEB', 1, 200, '2026-11-28 09:05:00', 'SNURSE'),
('199952', '261207', 'NWX', 'NWX-NEB', -1, -200, '2026-11-28 10:15:00', 'CNURSE'),
('199953', '261208', 'PH', 'PARA500', 12, 60, '2026-11-30 08:00:00', 'CNURSE'),
('199953', '261208', 'CS', 'GAUZE44', 4, 60, '2026-11-30 08:00:00', 'CNURSE'),
('199953', '261208', 'NWX', 'NWX-CBG', 1, 75, '2026-11-30 08:00:00', 'CNURSE'),
('199954', '261208', 'OX', 'OX-PSI', 2, 400, '2026-11-30 08:10:00', 'CNURSE'),
('199954', '261208', 'NWX', 'NWX-IVINS', 1, 250, '2026-11-30 08:10:00', 'CNURSE'),
('199954', '261208', 'NWX', 'NWX-IVINS', -1, -250, '2026-11-30 11:00:00', 'CNURSE');
INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR, IDNum, RefNum, Quantity, Amount, UserID, StationID) VALUES
('OX-PSI', '300', '2026-11-28 09:05:00', 1800, 1500, '261207', '199952', 300, 600, 'SNURSE', 'NWX'),
('OX-PSI', '300', '2026-11-30 08:10:00', 1500, 1300, '261208', '199954', 200, 400, 'CNURSE', 'NWX');
