-- The ward's requests to the service sections for a few patients, pending,
-- processed and revoked, as the request status report lists them; the
-- x-ray whose result radiology has written is marked resulted.
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount, StationID, RequestDate, RequestBy, StatFlag, Remarks, Reason, SpecimenID, RecordStatus, RevokeBy, RevokeDate, ProcessBy, ProcessDate, ResultDate, ResultBy) VALUES
('LB-260301', '261101', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'NWX', DATEADD(hour, -229, GETDATE()), 'SNURSE', 'N', 'ROUTINE', NULL, 'BLD', 'X', NULL, NULL, 'MEDTECH1', DATEADD(hour, -228, GETDATE()), NULL, NULL),
('XR-260101', '261101', 'XR', 'XR001', 'CHEST PA', 1, 450, 'NWX', DATEADD(hour, -228, GETDATE()), 'SNURSE', 'N', 'R/O PNEUMONIA', NULL, NULL, 'X', NULL, NULL, 'RADIO1', DATEADD(hour, -227, GETDATE()), DATEADD(hour, -226, GETDATE()), 'RADIO1'),
('LB-260455', '261102', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 1, 180, 'NWX', DATEADD(hour, -3, GETDATE()), 'SNURSE', 'N', 'FASTING SINCE 10 PM', NULL, 'BLD', '', NULL, NULL, NULL, NULL, NULL, NULL),
('LB-260456', '261102', 'LB', 'K', 'POTASSIUM', 1, 250, 'NWX', DATEADD(hour, -2, GETDATE()), 'SNURSE', 'Y', 'STAT', NULL, 'BLD', '', NULL, NULL, NULL, NULL, NULL, NULL),
('PH-260777', '261101', 'PH', 'PH-CEF1G', 'CEFTRIAXONE 1 G VIAL', 2, 720, 'NWX', DATEADD(hour, -26, GETDATE()), 'CNURSE', 'N', NULL, 'WRONG DOSE ORDERED', NULL, 'R', 'CNURSE', DATEADD(hour, -25, GETDATE()), NULL, NULL, NULL, NULL),
('LB-260310', '261102', 'LB', 'GLUC', 'CAPILLARY BLOOD GLUCOSE', 4, 480, 'NWX', DATEADD(hour, -206, GETDATE()), 'SNURSE', 'N', 'Q6H', NULL, 'BLD', 'X', NULL, NULL, 'MEDTECH1', DATEADD(hour, -205, GETDATE()), NULL, NULL),
('LB-260457', '261102', 'LB', 'HBA1C', 'GLYCOSYLATED HEMOGLOBIN', 1, 850, 'NWX', DATEADD(hour, -5, GETDATE()), 'SNURSE', 'N', NULL, NULL, 'BLD', '', NULL, NULL, NULL, NULL, NULL, NULL),
('US-260044', '261104', 'US', 'US001', 'KIDNEYS, URINARY BLADDER', 1, 1800, 'NWX', DATEADD(hour, -30, GETDATE()), 'CNURSE', 'N', 'CKD 5', NULL, NULL, '', NULL, NULL, NULL, NULL, NULL, NULL),
('LB-260330', '261113', 'LB', 'ABG', 'ARTERIAL BLOOD GAS', 2, 2400, 'NWX', DATEADD(hour, -76, GETDATE()), 'CNURSE', 'Y', 'STAT', NULL, 'ABG', 'X', NULL, NULL, 'MEDTECH2', DATEADD(hour, -75, GETDATE()), NULL, NULL);
