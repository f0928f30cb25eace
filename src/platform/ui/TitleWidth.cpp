#include "platform/ui/TitleWidth.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace ui {

namespace {
// The window's icon, its close (and perhaps minimise and maximise) buttons
// and the margins between them.
constexpr int kTitleBarAllowance = 130;
} // namespace

int titleBarWidth(const QString &title, const QFont &font)
{
    // Window managers draw titles in their own font, commonly the desktop's
    // sans-serif face in bold and no smaller than 9 points, which runs
    // wider than the window's own small face.
    QFont bold = font;
    bold.setBold(true);
    QFont desktop = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    desktop.setFamilies({desktop.family(), QStringLiteral("Sans Serif")});
    desktop.setBold(true);
    if (desktop.pointSizeF() < 9)
        desktop.setPointSizeF(9);
    return qMax(QFontMetrics(bold).horizontalAdvance(title), QFontMetrics(desktop).horizontalAdvance(title))
           + kTitleBarAllowance;
}

void fitWidthToTitle(QWidget &window)
{
    const int wanted = titleBarWidth(window.windowTitle(), window.font());
    if (window.minimumWidth() == window.maximumWidth()) {
        // Fixed width: widened in place.
        if (window.width() < wanted)
            window.setFixedWidth(wanted);
        return;
    }
    if (window.minimumWidth() < wanted)
        window.setMinimumWidth(wanted);
    if (window.width() < wanted)
        window.resize(wanted, window.height());
}

void setCaption(QWidget &window, const QString &caption)
{
    window.setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
}

} // namespace ui
