-- The server's date and time.
CREATE PROCEDURE SCHEDULE..sp_Get_TransactionDate
AS
SELECT GETDATE() AS Tdate;
