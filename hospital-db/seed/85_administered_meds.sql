-- The medicines issued to 261119 and what the ward has done with them:
-- paracetamol partly given, ceftriaxone given in part with the rest set
-- aside as going-home medicine, a later paracetamol refill not given yet,
-- heparin given by amounts of its vial (an advance-quantity chain), and the
-- amoxicillin of the supplies seed, partly given (the request clearance
-- refuses it). Also the pharmacy transcription notes of the same stay:
-- one pending, one revoked, one processed by the pharmacy.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID, QuantityRec, HomeMeds) VALUES
('C099992A', 'PHMAIN', 'PARA500', 6, DATEADD(hour, -29, GETDATE()), '261119', '104229', 30, 'PHARM01', 'Q6', '320-2', 'PH', '', 'I', '', 0, 0),
('C099992A', 'PHMAIN', 'CEFTX1G', 2, DATEADD(hour, -29, GETDATE()), '261119', '104229', 720, 'PHARM01', 'BID', '320-2', 'PH', '', 'I', '', 1, 1),
('C099993A', 'PHMAIN', 'PARA500', 4, DATEADD(hour, -5, GETDATE()), '261119', '104229', 20, 'PHARM01', 'Q6', '320-2', 'PH', '', 'I', '', 0, 0),
('C099994A', 'PHMAIN', 'HEPA5000', 2, DATEADD(hour, -20, GETDATE()), '261119', '104229', 500, 'PHARM01', 'OD', '320-2', 'PH', '', 'I', '', 0, 0);

-- A line's request number is the sequence number of its issue.
UPDATE STATION..tbNurse_AdministeredMedicines
SET RequestNum = (SELECT CAST(S.SequenceNumber AS varchar(20)) FROM INVENTORY..tbInvStockcard S
                  WHERE S.Refnum = 'C099995A' AND S.ItemID = 'AMOX500')
WHERE IDNum = '261119' AND ItemID = 'AMOX500';

INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered, AdministeredBy,
    EnteredBy, TransRequestNum, Remarks, DateEntered)
SELECT '261119', 'PARA500', 1, CAST(S.SequenceNumber AS varchar(20)), DATEADD(hour, -28, GETDATE()), 'SNURSE', 'SNURSE',
       'C099992A', 'FOR FEVER 38.6', DATEADD(hour, -28, GETDATE())
FROM INVENTORY..tbInvStockcard S WHERE S.Refnum = 'C099992A' AND S.ItemID = 'PARA500';
INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered, AdministeredBy,
    EnteredBy, TransRequestNum, Remarks, DateEntered)
SELECT '261119', 'PARA500', 1, CAST(S.SequenceNumber AS varchar(20)), DATEADD(hour, -22, GETDATE()), 'CNURSE', 'CNURSE',
       'C099992A', '', DATEADD(hour, -22, GETDATE())
FROM INVENTORY..tbInvStockcard S WHERE S.Refnum = 'C099992A' AND S.ItemID = 'PARA500';
INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered, AdministeredBy,
    EnteredBy, TransRequestNum, Remarks, DateEntered)
SELECT '261119', 'CEFTX1G', 1, CAST(S.SequenceNumber AS varchar(20)), DATEADD(hour, -27, GETDATE()), 'SNURSE', 'SNURSE',
       'C099992A', 'IV PUSH', DATEADD(hour, -27, GETDATE())
FROM INVENTORY..tbInvStockcard S WHERE S.Refnum = 'C099992A' AND S.ItemID = 'CEFTX1G';

-- Heparin by millilitres of its 10 mL vial: 2 of 10 mL (0.4 of the 2 vials
-- left), then 3 of the 8 mL left (0.6 of the 1.6 left); 5 mL remain.
INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered, AdministeredBy,
    EnteredBy, TransRequestNum, Remarks, DateEntered)
SELECT '261119', 'HEPA5000', 0.4, CAST(S.SequenceNumber AS varchar(20)), DATEADD(hour, -19, GETDATE()), 'SNURSE', 'SNURSE',
       'C099994A', 'SUBCUT', DATEADD(hour, -19, GETDATE())
FROM INVENTORY..tbInvStockcard S WHERE S.Refnum = 'C099994A' AND S.ItemID = 'HEPA5000';
INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, AmountAdministered,
    NurseID, Transdate, Hostname, TransNo)
SELECT '261119', 'HEPA5000', 'HEPARIN 5000IU/ML VIAL ', 'ML', 10, 10, 2, 'SNURSE', DATEADD(hour, -19, GETDATE()), 'WS-01',
       CAST(MAX(TransNum) AS varchar(20))
FROM STATION..tbNurse_AdministeredMedicines;
INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered, AdministeredBy,
    EnteredBy, TransRequestNum, Remarks, DateEntered)
SELECT '261119', 'HEPA5000', 0.6, CAST(S.SequenceNumber AS varchar(20)), DATEADD(hour, -7, GETDATE()), 'CNURSE', 'CNURSE',
       'C099994A', 'SUBCUT', DATEADD(hour, -7, GETDATE())
FROM INVENTORY..tbInvStockcard S WHERE S.Refnum = 'C099994A' AND S.ItemID = 'HEPA5000';
INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, AmountAdministered,
    NurseID, Transdate, Hostname, TransNo)
SELECT '261119', 'HEPA5000', 'HEPARIN 5000IU/ML VIAL ', 'ML', 10, 8, 3, 'CNURSE', DATEADD(hour, -7, GETDATE()), 'WS-01',
       CAST(MAX(TransNum) AS varchar(20))
FROM STATION..tbNurse_AdministeredMedicines;

-- The billing office's assessment counter: the next note is AS104.
INSERT INTO BILLING..tbAssessmentNum (AssessmentNum) VALUES (104);

INSERT INTO STATION..tbNurseTranscription (HospNum, IDNum, PatientType, ItemID, Amount, Quantity, Dosage, TransDate,
    RevenueID, DoctorCode, UserID, Remarks, Description, StationID, Flag, GenericFlag, AssessNum, RoomID, RecordStatus,
    OrderNum) VALUES
('104229', '261119', 'I', 'AMOX500', 12.5, '1', 'TID', DATEADD(hour, -40, GETDATE()), 'PH', 'D001', 'SNURSE', '',
    'AMOXICILLIN 500 MG CAP', 'NWX', 'Y', '0', 'AS101', '320-2', NULL, 'OR-004711'),
('104229', '261119', 'I', 'PARA500', 5, '1', 'Q6', DATEADD(hour, -31, GETDATE()), 'PH', 'D001', 'SNURSE', 'WRONG PATIENT',
    'PARACETAMOL 500 MG TAB', 'NWX', 'Y', '0', 'AS102', '320-2', 'R', NULL),
('104229', '261119', 'I', 'PARA500', 20, '4', 'Q6', DATEADD(hour, -3, GETDATE()), 'PH', 'D001', 'CNURSE', 'IF T > 38',
    'PARACETAMOL 500 MG TAB', 'NWX', 'Y', '0', 'AS103', '320-2', NULL, NULL),
('104229', '261119', 'I', 'CEFTX1G', 720, '2', 'BID', DATEADD(hour, -3, GETDATE()), 'PH', 'D001', 'CNURSE', '',
    'CEFTRIAXONE 1 G VIAL', 'NWX', 'Y', '0', 'AS103', '320-2', NULL, NULL);
