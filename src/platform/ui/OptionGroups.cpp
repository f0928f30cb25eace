/*
 * Ties numbered option buttons to a button group and reports the index of the one switched on.
 */
#include "platform/ui/OptionGroups.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

namespace ui {

void groupOptions(QButtonGroup &group, const QWidget &window, const QString &name, int count,
                  std::function<void(int)> chosen)
{
    for (int i = 0; i < count; ++i) {
        // Missing numbers are skipped; the others keep their index.
        if (auto *b = window.findChild<QAbstractButton *>(name + QLatin1Char('_') + QString::number(i)))
            group.addButton(b, i);
    }
    QObject::connect(&group, &QButtonGroup::idToggled, &group, [chosen = std::move(chosen)](int id, bool on) {
        // The button switched off signals too.
        if (on)
            chosen(id);
    });
}

} // namespace ui
