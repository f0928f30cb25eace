#pragma once

#include <optional>

class QWidget;

namespace ui {

// The buttons of a window's title bar, besides the title itself.
enum TitleBarButton { NoTitleBarButtons = 0, MinimiseButton = 1, MaximiseButton = 2, CloseButton = 4 };

// What a window asks of the window manager for its frame, as the X11
// property _MOTIF_WM_HINTS states it: which of `functions` and
// `decorations` are given (`flags`), the functions the window manager may
// offer (move, resize, minimise, maximise, close) and the parts of the frame
// it draws. Desktops that follow the hints draw a title-bar button only for
// a function the window allows.
struct FrameHints {
    enum : unsigned long { GivesFunctions = 1, GivesDecorations = 2 };
    enum : unsigned long { FuncResize = 2, FuncMove = 4, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32 };
    enum : unsigned long {
        DecorBorder = 2, DecorResizeHandle = 4, DecorTitle = 8, DecorMenu = 16, DecorMinimise = 32, DecorMaximise = 64
    };
    unsigned long flags = 0;
    unsigned long functions = 0;
    unsigned long decorations = 0;
    bool operator==(const FrameHints &) const = default;
};

// The frames of the program's windows, installed once on the application
// (the program's start and the tests' start):
// - A dialog or tool window (a fixed or tool-window border) asks for no
//   minimise or maximise button unless its window flags name them: the
//   window manager is told every function and decoration of its frame
//   (frameHints), also when it names no button at all, where the toolkit
//   alone would leave every button to the window manager. A message box so
//   asks for its close button only.
// - A window that asks for no close button is not closed by a close the
//   window manager offers anyway (a frame button drawn whatever the hints
//   say): it closes by its own buttons. Likewise a window that asks for no
//   minimise or maximise button is set back when the window manager
//   minimises or maximises it anyway.
// - Every window shows the program's own picture as its icon (title bars,
//   the corner of the menu bar when a child window is maximised).
void installWindowFrames();

// Gives the window (a dialog or window of its own) a title bar to move it
// by with exactly the buttons named: none at all for a window that closes
// only through its own buttons.
void setTitleBarButtons(QWidget &window, int buttons);

// A window that cannot be moved asks the window manager for no moving.
void setWindowMovable(QWidget &window, bool movable);

// The buttons a window manager shows on the window's title bar, read from
// what the program tells it: the buttons set above, else those its window
// flags name (a dialog's minimise and maximise buttons only when named), and
// every one when a main window's title bar names none.
int titleBarButtons(const QWidget &window);

// What the shown top-level window asks of the window manager for its frame
// (written as the window is shown, before the window manager maps it).
FrameHints frameHints(const QWidget &window);

// The frame hints the window's native window carries on the display, read
// back from the window system; nothing where the platform has no such
// property (not X11, or not shown).
std::optional<FrameHints> carriedFrameHints(const QWidget &window);

} // namespace ui
