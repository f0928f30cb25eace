-- The assessment-number counter of the billing office; its first row's
-- AssessmentNum is the next number handed out ("AS" + the value).
CREATE TABLE BILLING..tbAssessmentNum (
    AssessmentNum int
);
