-- The request entry window's ultrasound maxima: a serial scan that may be
-- ordered up to three times, and an open-quantity procedure without a
-- maximum (one at most).
INSERT INTO BUILD_FILE..tbCoUltraExam (UltraexamID, UltraExam, Isprocedure, Openquantity, MaxQty,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Common, Status, FormType) VALUES
('US030', 'SERIAL FOLLICLE SCAN', 1, 1, 3, 900, 950, 1000, 1050, 1100, 800, 1150, 980, 'N', 'A', 'OB'),
('US031', 'DOPPLER PROCEDURE', 1, 1, NULL, 3000, 3100, 3200, 3300, 3400, 2800, 3500, 3150, 'N', 'A', 'ABD');

-- Pharmacy and central-supply requests the ward sent for 261119, already
-- served: two pharmacy request saves and one central-supply save, each
-- under its key.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, PatientType, RevenueID, ItemID, Description,
    Quantity, Dosage, StationID, RequestDate, RequestBy, Remarks, TransactionKey, RecordStatus, ProcessBy) VALUES
('PH-900101', '104229', '261119', 'I', 'PH', 'PARA500', 'PARACETAMOL 500 MG TAB', 6, 'Q6', 'NWX',
    DATEADD(hour, -30, GETDATE()), 'SNURSE', 'for fever', 'TK-900101', 'X', 'PHARM01'),
('PH-900102', '104229', '261119', 'I', 'PH', 'CEFTX1G', 'CEFTRIAXONE 1 G VIAL', 2, 'BID', 'NWX',
    DATEADD(hour, -30, GETDATE()), 'SNURSE', '', 'TK-900101', 'X', 'PHARM01'),
('PH-900103', '104229', '261119', 'I', 'PH', 'PARA500', 'PARACETAMOL 500 MG TAB', 4, 'Q6', 'NWX',
    DATEADD(hour, -6, GETDATE()), 'CNURSE', 'refill', 'TK-900103', 'X', 'PHARM01'),
('CS-900104', '104229', '261119', 'I', 'CS', 'SYR-3CC', 'SYRINGE 3 CC', 10, NULL, 'NWX',
    DATEADD(hour, -20, GETDATE()), 'SNURSE', 'stock', 'TK-900104', 'X', 'CSR01');

-- Laboratory exams posted for 261118 under two charge slips: a STAT
-- hematology and a routine chemistry exam on the first, a routine chemistry
-- exam on the second.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, PatientType, RevenueID, ItemID, Description,
    Quantity, Amount, StationID, RequestDate, RequestBy, StatFlag, SpecimenID, LabSectionID, TransplantID, DialysisID,
    ReferenceNum, Charged, RecordStatus, ProcessBy) VALUES
('LB-900201', '104228', '261118', 'I', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX',
    DATEADD(hour, -50, GETDATE()), 'SNURSE', 'Y', 'S01', 'HEMA', '0', '1', 'LR-900201', 1, 'X', 'MEDTECH1'),
('LB-900202', '104228', '261118', 'I', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 1, 180, 'NWX',
    DATEADD(hour, -50, GETDATE()), 'SNURSE', 'N', 'S02', 'CHEM', '0', '1', 'LR-900201', 1, 'X', 'MEDTECH1'),
('LB-900203', '104228', '261118', 'I', 'LB', 'K', 'POTASSIUM', 1, 250, 'NWX',
    DATEADD(hour, -10, GETDATE()), 'CNURSE', 'N', 'S02', 'CHEM', '1', '0', 'LR-900202', 1, 'X', 'MEDTECH1');
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) VALUES
('LR-900201', '261118', 'LB', 'CBC', 1, 350, DATEADD(hour, -49, GETDATE()), 'SNURSE'),
('LR-900201', '261118', 'LB', 'FBS', 1, 180, DATEADD(minute, -1, DATEADD(hour, -49, GETDATE())), 'SNURSE'),
('LR-900202', '261118', 'LB', 'K', 1, 250, DATEADD(hour, -9, GETDATE()), 'CNURSE');
