-- Emergency-room and out-patient visits (numbers ending in "B"), the visits
-- new admissions came from and their bills, a room transfer waiting for the
-- ward's confirmation, a maintained room and a remote-control charge.

INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate, Age, RoomID, StationID, Doctor1, Doctor2, Doctor3, PackageID) VALUES
('45001B', '104260', '104260', '2026-12-13 22:40:00', NULL, NULL, '44 Y', 'ER-1', 'NWX', 'D001', 'D002', NULL, NULL),
('45002B', '104261', '104261', '2026-12-14 02:15:00', NULL, NULL, '68 Y', 'ER-2', 'NWX', 'D003', NULL, 'D004', 'AP01'),
('45003B', '104262', '104262', '2026-12-14 05:05:00', NULL, NULL, '26 Y', 'ER-3', 'NWX', 'D005', NULL, NULL, NULL),
('44990B', '104250', '104250', '2026-12-13 20:10:00', '2026-12-14 01:20:00', NULL, '77 Y', 'ER-4', 'ER', 'D002', NULL, NULL, NULL),
('44991B', '104252', '104252', '2026-12-14 02:00:00', '2026-12-14 04:30:00', NULL, '56 Y', 'ER-2', 'ER', 'D004', NULL, NULL, NULL),
('44980B', '104216', '104216', '2026-12-05 12:00:00', '2026-12-05 16:00:00', '2026-12-05 16:10:00', '36 Y', 'ER-1', 'ER', 'D002', NULL, NULL, NULL);

INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, ChiefComplaint, Diagnosis1, AdmittingImpression, Height, Weight, Precautions) VALUES
('45001B', 'CHEST PAIN', 'CHEST PAIN, UNSPECIFIED', 'R/O ACS', '170', '75', NULL),
('45002B', 'HIGH GRADE FEVER', 'FEVER, UNSPECIFIED', 'R/O DENGUE', '155', '60', 'Bleeding precautions: no IM injections.'),
('45003B', 'LACERATION, LEFT HAND', 'OPEN WOUND OF HAND', 'LACERATION', '175', '68', NULL),
('44990B', 'FEVER AND COUGH', 'PNEUMONIA', 'CAP', '165', '59', NULL),
('44991B', 'DIZZINESS', 'HYPERTENSION', 'HPN', '170', '90', NULL);

INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, OkeyWX, PatientsMed, transplantID, dialysisID, VIP) VALUES
('45001B', '1', 1, 0, '0', '0', 0),
('45002B', '6', 1, 0, '0', '0', 0);

INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (IDNum, OPDIDNum, RecordStatus, SentDate) VALUES
('261140', '44990B', 'S', '2026-12-14 01:25:00'),
('261142', '44991B', 'S', '2026-12-14 04:40:00'),
('261141', '', 'S', '2026-12-14 03:05:00'),
('261106', '44980B', 'C', '2026-12-05 16:05:00');

INSERT INTO BILLING..tbBillOPConfinement (IDNum, HospitalBill, TotalPayment, AdditionalERFee) VALUES
('44990B', '800.00', '300.00', '0');

INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RoomRate, RequestDate, RequestedBy, RecordStatus, ProcessedBy, ProcessDate) VALUES
('261113', '104223', '322-6', '312-B', 'NWX', 'NWX', '2450.50', '2026-12-13 08:00:00', 'CNURSE', NULL, NULL, NULL),
('261104', '104214', 'ICU-2', '304', 'ICU', 'NWX', '4200.00', '2026-12-06 09:00:00', 'CNURSE', 'C', 'SNURSE', '2026-12-06 09:30:00'),
('261117', '104227', '315-B', '320-2', 'NWX', 'NWX', '2450.50', '2026-12-12 10:00:00', 'CNURSE', 'R', 'CNURSE', '2026-12-12 10:20:00');

INSERT INTO PATIENT_DATA..tbMaintainedRoom (IDNum, OldRoomID, StationID, RoomRate, Status, CreatedBy, CreatedOn) VALUES
('261104', 'ICU-2', 'ICU', '8500.00', 'A', 'CNURSE', '2026-12-06 09:30:00'),
('261117', '315-B', 'NWX', '2450.50', 'C', 'CNURSE', '2026-12-12 10:20:00');

INSERT INTO PATIENT_DATA..tbRemoteControlCharges (IDNum, Amount, ChargeDate, Status) VALUES
('261102', '150.00', '2026-12-03 08:00:00', 'A'),
('261107', '0', '2026-12-07 08:00:00', 'A'),
('261109', '150.00', '2026-12-08 08:00:00', 'C');
