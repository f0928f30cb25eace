-- Exam ordering from the chart: the common exams of the chart's lists, the
-- sections' catalogues, the other departments, the number series, the
-- ward's reports and a few requests and holds to show the lists and gates.

-- The chart's common lists: CBC, CHOL and the LIPID profile among them.
UPDATE BUILD_FILE..tbCoLabExam SET Common = 'Y' WHERE LabexamID IN ('CBC', 'FBS', 'CHOL', 'LIPID', 'K', 'NA', 'HBA1C', 'ELEC');
UPDATE BUILD_FILE..tbCoXrayExam SET Common = 'Y' WHERE XrayexamID IN ('XR001', 'XR002');

-- A name longer than a list line holds, a name shared by two exams, an exam
-- whose status is a lower-case a (never listed) and a common exam without
-- a description.
INSERT INTO BUILD_FILE..tbCoLabExam (LabexamID, LabExam, LabSectionID, Isprocedure, Openquantity, MaxQty, stat,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status, Common) VALUES
('UA', 'URINALYSIS WITH MICROSCOPIC EXAM AND SEDIMENT COUNT', 'CM', 0, 0, NULL, NULL, 120, 130, 140, 150, 160, 100, 170, 135, 'A', 'Y'),
('NA2', 'SODIUM', 'CHEM', 0, 0, NULL, NULL, 260, 280, 300, 320, 340, 230, 360, 290, 'A', 'Y'),
('PTT', 'PARTIAL THROMBOPLASTIN TIME', 'HEMA', 0, 0, NULL, NULL, 400, 420, 440, 460, 480, 380, 500, 430, 'a', 'Y'),
('CRP', NULL, 'IMM', 0, 0, NULL, NULL, 500, 520, 540, 560, 580, 480, 600, 530, 'A', 'Y');

-- An x-ray and an ultrasound exam share the code 5001.
INSERT INTO BUILD_FILE..tbCoXrayExam (XrayexamID, XrayExam, Isprocedure, Openquantity, MaxQty,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status, Common) VALUES
('5001', 'SKULL APVIEW', 0, 0, NULL, 500, 520, 540, 560, 580, 450, 600, 530, 'A', 'Y'),
('XR020', 'ABDOMEN SUPINE AND UPRIGHT', 0, 0, NULL, 700, 720, 740, 760, 780, 650, 800, 730, 'A', 'N');

INSERT INTO BUILD_FILE..tbCoUltraExam (UltraexamID, UltraExam, Isprocedure, Openquantity, MaxQty,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Common, Status, FormType) VALUES
('US001', 'KIDNEYS, URINARY BLADDER', 0, 0, NULL, 1800, 1900, 2000, 2100, 2200, 1600, 2300, 1950, 'Y', 'A', 'KUB'),
('US002', 'WHOLE ABDOMEN', 0, 0, NULL, 2500, 2600, 2700, 2800, 2900, 2300, 3000, 2650, 'Y', 'A', 'ABD'),
('5001', 'THYROID', 0, 0, NULL, 1500, 1600, 1700, 1800, 1900, 1300, 2000, 1650, 'Y', 'A', 'NECK'),
('US010', 'TRANSVAGINAL', 0, 0, NULL, 1700, 1800, 1900, 2000, 2100, 1500, 2200, 1850, 'N', 'A', 'OB');

