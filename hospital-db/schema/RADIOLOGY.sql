-- RADIOLOGY: the radiology department's own patient classes; class 'P' is a
-- member of a health-maintenance organisation.
CREATE TABLE RADIOLOGY..tbRadPatientClass (
    IDNum varchar(20) NOT NULL PRIMARY KEY,
    Class varchar(1)
);
