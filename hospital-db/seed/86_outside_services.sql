-- Services of the sections that the chart's other-departments list opens in
-- the request entry grid (magnetic resonance imaging, the women's centre,
-- the outside MRI provider, endoscopy) and the operating room's procedures
-- that Schedule Operation looks up. Priced by class A to H; one service of
-- each kind is no longer offered (status 'I') and is never listed.
--
-- The holds on MRI and the women's centre are those of the ward's patients:
-- 261116 is let through, 261101 is refused (held on cash basis), 261102 has
-- no hold recorded (read as refused).
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('MI-BRAIN', 'MRI BRAIN, PLAIN', 'MI', '0', 9500, 9800, 10200, 10600, 11000, 8800, 11500, 9900, 'A'),
('MI-BRAINC', 'MRI BRAIN WITH CONTRAST', 'MI', '0', 14500, 14900, 15400, 15900, 16400, 13500, 17000, 15000, 'A'),
('MI-LSPINE', 'MRI LUMBOSACRAL SPINE', 'MI', '0', 11000, 11300, 11700, 12100, 12500, 10200, 13000, 11500, 'A'),
('MI-KNEE', 'MRI KNEE (LOW FIELD)', 'MI', '0', 7000, 7200, 7400, 7600, 7800, 6500, 8000, 7300, 'I'),
('WC-MAMMO', 'MAMMOGRAPHY, BOTH BREASTS', 'WC', '0', 2200, 2300, 2400, 2500, 2600, 2000, 2700, 2350, 'A'),
('WC-PAP', 'PAP SMEAR WITH READING', 'WC', '0', 650, 680, 710, 740, 770, 600, 800, 700, 'A'),
('WC-BMD', 'BONE MINERAL DENSITOMETRY', 'WC', '0', 3000, 3100, 3200, 3300, 3400, 2800, 3500, 3150, 'A'),
('MR-BRAIN', 'MRI BRAIN (OUTSIDE PROVIDER)', 'MR', '0', 8800, 9100, 9400, 9700, 10000, 8200, 10500, 9200, 'A'),
('MR-CSPINE', 'MRI CERVICAL SPINE (OUTSIDE PROVIDER)', 'MR', '0', 10000, 10300, 10600, 10900, 11200, 9400, 11600, 10400, 'A'),
('EN-EGD', 'UPPER GI ENDOSCOPY', 'EN', '0', 6500, 6700, 6900, 7100, 7300, 6000, 7500, 6800, 'A'),
('EN-COLON', 'COLONOSCOPY', 'EN', '0', 9000, 9300, 9600, 9900, 10200, 8400, 10500, 9400, 'A'),
('OR-APPY', 'APPENDECTOMY', 'OR', '0', 18000, 19000, 20000, 21000, 22000, 16000, 23000, 19500, 'A'),
('OR-LCHOLE', 'LAPAROSCOPIC CHOLECYSTECTOMY', 'OR', '0', 45000, 47000, 49000, 51000, 53000, 42000, 55000, 48000, 'A'),
('OR-ORIF', 'OPEN REDUCTION, INTERNAL FIXATION', 'OR', '0', 38000, 39500, 41000, 42500, 44000, 35000, 45500, 40000, 'A'),
('OR-CS', 'CESAREAN SECTION', 'OR', '0', 30000, 31500, 33000, 34500, 36000, 28000, 37500, 32000, 'A'),
('OR-DNC', 'DILATATION AND CURETTAGE', 'OR', '0', 9000, 9400, 9800, 10200, 10600, 8500, 11000, 9500, 'A'),
('OR-TONS', 'TONSILLECTOMY (OLD RATE)', 'OR', '0', 12000, 12500, 13000, 13500, 14000, 11000, 14500, 12700, 'I');
