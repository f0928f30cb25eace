#pragma once

#include <QString>
#include <functional>

class QButtonGroup;
class QWidget;

namespace ui {

// Gathers a window's array of option buttons (name_0, name_1, ...) into the
// group, each with its index as its id, and calls chosen(index) when one of
// them is switched on.
void groupOptions(QButtonGroup &group, const QWidget &window, const QString &name, int count,
                  std::function<void(int)> chosen);

} // namespace ui
