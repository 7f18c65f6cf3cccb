#pragma once
// What the advances of its characters in a font tell of a text without laying it out:
// the advances themselves (each asked of the font once) and, for a text that a list
// wraps at its words, the width of its widest line when it stands in a few lines.
#include <QFont>
#include <QHash>
#include <QString>
#include <QVector>

// The advances of characters in one font, each taken from the font when first asked.
class TextAdvances
{
public:
    // Codes below this (Latin, Greek, Cyrillic and the signs among them) keep their
    // advances in a table.
    static constexpr ushort tabledCodes = 0x0530;

    // Forgets the font and every advance taken in it.
    void clear();
    bool hasFont() const { return fontSet; }
    void setFont(const QFont &font);
    const QFont &font() const { return drawn; }
    qreal of(QChar character)
    {
        const ushort code = character.unicode();
        if (code < tabledCodes && !tabled.isEmpty()) {
            const qreal known = tabled.at(code);
            if (known >= 0)
                return known;
        } else if (code >= tabledCodes) {
            const auto known = others.constFind(code);
            if (known != others.constEnd())
                return known.value();
        }
        return taken(character);
    }
    // The sum of the advances of the text's characters.
    qreal of(const QString &text);

private:
    qreal taken(QChar character);

    QFont drawn;
    bool fontSet = false;
    QVector<qreal> tabled;          // by code below tabledCodes (-1: not taken yet)
    QHash<ushort, qreal> others;
};

// What the advances tell of a text that is wrapped at its words into at most a number of
// lines.
struct WrappedTextEstimate
{
    // The advances tell the drawn width of every character: the text holds no break,
    // tab or other control character, no space but " " and the no-break space, no soft
    // hyphen, no character of a script that is shaped in context.
    bool known = false;
    // The width of its widest line when it breaks as narrow as it goes where the layout
    // may break it (after each run of spaces and where the line breaking rules allow),
    // the advances of each line's characters added up, the spaces at its end left out.
    // The layout's lines differ from it only by kerning and the bearings of the glyphs.
    qreal width = 0;
};

// The text split at the places where the layout may break it into at most `lines`
// lines.
WrappedTextEstimate estimateWrappedText(const QString &text, int lines, TextAdvances &advances);
