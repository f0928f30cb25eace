-- The admission's national health insurance membership and admission type;
-- no row when the membership was never recorded.
CREATE PROCEDURE STATION..sp_Get_Patient_ADMTypeMembership
    @IDNum varchar(20)
AS
SELECT PHICMembership AS Membership, ISNULL(AdmissiontypeID, '') AS ADMType
FROM PATIENT_DATA..tbPatient2
WHERE IDNum = @IDNum AND PHICMembership IS NOT NULL;
