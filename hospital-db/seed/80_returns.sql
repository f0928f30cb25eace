-- Medicines and supplies issued to 261118 on two slips: paracetamol on both,
-- gauze on the second, of which 2 pieces were already returned on credit
-- memo 1000.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID, CreditMemoNum) VALUES
('C099980A', 'PHMAIN', 'PARA500', 10, DATEADD(hour, -40, GETDATE()), '261118', '104228', 50, 'SNURSE', 'QID', '320-1', 'PH', '', 'I', '', NULL),
('C099981A', 'PHMAIN', 'PARA500', 6, DATEADD(hour, -20, GETDATE()), '261118', '104228', 30, 'SNURSE', 'QID', '320-1', 'PH', '', 'I', '', NULL),
('C099981A', 'CSR', 'GAUZE44', 5, DATEADD(hour, -20, GETDATE()), '261118', '104228', 75, 'SNURSE', '', '320-1', 'CS', '', 'I', '', NULL),
('C099981A', 'CSR', 'GAUZE44', -2, DATEADD(hour, -10, GETDATE()), '261118', '104228', -30, 'CNURSE', '', '320-1', 'CC', 'C', 'I', '', '1000');
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
    Description, PatientType, ChargeType, RoomID, StationID, DoctorID, ReferenceNum, ARCode, DoctorName, PackageID,
    LocationID, DosageID, EntryMode, SupervisorID, Remarks) VALUES
('104228', '261118', 'PARA500', 50, 10, DATEADD(hour, -40, GETDATE()), 'PH', 'X', 'SNURSE', 'PARACETAMOL 500MG TABLET', 'I', 'D', '320-1', '', '', 'C099980A', '', '', '', 'PHMAIN', 'QID', '', '', ''),
('104228', '261118', 'PARA500', 30, 6, DATEADD(hour, -20, GETDATE()), 'PH', 'X', 'SNURSE', 'PARACETAMOL 500MG TABLET', 'I', 'D', '320-1', '', '', 'C099981A', '', '', '', 'PHMAIN', 'QID', '', '', ''),
('104228', '261118', 'GAUZE44', 75, 5, DATEADD(hour, -20, GETDATE()), 'CS', 'X', 'SNURSE', 'GAUZE PAD 4X4 STERILE', 'I', 'D', '320-1', '', '', 'C099981A', '', '', '', 'CSR', '', '', '', '');
INSERT INTO INVENTORY..TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, QtyIssued, QtyReturned, Amount, ChargeSlip,
    CreditMemo, Extra, UserID, StationID, Remarks, RequestDate, RecordStatus) VALUES
('104228', '261118', 'CC', 'GAUZE44', 5, 2, 30, 'C099981A', '1000', '', 'CNURSE', 'NWX', 'Allowed', DATEADD(hour, -10, GETDATE()), 'P');

-- The credit-memo counter holds the next memo to give: past every memo
-- already written.
INSERT INTO INVENTORY..tbInvCreditMemo (CreditMemo) VALUES (1001);
