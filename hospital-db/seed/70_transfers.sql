-- Discharges, room transfers and the ward's notices: the result and
-- disposition names, the two patients ready for discharge as PhilHealth
-- members over and under 24 hours, stored discharge entries, rooms to move
-- to here and in another ward, an open oxygen tank, transfer notifications
-- to and from the ward, diets with remarks, dialyzers and a pending dialysis
-- notice, rehabilitation and operating-room requests in every state.

INSERT INTO PATIENT_DATA..tbAdmResult (ResultID, Result, Status) VALUES
(1, 'Recovered', 1),
(2, 'Improved', 1),
(3, 'Unimproved', 1),
(4, 'Died', 1),
(5, 'Diagnosis Only', 1),
(6, 'Under Observation', 0);

INSERT INTO PATIENT_DATA..tbAdmDisposition (DispositionID, Disposition, Status) VALUES
(1, 'Discharged', 1),
(2, 'Transferred', 1),
(3, 'Absconded', 1),
(4, 'Autopsied', 1),
(5, 'DAMA/HAMA', 1),
(6, 'HPR', 1),
(7, 'Sent to Out-Patient Clinic', 0);

UPDATE STATION..tbNursing_Settings SET isAllowShowNewResult = 0;

-- The ready patients, both PhilHealth members admitted on the 13th: by the
-- morning of the 14th 261131 has stayed over 24 hours (since 2 AM), 261132
-- (since 9:05 PM) not yet. Fixed times, not ones counted back from the
-- moment the database is built, so that the day's census and the stays do
-- not change with the day the demo is made. 261103 is a non-member (no
-- discharge notice yet).
UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-13 02:00:00', StationAcknowledged = '2026-12-13 02:25:00'
 WHERE IDNum = '261131';
INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational, PHICMember) VALUES
('261131', 0, NULL, 1),
('261132', 0, NULL, 1);

-- Stored discharge entries: a transfer to a catalogued hospital, one to a
-- hospital typed by hand, and a reason for leaving against advice.
UPDATE PATIENT_DATA..tbPatient SET ResultID = '2', DispositionID = '2', ReasonReferredTo = 'For cardiac catheterization',
    ReferredTo = 'NEXWALD HEART INSTITUTE', HospID = 'H005' WHERE IDNum = '261131';
UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'Crohn''s disease' WHERE IDNum = '261131';
UPDATE PATIENT_DATA..tbPatient SET ResultID = '3', DispositionID = '2', ReasonReferredTo = 'Family''s choice of hospital',
    ReferredTo = 'BALINTAWAK COMMUNITY HOSPITAL', HospID = '' WHERE IDNum = '261121';
UPDATE PATIENT_DATA..tbPatient SET ResultID = '3', DispositionID = '5' WHERE IDNum = '261122';
UPDATE PATIENT_DATA..tbPatientHistory SET HAMAReason = 'Financial reasons; family will continue care at home'
 WHERE IDNum = '261122';

-- Rooms at the rate of 261101 (6000): one here, one in the Sorrel Ward.
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, AccomodationID, RoomRate, Status) VALUES
('318', 'NWX', 'E', 'SU', '6000.00', 'A'),
('503', 'SRW', 'E', 'SU', '6000.00', 'A'),
('504', 'SRW', 'B', 'WD', '800.00', 'A');

-- An oxygen tank open at 261105's bed, and one closed at 261106's.
INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, ItemID, RefNum, Status, OpeningTime, OpenBy, ClosingTime, CloseBy, Quantity, Amount) VALUES
('NWX', '104215', '261105', 'OX-TANK-01', NULL, 1, '2026-12-13 22:00:00', 'SNURSE', NULL, NULL, 0, 0),
('NWX', '104216', '261106', 'OX-TANK-01', 'CS-100123', 0, '2026-12-12 08:00:00', 'SNURSE', '2026-12-12 14:00:00', 'SNURSE', 6, '900.00');

-- Transfers between wards waiting for the receiving ward: 261127 came from
-- the ICU; 261150 went from here to the Tarvish Ward.
INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RoomRate, RequestDate, RequestedBy, RecordStatus, ProcessedBy, ProcessDate) VALUES
('261127', '104237', 'ICU-3', '321-4', 'ICU', 'NWX', '1200.00', '2026-12-13 10:00:00', 'ICUNURSE', '', NULL, NULL),
('261150', '104270', '322-6', '401', 'NWX', 'QOVA', '4100.00', '2026-12-09 11:00:00', 'CNURSE', NULL, NULL, NULL);

