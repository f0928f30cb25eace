-- The discharge order: notices in every state, histories with a final
-- diagnosis, an unpaid intensive-care assessment, a closed oxygen tank, the
-- insurance's case rates of the ward's diagnoses, and the CDF of the ward's
-- dialysis patient.

-- The notices already there (F for 261108 and 261130, P for 261131 and
-- 261132, the old 'C' of 261107) get the order's details; S, Y and R for
-- three more admissions.
UPDATE STATION..TBNURSEDISCHARGENOTICE
   SET ORDEREDDATE = '2026-12-13 10:30:00', BILLUPTO = '2026-12-14 00:00:00',
       OPERATIONDATE = '2026-12-07 09:15:00', PROCEDURES = 'APPENDECTOMY',
       MEDICALFEES = 'DR. OCAMPO               15000', REMARKS = 'FOR MGH',
       FINALDIAGNOSIS = 'ACUTE APPENDICITIS S/P APPENDECTOMY', PATIENTNAME = 'TOMAS, BENITO RAMOS',
       PATIENTTYPE = 'I', ISAUTOORDERTIME = 0
 WHERE IDNUM = '261108';
UPDATE STATION..TBNURSEDISCHARGENOTICE
   SET ORDEREDDATE = DATEADD(minute, -60, GETDATE()), BILLUPTO = GETDATE(), OPERATIONDATE = NULL,
       FINALDIAGNOSIS = 'MYOMA UTERI', PATIENTNAME = 'DEL ROSARIO, LOURDES MACARAEG', PATIENTTYPE = 'I',
       ISAUTOORDERTIME = 0
 WHERE IDNUM = '261130';
UPDATE STATION..TBNURSEDISCHARGENOTICE
   SET ORDEREDDATE = DATEADD(hour, -4, GETDATE()), BILLUPTO = GETDATE(), PATIENTTYPE = 'I', ISAUTOORDERTIME = 0
 WHERE IDNUM IN ('261131', '261132');
UPDATE STATION..TBNURSEDISCHARGENOTICE SET FINALDIAGNOSIS = 'Crohn''s disease' WHERE IDNUM = '261131';
UPDATE STATION..TBNURSEDISCHARGENOTICE SET FINALDIAGNOSIS = 'ACUTE PYELONEPHRITIS' WHERE IDNUM = '261132';
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS, ORDEREDDATE, BILLUPTO,
    OPERATIONDATE, PROCEDURES, MEDICALFEES, REMARKS, FINALDIAGNOSIS, PATIENTNAME, PATIENTTYPE, ISAUTOORDERTIME,
    REVOKEDBY, REVOKEDDATE, REVOKEREMARKS) VALUES
('261115', '2026-12-13 09:00:00', 'SNURSE', 'S', '2026-12-13 08:45:00', '2026-12-14 00:00:00', NULL, NULL, NULL,
 NULL, 'COMMUNITY ACQUIRED PNEUMONIA', 'NAVARRO, JOCELYN TAN', 'I', 0, NULL, NULL, NULL),
('261124', '2026-12-12 14:00:00', 'CNURSE', 'Y', '2026-12-12 13:55:00', '2026-12-13 00:00:00', NULL, NULL, NULL,
 NULL, 'CELLULITIS, LEFT LEG', 'DELA CRUZ, JUAN PONCE', 'I', 0, NULL, NULL, NULL),
('261117', '2026-12-12 16:00:00', 'SNURSE', 'R', '2026-12-12 15:40:00', '2026-12-13 00:00:00', NULL, NULL, NULL,
 NULL, 'DENGUE FEVER', 'MERCADO, LIZA ONG', 'I', 0, 'BILLING1', '2026-12-12 17:10:00', 'WRONG BILL-UP-TO DATE');

-- Final diagnoses and procedures the doctors wrote into the histories.
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK',
    Procedures = 'CHEST PHYSIOTHERAPY' WHERE IDNum = '261101';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS', Procedures = 'APPENDECTOMY'
 WHERE IDNum = '261129';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'CHRONIC KIDNEY DISEASE STAGE 5 ON HEMODIALYSIS',
    Procedures = 'HEMODIALYSIS' WHERE IDNum = '261104';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION'
 WHERE IDNum = '261103';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'CONGESTIVE HEART FAILURE, NYHA III'
 WHERE IDNum = '261110';
-- The final diagnosis a discharge notice carries is the doctor's, written
-- into the history first: the discharge instructions read it there.
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS S/P APPENDECTOMY', Procedures = 'APPENDECTOMY'
 WHERE IDNum = '261108';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'MYOMA UTERI' WHERE IDNum = '261130';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE PYELONEPHRITIS' WHERE IDNum = '261132';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'COMMUNITY ACQUIRED PNEUMONIA' WHERE IDNum = '261115';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'CELLULITIS, LEFT LEG' WHERE IDNum = '261124';

-- An intensive-care monitoring assessment of 261103 not paid yet.
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus, Status,
    HospNum, PatientName) VALUES
