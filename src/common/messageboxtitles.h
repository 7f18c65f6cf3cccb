#pragma once
// A message box is at least as wide as its title needs in the title bar the window system
// draws for it: "Ошибка ввода" over a short text, "Не введено обязательное поле" over
// "Выберите дом" stand whole, not as "Ош…ода". The toolkit sizes a box by its text and
// buttons and allows for the title only in the font and with the room of its own title
// bars; the window system's title is bold on many desktops and shares the bar with the
// window's icon and its buttons. Every message box of the program (made anywhere, with a
// parent or without) is widened before it is shown and again when its title changes.
//
// Its text is shown with the figures unbroken as it is shown (unbrokenFigures): a range
// message wraps between its words, never inside "99 999 999,99", wherever it was built.
class QApplication;
class QMessageBox;
class QString;

// For every message box the application shows from now on (its title and its figures); a
// second call changes nothing.
void keepMessageBoxTitlesWhole(QApplication &application);

// The least width of a window whose title bar shows `title` whole, for the message box
// `box` (its font is taken as the title's, in bold).
int titleBarWidth(const QMessageBox *box, const QString &title);
