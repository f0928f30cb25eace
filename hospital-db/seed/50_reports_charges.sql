-- The ward's charges of the last ten days, as charge entry and the
-- pharmacy and supply issues leave them in the log book: nursing procedures
-- of the ward itself, oxygen and medicines (the exams the sections charge
-- stand on their requests; supplies on the central supply's stock card).
-- The lines of one slip are posted at one time. Some fall on today, so
-- that the income reports of the day print something; one line is a return
-- (negative), one patient of the second ward shows that each ward's reports
-- keep to its own lines.
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID, Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName, PackageID) VALUES
('104211', '261101', 'NWX-NEB', 350, 2, DATEADD(hour, -230, GETDATE()), 'NWX', 'X', 'SNURSE', 'NEBULIZATION', 'I', 'D', '301', 'NWX', 'D001', '100101', 'AR-NWX', 'SANTIAGO, EMILIO R.', ''),
('104211', '261101', 'PH-CEF1G', 1440, 4, DATEADD(hour, -229, GETDATE()), 'PH', 'X', 'SNURSE', 'CEFTRIAXONE 1 G VIAL', 'I', 'D', '301', 'NWX', 'D001', '100102', 'AR-PH', 'SANTIAGO, EMILIO R.', ''),
('104211', '261101', 'OX-PIPE', 1200, 12, DATEADD(hour, -200, GETDATE()), 'OX', 'X', 'SNURSE', 'OXYGEN, PIPE-IN (PER HOUR)', 'I', 'D', '301', 'NWX', '', '100110', 'AR-OX', '', ''),
('104211', '261101', 'PH-PCM500', 60, 12, DATEADD(hour, -150, GETDATE()), 'PH', 'X', 'CNURSE', 'PARACETAMOL 500 MG TABLET', 'I', 'D', '301', 'NWX', 'D001', '100118', 'AR-PH', 'SANTIAGO, EMILIO R.', ''),
('104211', '261101', 'PH-PCM500', -20, -4, DATEADD(hour, -30, GETDATE()), 'PH', 'X', 'CNURSE', 'RETURN: PARACETAMOL 500 MG TABLET', 'I', 'D', '301', 'NWX', 'D001', '100118', 'AR-PH', 'SANTIAGO, EMILIO R.', ''),
('104211', '261101', 'NWX-NEB', 350, 2, DATEADD(hour, -3, GETDATE()), 'NWX', 'X', 'SNURSE', 'NEBULIZATION', 'I', 'D', '301', 'NWX', 'D001', '100160', 'AR-NWX', 'SANTIAGO, EMILIO R.', ''),
('104212', '261102', 'PH-INS', 980, 2, DATEADD(hour, -210, GETDATE()), 'PH', 'X', 'SNURSE', 'INSULIN REGULAR 100 IU/ML VIAL', 'I', 'D', '302', 'NWX', 'D003', '100105', 'AR-PH', 'AQUINO, RAFAEL D.', ''),
('104212', '261102', 'NWX-CBG', 300, 4, DATEADD(hour, -120, GETDATE()), 'NWX', 'X', 'CNURSE', 'CAPILLARY BLOOD GLUCOSE MONITORING', 'I', 'D', '302', 'NWX', 'D003', '100121', 'AR-NWX', 'AQUINO, RAFAEL D.', ''),
('104212', '261102', 'NWX-CBG', 150, 2, DATEADD(hour, -4, GETDATE()), 'NWX', 'X', 'SNURSE', 'CAPILLARY BLOOD GLUCOSE MONITORING', 'I', 'D', '302', 'NWX', 'D003', '100161', 'AR-NWX', 'AQUINO, RAFAEL D.', ''),
('104213', '261103', 'PH-OMEP40', 780, 2, DATEADD(hour, -189, GETDATE()), 'PH', 'X', 'SNURSE', 'OMEPRAZOLE 40 MG VIAL', 'I', 'D', '303', 'NWX', 'D004', '100108', 'AR-PH', 'SANTOS, MIGUEL L.', ''),
('104213', '261103', 'NWX-IVINS', 250, 1, DATEADD(hour, -189, GETDATE()), 'NWX', 'X', 'SNURSE', 'IV INSERTION', 'I', 'D', '303', 'NWX', 'D004', '100108', 'AR-NWX', 'SANTOS, MIGUEL L.', ''),
('104214', '261104', 'NWX-FOLEY', 650, 1, DATEADD(hour, -180, GETDATE()), 'NWX', 'X', 'CNURSE', 'FOLEY CATHETER INSERTION', 'I', 'D', '304', 'NWX', 'D005', '100109', 'AR-NWX', 'OCAMPO, LOURDES V.', ''),
('104214', '261104', 'K', 250, 1, DATEADD(hour, -100, GETDATE()), 'LB', 'X', 'SNURSE', 'POTASSIUM', 'I', 'D', '304', 'NWX', 'D005', '100125', 'AR-LB', 'OCAMPO, LOURDES V.', ''),
('104214', '261104', 'PH-EPO', 3200, 2, DATEADD(hour, -5, GETDATE()), 'PH', 'X', 'SNURSE', 'EPOETIN ALFA 4000 IU PFS', 'I', 'D', '304', 'NWX', 'D007', '100162', 'AR-PH', 'VELASCO, CORAZON M.', ''),
('104215', '261105', 'PH-TACRO', 2650.50, 30, DATEADD(hour, -170, GETDATE()), 'PH', 'X', 'SNURSE', 'TACROLIMUS 1 MG CAPSULE', 'I', 'D', '305', 'NWX', 'D007', '100111', 'AR-PH', 'VELASCO, CORAZON M.', ''),
('104215', '261105', 'NWX-IO', 200, 1, DATEADD(hour, -96, GETDATE()), 'NWX', 'X', 'CNURSE', 'INTAKE AND OUTPUT MONITORING', 'I', 'D', '305', 'NWX', 'D001', '100126', 'AR-NWX', 'SANTIAGO, EMILIO R.', ''),
('104216', '261106', 'CBC', 700, 2, DATEADD(hour, -160, GETDATE()), 'LB', 'X', 'SNURSE', 'COMPLETE BLOOD COUNT', 'I', 'D', '306', 'NWX', 'D002', '100112', 'AR-LB', 'NAVARRO, CELIA B.', ''),
('104217', '261107', 'PH-AMLO10', 150, 10, DATEADD(hour, -140, GETDATE()), 'PH', 'X', 'SNURSE', 'AMLODIPINE 10 MG TABLET', 'I', 'D', '307', 'NWX', 'D003', '100113', 'AR-PH', 'AQUINO, RAFAEL D.', ''),
('104217', '261107', 'NWX-ECG', 500, 1, DATEADD(hour, -140, GETDATE()), 'NWX', 'X', 'SNURSE', 'ECG TRACING AT BEDSIDE', 'I', 'D', '307', 'NWX', 'D004', '100113', 'AR-NWX', 'SANTOS, MIGUEL L.', ''),
('104218', '261108', 'NWX-DRESS', 300, 2, DATEADD(hour, -130, GETDATE()), 'NWX', 'X', 'CNURSE', 'WOUND DRESSING, SMALL', 'I', 'D', '308', 'NWX', 'D006', '100114', 'AR-NWX', 'O''NEILL, BRENDAN', ''),
('104219', '261109', 'CBC', 350, 1, DATEADD(hour, -110, GETDATE()), 'LB', 'X', 'SNURSE', 'COMPLETE BLOOD COUNT', 'I', 'D', '309', 'NWX', 'D007', '100115', 'AR-LB', 'VELASCO, CORAZON M.', 'AP03'),
('104220', '261110', 'OX-PIPE', 2400, 24, DATEADD(hour, -90, GETDATE()), 'OX', 'X', 'SNURSE', 'OXYGEN, PIPE-IN (PER HOUR)', 'I', 'D', '310', 'NWX', '', '100127', 'AR-OX', '', ''),
('104220', '261110', 'PH-FUROS', 420, 6, DATEADD(hour, -89, GETDATE()), 'PH', 'X', 'SNURSE', 'FUROSEMIDE 20 MG AMPULE', 'I', 'D', '310', 'NWX', 'D001', '100128', 'AR-PH', 'SANTIAGO, EMILIO R.', ''),
('104220', '261110', 'OX-PIPE', 800, 8, DATEADD(hour, -2, GETDATE()), 'OX', 'X', 'SNURSE', 'OXYGEN, PIPE-IN (PER HOUR)', 'I', 'D', '310', 'NWX', '', '100163', 'AR-OX', '', ''),
('104222', '261112', 'XR002', 500, 1, DATEADD(hour, -80, GETDATE()), 'XR', 'X', 'SNURSE', 'FOREARM AP/LATERAL', 'I', 'D', '312-A', 'NWX', 'D007', '100129', 'AR-XR', 'VELASCO, CORAZON M.', ''),
('104223', '261113', 'NWX-NEB', 525, 3, DATEADD(hour, -75, GETDATE()), 'NWX', 'X', 'CNURSE', 'NEBULIZATION', 'I', 'D', '312-B', 'NWX', 'D001', '100130', 'AR-NWX', 'SANTIAGO, EMILIO R.', ''),
('104223', '261113', 'PH-SALB', 270, 6, DATEADD(hour, -75, GETDATE()), 'PH', 'X', 'CNURSE', 'SALBUTAMOL NEBULE 2.5 MG', 'I', 'D', '312-B', 'NWX', 'D001', '100130', 'AR-PH', 'SANTIAGO, EMILIO R.', ''),
('104224', '261114', 'NWX-DRESS', 150, 1, DATEADD(hour, -60, GETDATE()), 'NWX', 'X', 'SNURSE', 'WOUND DRESSING, SMALL', 'I', 'D', '314-A', 'NWX', 'D002', '100140', 'AR-NWX', 'NAVARRO, CELIA B.', ''),
('104226', '261116', 'NWX-NGT', 450, 1, DATEADD(hour, -50, GETDATE()), 'NWX', 'X', 'SNURSE', 'NASOGASTRIC TUBE INSERTION', 'I', 'D', '315-A', 'NWX', 'D005', '100141', 'AR-NWX', 'OCAMPO, LOURDES V.', ''),
('104229', '261119', 'NWX-NEB', 175, 1, DATEADD(hour, -40, GETDATE()), 'NWX', 'X', 'SNURSE', 'NEBULIZATION', 'I', 'D', '320-2', 'NWX', 'D001', '100142', 'AR-NWX', 'SANTIAGO, EMILIO R.', ''),
('104232', '261122', 'NWX-FOLEY', 650, 1, DATEADD(hour, -20, GETDATE()), 'NWX', 'X', 'CNURSE', 'FOLEY CATHETER INSERTION', 'I', 'D', '320-5', 'NWX', 'D001', '100150', 'AR-NWX', 'SANTIAGO, EMILIO R.', ''),
('104236', '261126', 'NWX-ECG', 500, 1, DATEADD(hour, -6, GETDATE()), 'NWX', 'X', 'SNURSE', 'ECG TRACING AT BEDSIDE', 'I', 'D', '321-3', 'NWX', 'D005', '100164', 'AR-NWX', 'OCAMPO, LOURDES V.', ''),
('104270', '261150', 'QOVA-NEB', 350, 2, DATEADD(hour, -26, GETDATE()), 'QOVA', 'X', 'QNURSE', 'NEBULIZATION', 'I', 'D', '401', 'QOVA', 'D005', '200101', 'AR-QOVA', 'OCAMPO, LOURDES V.', '');

-- The professional fees saved with 261114's discharge order (processed):
-- the first case rate's doctor, and the other doctors.
INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES
('261114', 'D002', 'NAVARRO, CELIA B.', 15000, 1, '1'),
('261114', 'D003', 'AQUINO, RAFAEL D.', 25000, 2, ''),
('261114', 'D006', 'O''NEILL, BRENDAN', 8000, 3, '');
