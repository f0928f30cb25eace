#pragma once

#include <QString>

// The ward's own view of an account, read from the admission's ward
// extension row (PATIENT_DATA..tbPatient2). Errors reach the caller.

// Whether the ward's charges to the account are on cash basis (OkeyWX 0 or
// Null). An admission without a ward extension row is not, and with the
// hospital's IsAllowNWXPostChargesIfCashBasis on no account is.
bool IsAccountOnCashBasis(const QString &admissionId);

// Whether the patient is marked as under his own medicines.
bool IsUnderPatientsMedicine(const QString &admissionId);
