-- The one-letter codes of the item classes that the item component names
-- (class "I" items have their class written on reprinted credit memos).
CREATE TABLE INVENTORY..tbInvClassification (
    ClassificationName varchar(100) NOT NULL PRIMARY KEY,
    ClassificationCode varchar(5)
);
