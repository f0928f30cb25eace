-- Demo users (user id / password): ADMIN / admin123, CNURSE / charge123,
-- SNURSE / nurse123, TNURSE / nurse123 (a trainee who views results but may
-- not print them), QNURSE / nurse123 (the second ward's nurse).
-- ADMIN alone also holds the department USERADMIN: the user-rights
-- administrators whom "User Settings" asks for before rights are edited.
INSERT INTO BUILD_FILE..tbCoUsers (EmployeeID, LastName, FirstName, MiddleName, Position, Stations, Station, Salt, PasswordHash, Status) VALUES
('ADMIN', 'Villareal', 'Teodora', 'Marquez', 'Nurse Supervisor', '|NWX|QOVA|USERADMIN|', 'ALL', 's4lt-adm', '1fe170d3a9a13825a0788d1a9eb19bd9c02c7531d916301e2ae8c9b28a6ad50d', 'A'),
('CNURSE', 'Dizon', 'Ramona', 'Abad', 'Charge Nurse', '|NWX|', 'NWX', 's4lt-cn', '5608b3c71657f2c7d3de8c2ed356859d727e338a7323f80b1e849d28c0057973', 'A'),
('SNURSE', 'Pascual', 'Liza', '', 'Staff Nurse', '|NWX|', 'NWX', 's4lt-sn', '650c9deba4ce5729be800bb13258fcce491f5eea865afec2d537b91ff29a5874', 'A'),
('TNURSE', 'Ramos', 'Teresa', 'Gomez', 'Nurse Trainee', '|NWX|', 'NWX', 's4lt-tn', 'a79491275311ed20fe454fa7665c2ca8ff53c144d5ab60845e167ef62c423657', 'A'),
('QNURSE', 'Tolentino', 'Mark', 'Bello', 'Staff Nurse', '|QOVA|', 'QOVA', 's4lt-qn', '1df9e7b3af6e1bbc17fbbc9e1313f2e5f7bc85ee34548adaeb9798ee89d3b41f', 'A');