INSERT INTO BUILD_FILE..tbCoCTExam (CtExamID, CtExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('CT01', 'CT SCAN OF THE HEAD, PLAIN', 5500, 5800, 6100, 6400, 6700, 5000, 7000, 6000, 'A'),
('CT02', 'CT SCAN OF THE CHEST WITH CONTRAST', 9000, 9400, 9800, 10200, 10600, 8500, 11000, 9600, 'A');
INSERT INTO BUILD_FILE..tbCoHSExam (HSExamID, HSExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('ECG', 'ELECTROCARDIOGRAM (12 LEADS)', 400, 420, 440, 460, 480, 350, 500, 430, 'A'),
('2DE', '2D ECHOCARDIOGRAPHY', 3500, 3650, 3800, 3950, 4100, 3200, 4250, 3700, 'A');
INSERT INTO BUILD_FILE..tbCoNucExam (NucExamID, NucExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('NU01', 'THYROID SCAN', 4000, 4200, 4400, 4600, 4800, 3600, 5000, 4300, 'A');
INSERT INTO BUILD_FILE..tbCoPTExam (PTExamID, PTExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('PT01', 'CHEST PHYSIOTHERAPY', 350, 370, 390, 410, 430, 300, 450, 380, 'A'),
('PT02', 'GAIT TRAINING', 400, 420, 440, 460, 480, 350, 500, 430, 'A');
INSERT INTO BUILD_FILE..tbCoRTSExam (RTSExamID, RTSExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('PA01', 'NEBULIZATION', 250, 260, 270, 280, 290, 220, 300, 265, 'A'),
('PA02', 'PULMONARY FUNCTION TEST', 1800, 1900, 2000, 2100, 2200, 1600, 2300, 1950, 'A');
INSERT INTO BUILD_FILE..tbCoNeuroExam (NeuroExamID, NeuroExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('EEG', 'ELECTROENCEPHALOGRAM', 2500, 2600, 2700, 2800, 2900, 2300, 3000, 2650, 'A');
INSERT INTO BUILD_FILE..tbCoAudioExam (AudioExamID, AudioExam, Status) VALUES
('AU01', 'PURE TONE AUDIOMETRY', 'A'),
('AU02', 'TYMPANOMETRY', 'A');

-- The other departments: the ones the program knows by code, and one only
-- the database knows (EN).
INSERT INTO STATION..tbNurseOtherExams (RevenueID, ItemName) VALUES
('PT', 'REHABILITATION MEDICINE'),
('CT', 'CT-SCAN'),
('PA', 'PULMONARY'),
('AU', 'AUDIOMETRY'),
('NU', 'NUCLEAR MEDICINE'),
('NE', 'NEUROLOGY'),
('HS', 'HEART STATION'),
('MI', 'MAGNETIC RESONANCE IMAGING'),
('WC', 'CENTRE FOR WOMEN'),
('MR', 'MRI (OUTSIDE PROVIDER)'),
('EN', 'ENDOSCOPY');

-- The number series.
INSERT INTO STATION..tbNurseRequestCounter (LastRequestNum) VALUES (270000);
INSERT INTO LABORATORY..tbLabReferenceCounter (LastReferenceNum) VALUES (5000);

INSERT INTO LABORATORY..tbLabSection (SectionID, Section) VALUES
('HEMA', 'HEMATOLOGY'), ('CHEM', 'CLINICAL CHEMISTRY'), ('BBANK', 'BLOOD BANK'), ('CM', 'CLINICAL MICROSCOPY'),
('IMM', 'IMMUNOLOGY');

-- MRI and women's-centre holds: allowed (1), on cash basis (0) and not
-- recorded (NULL, read as 0).
UPDATE PATIENT_DATA..tbPatient2 SET okeymri = 1, okeymammo = 1 WHERE IDNum = '261116';
UPDATE PATIENT_DATA..tbPatient2 SET okeymri = 0, okeymammo = 0 WHERE IDNum = '261101';
UPDATE PATIENT_DATA..tbPatient2 SET okeymri = NULL, okeymammo = NULL WHERE IDNum = '261102';

-- Cash basis of the sections without a flag of their own.
INSERT INTO BILLING..tbBillDeptCashBasis (IDNum, RevenueID, CashBasis) VALUES
('261101', 'MR', 1),
('261101', 'EN', 1),
('261116', 'MR', 0),
('261116', 'EN', NULL);

-- A pending request another station sent for a patient transferred in, and
-- requests whose results are out.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, RecordStatus, ProcessBy, ProcessDate, ResultDate, ResultBy) VALUES
('LB-260390', '261116', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 1, 180, 'ICU', DATEADD(hour, -30, GETDATE()), 'QNURSE', 'N',
 'FROM ICU', NULL, NULL, NULL, NULL, NULL),
('LB-260391', '261116', 'LB', 'K', 'POTASSIUM', 1, 250, 'NWX', DATEADD(hour, -28, GETDATE()), 'SNURSE', 'Y', 'STAT',
 'X', 'MEDTECH1', DATEADD(hour, -27, GETDATE()), DATEADD(hour, -25, GETDATE()), 'PATHO1'),
('XR-260150', '261116', 'XR', 'XR001', 'CHEST PA', 1, 450, 'NWX', DATEADD(hour, -40, GETDATE()), 'SNURSE', 'N',
 'R/O PNEUMONIA', 'X', 'RADIO1', DATEADD(hour, -39, GETDATE()), DATEADD(hour, -36, GETDATE()), 'RADIOLOGIST1');

-- Cash assessments of the chart's patient.
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus,
    HospNum, PatientName) VALUES
('CA-7001', '261116', 'CT', 'CT01', 1, 5500, DATEADD(hour, -20, GETDATE()), 'P', '104226', 'SALAZAR, ERNESTO DIAZ'),
('CA-7002', '261116', 'HS', '2DE', 1, 3500, DATEADD(hour, -6, GETDATE()), NULL, '104226', 'SALAZAR, ERNESTO DIAZ');

-- The ward's reports of the chart's Nurses Activity page.
INSERT INTO STATION..tbNurse_ReportList (ReportType, ReportName, RecordStatus) VALUES
('0', 'Diet List', 1),
('1', 'Census Report by Station', 1),
('2', 'Discharged Patients', 1),
('3', 'List of Request and Orders (All Patients)', 1),
('4', 'Medicines Posted to Patient', 1),
('5', 'Supplies Posted to Patient', 1),
('6', 'Processed Requests of Patient', 1),
('7', 'Patient Discharge Notice Status', 1),
('8', 'Income Report (Detailed)', 1),
('9', 'Income Report (Summary)', 1);
