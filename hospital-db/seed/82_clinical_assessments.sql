-- Clinical-department assessments: the service sections the ward assesses
-- besides the laboratory, x-ray and ultrasound, a patient whose every
-- clinical section is on cash basis, the services the sections charge
-- besides their exams, intensive-care rates of exams and the professional
-- fees of laboratory exams by price class.
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, StockCardRevenueID) VALUES
('CT', 'CT SCAN', NULL, NULL),
('HS', 'HEART STATION', NULL, NULL),
('NU', 'NUCLEAR MEDICINE', NULL, NULL),
('PT', 'PHYSICAL THERAPY', NULL, NULL),
('PA', 'PULMONARY SERVICES', NULL, NULL);

-- 261130 pays every clinical section in cash.
UPDATE PATIENT_DATA..tbPatient2
SET OkeyLab = 0, OkeyXray = 0, OkeyUltra = 0, OkeyCT = 0, OkeyPT = 0, OkeyHS = 0, OkeyRTS = 0, OkeyNU = 0
WHERE IDNum = '261130';

-- Services of the sections; the CD copy has no price for class F.
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES
('XR-CD', 'X-RAY FILM COPY ON CD', 'XR', '0', 150, 160, 170, 180, 190, NULL, 200, 155, 'A'),
('LB-VENI', 'VENIPUNCTURE', 'LB', '0', 50, 55, 60, 65, 70, 40, 75, 52, 'A'),
('HS-RDG', 'ECG READING', 'HS', '0', 300, 310, 320, 330, 340, 250, 350, 305, 'A');

-- Intensive-care rates of some exams.
INSERT INTO BUILD_FILE..tbCoICURate (RevenueID, ItemID, ICURate) VALUES
('XR', 'XR001', 900),
('US', 'US001', 2600),
('HS', 'ECG', 750);

-- Professional fees of laboratory exams by class; the culture has none.
INSERT INTO BUILD_FILE..tbCoExamPFByClass (ExamID, RoomClass, Rate) VALUES
('CBC', 'A', 150),
('CBC', 'B', 175),
('CBC', 'C', 200),
('CBC', 'D', 250),
('CBC', 'E', 300),
('ABG', 'C', 400),
('FBS', 'C', 80);
