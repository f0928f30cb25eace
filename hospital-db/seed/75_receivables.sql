-- Discharged patients of the ward for the receivable update: late charges
-- pending, billed but not invoiced, invoiced, on cash basis, billed and on
-- cash basis, and a discharged emergency-room visit.
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatusID, Address, BloodType, Nationality, Religion, AccountNum, BirthPlace) VALUES
('104301', 'DELA PAZ', 'ROSARIO', 'VILLA', 'F', '1950-04-02 00:00:00', 'M', '3 Luna St., Nexwald City', 'O+', 'FILIPINO', 'ROMAN CATHOLIC', '104301', 'NEXWALD CITY'),
('104302', 'DELA CRUZ', 'PEDRO', 'SAMSON', 'M', '1972-09-15 00:00:00', 'M', '18 Bonifacio St., Calder', 'A+', 'FILIPINO', 'ROMAN CATHOLIC', 'C0101', 'CALDER'),
('104303', 'DELGADO', 'LUZ', 'RAMOS', 'F', '1980-01-20 00:00:00', 'S', '9 Aguinaldo St., Calder', 'B+', 'FILIPINO', 'ROMAN CATHOLIC', '104303', 'CALDER'),
('104304', 'DELOS SANTOS', 'MARIO', 'CRUZ', 'M', '1966-06-06 00:00:00', 'M', '21 Quezon Ave., Nexwald City', 'AB+', 'FILIPINO', 'ROMAN CATHOLIC', '104304', 'NEXWALD CITY'),
('104305', 'DEL ROSARIO', 'CARMEN', 'LIM', 'F', '1990-12-25 00:00:00', 'S', '5 Roxas Blvd., Calder', 'O-', 'FILIPINO', 'ROMAN CATHOLIC', '104305', 'CALDER'),
('104306', 'DEOCAMPO', 'ELENA', 'TAN', 'F', '1988-03-03 00:00:00', 'S', '2 Magsaysay St., Calder', 'A-', 'FILIPINO', 'ROMAN CATHOLIC', '104306', 'CALDER');

INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate, RoomID, StationID, BillingDate, Age, HowAdmittedID, AttendingDr1, AttendingDr2, AdmittingDr, StationAcknowledged, AcknowledgedBy, LateCharges, IsReceivableUpdate) VALUES
('261201', '104301', '104301', '2026-12-01 09:00:00', '2026-12-10 10:00:00', '301', 'NWX', NULL, '76 Y', '2', 'D001', 'D002', 'D001', '2026-12-01 09:30:00', 'SNURSE', 1, 1),
('261202', '104302', 'C0101', '2026-11-20 09:00:00', '2026-12-08 10:00:00', '302', 'NWX', '2026-12-09 08:00:00', '54 Y', '1', 'D003', NULL, 'D003', '2026-11-20 09:30:00', 'SNURSE', 0, 1),
('261203', '104303', '104303', '2026-11-15 09:00:00', '2026-12-05 10:00:00', '303', 'NWX', '2026-12-06 08:00:00', '46 Y', '1', 'D004', NULL, 'D004', '2026-11-15 09:30:00', 'SNURSE', 0, 0),
('261204', '104304', '104304', '2026-11-25 09:00:00', '2026-12-07 10:00:00', '304', 'NWX', NULL, '60 Y', '2', 'D005', NULL, 'D005', '2026-11-25 09:30:00', 'SNURSE', 0, 1),
('261205', '104305', '104305', '2026-11-28 09:00:00', '2026-12-06 10:00:00', '305', 'NWX', '2026-12-07 08:00:00', '35 Y', '1', 'D006', NULL, 'D006', '2026-11-28 09:30:00', 'SNURSE', 0, 1);

INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, OkeyWX, PatientsMed, transplantID, dialysisID, VIP, PHICMembership, AdmissiontypeID, OkeyLab, OkeyXray, OkeyUltra, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyPH, OkeyCS) VALUES
('261201', '3', 1, 0, '0', '0', 0, 'MEMBER', 'PHIC', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
('261202', NULL, 1, 0, '0', '0', 0, NULL, NULL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
('261203', NULL, 1, 0, '0', '0', 0, NULL, NULL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
('261204', NULL, 0, 0, '0', '0', 0, NULL, NULL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
('261205', NULL, 1, 0, '0', '0', 0, NULL, NULL, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1);

INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, FinalDiagnosis) VALUES
('261201', 'PNEUMONIA', 'COUGH AND FEVER', NULL),
('261202', 'ACUTE CHOLECYSTITIS', 'RIGHT UPPER QUADRANT PAIN', 'ACUTE CALCULOUS CHOLECYSTITIS'),
('261203', 'DENGUE FEVER', 'FEVER FOR 4 DAYS', 'DENGUE FEVER WITHOUT WARNING SIGNS'),
('261204', NULL, 'SEVERE HEADACHE', NULL),
('261205', 'ACUTE GASTROENTERITIS', 'DIARRHEA', 'ACUTE GASTROENTERITIS, RESOLVED');

INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate, Age, RoomID, StationID, Doctor1, Doctor2, Doctor3, LateCharges, IsReceivableUpdate) VALUES
('261206B', '104306', '104306', '2026-12-09 20:00:00', '2026-12-10 02:00:00', NULL, '38 Y', 'ER', 'NWX', 'D001', NULL, 'D002', 1, 1);

-- Services of the laboratory, x-ray and ultrasound sections that a late
-- charge can name (the receivable window lists those departments too).
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('LB-CBC', 'COMPLETE BLOOD COUNT', 'LB', '0', 420, 420, 450, 480, 500, 380, 520, 400, 'A'),
('LB-FBS', 'FASTING BLOOD SUGAR', 'LB', '0', 150, 150, 165, 180, 190, 130, 200, 140, 'A'),
('XR-CXR', 'CHEST PA', 'XR', '0', 450, 450, 480, 520, 550, 400, 580, 430, 'A'),
('US-WAB', 'WHOLE ABDOMEN ULTRASOUND', 'US', '0', 1800, 1800, 1900, 2000, 2100, 1600, 2200, 1700, 'A');