-- The dietary department's remarks for its diets.
UPDATE BUILD_FILE..tbCoDiet SET Remarks = 'No added salt; patient''s own utensils' WHERE DietID = '3';
UPDATE BUILD_FILE..tbCoDiet SET Remarks = '1800 kcal in 6 feedings' WHERE DietID = '4';
UPDATE BUILD_FILE..tbCoDiet SET Remarks = 'Sips of water only' WHERE DietID = '6';
UPDATE BUILD_FILE..tbCoDiet SET Remarks = 'Low potassium, 1 L fluid limit' WHERE DietID = '7';

INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description) VALUES
('DZ01', 'FX80 HIGH FLUX'),
('DZ02', 'F6 LOW FLUX'),
('DZ03', 'POLYFLUX 14L'),
('DZ04', 'POLY_SYNTH 100%'),
('DZ05', 'POLYSULFONE 1.8');

INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, idnum, Transdate, Ward, Room, Class, HemoDateTime, Duration,
    AccessType, DialyzerID, ConsultantID, ResidentID, Diagnosis, Dialysate, Heparin, Others, ProtamineSulfate,
    TransactionType, PatientType, recordstatus) VALUES
('104220', '261110', '2026-12-13 09:00:00', 'NWX', '310', 'S', '2026-12-14 10:00:00', '4 hours', '0', 'DZ01', 'D001', 'D004',
 'CKD STAGE 5', '0', '2000 units', '', '', '1', 'I', NULL),
('104220', '261110', '2026-12-10 09:00:00', 'NWX', '310', 'S', '2026-12-11 10:00:00', '4 hours', '0', 'DZ01', 'D001', 'D004',
 'CKD STAGE 5', '0', '2000 units', '', '', '1', 'I', 'X');

-- Rehabilitation requests of 261101: one pending, one the department
-- processed (its own spelling), one the ward cancelled.
INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, RequestDocID, RequestDate, Status, ProcessDate, ProcessBy, RevokeDate, RevokeBy) VALUES
('261101', 'SNURSE', 'Chest physiotherapy twice a day', 'D001', '2026-12-13 08:00:00', 'P', NULL, NULL, NULL, NULL),
('261101', 'SNURSE', 'Gait training', 'D002', '2026-12-11 09:00:00', ' processed ', '2026-12-11 14:00:00', 'PTREHAB1', NULL, NULL),
('261101', 'CNURSE', 'Passive range of motion', '0', '2026-12-10 10:00:00', 'C', NULL, NULL, NULL, NULL);

-- Operating-room requests of the ward in every state: pending, confirmed
-- by the operating room (and booked on its board at the requested time)
-- and revoked by the ward.
INSERT INTO SCHEDULE..tbORScheduleRequest (ScheduleDate, Description, ScheduleTime, IDNum, RequestedBy, ProcedureID,
    SurgeonID, AnesthesiologistID, HospNum, StationID, Remarks, Status, RequestDate, ConfirmedBy, ConfirmDate,
    RevokedBy, RevokeDate) VALUES
('2026-12-16 08:00:00', 'Patient Name :SANTOS, MARIA LOPEZ Procedure :CHOLECYSTECTOMY Surgeon:Aquino, Rafael Anesthesiologist : ',
 '2026-12-16 08:00:00', '261101', 'SNURSE', '', 'D003', '', '104211', 'NWX', 'NPO after midnight', 'Pending', '2026-12-13 09:00:00',
 NULL, NULL, NULL, NULL),
('2026-12-14 08:00:00', 'Patient Name :REYES, JOSE CRUZ Procedure :HERNIORRHAPHY Surgeon:Aquino, Rafael Anesthesiologist : ',
 '2026-12-14 08:00:00', '261102', 'SNURSE', '', 'D003', '', '104212', 'NWX', '', 'Confirmed', '2026-12-12 09:00:00',
 'ORNURSE', '2026-12-12 15:00:00', NULL, NULL),
('2026-12-15 13:00:00', 'Patient Name :BAUTISTA, ANA MARIE Procedure :APPENDECTOMY Surgeon:Aquino, Rafael Anesthesiologist : ',
 '2026-12-15 13:00:00', '261103', 'CNURSE', '', 'D003', '', '104213', 'NWX', '', 'Confirmed', '2026-12-12 10:00:00',
 'ORNURSE', '2026-12-13 08:30:00', NULL, NULL),
('2026-12-14 15:00:00', 'Patient Name :OCAMPO, RAMON  Procedure :DEBRIDEMENT Surgeon:Aquino, Rafael Anesthesiologist : ',
 '2026-12-14 15:00:00', '261104', 'CNURSE', '', 'D003', '', '104214', 'NWX', '', 'Revoked', '2026-12-11 10:00:00',
 NULL, NULL, 'CNURSE', '2026-12-11 16:00:00');