('400101', '261103', 'IC', 'ICU-MON', 1, 1500, '2026-12-13 10:00:00', 'A', NULL, '104213', 'BAUTISTA, ANA MARIE'),
('400102', '261101', 'IC', 'ICU-MON', 1, 1500, '2026-12-02 10:00:00', 'A', 'Given', '104211', 'SANTOS, MARIA LOPEZ');

-- The oxygen tank still open at 261110's bedside is the one its charges
-- opened (slip C099991A); 261101's tank was closed long ago.
INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, ItemID, RefNum, Status, OpeningTime, OpenBy,
    ClosingTime, CloseBy, Quantity, Amount) VALUES
('NWX', '104211', '261101', 'OX-TANK-01', '100151', 0, '2026-12-02 08:00:00', 'SNURSE', '2026-12-03 08:00:00', 'SNURSE', 1, 850);

-- The hospital's ICD catalogue (the ward's diagnoses).
INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description) VALUES
('A09.0', 'OTHER AND UNSPECIFIED GASTROENTERITIS AND COLITIS OF INFECTIOUS ORIGIN'),
('A15.0', 'TUBERCULOSIS OF LUNG, CONFIRMED BY SPUTUM MICROSCOPY'),
('A91', 'DENGUE HAEMORRHAGIC FEVER'),
('D25.9', 'LEIOMYOMA OF UTERUS, UNSPECIFIED'),
('E11.9', 'TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS'),
('I10', 'ESSENTIAL (PRIMARY) HYPERTENSION'),
('I50.0', 'CONGESTIVE HEART FAILURE'),
('J18.0', 'BRONCHOPNEUMONIA, UNSPECIFIED'),
('J18.9', 'PNEUMONIA, UNSPECIFIED'),
('K35.8', 'ACUTE APPENDICITIS, OTHER AND UNSPECIFIED'),
('K92.2', 'GASTROINTESTINAL HAEMORRHAGE, UNSPECIFIED'),
('N18.5', 'CHRONIC KIDNEY DISEASE, STAGE 5');

-- The insurance's case rates of those codes; two codes only the case rates
-- know (one valid, one not), one without a package.
INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageId, Description, Status) VALUES
('A09.0', 'CR-AGE', 'ACUTE GASTROENTERITIS', '1'),
('A91', 'CR-DHF', 'DENGUE HEMORRHAGIC FEVER', '1'),
('I10', 'CR-HPN', 'ESSENTIAL HYPERTENSION', '1'),
('J18.9', 'CR-PNM', 'PNEUMONIA; COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK; PNEUMONIA IN THE IMMUNOCOMPROMISED', '1'),
('K35.8', 'CR-APP', 'ACUTE APPENDICITIS', '1'),
('N18.5', 'CR-CKD', 'CHRONIC KIDNEY DISEASE, STAGE 5', '0'),
('J12.9', 'CR-PNM', 'VIRAL PNEUMONIA, UNSPECIFIED', '1'),
('B34.9', 'CR-DHF', 'VIRAL INFECTION, UNSPECIFIED', '0'),
('R50.9', NULL, 'FEVER, UNSPECIFIED', '1');

-- Specific descriptions the insurance offers for pneumonia.
INSERT INTO STATION..TBPHICSUBDESC (CODE, SubDesc, [Order]) VALUES
('J18.9', 'PNEUMONIA IN THE IMMUNOCOMPROMISED HOST', 3),
('J18.9', 'COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK', 1),
('J18.9', 'COMMUNITY-ACQUIRED PNEUMONIA, HIGH RISK', 2);

-- Case-rate packages: one that may be claimed as a second case rate at 50
-- percent, others with the percentages not set.
INSERT INTO MEDICARE..tbMedPackage (packageid, Package, Amount, PF, HCIPercentage, PFPercentage, CaseRatePercentage, isAllowSecondCR) VALUES
('CR-AGE', 'ACUTE GASTROENTERITIS PACKAGE', 800, 300, 35, 15, 50, 1),
('CR-PNM', 'PNEUMONIA PACKAGE', 15000, 4500, 35, 15, 50, 1),
('CR-HPN', 'HYPERTENSION PACKAGE', 9000, 2700, NULL, NULL, NULL, 0),
('CR-DHF', 'DENGUE PACKAGE', 10000, 3000, NULL, NULL, NULL, 0),
('CR-APP', 'APPENDECTOMY PACKAGE', 24000, 7200, NULL, NULL, NULL, 0),
('CR-CKD', 'HEMODIALYSIS PACKAGE', 2600, 350, NULL, NULL, 100, 0);

-- Procedures by RVS code (one without a package) and their units.
INSERT INTO MEDICARE..tbMed_Procedures (rvscode, PackageID, Description) VALUES
('44950', 'CR-APP', 'APPENDECTOMY'),
('90935', 'CR-CKD', 'HEMODIALYSIS'),
('31500', NULL, 'ENDOTRACHEAL INTUBATION');
INSERT INTO MEDICARE..tbMedRVS (node_key, Unit) VALUES
('44950', 10),
('90935', 5),
('31500', 3);

