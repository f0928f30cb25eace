#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}
namespace ui {
class FlexGrid;
}

// The table of one admission's laboratory results by day: one row per
// examination under a heading row per section, one column per calendar day
// from the first result day, the results of that examination on that day in
// each cell, and the examination's code in a last, hidden column.
class clsLaboratoryTabularFormat {
public:
    QString LabExamID;        // kept for the caller; the table does not use it
    QString AdmissionNumber;  // the admission tabulated (used trimmed)

    // Rebuilds the grid from the database. Database errors reach the caller.
    void Load_Results(ui::FlexGrid &grid);
    void Load_Results(ui::FlexGrid &grid, db::Connection &conn);

    // The grid's background colour whenever a result row is processed.
    static constexpr unsigned kResultBackColor = 0xC0C0FF;
};

// The one table builder of the chart's laboratory page, created on first use.
inline std::unique_ptr<clsLaboratoryTabularFormat> gLabTabularFormat;
clsLaboratoryTabularFormat &labTabularFormat();
