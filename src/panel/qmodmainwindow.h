#pragma once
// Top-level window that hosts one panel: a fixed size that fits on the screen, centred
// over its parent or on the screen and kept on it with its frame, kept above the window
// it was opened from (the window system knows it as that window's dialog), deleted on
// close. The size asked for is the least the window takes: a panel that needs more gets
// it, also when it grows later, as far as the screen has room; only where the screen has
// no room for the whole panel does it scroll. The keyboard commands of all its widgets
// (Esc, Alt+D, Alt+R, F11/Alt+F1) become its clearing, deletion, refreshing and help
// operations, which a derived window forwards to its panel; refreshing reads the window's
// panel anew without a window of its own saying so. Closed, or cleared by Esc, with typed
// input not saved, it asks first ("Нет" keeps the input and the record shown).
#include <QAction>
#include <QMainWindow>
#include <QRect>

#include <QHBoxLayout>

class QScrollArea;

class QModMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    QModMainWindow(QWidget *parent, int width, int height);

    QWidget *centralWidget = nullptr;
    QHBoxLayout *mainHLayout = nullptr;
    int windowWidth = 0;
    int windowHeight = 0;
    QAction *windowAction = nullptr;

    virtual void setupWindow(const QString &title);
    virtual void centreWindow();
    virtual void fixWindowSize();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Screen area available to the window (desktop minus task bars).
    QRect availableArea() const;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing the window drops what its panel holds typed and not saved only after a
    // question ("Нет" keeps the window open).
    void closeEvent(QCloseEvent *event) override;

private:
    // Moves the window, with the frame the window manager gave it, within the available
    // area.
    void keepFrameOnScreen();
    bool placedOnScreen = false;

    // The window's central widget: the area through which `contents` scrolls.
    QScrollArea *panelScrollArea(QWidget *contents);
    QScrollArea *panelArea = nullptr;

    // The size of the window that shows its whole panel without scrolling; empty while
    // the panel is not in place.
    QSize panelNeed() const;
    // Gives the window as its fixed size `least`, or the size its panel needs where that
    // is larger, as far as the available area has room for it.
    void setFixedWindowSize(const QSize &least);
    // Makes the window larger where its panel needs more than it has now.
    void growToPanel();

public slots:
    virtual void operateClearing();
    virtual void operateDeletion();
    virtual void operateRefreshing();
    virtual void operateHelp();
};
