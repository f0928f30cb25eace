-- The medicines and the x-ray and ultrasound results of 104211's past
-- confinement 260901 (on the ward's requests of that stay), for the
-- clinical summary. The present admission 261101 has the results the
-- radiology seed gives it.
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName, PackageID) VALUES
('104211', '260901', 'PH-AMLO10', 90, 6, '2026-09-03 16:00:00', 'PH', 'X', 'SNURSE', 'AMLODIPINE 10 MG TABLET', 'I', 'D', '305', 'NWX', 'D001', '090201', 'AR-PH', 'SANTIAGO, EMILIO R.', ''),
('104211', '260901', 'PH-CLON75', 40, 4, '2026-09-03 15:00:00', 'PH', 'X', 'SNURSE', 'CLONIDINE 75 MCG TABLET', 'I', 'D', '305', 'NWX', 'D001', '090202', 'AR-PH', 'SANTIAGO, EMILIO R.', '');

INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount,
    StationID, RequestDate, RequestBy, StatFlag, Remarks, RecordStatus, ProcessBy, ProcessDate, ResultDate, ResultBy) VALUES
('CS-XR-0901', '260901', 'XR', 'XR001', 'CHEST PA', 1, 450, 'NWX', '2026-09-03 15:30:00', 'SNURSE', 'N', NULL, 'X', 'RADIO1', '2026-09-03 15:50:00', '2026-09-03 17:10:00', 'RADIO1'),
('CS-UL-0901', '260901', 'US', 'US001', 'KUB ULTRASOUND', 1, 1800, 'NWX', '2026-09-04 08:00:00', 'SNURSE', 'N', NULL, 'X', 'SONO1', '2026-09-04 08:30:00', '2026-09-04 11:00:00', 'SONO1');

INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ItemCode, ExamName, RequestDate, ResultDate, DrLastName, DrFirstName, DrMiddleName, Interpretation) VALUES
('CS-XR-0901', '260901', 'XR001', 'CHEST PA', '2026-09-03 15:30:00', '2026-09-03 17:10:00', 'Velasco', 'Corazon', 'Mendoza',
 '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Heart is not enlarged.\par No active infiltrates.\par}');

INSERT INTO RADIOLOGY..tbUlResult (Requestnum, IDNum, ItemCode, ExamName, RequestDate, ResultDate, DrLastName, DrFirstName, DrMiddleName, Interpretation) VALUES
('CS-UL-0901', '260901', 'UL010', 'KUB ULTRASOUND', '2026-09-04 08:00:00', '2026-09-04 11:00:00', 'Velasco', 'Corazon', 'Mendoza',
 'Normal sized kidneys. No stones.');

-- What the pharmacy issued to 260901, on the stock card beside the ward's
-- postings above: the two medicines and the clonidine returned (on a credit
-- memo, which credits the bill once).
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, GenericID, Status, SellingPriceIn, SellingPriceOut, AverageCost) VALUES
('PH-AMLO10', 'AMLODIPINE 10 MG TABLET', 'TAB', NULL, 0, 15, 15, 6),
('PH-CLON75', 'CLONIDINE 75 MCG TABLET', 'TAB', NULL, 0, 10, 10, 4);
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID, CreditMemoNum, Remarks) VALUES
('090202', 'PHMAIN', 'PH-CLON75', 4, '2026-09-03 15:00:00', '260901', '104211', 40, 'SNURSE', 'BID', '305', 'PH', '', 'I', '', NULL, NULL),
('090201', 'PHMAIN', 'PH-AMLO10', 6, '2026-09-03 16:00:00', '260901', '104211', 90, 'SNURSE', 'OD', '305', 'PH', '', 'I', '', NULL, NULL),
('090202', 'PHMAIN', 'PH-CLON75', -2, '2026-09-05 09:00:00', '260901', '104211', -20, 'SNURSE', 'BID', '305', 'PC', '', 'I', '', '0901', 'NOT NEEDED');
