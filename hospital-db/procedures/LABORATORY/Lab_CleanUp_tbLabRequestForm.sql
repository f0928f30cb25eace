-- Clears the user's request-form rows of this desktop before a new form.
CREATE PROCEDURE LABORATORY..Lab_CleanUp_tbLabRequestForm
    @UserID varchar(20)
AS
DELETE FROM LABORATORY..tbLabRequestForm WHERE UserID = @UserID AND HostName = HOST_NAME();
