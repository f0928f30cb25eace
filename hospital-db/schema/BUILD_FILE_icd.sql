-- The hospital's catalogue of ICD diagnosis codes.
CREATE TABLE BUILD_FILE..tbICDDiagMain (
    Code varchar(10) NOT NULL PRIMARY KEY,
    Description varchar(max)
);
