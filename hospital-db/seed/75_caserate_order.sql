-- The case-rate discharge order: saved orders with diagnoses, tagged rows
-- and doctors' fees, posted operations, the admissions' further doctors and
-- the billing checklist.

-- 261101's further doctors: Dr. Santos third, and Dr. Santiago again in slot 7
-- (already the first attending doctor). Slot 6 is the chart records' (Dr.
-- Santos once more).
UPDATE PATIENT_DATA..tbPatient SET AttendingDr3 = 'D004' WHERE IDNum = '261101';
INSERT INTO PATIENT_DATA..tbPatientDoctors (IDNum, Slot, DoctorID) VALUES ('261101', 7, 'D001');

-- Operations posted to the appendicitis and the dialysis patients.
INSERT INTO STATION..tbNursePostedProcedure (IdNum, RVSCode, Description, RUV, OperationDate, HospitalFee,
    ProfessionalFee, CaseRate) VALUES
('261108', '44950', 'APPENDECTOMY', 10, '2026-12-07 09:15:00', 16800, 7200, 'APPENDECTOMY PACKAGE'),
('261104', '90935', 'HEMODIALYSIS', 5, '2026-12-05 08:00:00', 0, 1234.50, 'HEMODIALYSIS PACKAGE');

-- 261108 (sent, benefits computed): appendicitis linked to its posted
-- appendectomy as the first case rate, pneumonia as the second, and
-- hypertension untagged; Dr. O'Neill takes the first case rate's fee.
INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES
('261108', 'K35.8', 1, 'Y'),
('261108', 'J18.9', 2, 'N'),
('261108', 'I10', 3, 'N');
INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDESCRIPTION, RVSDESCRIPTION) VALUES
('261108', '1', '44950', 'K35.8', 'ACUTE APPENDICITIS', 'APPENDECTOMY, OPEN'),
('261108', '2', '', 'J18.9', 'COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK', ''),
('261108', '', '', 'I10', 'ESSENTIAL HYPERTENSION', '');
INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES
('261108', 'D006', 'O''Neill, Brendan', 7200, 1, '1'),
('261108', 'D003', 'Aquino, Rafael Dominguez', 1500, 1, ''),
('261108', 'D002', 'Navarro, Celia Bautista', 0, 3, '');

-- 261115 (saved, not sent): pneumonia as the first case rate.
INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES
('261115', 'J18.9', 1, 'Y');
INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDESCRIPTION, RVSDESCRIPTION) VALUES
('261115', '1', '', 'J18.9', 'PNEUMONIA', '');
INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES
('261115', 'D004', 'Santos, Miguel Lazaro', 4500, 1, '1');

-- Every other discharge order the ward saved or sent has its doctors' fees
-- too: the attending doctor in the first grid (no case rate tagged yet), and
-- 261107's second attending doctor among the others. (261117's order was
-- revoked, which took its fees away; no admission keeps fees without an
-- order.)
INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES
('261107', 'D003', 'Aquino, Rafael Dominguez', 6500, 1, '1'),
('261107', 'D004', 'Santos, Miguel Lazaro', 2500, 1, ''),
('261124', 'D003', 'Aquino, Rafael Dominguez', 7500, 1, '1'),
('261130', 'D004', 'Santos, Miguel Lazaro', 18000, 1, '1'),
('261131', 'D007', 'Velasco, Corazon Mendoza', 6000, 1, '1'),
('261132', 'D001', 'Santiago, Emilio Reyes', 5000, 1, '1'),
('261150', 'D005', 'Ocampo, Lourdes Villanueva', 4000, 1, '1');

-- 261114: nine final diagnoses saved.
INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES
('261114', 'A09.0', 1, 'Y'), ('261114', 'A15.0', 2, 'N'), ('261114', 'A91', 3, 'N'),
('261114', 'D25.9', 4, 'N'), ('261114', 'E11.9', 5, 'N'), ('261114', 'I10', 6, 'N'),
('261114', 'I50.0', 7, 'N'), ('261114', 'J18.0', 8, 'N'), ('261114', 'J18.9', 9, 'N');

-- The billing checklist: items 1 to 5 touch the remarks, item 4 is listed
-- as "04" and starts pending, item 6 is withdrawn.
INSERT INTO STATION..tbNurse_BillingCheckListItem (ItemNo, ItemCode, Description, SortOrder, Active, DefaultStatus) VALUES
(1, '1', 'PHILHEALTH CLAIM FORM 1', 1, 1, '0'),
(2, '2', 'MEMBER DATA RECORD', 2, 1, '0'),
(3, '3', 'VALID ID OF THE MEMBER', 3, 1, '0'),
(4, '04', 'CERTIFICATE OF CONTRIBUTION', 4, 1, '1'),
(5, '5', 'SENIOR CITIZEN ID', 5, 1, '0'),
(6, '6', 'OLD CLAIM FORM 3', 6, 0, '0'),
(7, '7', 'TAKE-HOME MEDICINES RECEIVED', 7, 1, '0');
INSERT INTO STATION..tbNurse_BillingCheckList (IDNum, ItemNo, UserID, DateSaved) VALUES
('261108', 1, 'SNURSE', '2026-12-13 11:00:00'),
('261108', 7, 'SNURSE', '2026-12-13 11:00:00');
