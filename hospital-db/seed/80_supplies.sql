-- Medicines and supplies: advance quantities on, the tags, the company
-- prices, a high-alert item, issued medicines and a pending request.
UPDATE STATION..tbNursing_Settings SET AdmMedsAdvQty = 1;

INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, GenericID, Status, SellingPriceIn, SellingPriceOut, AverageCost) VALUES
('HEPA5000', 'HEPARIN 5000IU/ML VIAL', 'VIAL', NULL, 0, 250, 240, 120);
INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand) VALUES ('PHMAIN', 'HEPA5000', 30);

INSERT INTO INVENTORY..tbInvItemTags (ItemID, HighAlert, Refrigerated) VALUES
('HEPA5000', 1, 1),
('INSULINR', 1, 1),
('CEFTX1G', 0, 1),
('AMOX500', 0, 0);

INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES
('PARA500', '20', 4),
('AMOX500', '20', 10),
('GAUZE44', '21', 12);

-- Amoxicillin issued to 261119 and only partly given: the clearance check
-- refuses a new request of it.
INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, HospNum, Amount, UserID,
    DosageID, RoomID, RevenueID, TransType, PatientType, PackageID) VALUES
('C099995A', 'PHMAIN', 'AMOX500', 6, DATEADD(hour, -30, GETDATE()), '261119', '104229', 75, 'SNURSE', 'TID', '320-2', 'PH', '', 'I', '');
INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, RequestNum, DateAdministered, AdministeredBy,
    EnteredBy, TransRequestNum, Remarks, DateEntered) VALUES
('261119', 'AMOX500', 2, 'C099995A', DATEADD(hour, -26, GETDATE()), 'SNURSE', 'SNURSE', 'C099995A', '', DATEADD(hour, -26, GETDATE()));
