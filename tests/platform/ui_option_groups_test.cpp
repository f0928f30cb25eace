#include "platform/ui/OptionGroups.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The buttons of an array join the group by their index (a missing one is
// skipped); switching one on tells its index once, switching it off nothing.
TEST(OptionGroups, AnArrayOfOptionsTellsWhichIsChosen)
{
    QWidget window;
    for (int i : {0, 1, 3}) {
        auto *b = new QRadioButton(&window);
        b->setObjectName(QStringLiteral("optKind_%1").arg(i));
    }
    QButtonGroup group;
    QList<int> chosen;
    ui::groupOptions(group, window, QStringLiteral("optKind"), 4, [&](int id) { chosen << id; });
    EXPECT_EQ(group.buttons().size(), 3);
    EXPECT_EQ(group.id(window.findChild<QRadioButton *>(QStringLiteral("optKind_3"))), 3);

    window.findChild<QRadioButton *>(QStringLiteral("optKind_1"))->setChecked(true);
    window.findChild<QRadioButton *>(QStringLiteral("optKind_3"))->setChecked(true);
    EXPECT_EQ(chosen, (QList<int>{1, 3}));
}

} // namespace
