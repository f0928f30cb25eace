-- MEDICARE: the national health insurance's claim forms.

-- The claim-form requirements of an admission (what the claim form still needs).
CREATE TABLE MEDICARE..tbCF4Requirements (
    IDNum varchar(20) NOT NULL,
    Requirement varchar(200),
    IsComplete bit DEFAULT 0
);
CREATE INDEX ix_idnum ON MEDICARE..tbCF4Requirements (IDNum);
