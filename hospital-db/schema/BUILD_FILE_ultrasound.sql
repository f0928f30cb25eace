-- The ultrasound department's examinations. FormType is the department's
-- result form of the exam (the ward only reads it with the result).
CREATE TABLE BUILD_FILE..tbCoUltraExam (
    UltraexamID varchar(20) NOT NULL PRIMARY KEY,
    UltraExam varchar(100),
    Isprocedure bit,
    Openquantity bit,
    MaxQty float,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status varchar(1) DEFAULT 'A',
    FormType varchar(10)
);
