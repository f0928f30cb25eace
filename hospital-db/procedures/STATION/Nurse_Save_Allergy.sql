-- Stores the allergies of a patient: the five code slots and the other
-- allergies, as given.
CREATE PROCEDURE STATION..Nurse_Save_Allergy
    @Hospnum varchar(20),
    @A1 varchar(5),
    @A2 varchar(5),
    @A3 varchar(5),
    @A4 varchar(5),
    @A5 varchar(5),
    @Others varchar(1000)
AS
UPDATE PATIENT_DATA..tbMasterAllergies
   SET AllergyID1 = @A1, AllergyID2 = @A2, AllergyID3 = @A3, AllergyID4 = @A4, AllergyID5 = @A5, Others = @Others
 WHERE Hospnum = @Hospnum;
INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, Others)
SELECT @Hospnum, @A1, @A2, @A3, @A4, @A5, @Others
WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = @Hospnum);
