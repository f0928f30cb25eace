-- The CDF a patient has used up: always one row, 0 when none.
CREATE PROCEDURE BILLING..sp_Pars_Get_UtilizedCDF
    @HospNum varchar(20)
AS
SELECT ISNULL(SUM(Amount), 0) AS Amount
FROM BILLING..tbParsCDFUtilized
WHERE hospnum = LTRIM(RTRIM(@HospNum));
