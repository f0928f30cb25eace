#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;
class QWidget;
class frmFinal;

namespace orders {

// The section pick-list windows (frmPTFile, frmCTfile, frmRTfile, frmAudio,
// frmHeart, frmNuclear, frmNeuRoExams) and the request entry window
// frmRequest belong to the pick-list subsystem, which fills these hooks when
// it registers. Until then the chart's routes to them say the function is
// not available yet, and the order-entry reset leaves their lists alone.
struct SectionWindowHooks {
    // The list of a pick-list window by the list's name ("lstListCT"),
    // creating the window hidden when it is not loaded; null when unknown.
    std::function<QListWidget *(const QString &listName)> pickList;
    // The same when its window is loaded; null otherwise (nothing created).
    std::function<QListWidget *(const QString &listName)> loadedPickList;
    // Shows a pick-list modally for the chart, its department box holding
    // the other-sections line that opened it; the window unticks that line
    // in lstListOthers when it closes.
    std::function<void(frmFinal &chart, const QString &windowName, const QString &otherSectionsLine)> showPickList;
    // Shows frmRequest modally for the chart: its caption, then txtDept and
    // Department set to the section code.
    std::function<void(frmFinal &chart, const QString &caption, const QString &department)> showRequestEntry;
    // Unloads the named pick-list windows that are loaded.
    std::function<void(const QStringList &windowNames)> unloadPickLists;
};

inline SectionWindowHooks gSectionWindows;

} // namespace orders
