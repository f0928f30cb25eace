-- The specimens a laboratory exam can be run on, in the laboratory's order.
CREATE PROCEDURE STATION..sp_Nurse_GetLabExam_Specimen
    @LabExamID varchar(20)
AS
SELECT S.SpecimenID AS Code, S.Description
FROM BUILD_FILE..tbCoLabExamSpecimen E
INNER JOIN BUILD_FILE..tbCoSpecimen S ON S.SpecimenID = E.SpecimenID
WHERE E.LabexamID = @LabExamID
ORDER BY E.SortOrder, S.Description;
