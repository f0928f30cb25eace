-- Something waits for the ward in each of the main window's polls.

-- Verified results not printed yet (two at the first ward, one at the
-- second) and one the ward has printed, each on the ward's request it
-- answers, processed and marked resulted (their results are written with
-- the sections' other results).
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, SpecimenID, RecordStatus, ProcessBy, ProcessDate, ResultDate, ResultBy) VALUES
('LB-260441', '261101', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', DATEADD(hour, -4, GETDATE()), 'SNURSE', 'N', NULL, 'BLD', 'X', 'MEDTECH1', DATEADD(hour, -3, GETDATE()), DATEADD(minute, -55, GETDATE()), 'MEDTECH1'),
('XR-260217', '261104', 'XR', 'XR001', 'CHEST PA', 1, 560, 'NWX', DATEADD(hour, -3, GETDATE()), 'CNURSE', 'N', NULL, NULL, 'X', 'RADIO1', DATEADD(hour, -2, GETDATE()), DATEADD(minute, -15, GETDATE()), 'RADIO1'),
('LB-260398', '261102', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 1, 180, 'NWX', DATEADD(hour, -23, GETDATE()), 'SNURSE', 'N', 'FASTING SINCE 10 PM', 'BLD', 'X', 'MEDTECH1', DATEADD(hour, -22, GETDATE()), DATEADD(hour, -20, GETDATE()), 'MEDTECH1'),
('LB-260450', '261150', 'LB', 'UA', 'URINALYSIS', 1, 150, 'QOVA', DATEADD(hour, -3, GETDATE()), 'QNURSE', 'N', NULL, NULL, 'X', 'MEDTECH2', DATEADD(hour, -2, GETDATE()), DATEADD(minute, -30, GETDATE()), 'MEDTECH2');
INSERT INTO STATION..tbNurseVerifiedResults (RequestNum, IDNum, StationID, SectionID, ExamName, ChargeSlip, VerifiedDate, VerifiedBy, PrintedDate, PrintedMark) VALUES
('LB-260441', '261101', 'NWX', 'LB', 'COMPLETE BLOOD COUNT', '100120', DATEADD(minute, -50, GETDATE()), 'MEDTECH1', NULL, NULL),
('XR-260217', '261104', 'NWX', 'XR', 'CHEST PA', 'XR-260217', DATEADD(minute, -15, GETDATE()), 'RADIO1', NULL, NULL),
('LB-260398', '261102', 'NWX', 'LB', 'FASTING BLOOD SUGAR', '100236', DATEADD(hour, -20, GETDATE()), 'MEDTECH1', DATEADD(hour, -19, GETDATE()), 'LB'),
('LB-260450', '261150', 'QOVA', 'LB', 'URINALYSIS', '100245', DATEADD(minute, -30, GETDATE()), 'MEDTECH2', NULL, NULL);

-- Discharge orders: two processed by billing (ready for discharge), one
-- final order still with billing.
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) VALUES
('261131', DATEADD(hour, -3, GETDATE()), 'CNURSE', 'P'),
('261132', DATEADD(hour, -1, GETDATE()), 'SNURSE', 'P'),
('261130', DATEADD(minute, -40, GETDATE()), 'SNURSE', 'F'),
('261150', DATEADD(hour, -2, GETDATE()), 'QNURSE', 'P');

-- Billing's discharge slips: the first patient's bill was good up to 25
-- minutes ago (the assistant announces it), the second's for two hours more.
INSERT INTO BILLING..tbBillDischargeSlip (IDNum, SlipDate, GoodUpTo, IssuedBy) VALUES
('261131', DATEADD(minute, -85, GETDATE()), DATEADD(minute, -25, GETDATE()), 'BILLING1'),
('261132', DATEADD(minute, -10, GETDATE()), DATEADD(minute, 120, GETDATE()), 'BILLING1'),
('261150', DATEADD(minute, -60, GETDATE()), DATEADD(minute, 30, GETDATE()), 'BILLING2');

-- The second processed patient already has the discharge instructions.
INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, Instructions, Medications, CheckUpTo, CheckUpInOn, UserID, TransDate) VALUES
('261132', 'Rest at home for one week. Low-salt diet.', 'Amlodipine 5 mg once a day', 'Dr. attending physician', 'one week',
 'SNURSE', DATEADD(minute, -5, GETDATE()));

-- Claim slips: one ready for printing, one printed (261128's, prepared on
-- the afternoon of the admission, whatever the hour the ward is seen at).
INSERT INTO BILLING..tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, NurseID, status) VALUES
('261129', DATEADD(minute, -30, GETDATE()), 'BILLING1', NULL, 'R'),
('261128', '2026-12-13 16:00:00', 'BILLING1', 'SNURSE', 'P');

-- The ward's charging departments.
INSERT INTO STATION..tbNurseChargingDepartments (RevenueID, SortOrder, Status) VALUES
('NWX', 1, 'A'),
('LB', 2, 'A'),
('XR', 3, 'A'),
('US', 4, 'A'),
('PH', 5, 'A'),
('CS', 6, 'A'),
('OX', 7, 'A'),
('MD', 8, 'A');
