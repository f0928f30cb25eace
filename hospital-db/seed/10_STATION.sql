-- The counter row of the ward's number series: each holds the next number
-- to give, past the numbers the seed has already written (charge slips up
-- to C099998A, assessments up to WX000395).
INSERT INTO STATION..tbNWXChargeSlip (ChargeSlip, IChargeSlip, OChargeSlip, AssessNum)
VALUES ('100000', '200000', '300000', '396');

-- The ward's settings row.
INSERT INTO STATION..tbNursing_Settings (DOrderCaseRate, ShowPrecautions, AdmMedsAdvQty, AppendDrugDescCharge,
    NoRequestingAfterFinalNotice, ValidateUnusedMedClearance, PrintPHCSRequest, NWXClinicalDFSTAT, NWXAutoRemarks,
    AssessmentMaxItems, PHICOneDay, NurseResultDispositionOnly)
VALUES (1, 1, 0, 1, 1, 1, 1, 0, 'STAT - PER ATTENDING', 20, 1, 0);

-- The ward's switches. Two rows show how keys are read: one inactive, one
-- whose key differs in letter case (both are ignored).
INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES
('NWXShowNewPatients', '1', '1'),
('NWXAllowInternationalRate', '1', '1'),
('NWXShowFluidIO', '0', '1'),
('NurseHas3rd4thDxFields', '1', '1'),
('NWXshowUserLogs', '1', '1'),
('NurseShowDietCounsel', '1', '1'),
('FifteenCSlipFormat', '0', '1'),
('CSlipFormat', '000000', '1'),
('DcrOrderValidateCF4', '0', '1'),
('NWXPrintCF4', '1', '1'),
('NWXShowCF4', '1', '1'),
('AskForHAMADetails', '1', '1'),
('CF4RequireStart', '2024-01-01', '1'),
('AskForReasonTransfer', '1', '1'),
('NoPNFByPass', '0', '1'),
('CheckPNF', '1', '1'),
('NWXAllowOpenCloseTank', '1', '1'),
('TestServerIP', 'DBTEST01', '1'),
('LiveServerIP', 'DBLIVE01', '1'),
('HideServerIP', '0', '1'),
('PipeOXNoInitialCharge', '0', '1'),
('RadioPortableAmount', '250', '1'),
('NWXOXTankItemCode', 'OX-TANK-01', '1'),
('ChkUnpaidAssessDOrder', '1', '1'),
('EnableNWXHMORate', '1', '1'),
('DisableRoomTransferNotice', '0', '1'),
('NurseHideCSPHRequestAmt', '0', '1'),
('NWXUseICURatePostCharge', '0', '1'),
('UseICURatesClinical', '0', '1'),
('ClinAssessRequireDx', '0', '1'),
('HidePackageItemPrice', '0', '1'),
('OnlyShowPackageCSlip', '0', '1'),
('DontMixPackages', '1', '1'),
('NoDirectReturnSupplies', '0', '1'),
('NoPackageItemExclude', '0', '1'),
('DisablePackageIfNotTagged', '1', '1'),
('DisableAutoUCaseHBPS', '0', '1'),
('InventoryRoomClassRate', '0', '1'),
('NWXShowDosagePostMedicines', '1', '1'),
('NWXERFeeOnDischarge', '1', '1'),
('FreeTypingPT', '0', '1'),
('NurseClinicalAssessmentGetPF', '0', '1'),
('ReqDoctorAssessment', '0', '1'),
('NWXShowFluidIO', '1', '0'),
('nwxshowfluidio', '1', '1');
