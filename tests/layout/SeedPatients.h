#pragma once

// The seeded admissions whose records fill the windows the layout tests
// open: a hospital number and an admission each.
namespace layouttest {

struct Patient {
    const char *hospitalNumber;
    const char *admissionId;
};
// The patient whose chart, orders, results and discharge records fill the
// lists; the others each fill the lists of one subsystem.
constexpr Patient kChartPatient{"104211", "261101"};
constexpr Patient kChargesPatient{"104220", "261110"};
constexpr Patient kReturnsPatient{"104228", "261118"};
constexpr Patient kSuppliesPatient{"104229", "261119"};
constexpr Patient kCaseRatePatient{"104218", "261108"};
// On cash basis, with an intensive-care assessment of its own.
constexpr Patient kCashPatient{"104213", "261103"};
// Every clinical section on cash basis.
constexpr Patient kClinicalPatient{"104240", "261130"};

} // namespace layouttest
