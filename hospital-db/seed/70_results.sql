-- Results of the service sections for five of the ward's patients (261101 to
-- 261105; 261106 has none), under the ward's request numbers. Each request
-- is processed and marked resulted on the ward's request file, so the
-- request lists and the result tabs agree.

INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, RecordStatus, ProcessBy, ProcessDate, ResultDate, ResultBy) VALUES
('XR-261201', '261101', 'XR', 'XR002', 'CHEST PA AND LATERAL', 1, 650, 'NWX', DATEADD(hour, -100, GETDATE()), 'SNURSE', 'N', 'COUGH', 'X', 'RADIO1', DATEADD(hour, -99, GETDATE()), DATEADD(hour, -96, GETDATE()), 'RADIO1'),
('XR-261202', '261102', 'XR', 'XR001', 'CHEST PA', 1, 450, 'NWX', DATEADD(hour, -80, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'RADIO1', DATEADD(hour, -79, GETDATE()), DATEADD(hour, -75, GETDATE()), 'RADIO1'),
('XR-261203', '261103', 'XR', 'XR001', 'CHEST PA', 1, 450, 'NWX', DATEADD(hour, -50, GETDATE()), 'CNURSE', 'N', NULL, 'X', 'RADIO1', DATEADD(hour, -49, GETDATE()), DATEADD(hour, -2, GETDATE()), 'RADIO1'),
('US-261211', '261101', 'US', 'US001', 'KIDNEYS, URINARY BLADDER', 1, 1800, 'NWX', DATEADD(hour, -90, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'SONO1', DATEADD(hour, -89, GETDATE()), DATEADD(hour, -88, GETDATE()), 'SONO1'),
('US-261212', '261101', 'US', '5001', 'THYROID', 1, 1500, 'NWX', DATEADD(hour, -70, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'SONO1', DATEADD(hour, -69, GETDATE()), DATEADD(hour, -68, GETDATE()), 'SONO1'),
('US-261213', '261104', 'US', 'US002', 'WHOLE ABDOMEN', 1, 2500, 'NWX', DATEADD(hour, -20, GETDATE()), 'CNURSE', 'N', NULL, 'X', 'SONO1', DATEADD(hour, -19, GETDATE()), DATEADD(hour, -3, GETDATE()), 'SONO1'),
('CT-261221', '261101', 'CT', 'CT01', 'CT SCAN, CRANIAL (PLAIN)', 1, 5500, 'NWX', DATEADD(hour, -60, GETDATE()), 'SNURSE', 'Y', 'STAT', 'X', 'CT1', DATEADD(hour, -59, GETDATE()), DATEADD(hour, -58, GETDATE()), 'CT1'),
('CT-261222', '261105', 'CT', 'CT02', 'CT SCAN, CHEST (WITH CONTRAST)', 1, 9500, 'NWX', DATEADD(hour, -30, GETDATE()), 'CNURSE', 'N', NULL, 'X', 'CT1', DATEADD(hour, -29, GETDATE()), DATEADD(hour, -4, GETDATE()), 'CT1'),
('LB-261301', '261101', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', DATEADD(hour, -98, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -97, GETDATE()), DATEADD(hour, -96, GETDATE()), 'MEDTECH1'),
('LB-261302', '261101', 'LB', 'CHEM', 'BLOOD CHEMISTRY PANEL', 1, 900, 'NWX', DATEADD(hour, -98, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -97, GETDATE()), DATEADD(hour, -96, GETDATE()), 'MEDTECH1'),
('LB-261303', '261101', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', DATEADD(hour, -50, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -49, GETDATE()), DATEADD(hour, -48, GETDATE()), 'MEDTECH1'),
('LB-261304', '261101', 'LB', 'GLUC', 'CAPILLARY BLOOD GLUCOSE', 1, 120, 'NWX', DATEADD(hour, -26, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -25, GETDATE()), DATEADD(hour, -24, GETDATE()), 'MEDTECH1'),
('LB-261305', '261101', 'LB', 'GLUC', 'CAPILLARY BLOOD GLUCOSE', 1, 120, 'NWX', DATEADD(hour, -22, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -21, GETDATE()), DATEADD(hour, -20, GETDATE()), 'MEDTECH1'),
('LB-261306', '261101', 'LB', 'MISC', 'SEROLOGY, HISTOPATHOLOGY AND CULTURES', 1, 2500, 'NWX', DATEADD(hour, -75, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH2', DATEADD(hour, -74, GETDATE()), DATEADD(hour, -72, GETDATE()), 'MEDTECH2'),
('LB-261307', '261102', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 1, 180, 'NWX', DATEADD(hour, -30, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -29, GETDATE()), DATEADD(hour, -28, GETDATE()), 'MEDTECH1'),
('LB-261308', '261104', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', DATEADD(hour, -6, GETDATE()), 'CNURSE', 'N', NULL, 'X', 'MEDTECH1', DATEADD(hour, -5, GETDATE()), DATEADD(hour, -1, GETDATE()), 'MEDTECH1'),
('HS-261401', '261101', 'HS', '2DE', '2D ECHO (ADULT)', 1, 3500, 'NWX', DATEADD(hour, -95, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'CARDIO1', DATEADD(hour, -94, GETDATE()), DATEADD(hour, -90, GETDATE()), 'CARDIO1'),
('HS-261402', '261101', 'HS', 'HS003', 'CAROTID DUPLEX SCAN', 1, 4500, 'NWX', DATEADD(hour, -85, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'CARDIO1', DATEADD(hour, -84, GETDATE()), DATEADD(hour, -80, GETDATE()), 'CARDIO1'),
('HS-261403', '261101', 'HS', 'HS010', 'CARDIAC PACKAGE', 1, 6000, 'NWX', DATEADD(hour, -45, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'CARDIO1', DATEADD(hour, -44, GETDATE()), DATEADD(hour, -40, GETDATE()), 'CARDIO1'),
('HS-261404', '261102', 'HS', 'ECG', 'ECG (12 LEADS)', 1, 450, 'NWX', DATEADD(hour, -35, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'CARDIO1', DATEADD(hour, -34, GETDATE()), DATEADD(hour, -33, GETDATE()), 'CARDIO1'),
('HS-261405', '261102', 'HS', 'HS011', 'HOLTER MONITORING', 1, 3000, 'NWX', DATEADD(hour, -32, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'CARDIO1', DATEADD(hour, -31, GETDATE()), DATEADD(hour, -30, GETDATE()), 'CARDIO1'),
('HS-261406', '261102', 'HS', 'HS012', 'TREADMILL STRESS TEST', 1, 2500, 'NWX', DATEADD(hour, -31, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'CARDIO1', DATEADD(hour, -30, GETDATE()), DATEADD(hour, -29, GETDATE()), 'CARDIO1'),
('PT-261501', '261103', 'PT', 'PT001', 'PHYSICAL THERAPY EVALUATION', 1, 800, 'NWX', DATEADD(hour, -40, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'PT1', DATEADD(hour, -39, GETDATE()), DATEADD(hour, -30, GETDATE()), 'PT1'),
('NU-261601', '261103', 'NU', 'NU01', 'THYROID SCAN', 1, 6500, 'NWX', DATEADD(hour, -60, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'NUC1', DATEADD(hour, -59, GETDATE()), DATEADD(hour, -50, GETDATE()), 'NUC1'),
('NE-261701', '261103', 'NE', 'EEG', 'ELECTROENCEPHALOGRAM', 1, 3000, 'NWX', DATEADD(hour, -70, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'NEURO1', DATEADD(hour, -69, GETDATE()), DATEADD(hour, -60, GETDATE()), 'NEURO1'),
('NE-261702', '261103', 'NE', 'NE002', 'EMG-NCV, BOTH LOWER EXTREMITIES', 1, 5000, 'NWX', DATEADD(hour, -30, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'NEURO1', DATEADD(hour, -29, GETDATE()), DATEADD(hour, -20, GETDATE()), 'NEURO1'),
('PA-261801', '261103', 'PA', 'PA02', 'PULMONARY FUNCTION TEST', 1, 2000, 'NWX', DATEADD(hour, -28, GETDATE()), 'SNURSE', 'N', NULL, 'X', 'PULMO1', DATEADD(hour, -27, GETDATE()), DATEADD(hour, -25, GETDATE()), 'PULMO1');

-- The ultrasound catalogue: the form each exam's result is written on.
-- The ultrasound catalogue comes with the order entry's seed; the results
-- need one more exam and their own result forms.
INSERT INTO BUILD_FILE..tbCoUltraExam (UltraexamID, UltraExam, Isprocedure, Openquantity, MaxQty, RateA, RateB, RateC,
    RateD, RateE, RateF, RateG, RateH, Status, FormType) VALUES
('US003', 'PELVIC', 0, 0, NULL, 1500, 1600, 1700, 1800, 1900, 1400, 2000, 1650, 'A', 'P');

-- The sections' exams the requests above name besides the common ones: the
-- laboratory's panels, the heart station's longer studies, the physical
-- therapist's evaluation and the nerve conduction study, each at its rates.
INSERT INTO BUILD_FILE..tbCoLabExam (LabexamID, LabExam, LabSectionID, Isprocedure, Openquantity, MaxQty, stat,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('CHEM', 'BLOOD CHEMISTRY PANEL', 'CHEM', 0, 0, NULL, 'N', 900, 950, 1000, 1050, 1100, 800, 1150, 980, 'A'),
('MISC', 'SEROLOGY, HISTOPATHOLOGY AND CULTURES', 'IMM', 0, 0, NULL, 'N', 2500, 2600, 2700, 2800, 2900, 2250, 3000, 2400, 'A'),
('CREA', 'CREATININE', 'CHEM', 0, 0, NULL, 'N', 280, 300, 320, 340, 360, 250, 380, 300, 'A');
INSERT INTO BUILD_FILE..tbCoHSExam (HSExamID, HSExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('HS003', 'CAROTID DUPLEX SCAN', 4500, 4700, 4900, 5100, 5300, 4000, 5500, 4300, 'A'),
('HS010', 'CARDIAC PACKAGE', 6000, 6250, 6500, 6750, 7000, 5400, 7250, 5800, 'A'),
('HS011', 'HOLTER MONITORING', 3000, 3150, 3300, 3450, 3600, 2700, 3750, 2900, 'A'),
('HS012', 'TREADMILL STRESS TEST', 2500, 2600, 2700, 2800, 2900, 2250, 3000, 2400, 'A');
INSERT INTO BUILD_FILE..tbCoPTExam (PTExamID, PTExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('PT001', 'PHYSICAL THERAPY EVALUATION', 800, 830, 860, 890, 920, 700, 950, 780, 'A');
INSERT INTO BUILD_FILE..tbCoNeuroExam (NeuroExamID, NeuroExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('NE002', 'EMG-NCV, BOTH LOWER EXTREMITIES', 5000, 5200, 5400, 5600, 5800, 4500, 6000, 4800, 'A');
UPDATE BUILD_FILE..tbCoUltraExam SET FormType = 'K' WHERE UltraexamID = 'US001';
UPDATE BUILD_FILE..tbCoUltraExam SET FormType = NULL WHERE UltraexamID = 'US002';

-- Radiology: interpretations are rich text. One has an apostrophe, one
-- none at all (Null), one ultrasound exam has no catalogue row.
INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ItemCode, ExamName, RequestDate, ResultDate, DrLastName,
    DrFirstName, DrMiddleName, Interpretation, XrayNum, TelNum, ControlNum, Radiologist2, Remarks, RadCode,
    Radiologist3, Radiologist4) VALUES
('XR-260101', '261101', 'XR001', 'CHEST PA', DATEADD(hour, -228, GETDATE()), DATEADD(hour, -226, GETDATE()), 'REYES', 'ANTONIO', 'CRUZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 \b CHEST PA\b0\par Hazy densities in the right lower lung field.\par \par \b IMPRESSION:\b0  Pneumonia, right lower lobe.\par }',
 'X-10021', '555-0101', 'C-7781', 'DELA ROSA, JOSE M.', NULL, ' R01 ', NULL, NULL),
('XR-261201', '261101', 'XR002', 'CHEST PA AND LATERAL', DATEADD(hour, -100, GETDATE()), DATEADD(hour, -96, GETDATE()), 'REYES', 'ANTONIO', 'CRUZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Follow-up study. The patient''s right lower lobe density has \i partly\i0  cleared.\par \par \b IMPRESSION:\b0  Resolving pneumonia.\par }',
 'X-10388', '555-0101', 'C-7990', 'DELA ROSA, JOSE M.', 'COMPARED WITH 12/04', 'R01', 'SY, ELENA', NULL),
('XR-261202', '261102', 'XR001', 'CHEST PA', DATEADD(hour, -80, GETDATE()), DATEADD(hour, -75, GETDATE()), 'VILLANUEVA', 'CARMEN', NULL,
 NULL, 'X-10401', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
('XR-261203', '261103', 'XR001', 'CHEST PA', DATEADD(hour, -50, GETDATE()), DATEADD(hour, -2, GETDATE()), 'REYES', 'ANTONIO', 'CRUZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Heart is not enlarged. Lungs are clear.\par \b IMPRESSION:\b0  Normal chest.\par }',
 'X-10502', '555-0101', 'C-8012', NULL, NULL, 'R02', NULL, NULL);

INSERT INTO RADIOLOGY..tbUlResult (Requestnum, IDNum, ItemCode, ExamName, RequestDate, ResultDate, DrLastName,
    DrFirstName, DrMiddleName, Interpretation, XrayNum, TelNum, ControlNum, Radiologist2, Remarks, RadCode,
    Radiologist3, Radiologist4) VALUES
('US-261211', '261101', 'US001', 'KIDNEYS, URINARY BLADDER', DATEADD(hour, -90, GETDATE()), DATEADD(hour, -88, GETDATE()), 'LIM', 'GRACE', 'TAN',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Both kidneys are normal in size with increased cortical echogenicity.\par \b IMPRESSION:\b0  Bilateral renal parenchymal disease.\par }',
 'U-2201', NULL, 'C-8101', NULL, NULL, 'S01', NULL, NULL),
('US-261212', '261101', 'US999', 'THYROID (OUTSIDE CATALOGUE)', DATEADD(hour, -70, GETDATE()), DATEADD(hour, -68, GETDATE()), 'LIM', 'GRACE', 'TAN',
 '{\rtf1\ansi Thyroid gland is normal.\par }', 'U-2240', NULL, NULL, NULL, NULL, 'S01', NULL, NULL),
('US-261213', '261104', 'US002', 'WHOLE ABDOMEN', DATEADD(hour, -20, GETDATE()), DATEADD(hour, -3, GETDATE()), 'LIM', 'GRACE', NULL,
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Liver, gallbladder, pancreas and spleen are unremarkable.\par \b IMPRESSION:\b0  Normal whole abdomen.\par }',
 'U-2301', NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO RADIOLOGY..tbCTResult (Requestnum, IDNum, ItemCode, ExamName, RequestDate, ResultDate, DrLastName,
    DrFirstName, DrMiddleName, Interpretation, XrayNum, TelNum, ControlNum, Radiologist2, Remarks, RadCode,
    Radiologist3, Radiologist4) VALUES
('CT-261221', '261101', 'CT001', 'CT SCAN, CRANIAL (PLAIN)', DATEADD(hour, -60, GETDATE()), DATEADD(hour, -58, GETDATE()), 'GARCIA', 'RAMON', 'DIAZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 No intracranial hemorrhage. Age-related atrophy.\par \b IMPRESSION:\b0  No acute findings.\par }',
 'CT-501', '555-0199', 'C-9001', 'REYES, ANTONIO C.', NULL, 'C01', NULL, NULL),
('CT-261222', '261105', 'CT002', 'CT SCAN, CHEST (WITH CONTRAST)', DATEADD(hour, -30, GETDATE()), DATEADD(hour, -4, GETDATE()), 'GARCIA', 'RAMON', 'DIAZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 A 2 cm nodule in the right upper lobe.\par \b IMPRESSION:\b0  Pulmonary nodule; tissue diagnosis advised.\par }',
 'CT-522', '555-0199', 'C-9044', NULL, 'FOR BIOPSY', 'C01', NULL, NULL);

-- Laboratory: results over several days in the eight tinted sections and
-- one more; two glucose results on one day.
INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, ChargeSlip, LabExamID, LabExam, SectionName, SortOrder,
    ResultDate, Result, Unit, NormalValue, MedTech, Pathologist) VALUES
('LB-261301', '261101', '100201', 'HGB', 'HEMOGLOBIN', 'HEMATOLOGY', 1, DATEADD(hour, -96, GETDATE()), '118', 'g/L', '120 - 160', 'MEDTECH1', 'DR. ALBA'),
('LB-261301', '261101', '100201', 'WBC', 'WHITE BLOOD CELLS', 'HEMATOLOGY', 2, DATEADD(hour, -96, GETDATE()), '14.2', 'x10^9/L', '5.0 - 10.0', 'MEDTECH1', 'DR. ALBA'),
('LB-261302', '261101', '100201', 'CREA', 'CREATININE', 'BLOOD CHEMISTRY', 1, DATEADD(hour, -96, GETDATE()), '180', 'umol/L', '53 - 115', 'MEDTECH1', 'DR. ALBA'),
('LB-261302', '261101', '100201', 'K', 'POTASSIUM', 'BLOOD CHEMISTRY', 2, DATEADD(hour, -96, GETDATE()), '5.4', 'mmol/L', '3.5 - 5.1', 'MEDTECH1', 'DR. ALBA'),
('LB-261303', '261101', '100215', 'HGB', 'HEMOGLOBIN', 'HEMATOLOGY', 1, DATEADD(hour, -48, GETDATE()), '121', 'g/L', '120 - 160', 'MEDTECH1', 'DR. ALBA'),
('LB-261303', '261101', '100215', 'WBC', 'WHITE BLOOD CELLS', 'HEMATOLOGY', 2, DATEADD(hour, -48, GETDATE()), '9.8', 'x10^9/L', '5.0 - 10.0', 'MEDTECH1', 'DR. ALBA'),
('LB-261304', '261101', '100230', 'GLUC', 'CAPILLARY BLOOD GLUCOSE', 'BLOOD CHEMISTRY', 3, DATEADD(hour, -24, GETDATE()), '7.8', 'mmol/L', '3.9 - 7.8', 'MEDTECH1', NULL),
('LB-261305', '261101', '100230', 'GLUC', 'CAPILLARY BLOOD GLUCOSE', 'BLOOD CHEMISTRY', 3, DATEADD(hour, -20, GETDATE()), '9.1', 'mmol/L', '3.9 - 7.8', 'MEDTECH1', NULL),
('LB-261306', '261101', '100220', 'HBSAG', 'HEPATITIS B SURFACE ANTIGEN', 'SEROLOGY', 1, DATEADD(hour, -72, GETDATE()), 'NON-REACTIVE', NULL, 'NON-REACTIVE', 'MEDTECH2', 'DR. ALBA'),
('LB-261306', '261101', '100220', 'BXS', 'SKIN BIOPSY', 'HISTOPATHOLOGY', 1, DATEADD(hour, -72, GETDATE()), 'BENIGN NEVUS', NULL, NULL, 'MEDTECH2', 'DR. ALBA'),
('LB-261306', '261101', '100220', 'UCS', 'URINE CULTURE', 'MICBIOLOGY', 1, DATEADD(hour, -72, GETDATE()), 'NO GROWTH', NULL, 'NO GROWTH', 'MEDTECH2', 'DR. ALBA'),
('LB-261306', '261101', '100220', 'ABO', 'BLOOD TYPING', 'BLOOD BANK', 1, DATEADD(hour, -72, GETDATE()), 'O POSITIVE', NULL, NULL, 'MEDTECH2', NULL),
('LB-261306', '261101', '100220', 'DENG', 'DENGUE NS1 ANTIGEN', 'VIROLOGY', 1, DATEADD(hour, -72, GETDATE()), 'NEGATIVE', NULL, 'NEGATIVE', 'MEDTECH2', 'DR. ALBA'),
('LB-261306', '261101', '100220', 'UA', 'URINALYSIS', 'CLINICAL MICROSCOPY', 1, DATEADD(hour, -72, GETDATE()), 'PUS CELLS 2-4/HPF', NULL, '0-5/HPF', 'MEDTECH2', NULL),
('LB-261306', '261101', '100220', 'TSH', 'THYROID STIMULATING HORMONE', 'IMMUNOLOGY', 1, DATEADD(hour, -72, GETDATE()), '2.1', 'mIU/L', '0.4 - 4.0', 'MEDTECH2', 'DR. ALBA'),
('LB-261307', '261102', '100235', 'FBS', 'FASTING BLOOD SUGAR', 'BLOOD CHEMISTRY', 1, DATEADD(hour, -28, GETDATE()), '6.9', 'mmol/L', '3.9 - 6.1', 'MEDTECH1', NULL),
('LB-261308', '261104', '100240', 'HGB', 'HEMOGLOBIN', 'HEMATOLOGY', 1, DATEADD(hour, -1, GETDATE()), '99', 'g/L', '120 - 160', 'MEDTECH1', NULL),
('LB-260441', '261101', '100120', 'PLT', 'PLATELET COUNT', 'HEMATOLOGY', 3, DATEADD(minute, -55, GETDATE()), '210', 'x10^9/L', '150 - 400', 'MEDTECH1', 'DR. ALBA');

-- Heart station: single exams on forms A and C, an ECG (I), a package of
-- three exams (forms I, B and one without a form), and on other patients
-- forms N, T and none at all.
INSERT INTO HEARTSTATION..tbHSResult (RequestNum, IDNum, PackageRequestNum, ExamName, RequestDate, ResultDate, FormType,
    AttendingDr, Cardiologist, Findings, Impression) VALUES
('HS-261401', '261101', NULL, '2D ECHO (ADULT)', DATEADD(hour, -95, GETDATE()), DATEADD(hour, -90, GETDATE()), 'A', 'SANTIAGO, EMILIO R.', 'BAUTISTA, RICARDO L.', 'Normal chamber sizes. Ejection fraction 60%.', 'Normal 2D echo study.'),
('HS-261402', '261101', NULL, 'CAROTID DUPLEX SCAN', DATEADD(hour, -85, GETDATE()), DATEADD(hour, -80, GETDATE()), 'C', 'SANTIAGO, EMILIO R.', 'BAUTISTA, RICARDO L.', 'Mild intimal thickening of both carotid arteries.', 'No significant stenosis.'),
('HS-261403', '261101', NULL, 'CARDIAC PACKAGE', DATEADD(hour, -45, GETDATE()), DATEADD(hour, -40, GETDATE()), NULL, 'SANTIAGO, EMILIO R.', 'BAUTISTA, RICARDO L.', NULL, NULL),
('HS-261403-1', '261101', 'HS-261403', 'ECG (12 LEADS)', DATEADD(hour, -45, GETDATE()), DATEADD(hour, -40, GETDATE()), 'I', 'SANTIAGO, EMILIO R.', 'BAUTISTA, RICARDO L.', 'Sinus rhythm, rate 78.', 'Normal ECG.'),
('HS-261403-2', '261101', 'HS-261403', 'ABDOMINAL AORTA DUPLEX', DATEADD(hour, -45, GETDATE()), DATEADD(hour, -40, GETDATE()), 'B', 'SANTIAGO, EMILIO R.', 'BAUTISTA, RICARDO L.', 'Aorta of normal calibre.', 'No aneurysm.'),
('HS-261403-3', '261101', 'HS-261403', 'CARDIAC CONSULTATION', DATEADD(hour, -45, GETDATE()), DATEADD(hour, -40, GETDATE()), ' ', 'SANTIAGO, EMILIO R.', 'BAUTISTA, RICARDO L.', NULL, NULL),
('HS-261404', '261102', NULL, 'ECG (12 LEADS)', DATEADD(hour, -35, GETDATE()), DATEADD(hour, -33, GETDATE()), 'I', 'VILLAR, ANA S.', 'BAUTISTA, RICARDO L.', 'Sinus tachycardia, rate 105.', 'Sinus tachycardia.'),
('HS-261405', '261102', NULL, 'HOLTER MONITORING', DATEADD(hour, -32, GETDATE()), DATEADD(hour, -30, GETDATE()), 'N', 'VILLAR, ANA S.', 'BAUTISTA, RICARDO L.', NULL, 'Occasional ectopic beats.'),
('HS-261406', '261102', NULL, 'TREADMILL STRESS TEST', DATEADD(hour, -31, GETDATE()), DATEADD(hour, -29, GETDATE()), 'T', 'VILLAR, ANA S.', 'BAUTISTA, RICARDO L.', NULL, 'Negative for ischemia.');

INSERT INTO HEARTSTATION..tbHSMeasurement (RequestNum, Kind, rhythm, atrial, ventric, pwave, pr_inter, qrs, st_seg,
    twave, qt_inter, interpret, ExamTime, ResidentID, bp, WT, Transtime, Height, result) VALUES
('HS-261404', 'E', 'SINUS TACHYCARDIA', '105', '105', 'NORMAL', '0.16', '0.08', 'ISOELECTRIC', 'UPRIGHT', '0.36', 'Sinus tachycardia.', '09:30 AM', 'RES01', '130/80', '62', NULL, NULL, NULL),
('HS-261403-1', 'E', 'SINUS RHYTHM', '78', '78', 'NORMAL', '0.16', '0.08', 'ISOELECTRIC', 'UPRIGHT', '0.38', 'Normal ECG.', '10:15 AM', 'RES01', '120/80', '58', NULL, NULL, NULL);

-- The smaller sections, for 261103.
INSERT INTO REHAB..tbPTResult (RefNum, RequestNum, IDNum, ExamName, ResultDate, Result, InitialEvaluation, Endorsement) VALUES
('PT-0091', 'PT-261501', '261103', 'PHYSICAL THERAPY EVALUATION', DATEADD(hour, -30, GETDATE()),
 'Ambulates with a walker for 10 metres.', 'Weakness of the left lower limb, muscle grade 3/5.', 'For daily gait training; re-evaluate in one week.');

INSERT INTO NUCLEAR..tbNMResult (RequestNum, IDNum, ExamName, RequestDate, ResultDate, DrLastName, DrFirstName,
    DrMiddleName, Interpretation) VALUES
('NU-261601', '261103', 'THYROID SCAN', DATEADD(hour, -60, GETDATE()), DATEADD(hour, -50, GETDATE()), 'ONG', 'VICTOR', NULL,
 'Homogeneous tracer uptake.
IMPRESSION: Normal thyroid scan.');

INSERT INTO PULMONARY..tbPulmoResult (RequestNum, IDNum, ExamName, RequestDate, ResultDate, DrLastName, DrFirstName,
    DrMiddleName, Interpretation) VALUES
('PA-261801', '261103', 'PULMONARY FUNCTION TEST', DATEADD(hour, -28, GETDATE()), DATEADD(hour, -25, GETDATE()), NULL, NULL, NULL,
 'FEV1/FVC 65%.
IMPRESSION: Moderate obstructive ventilatory defect.');

INSERT INTO NEUROLOGY..tbNeuroResult (FileNumber, RequestNum, IDNum, HospNum, Code, Description, RequestDate, ChargeSlip,
    Section, ResultDate, Neurologist, Findings, Impression) VALUES
('EEG-0451', 'NE-261701', '261103', '104213', 'NE001', 'ELECTROENCEPHALOGRAM', DATEADD(hour, -70, GETDATE()), '100301', 'A',
 DATEADD(hour, -60, GETDATE()), 'PADILLA, RAFAEL', 'Posterior dominant rhythm of 9 Hz. No epileptiform discharges.', 'Normal awake EEG.'),
('EMG-0122', 'NE-261702', '261103', '104213', 'NE002', 'EMG-NCV, BOTH LOWER EXTREMITIES', DATEADD(hour, -30, GETDATE()), '100322', 'B',
 DATEADD(hour, -20, GETDATE()), 'PADILLA, RAFAEL', 'Reduced peroneal motor amplitudes.', 'Axonal peripheral neuropathy.');
INSERT INTO NEUROLOGY..tbNCVData (FileNumber, HospNum, Nerve, Latency, Amplitude, Velocity) VALUES
('EMG-0122', '104213', 'LEFT PERONEAL (MOTOR)', '5.1', '1.2', '38'),
('EMG-0122', '104213', 'RIGHT PERONEAL (MOTOR)', '4.9', '1.5', '40');
INSERT INTO NEUROLOGY..tbEMGData (FileNumber, HospNum, Muscle, Activity, Findings) VALUES
('EMG-0122', '104213', 'LEFT TIBIALIS ANTERIOR', 'FIBRILLATIONS 1+', 'Chronic denervation');

-- Verified results not printed yet: laboratory, x-ray, CT and ultrasound;
-- one of the second ward, whose request is here.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, RecordStatus, ProcessBy, ProcessDate, ResultDate, ResultBy) VALUES
('XR-260460', '261150', 'XR', 'XR001', 'CHEST PA', 1, 560, 'QOVA', DATEADD(hour, -2, GETDATE()), 'QNURSE', 'N', NULL, 'X', 'RADIO1', DATEADD(minute, -90, GETDATE()), DATEADD(minute, -10, GETDATE()), 'RADIO1');
INSERT INTO STATION..tbNurseVerifiedResults (RequestNum, IDNum, StationID, SectionID, ExamName, ChargeSlip, VerifiedDate, VerifiedBy, PrintedDate, PrintedMark) VALUES
('LB-261308', '261104', 'NWX', 'LB', 'COMPLETE BLOOD COUNT', '100240', DATEADD(minute, -40, GETDATE()), 'MEDTECH1', NULL, NULL),
('XR-261203', '261103', 'NWX', 'XR', 'CHEST PA', 'XR-261203', DATEADD(minute, -35, GETDATE()), 'RADIO1', NULL, NULL),
('CT-261222', '261105', 'NWX', 'CT', 'CT SCAN, CHEST (WITH CONTRAST)', 'CT-261222', DATEADD(minute, -25, GETDATE()), 'CT1', NULL, NULL),
('US-261213', '261104', 'NWX', 'US', 'WHOLE ABDOMEN', 'US-261213', DATEADD(minute, -20, GETDATE()), 'SONO1', NULL, NULL),
('XR-260460', '261150', 'QOVA', 'XR', 'CHEST PA', 'XR-260460', DATEADD(minute, -10, GETDATE()), 'RADIO1', NULL, NULL);

-- The results of the other requests the sections marked resulted (the
-- polls' verified ones and 261116's), on the slips the laboratory charged
-- them under.
INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, ChargeSlip, LabExamID, LabExam, SectionName, SortOrder,
    ResultDate, Result, Unit, NormalValue, MedTech, Pathologist) VALUES
('LB-260398', '261102', '100236', 'FBS', 'FASTING BLOOD SUGAR', 'BLOOD CHEMISTRY', 1, DATEADD(hour, -20, GETDATE()), '8.2', 'mmol/L', '3.9 - 6.1', 'MEDTECH1', NULL),
('LB-260450', '261150', '100245', 'UA', 'URINALYSIS', 'CLINICAL MICROSCOPY', 1, DATEADD(minute, -30, GETDATE()), 'PUS CELLS 0-2/HPF', NULL, '0-5/HPF', 'MEDTECH2', NULL),
('LB-260391', '261116', '100237', 'K', 'POTASSIUM', 'BLOOD CHEMISTRY', 1, DATEADD(hour, -25, GETDATE()), '3.2', 'mmol/L', '3.5 - 5.1', 'MEDTECH1', 'DR. ALBA');
INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ItemCode, ExamName, RequestDate, ResultDate, DrLastName,
    DrFirstName, DrMiddleName, Interpretation, XrayNum, TelNum, ControlNum, Radiologist2, Remarks, RadCode,
    Radiologist3, Radiologist4) VALUES
('XR-260150', '261116', 'XR001', 'CHEST PA', DATEADD(hour, -40, GETDATE()), DATEADD(hour, -36, GETDATE()), 'REYES', 'ANTONIO', 'CRUZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 No infiltrates. Heart is not enlarged.\par \b IMPRESSION:\b0  No pneumonia.\par }',
 'X-10470', '555-0101', 'C-8003', NULL, NULL, 'R01', NULL, NULL),
('XR-260217', '261104', 'XR001', 'CHEST PA', DATEADD(hour, -3, GETDATE()), DATEADD(minute, -15, GETDATE()), 'VILLANUEVA', 'CARMEN', NULL,
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Blunted left costophrenic angle.\par \b IMPRESSION:\b0  Minimal pleural effusion, left.\par }',
 'X-10530', '555-0101', 'C-8040', NULL, NULL, 'R02', NULL, NULL),
('XR-260460', '261150', 'XR001', 'CHEST PA', DATEADD(hour, -2, GETDATE()), DATEADD(minute, -10, GETDATE()), 'REYES', 'ANTONIO', 'CRUZ',
 '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Lungs are clear.\par \b IMPRESSION:\b0  Normal chest.\par }',
 'X-10531', '555-0101', 'C-8041', NULL, NULL, 'R01', NULL, NULL);