-- Billing has computed the insurance benefits of 261108.
INSERT INTO MEDICARE..TBMEDACTUAL (IDNUM, HospitalFee, ProfessionalFee, ComputedDate, ComputedBy) VALUES
('261108', 16800, 7200, '2026-12-13 12:00:00', 'BILLING1');

-- The dialysis patient 104214 (261104): a month of billing transactions,
-- two CDF grants and CDF already used. Room and board is charged at noon of
-- each day of her stay up to the seed's morning: admitted on the 4th to
-- ICU-2, two days there, then from the transfer on the 6th room 304 to the
-- 13th. Each day's amount is the rate of the room it names (LocationID),
-- set when the seed is priced; each medicine, supply, exam and service is
-- one unit at the patient's price for it, priced the same way (her exams
-- were done in 304, after the transfer, and take its class). The
-- professional fees, discounts and payments are billing's own figures.
INSERT INTO BILLING..tbBillPatientTransaction (IdNum, HospNum, RevenueID, ItemID, DrCr, LGRP, LocationID, hemorequest, Amount, TransDate) VALUES
('261104', '104214', 'RM', 'RM-ICU', 'C', 'I', 'ICU-2', NULL, 0, '2026-12-04 12:00:00'),
('261104', '104214', 'RM', 'RM-ICU', 'C', 'I', 'ICU-2', NULL, 0, '2026-12-05 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-06 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-07 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-08 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-09 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-10 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-11 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-12 12:00:00'),
('261104', '104214', 'RM', 'RM-PRIV', 'C', 'I', '304', NULL, 0, '2026-12-13 12:00:00'),
('261104', '104214', 'CS', 'HD-KIT', 'C', 'I', '22', 1, 0, '2026-12-05 08:00:00'),
('261104', '104214', 'CS', 'HD-KIT', 'C', 'I', '22', 1, 0, '2026-12-08 08:00:00'),
('261104', '104214', 'CS', 'HD-KIT', 'C', 'I', '22', 1, 0, '2026-12-11 08:00:00'),
('261104', '104214', 'CS', 'SYR-3CC', 'C', 'I', '22', NULL, 0, '2026-12-05 09:00:00'),
('261104', '104214', 'CS', 'IVSET', 'C', 'I', '100', NULL, 0, '2026-12-06 09:00:00'),
('261104', '104214', 'PH', 'PH-EPO', 'C', 'I', '5', NULL, 0, '2026-12-05 10:00:00'),
('261104', '104214', 'PH', 'IRON-SUC', 'C', 'I', '114', NULL, 0, '2026-12-08 10:00:00'),
('261104', '104214', 'LB', 'CBC', 'C', 'I', '9', NULL, 0, '2026-12-07 11:00:00'),
('261104', '104214', 'LB', 'CREA', 'C', 'I', '9', NULL, 0, '2026-12-07 11:00:00'),
('261104', '104214', 'LB', 'K', 'C', 'I', '9', NULL, 0, '2026-12-11 11:00:00'),
('261104', '104214', 'XR', 'XR001', 'C', 'I', '93', NULL, 0, '2026-12-07 15:00:00'),
('261104', '104214', 'US', 'US001', 'C', 'I', '93', NULL, 0, '2026-12-06 15:00:00'),
('261104', '104214', 'MD', 'D005', 'P', 'I', '', NULL, 5000, '2026-12-11 18:00:00'),
('261104', '104214', 'PF', 'D006', 'P', 'I', '', NULL, 2500, '2026-12-11 18:00:00'),
('261104', '104214', 'SS', 'SS1', 'C', 'D', '', NULL, -1200, '2026-12-11 19:00:00'),
('261104', '104214', 'DS', 'SENIOR', 'C', 'D', '', NULL, -500, '2026-12-11 19:00:00'),
('261104', '104214', 'PY', 'OR-88812', 'C', 'I', '', NULL, -3000, '2026-12-09 09:00:00'),
('261104', '104214', 'CP', 'CDF', 'C', 'I', '', NULL, -1500, '2026-12-11 20:00:00'),
-- An emergency-room visit's transactions.
('45001B', '104260', 'LB', 'CBC', 'C', 'I', '9', NULL, 0, '2026-12-13 23:10:00'),
('45001B', '104260', 'ER', 'ERFEE', 'C', 'I', '', NULL, 0, '2026-12-13 22:50:00'),
('45001B', '104260', 'MD', 'D001', 'P', 'I', '', NULL, 800, '2026-12-13 23:30:00');
INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount, TransDate, Remarks) VALUES
('104214', 20000, '2026-11-02 09:00:00', 'DIALYSIS FUND'),
('104214', 10000, '2026-12-01 09:00:00', 'DIALYSIS FUND - TOP UP');
INSERT INTO BILLING..tbParsCDFUtilized (hospnum, IDNum, Amount, TransDate) VALUES
('104214', '261104', 4000, '2026-12-10 10:00:00');
