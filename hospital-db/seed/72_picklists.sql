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
