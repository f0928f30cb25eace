-- Stores the nursing profile of an admission as given, with who saved it
-- and when.
CREATE PROCEDURE STATION..Nurse_Save_Profile
    @Hospnum varchar(20),
    @IDNum varchar(20),
    @BriefHistory varchar(2000),
    @PEskin varchar(1000),
    @PEheadneck varchar(1000),
    @PEthorax varchar(1000),
    @PEabdomen varchar(1000),
    @PEextremeties varchar(1000),
    @PElympnodes varchar(1000),
    @PEgenitalia varchar(1000),
    @PErectal varchar(1000),
    @PEneurological varchar(1000),
    @PH1 varchar(5),
    @PH2 varchar(5),
    @PH3 varchar(5),
    @PH4 varchar(5),
    @PSH1 varchar(5),
    @PSH2 varchar(5),
    @PSH3 varchar(5),
    @FH1 varchar(5),
    @FH2 varchar(5),
    @FH3 varchar(5),
    @FH4 varchar(5),
    @UpdatedDate datetime,
    @UpdatedBy varchar(20),
    @Others varchar(1000),
    @PEOthers varchar(2000)
AS
DELETE FROM STATION..tbNurseProfile WHERE Hospnum = @Hospnum AND IDNum = @IDNum;
INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3,
    BriefHistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal,
    PEneurological, PEOthers, Others, UpdatedDate, UpdatedBy)
VALUES (@Hospnum, @IDNum, @PH1, @PH2, @PH3, @PH4, @FH1, @FH2, @FH3, @FH4, @PSH1, @PSH2, @PSH3,
    @BriefHistory, @PEskin, @PEheadneck, @PEthorax, @PEabdomen, @PEextremeties, @PElympnodes, @PEgenitalia, @PErectal,
    @PEneurological, @PEOthers, @Others, @UpdatedDate, @UpdatedBy);
