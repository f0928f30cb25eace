-- Standard remarks. Kind 1: charge-slip notes; kind 2: reasons for a
-- cancellation or a return (the sign-in's reason picker).
INSERT INTO STATION..tbNurseCMRemarks (Code, Remarks, Kind, Status) VALUES
('C01', 'WRONG PATIENT CHARGED', 2, 'A'),
('C02', 'DOUBLE ENTRY', 2, 'A'),
('C03', 'WRONG QUANTITY', 2, 'A'),
('C04', 'ORDER CANCELLED BY ATTENDING PHYSICIAN', 2, 'A'),
('C05', 'PATIENT REFUSED', 2, 'A'),
('C06', 'PATIENT DISCHARGED', 2, 'A'),
('C07', 'UNUSED ITEM RETURNED', 2, 'A'),
('C08', 'WRONG ITEM ISSUED', 2, 'A'),
('C09', 'PROCEDURE NOT DONE', 2, 'I'),
('N01', 'FOR INSURANCE CLAIM', 1, 'A'),
('N02', 'CHARGE TO PACKAGE', 1, 'A');
