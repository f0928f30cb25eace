#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class SpeechBalloon;
class QVariantAnimation;

// The assistant character of the ward's desktop: a small frameless window,
// always above the other windows, with the character's picture, and a speech
// balloon beside it in a window of its own that clicks pass through. It stands for the animated character the ward was used
// to: the discharge poll shows it and has it announce patients whose
// discharge is overdue, and a double-click on it opens the discharge list.
// The members keep the character's own names (Show, Hide, Play, Speak,
// Stop, LanguageID), so that the poll reads as the ward's old one did.
class Assistant : public QWidget {
    Q_OBJECT
public:
    // The id the main window loads its character under.
    static constexpr const char *kCharacterId = "genie";
    // The character's picture in the application folder's resources.
    static constexpr const char *kPictureFile = "genie.png";

    // A character under an id, drawn from a picture file; when the file
    // cannot be read the character draws a picture of its own, so that the
    // ward is still told.
    Assistant(const QString &characterId, const QString &pictureFile, QWidget *parent = nullptr);
    ~Assistant() override;

    QString characterId() const { return m_characterId; }

    // Shows the character where it covers no control of the window the nurse
    // works in (see setWorkArea), or where the nurse last dragged it; the
    // character and its balloon always stay on the screen.
    void Show();
    // Hides the character and its balloon.
    void Hide();
    // Ends the running animation and what the character was still to say.
    void Stop();
    // Plays a named animation; "announce" makes the character bounce for a
    // moment. Unknown names are ignored, as the character did.
    void Play(const QString &animation);
    // Says a sentence in the balloon. Sentences queue up: each stays long
    // enough to be read, then the next follows; the balloon closes after
    // the last.
    void Speak(const QString &text);

    int LanguageID() const { return m_languageId; }
    void setLanguageID(int languageId) { m_languageId = languageId; }

    // What the ward sees: whether the character is out, the sentence in its
    // balloon (empty when the balloon is closed), the animation running.
    bool isShownOnDesktop() const { return m_shown; }
    QString balloonText() const;
    QString currentAnimation() const { return m_animation; }
    // Every sentence it was given, in order, since it was loaded.
    const QStringList &spoken() const { return m_spoken; }
    // How long a sentence stays in the balloon.
    static int readingTimeMs(const QString &text);
    // How high the character hops when it announces something; its balloon
    // hops with it.
    static constexpr int kHopHeight = 8;

    // The main window's work area: the character stands in the main window,
    // clear of the controls of the area's active child window and of the
    // main window's own menus and toolbar, and moves out of their way when
    // another child or another page of it becomes active or the area is
    // resized (until the nurse drags it somewhere herself). Without a work
    // area it stands at the lower right of the screen.
    void setWorkArea(QMdiArea *area);

