-- The allergies of a patient (kept across admissions) and the attending
-- doctors 6 to 15 of an admission (doctors 3 to 5 are tbPatient's
-- AttendingDr5 to AttendingDr7).

-- Allergy codes F1-F7 (foods), M1-M3 (medicines), O1-O2 (others), packed
-- into the slots in the order of the profile's boxes; "" for a free slot.
CREATE TABLE PATIENT_DATA..tbMasterAllergies (
    Hospnum varchar(20) NOT NULL PRIMARY KEY,
    AllergyID1 varchar(5),
    AllergyID2 varchar(5),
    AllergyID3 varchar(5),
    AllergyID4 varchar(5),
    AllergyID5 varchar(5),
    Others varchar(1000)
);

-- Attending doctors 6 to 15 of an admission, one row per filled slot.
CREATE TABLE PATIENT_DATA..tbPatientDoctors (
    IDNum varchar(20) NOT NULL,
    Slot int NOT NULL,
    DoctorID varchar(20),
    PRIMARY KEY (IDNum, Slot)
);
