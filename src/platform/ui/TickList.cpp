#include "platform/ui/TickList.h"

#include <QListWidget>
#include <QVariant>

namespace ui {

namespace {

constexpr char kTicksOnClick[] = "ticksOnClick";

class ClickTicker : public QObject {
public:
    explicit ClickTicker(QListWidget *list) : QObject(list)
    {
        connect(list, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
            m_pressed = item;
            m_pressedState = item ? item->checkState() : Qt::Unchecked;
        });
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            const bool sameLine = item && item == m_pressed;
            m_pressed = nullptr;
            if (!sameLine || !(item->flags() & Qt::ItemIsUserCheckable) || !(item->flags() & Qt::ItemIsEnabled))
                return;
            if (item->checkState() == m_pressedState)
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    }

private:
    QListWidgetItem *m_pressed = nullptr;
    Qt::CheckState m_pressedState = Qt::Unchecked;
};

} // namespace

void tickOnClick(QListWidget *list)
{
    if (!list || list->property(kTicksOnClick).toBool())
        return;
    list->setProperty(kTicksOnClick, true);
    new ClickTicker(list);
}

} // namespace ui
