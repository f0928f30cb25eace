-- A past stay of the Sorrel Ward whose medicines show every kind of posted
-- movement above a thousand: issues, an adjustment and a return of a vaccine
-- (a generic item of class "I") on credit memo 990.
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatusID, Address, BloodType, Nationality, Religion, SpouseName, FatherName, MotherName, AccountNum, BirthPlace) VALUES
('104290', 'QUIRANTE', 'ESTELA', 'MANALO', 'F', '1969-04-21 00:00:00', 'M', '5 Lakandula St., Calder', 'A-', 'FILIPINO', 'ROMAN CATHOLIC', 'MR. QUIRANTE', 'FATHER OF ESTELA', 'MOTHER OF ESTELA', '104290', 'CALDER');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, AccountNumII, AdmDate, DcrDate, RoomID, StationID, BillingDate, Age, HowAdmittedID, AttendingDr1, AttendingDr2, AdmittingDr, StationAcknowledged, AcknowledgedBy) VALUES
('261190', '104290', '104290', NULL, '2026-11-20 09:00:00', '2026-11-25 10:00:00', NULL, 'SRW', '2026-11-25 08:00:00', '57 Y', '1', 'D002', NULL, 'D002', '2026-11-20 09:20:00', 'SNURSE');
INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, FinalDiagnosis) VALUES
('261190', 'HEPATITIS B EXPOSURE', 'NEEDLESTICK INJURY', 'HEPATITIS B EXPOSURE, VACCINATED');

INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) VALUES
('G-HEPB', 'HEPATITIS B VACCINE', 'IMMUNIZATION');
INSERT INTO INVENTORY..tbInvClassification (ClassificationName, ClassificationCode) VALUES
('IMMUNIZATION', 'I'),
('ANALGESIC', 'A'),
('ANTIBIOTIC', 'B');
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, GenericID, Status, SellingPriceIn, SellingPriceOut, AverageCost) VALUES
('HEPBVAX', 'ENGERIX B 20MCG', '1 ML VIAL', 'G-HEPB', 0, 1250, 1300, 900);

INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID, CreditMemoNum, Remarks) VALUES
('C099996A', 'PHMAIN', 'HEPBVAX', 2, '2026-11-21 08:00:00', '261190', '104290', 2500, 'SNURSE', '', '', 'PH', '', 'I', '', NULL, NULL),
('C099996A', 'PHMAIN', 'PARA500', 300, '2026-11-21 08:05:00', '261190', '104290', 1500, 'SNURSE', 'QID', '', 'PH', '', 'I', '', NULL, NULL),
('C099997A', 'PHMAIN', 'PARA500', -220, '2026-11-22 09:00:00', '261190', '104290', -1100, 'CNURSE', 'QID', '', 'PH', 'D', 'I', '', NULL, 'WRONG QUANTITY'),
('C099996A', 'PHMAIN', 'HEPBVAX', -1, '2026-11-23 10:00:00', '261190', '104290', -1250, 'CNURSE', '', '', 'PC', 'C', 'I', '', '990', 'DAMAGED VIAL');

-- A second bill claim slip ready for the ward.
INSERT INTO BILLING..tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, NurseID, status) VALUES
('261116', DATEADD(minute, -20, GETDATE()), 'BILLING1', NULL, 'R');
