-- Records one set of vital signs of an admission; the values as typed.
CREATE PROCEDURE STATION..Nurse_UpdateVitalSigns
    @IDNum varchar(20),
    @TransDate datetime,
    @BloodPressure varchar(10),
    @Temperature varchar(10),
    @PulseRate varchar(10),
    @RespiratoryRate varchar(10),
    @Encoder varchar(20)
AS
INSERT INTO STATION..tbNurseVitalSigns (IDNum, TransDate, BloodPressure, Temperature, PulseRate, RespiratoryRate, Encoder)
VALUES (@IDNum, @TransDate, @BloodPressure, @Temperature, @PulseRate, @RespiratoryRate, @Encoder);
