-- The active standard remarks of one kind, in code order: the code, then
-- the remark text (the pickers read the text from the second column).
CREATE PROCEDURE STATION..sp_Nurse_Get_CMRemarks
    @Kind int
AS
SELECT Code, Remarks
FROM STATION..tbNurseCMRemarks
WHERE Kind = @Kind AND Status = 'A'
ORDER BY Code;
