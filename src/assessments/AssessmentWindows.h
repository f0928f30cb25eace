#pragma once

#include "platform/db/Param.h"

#include <QList>
#include <QString>

namespace ui {
class FlexGrid;
}

// What the assessment windows share around their grids.
namespace assessments {

// The prompts of the cash and clinical entry grids by column.
QString assessmentEntryPrompt(int col);

// The assessment list of a window: the status procedure, its arguments,
// the list's columns and widths (twips), and whether the date and time are
// written in the form the clinical reprint reads back.
struct StatusList {
    QString procedure;
    db::Params arguments;
    int columns = 12;
    QList<int> widths;
    bool oldDateForm = false;
    // The heading of the text column that gives way, with the room the
    // other columns hold beyond their texts, when the list is narrower than
    // its columns (FlexGrid::setFreeTextColumn); empty: the list scrolls.
    QString freeText = {};
};

// Fills the list from its procedure: the rows with their date and time in
// column 9, enabled and on its first row; without rows (or when the
// procedure fails, its error shown) one empty row, disabled. True when
// assessments are listed.
bool loadStatusList(ui::FlexGrid &list, const StatusList &spec);

} // namespace assessments
