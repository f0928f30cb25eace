-- BILLING: the cash-basis holds of the sections that have no flag of their
-- own on the admission (MRI and the sections only the database knows):
-- CashBasis 1 means the section serves the patient on cash only; a null
-- value is no hold.
CREATE TABLE BILLING..tbBillDeptCashBasis (
    IDNum varchar(20) NOT NULL,
    RevenueID varchar(10) NOT NULL,
    CashBasis bit
);
CREATE INDEX ix_idnum ON BILLING..tbBillDeptCashBasis (IDNum, RevenueID);