    // Where the character and its balloon stand: the picture, the balloon
    // (empty when it says nothing), the side of the balloon its tail points
    // from (bottom: the balloon is above the picture; right: left of it;
    // left: right of it), and the picture's size in percent of the full one.
    struct Stand {
        QRect picture;
        QRect balloon;
        Qt::Edge tail = Qt::BottomEdge;
        int percent = 100;
    };
    // The balloon's size for a sentence with its tail on `tail`.
    static QSize balloonSize(const QString &text, Qt::Edge tail, const QFont &font);
    // Where a character with a picture of `picture` (full size), saying
    // `text` (or nothing), stands inside `area` (global coordinates) covering
    // none of `controls` nor, where it can, of `texts`, the lower right
    // corner first; its picture shrinks, and its balloon moves beside it,
    // where the area has no room for it whole; where every place hides a
    // control, it hides as little as it can. Picture and balloon are kept
    // inside `screen`. `front` holds the controls and labels of the window
    // the nurse works in, which it never covers: where no place in the area
    // or on the screen keeps clear of them with its balloon, it stands there
    // silent (an empty balloon). Where not even its picture finds room, it
    // stands where it hides the least of `front` and nothing of `never` (the
    // control that has the keyboard, the lines the nurse reads, the title
    // bars) nor, where
    // it can, of `answerFirst` (a dialog over another window); where every
    // place hides one of those, it stands aside (an empty picture: it is not
    // shown). Where it hops to is counted with where it stands.
    static Stand standFor(const QSize &picture, const QString &text, const QFont &balloonFont, const QRect &area,
                          const QList<QRect> &controls, const QRect &screen, const QList<QRect> &texts = {},
                          const QList<QRect> &front = {}, const QList<QRect> &never = {},
                          const QList<QRect> &answerFirst = {});
    // The controls of a window that the character keeps clear of (buttons,
    // boxes, lists, grids, drop-downs, tab bars, menu items), in global
    // coordinates, each cut to the part that shows; `skip` and what is in it
    // are left out. The window's labels go to `texts` when given.
    static QList<QRect> controlsOf(const QWidget *window, const QWidget *skip = nullptr, QList<QRect> *texts = nullptr);
    // The controls (and labels) the character keeps clear of now, and the
    // area it stands in; `front` takes the controls, labels and title bars
    // of the windows the nurse works in (see frontWindows), `never` the
    // control among them that has the keyboard, their labels and title bars,
    // `answerFirst` all of the window in front where it stands over another.
    QList<QRect> controlsToKeepClear(QList<QRect> *texts = nullptr, QList<QRect> *front = nullptr,
                                     QList<QRect> *never = nullptr, QList<QRect> *answerFirst = nullptr) const;
    // The window the nurse works in: the modal window, the window of its own
    // that is active, else the work area's active child window.
    QWidget *frontWindow() const;
    // That window and the windows it stands over: every window open in
    // front of the main window (the dialogs opened one over another, such as
    // a specimen over a clinical assessment over the chart, and the windows
    // of their own) and the work area's child window the nurse works in.
    QList<QWidget *> frontWindows() const;
    // Whether a window shows a title bar with its buttons, and where that
    // bar is on the screen (the top strip of the window's frame).
    static bool hasTitleBar(const QWidget *window);
    static QRect titleBarOf(const QWidget *window);
    QRect standingArea() const;
    // The part of the screen the character and its balloon stay on: the
    // screen's room beside its task bars, unless set (a test's screen of the
    // ward's size on a display of another).
    QRect desktop() const;
    void setDesktop(const QRect &desktop) { m_desktop = desktop; }
    // Places the character again by the rules above.
    void place();
    // Puts the character where `stand` says.
    void standAt(const Stand &stand);
    // The character's picture and its balloon on the screen (the balloon's
    // rectangle is empty while it is closed).
    QRect pictureGeometry() const { return geometry(); }
    QRect balloonGeometry() const;
    // True once the nurse has dragged the character.
    bool isDraggedByNurse() const { return m_dragged; }
    // True while the window in front leaves the character no room: it is
    // out but not seen until a place is free again.
    bool isStandingAside() const { return m_aside; }

signals:
    // A double-click on the character, with its id.
    void DblClick(const QString &characterId);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A window the nurse works in, in front or behind: a dialog, the main
    // window, a window of its own; not the character's own windows, nor a
    // tool tip or a menu.
    bool isWorkedWindow(const QWidget *w) const;
    // The child window of the work area the nurse works in: the active one,
    // else the one opened last; none when it is hidden or empty.
    QMdiSubWindow *workedSubWindow() const;
    static QPixmap drawnPicture();
    void sayNext();
    void placeOnDesktop();
    void keepOnScreen();
    // Shows the picture at `percent` of its size, cut to its outline.
    void scalePicture(int percent);
    // The balloon follows the picture, on the side its tail says, or on
    // another side where that one would leave the screen.
    void followWithBalloon();
    // Watches the page changes of the active child window.
    void watchPages();
    // Places the character again once the window has been laid out.
    void placeSoon();
    // After a sentence began or the balloon closed: places the character
    // again, or only keeps it and its balloon on the screen when the nurse
    // has moved it.
    void refit();

    QString m_characterId;
    SpeechBalloon *m_balloon = nullptr;
    QLabel *m_picture = nullptr;
    QPixmap m_fullPicture;
    int m_percent = 100;
    Qt::Edge m_tail = Qt::BottomEdge;
    QList<QMetaObject::Connection> m_pageWatch;
    QTimer *m_speech = nullptr;
    QTimer *m_placeSoon = nullptr;
    QVariantAnimation *m_bounce = nullptr;
    QStringList m_queue;
    QStringList m_spoken;
    QString m_animation;
    int m_languageId = 0;
    bool m_shown = false;
    bool m_placed = false;
    // The stand has no room for the balloon, or none for the character.
    bool m_silent = false;
    bool m_aside = false;
    QPoint m_dragFrom;
    bool m_dragged = false;
    QPointer<QMdiArea> m_area;
    QRect m_desktop;
    int m_bounceOffset = 0;
};
