-- The professional fee of an exam by the price class of the patient's room,
-- which the clinical assessment adds to a laboratory exam's rate when the
-- ward is set up for it.
CREATE TABLE BUILD_FILE..tbCoExamPFByClass (
    ExamID varchar(20) NOT NULL,
    RoomClass varchar(1) NOT NULL,
    Rate money
);
CREATE INDEX ix_exampf_exam ON BUILD_FILE..tbCoExamPFByClass (ExamID, RoomClass);
