// The texts of the order head reach the order's row as the user typed or pasted them, or
// are refused whole naming the field: quotes, emoji and half characters beside every text
// field's neighbour, pastes longer than the column, notes with no-break spaces and line
// separators; the limits are the columns', counted in characters.
#include "orderharness.h"

#include "textlimits.h"

#include <QPlainTextEdit>
#include <QToolTip>

using namespace OrderTest;

namespace {

// The head's text fields in the order of the form, with their columns and lengths.
struct TextField {
    const char *name;
    const char *column;
    int length;
};

const QList<TextField> &textFields()
{
    static const QList<TextField> fields{
        {"edOrderNumber", "order_number", 50}, {"edFlat", "object_info", 100},   {"edEntrance", "entrance", 10},
        {"edLevel", "level_num", 10},          {"edEnterCode", "enter_code", 100}, {"edClient", "client", 255},
        {"edPhone", "telefon", 100},           {"edEmail", "email", 255},          {"edAccepter", "accepter_name", 255},
        {"edComment", "comment", 500}};
    return fields;
}

QString emoji()
{
    return QString::fromUcs4(U"\U0001F600");
}

QString columns()
{
    QStringList names;
    for (const TextField &field : textFields())
        names << QLatin1String(field.column);
    return names.join(QStringLiteral(", "));
}

// The stored texts of the order's row, column by column.
QStringList storedTexts(int key)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT %1 FROM ZV_Orders WHERE order_key = %2").arg(columns()).arg(key))
        || !query.next())
        return {QStringLiteral("<not read>")};
    QStringList texts;
    for (int i = 0; i < textFields().size(); ++i)
        texts << query.value(i).toString();
    return texts;
}

QWidget *field(PanelOrderHead *head, const char *name)
{
    return head->findChild<QWidget *>(QLatin1String(name));
}

QString shownText(QWidget *input)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(input))
        return TextLimits::typedText(plain);
    return static_cast<QLineEdit *>(input)->text();
}

// Replaces the field's text by a paste, as a user does (all selected, Ctrl+V).
void paste(QWidget *input, const QString &text)
{
    input->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(input))
        plain->selectAll();
    else
        static_cast<QLineEdit *>(input)->selectAll();
    pasteText(input, text);
    QApplication::processEvents();
}

} // namespace

class TestOrderHeadTexts : public QObject
{
    Q_OBJECT

    // An order (its time given, so that an applicant typed makes it a request) with a text
    // of its own in every field but the applicant.
    QStringList stored;

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(insertOrderSql(1, QDate::currentDate(), QStringLiteral("1"), 1, QString(),
                                   QStringLiteral(", order_time, object_info, entrance, level_num, enter_code, "
                                                  "telefon, email, accepter_name, comment"),
                                   QStringLiteral(", '09:30', '5', '1', '2', '12#', '222', 'a@b.ru', 'Смирнов', "
                                                  "'было'")));
        stored = storedTexts(1);
        userOkCode.clear();
        setCurrentPeriod();
        setAvailableDesktopWidth(1920);
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        QToolTip::hideText();
        TestDb::closeMain();
    }

    // Every field gets a text with a quote and emoji (the next field's text beside it in the
    // statement): the row reads back with each as pasted, in its own column.
    void textsStoredAsPastedBesideTheirNeighbours()
    {
        OrderDock dock;
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(storedTexts(1), stored);
        QStringList pasted;
        for (int i = 0; i < textFields().size(); ++i) {
            const QString text = i % 2 ? QString::fromUcs4(U"A\U0001F6B0\U0001F600\U0001D538\U00020706'")
                                       : QString::number(i) + emoji() + QStringLiteral("'");
            pasted << text;
            paste(field(dock.head, textFields().at(i).name), text);
            QCOMPARE(shownText(field(dock.head, textFields().at(i).name)), text);
        }
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(storedTexts(1), pasted);
    }

    // Half a character pasted into a field between two others: the paste is refused whole
    // (a line edit keeps its text) or the save is, naming the field; nothing stored changes
    // but what was typed whole.
    void halfCharacterNeverStored_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < textFields().size(); ++i)
            QTest::newRow(textFields().at(i).name) << i;
    }

    void halfCharacterNeverStored()
    {
        QFETCH(int, index);
        OrderDock dock;
        clickListRow(dock, QStringLiteral("1"));
        const QString neighbour = QString::fromUcs4(U"A\U0001F6B0\U0001F600'");
        QStringList expected = stored;
        for (int i : {index - 1, index + 1}) {
            if (i < 0 || i >= textFields().size())
                continue;
            paste(field(dock.head, textFields().at(i).name), neighbour);
            expected[i] = neighbour;
        }
        QWidget *input = field(dock.head, textFields().at(index).name);
        paste(input, QStringLiteral("1") + QChar(0xD83D));
        DialogAnswerer answerer;
        dock.save();
        if (qobject_cast<QLineEdit *>(input)) {
            // The line edit refused the paste: its text stands and the rest is stored.
            QCOMPARE(shownText(input), stored.at(index));
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(storedTexts(1), expected);
        } else {
            QCOMPARE(answerer.texts,
                     QStringList{"В поле «Примечание» есть половина знака (часть символа, которую нельзя "
                                 "сохранить). Уберите её или введите знак заново: информация не сохранена."});
            QCOMPARE(storedTexts(1), stored);
            QCOMPARE(shownText(input), QStringLiteral("1") + QChar(0xD83D));
        }
    }

    // A paste longer than the column is refused whole with the note naming the limit; one of
    // as many characters as the column holds (the last an emoji, two UTF-16 units) is
    // stored whole.
    void pasteOfTheColumnsLengthStoredLongerRefused_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < textFields().size(); ++i)
            QTest::newRow(textFields().at(i).name) << i;
    }

    void pasteOfTheColumnsLengthStoredLongerRefused()
    {
        QFETCH(int, index);
        const TextField &text = textFields().at(index);
        OrderDock dock;
        clickListRow(dock, QStringLiteral("1"));
        QWidget *input = field(dock.head, text.name);
        paste(input, QString(5000, QChar(0x0416)));
        QTRY_COMPARE(shownText(input), stored.at(index));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("В поле помещается не больше %1 знаков").arg(text.length));

        const QString fits = QString(text.length - 1, QChar(0x0416)) + emoji();
        paste(input, fits);
        QCOMPARE(shownText(input), fits);
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList());
        QStringList expected = stored;
        expected[index] = fits;
        QCOMPARE(storedTexts(1), expected);
    }

    // The note keeps a no-break space and a line separator as pasted; a line break is a
    // line break.
    void noteStoredAsTyped()
    {
        OrderDock dock;
        clickListRow(dock, QStringLiteral("1"));
        auto *note = dock.head->edComment;
        paste(note, QString::fromUcs4(U"1\u00A0000,50\u2028вторая"));
        pasteText(note, QStringLiteral("\n"));
        typeText(note, QStringLiteral("конец"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList());
        const QString typed = QString::fromUcs4(U"1\u00A0000,50\u2028вторая\nконец");
        QCOMPARE(value("SELECT comment FROM ZV_Orders WHERE order_key = 1"), typed);
        // Read again, the note shows and stores the same.
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(TextLimits::typedText(note), typed);
    }
};

VELMORA_TEST_MAIN(TestOrderHeadTexts)
#include "tst_db_orderheadtexts.moc"
