-- How the ward classifies some admissions, for pricing and the insurance
-- checks. 261101 is an ordinary international PhilHealth member; 261102
-- and 261103 are special patients (1 and 9); 261104 and 261105 fall back
-- to their room's class (2 and Null), with an international flag that is
-- not exactly "Y". The other admissions have no row: class "A". Of the two
-- emergency-room visits, 45002B's patient is an insurance member and
-- 45001B's is not, as their patient master says.
INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational, PHICMember) VALUES
('261101', 0, 'Y', 1),
('261102', 1, 'N', 1),
('261103', 9, NULL, 0),
('261104', 2, 'y', 1),
('261105', NULL, ' Y', 1),
('45001B', 0, NULL, 0),
('45002B', 1, NULL, 1);

-- Health-maintenance organisation members are class 'P' (not 'p').
INSERT INTO RADIOLOGY..tbRadPatientClass (IDNum, Class) VALUES
('261101', 'P'),
('261102', 'p'),
('261103', NULL),
('261104', 'C');

-- Departments' clearances: the billed 261108 and the discharged 261114 are
-- cleared; 261101's laboratory clearance is still open (empty date),
-- 261102's pharmacy one has no date, and 261103's first pharmacy row is
-- open though a later one has a date (only the first counts).
INSERT INTO STATION..tbNurseDeptClearance (IDNum, DepartmentID, ClearDate, ClearBy) VALUES
('261108', 'PH', '2026-12-13 14:00:00', 'PHARM01'),
('261108', 'CS', '2026-12-13 14:20:00', 'CSR01'),
('261108', 'NWX', '2026-12-13 14:40:00', 'CNURSE'),
('261114', 'PH', '2026-12-13 09:00:00', 'PHARM01'),
('261114', 'LB', '2026-12-13 09:10:00', 'LAB01'),
('261101', 'LB', '', NULL),
('261102', 'PH', NULL, NULL),
('261103', 'PH', '', NULL),
('261103', 'PH', '2026-12-12 16:00:00', 'PHARM01');

-- Discharge orders: sent (F) for 261108, processed by billing (P) for
-- 261114, cancelled (C) for 261107.
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) VALUES
('261108', '2026-12-13 11:00:00', 'CNURSE', 'F'),
('261114', '2026-12-13 08:30:00', 'CNURSE', 'P'),
('261107', '2026-12-12 15:00:00', 'SNURSE', 'C');

-- Requests to the sections: pending, processed and revoked ones.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, Reason, SpecimenID, RecordStatus, RevokeBy, RevokeDate,
    ProcessBy, ProcessDate) VALUES
('LB-000101', '261102', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', '2026-12-13 07:30:00', 'SNURSE', 'N', '', '', 'S01', NULL, NULL, NULL, NULL, NULL),
('LB-000102', '261102', 'LB', 'LIPID', 'LIPID PROFILE', 1, 650, 'NWX', '2026-12-13 07:30:00', 'SNURSE', 'N', 'FASTING', '', '0', '', NULL, NULL, NULL, NULL),
('XR-000103', '261101', 'XR', 'XR001', 'CHEST PA', 1, 450, 'NWX', '2026-12-12 09:00:00', 'SNURSE', 'N', '', 'R/O PNEUMONIA', '0', 'X', NULL, NULL, 'XRAY01', '2026-12-12 10:15:00'),
('LB-000104', '261102', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 1, 180, 'NWX', '2026-12-12 06:00:00', 'SNURSE', 'N', '', '', 'S02', 'R', 'CNURSE', '2026-12-12 06:20:00', NULL, NULL),
('PH-000105', '261103', 'PH', 'PARA500', 'PARACETAMOL 500MG TABLET', 10, 25, 'NWX', '2026-12-13 20:00:00', 'SNURSE', 'N', '', '', NULL, '', NULL, NULL, NULL, NULL);

-- A request processed on the day the demo database was made, so that a
-- nurse who orders it again that day is asked whether to repeat it.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, Reason, SpecimenID, RecordStatus, ProcessBy, ProcessDate)
VALUES ('LB-000106', '261102', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', CONVERT(datetime, CONVERT(varchar(10), GETDATE(), 121)),
    'SNURSE', 'N', '', '', 'S01', 'X', 'LAB01', GETDATE());
