-- Marks a verified result printed at the ward: the request's unprinted row
-- of that section ('LB', 'XR', 'CT', 'US') leaves the ward's lists and poll.
CREATE PROCEDURE STATION..sp_Comm_UpdateMasterFile
    @RequestNum varchar(20),
    @Mark varchar(2)
AS
UPDATE STATION..tbNurseVerifiedResults
   SET PrintedDate = GETDATE(), PrintedMark = @Mark
 WHERE RequestNum = LTRIM(RTRIM(@RequestNum)) AND SectionID = @Mark AND PrintedDate IS NULL;
