-- STATION: the standard remarks the nurses pick from instead of typing,
-- grouped by kind; kind 2 are the reasons for cancelling a charge or a
-- request and for returning items. Only rows with status 'A' are offered.
CREATE TABLE STATION..tbNurseCMRemarks (
    Code varchar(10) NOT NULL,
    Remarks varchar(200) NOT NULL,
    Kind int NOT NULL,
    Status varchar(1) DEFAULT 'A'
);
CREATE INDEX ix_kind ON STATION..tbNurseCMRemarks (Kind, Code);
