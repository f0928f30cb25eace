-- Assessments of cash-basis patients: open (several lines), processed by
-- the cashier and revoked ones, and the walk-ins of the emergency room.
-- Each line names what the cash-assessment window looks its department's
-- codes up in: the pharmacy's items, the doctors, and the services the
-- laboratory and x-ray charge (not their exam catalogues).
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus,
    HospNum, PatientName, UserID, RequestDocID, RequestDocName, Remarks, SpecimenID, Status) VALUES
('WX000390', '261103', 'PH', 'AMOX500', 2, 25, DATEADD(hour, -30, GETDATE()), NULL, '104213', 'BAUTISTA, ANA MARIE', 'SNURSE', '', '', '', '', NULL),
('WX000390', '261103', 'MD', 'D001', 1, 500, DATEADD(hour, -30, GETDATE()), NULL, '104213', 'BAUTISTA, ANA MARIE', 'SNURSE', '', '', '', '', NULL),
('WX000391', '261103', 'LB', 'LB-FBS', 1, 180, DATEADD(hour, -20, GETDATE()), NULL, '104213', 'BAUTISTA, ANA MARIE', 'SNURSE', '', '', '', '', 'Given'),
('WX000392', '261108', 'XR', 'XR-CXR', 1, 520, DATEADD(hour, -10, GETDATE()), NULL, '104218', 'TOMAS, BENITO RAMOS', 'CNURSE', '', '', 'FOR XR: left side', '', 'REVOKED'),
('WX000393', '261125', 'PH', 'MEFE500', 1, 8, DATEADD(hour, -4, GETDATE()), NULL, '104235', 'SORIANO, ROWENA ILAGAN', 'SNURSE', '', '', '', '', NULL),
('C099998A', 'CASH', 'ER', 'ERFEE', 1, 300, DATEADD(hour, -2, GETDATE()), NULL, 'CASH', 'DELA CRUZ, PEDRO', 'SNURSE', '', '', '', '', NULL);
