-- The rights catalogue, in the order the editor lists it. Right 7 was the
-- old nurses' notes entry, withdrawn from the list.
INSERT INTO STATION..tbNurseUserSettings (ItemID, Description, Status) VALUES
('1', 'Request Exams, Medicines and Central Supplies', 'A'),
('2', 'Cancel Requested Exams', 'A'),
('3', 'Post Charges', 'A'),
('4', 'Discharge Patients', 'A'),
('5', 'Transfer Room of Patients', 'A'),
('6', 'Post New Diet / Send Clearance and Discharge Order', 'A'),
('7', 'Nurses Notes Entry', 'I'),
('8', 'Enter Admitting Diagnosis / Chief Complaints', 'A'),
('9', 'Cash Assessment Entry', 'A'),
('10', 'View Results', 'A'),
('11', 'Update Patient Profile', 'A'),
('12', 'Schedule Operation', 'A'),
('13', 'Receivable Entry', 'A'),
('16', 'Print Results', 'A'),
('17', 'Print Statement Of Account', 'A'),
('18', 'View Detailed Income Report', 'A'),
('19', 'View Statement Of Account', 'A'),
('20', 'Charge Slip Setting', 'A'),
('21', 'View Summary Income Report', 'A'),
('22', 'Revoke Charges and Assessments', 'A'),
('29', 'Supervisor', 'A');

-- The demo users' rights. The charge nurse's text was written by hand long
-- ago and carries " 5 " with blanks; it still means right 5. RELIEF is a
-- relief nurse whose rights were all taken away by hand: a single bar, no
-- right at all. TNURSE, a trainee, views results (10) but may not print them
-- (no 16).
INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn) VALUES
('ADMIN', '|1|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|20|21|22|29', 'ADMIN', '2024-01-08 09:00:00'),
('CNURSE', '|1|2|3|4| 5 |6|8|9|10|11|12|16|17|18|19|21|22|29', 'ADMIN', '2024-01-08 09:05:00'),
('SNURSE', '|1|3|6|10|11|16', 'ADMIN', '2024-01-08 09:10:00'),
('TNURSE', '|1|10|11', 'ADMIN', '2024-01-08 09:12:00'),
('QNURSE', '|1|10', 'ADMIN', '2024-01-08 09:15:00'),
('RELIEF', '|', 'ADMIN', '2024-02-02 14:30:00');
