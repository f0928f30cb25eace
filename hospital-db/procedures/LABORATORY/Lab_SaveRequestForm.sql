-- One row of the laboratory request form of the user on this desktop.
CREATE PROCEDURE LABORATORY..Lab_SaveRequestForm
    @Origin varchar(5),
    @ExamID varchar(20),
    @SpecimenID varchar(10),
    @UserID varchar(20),
    @SectionID varchar(10),
    @NurseID varchar(20),
    @Stat varchar(10),
    @AccountNum varchar(20),
    @RequestNum varchar(20),
    @DoctorCode varchar(20),
    @RequestDate datetime,
    @EncoderID varchar(20)
AS
INSERT INTO LABORATORY..tbLabRequestForm (Origin, ExamID, SpecimenID, UserID, SectionID, NurseID, Stat, AccountNum,
                                          RequestNum, DoctorCode, RequestDate, EncoderID, HostName)
VALUES (@Origin, @ExamID, @SpecimenID, @UserID, @SectionID, @NurseID, @Stat, @AccountNum, @RequestNum, @DoctorCode,
        @RequestDate, @EncoderID, HOST_NAME());
