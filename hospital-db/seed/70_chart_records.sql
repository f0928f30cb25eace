-- The nursing record of part of the ward. 104211 has allergies (one stored
-- code, "X9", matches no box of the profile) and a full profile; 104212 has
-- only allergies; 261103 has notes but no profile; 261104 has nothing at all;
-- the emergency-room visit 45001B has a profile with Nulls.
-- Notes of all three shifts by two authors, one older note still showing the
-- backtick the old program stored for an apostrophe. 261101 has attending
-- doctors 3 and 6 and dated doctor changes.

INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, Others) VALUES
('104211', 'F3', 'M1', 'X9', '', '', 'LATEX GLOVES'),
('104212', 'M2', '', '', '', '', NULL);

INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3,
    BriefHistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal,
    PEneurological, PEOthers, Others, UpdatedDate, UpdatedBy) VALUES
('104211', '261101', '1', '12', '', '', '4', '5', '', '', '1', '', '',
 'ELDERLY FEMALE WITH 5 DAYS OF PRODUCTIVE COUGH', 'WARM, DRY', 'NO LYMPHADENOPATHY', 'CRACKLES, RIGHT BASE', 'SOFT, NON-TENDER',
 'NO EDEMA', 'NOT PALPABLE', 'NORMAL', 'DEFERRED', 'AWAKE, ORIENTED', 'O2 SAT 93% AT ROOM AIR', 'FATHER HYPERTENSIVE',
 '2026-12-01 09:30:00', 'SNURSE'),
('104260', '45001B', '3', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
 'WALK-IN WITH ABDOMINAL PAIN', NULL, NULL, NULL, 'TENDER, RLQ', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
 '2026-12-13 23:00:00', 'CNURSE');
UPDATE PATIENT_DATA..tbPatientHistory
   SET BriefHistory = 'ELDERLY FEMALE WITH 5 DAYS OF PRODUCTIVE COUGH', PhysicalExamination = 'O2 SAT 93% AT ROOM AIR'
 WHERE IDNum = '261101';

INSERT INTO STATION..tbNurseNotes (IDNum, UserID, TransDate, Dayshift, Notes, StationID, EncodedDate) VALUES
('261101', 'SNURSE', '2026-12-01 09:00:00', '6AM-2PM', 'Received patient from the ER per wheelchair. Patient`s relatives oriented to the ward.', 'NWX', '2026-12-01 09:05:00'),
('261101', 'CNURSE', '2026-12-01 16:30:00', '2PM-10PM', 'Febrile at 38.2 C; paracetamol given as ordered.', 'NWX', '2026-12-01 16:35:00'),
('261101', 'SNURSE', '2026-12-02 02:15:00', '10PM-6AM', 'Slept well. No distress.', 'NWX', '2026-12-02 02:20:00'),
('261103', 'CNURSE', '2026-12-03 15:10:00', '2PM-10PM', 'Oral rehydration started.', 'NWX', '2026-12-03 15:12:00');

INSERT INTO STATION..tbNurseVitalSigns (IDNum, TransDate, BloodPressure, Temperature, PulseRate, RespiratoryRate, Encoder) VALUES
('261101', '2026-12-01 08:45:00', '130/90', '38.2', '98', '24', 'SNURSE'),
('261101', '2026-12-01 16:00:00', '120/80', '37.6', '88', '22', 'CNURSE'),
('261102', '2026-12-02 11:30:00', '150/100', '36.8', '76', '18', 'SNURSE');

UPDATE PATIENT_DATA..tbPatient SET AttendingDr5 = 'D003' WHERE IDNum = '261101';
INSERT INTO PATIENT_DATA..tbPatientDoctors (IDNum, Slot, DoctorID) VALUES ('261101', 6, 'D004');
INSERT INTO STATION..TBUPDATEDRLOGS (IDNUM, DR2, DR3, DR6) VALUES
('261101', '2026-12-01 09:00:00', '2026-12-02 10:00:00', '2026-12-03 11:00:00');
