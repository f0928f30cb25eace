-- The medicines issued to an admission as the ward keeps them: what was
-- posted, what was given, what the patient brought back or keeps.
CREATE TABLE STATION..tbNursePatientMedicines (
    MedicineID int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ItemID varchar(20) NOT NULL,
    RequestNum varchar(20),
    SequenceNumber int,
    RefNum varchar(20),
    QuantityPosted float,
    QuantityRec float,
    OrderDate datetime,
    UpdatedBy varchar(20)
);
CREATE INDEX ix_patient_meds ON STATION..tbNursePatientMedicines (IDNum, ItemID);

-- One administration of a medicine.
CREATE TABLE STATION..tbNurse_AdministeredMedicines (
    TransNum int IDENTITY(1,1) PRIMARY KEY,
    IDNum varchar(20) NOT NULL,
    ItemID varchar(20) NOT NULL,
    Quantity float,
    RequestNum varchar(20),
    DateAdministered datetime,
    AdministeredBy varchar(20),
    EnteredBy varchar(20),
    TransRequestNum varchar(20),
    Remarks varchar(200),
    DateEntered datetime
);
CREATE INDEX ix_admin_meds ON STATION..tbNurse_AdministeredMedicines (IDNum, ItemID);
-- An admission's doses summed per medicine line straight from the index.
CREATE INDEX ix_admin_meds_line ON STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, RequestNum, Quantity);
