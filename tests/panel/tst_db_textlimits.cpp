// Text fields limited to the length of their database column: the length read from the
// table's declaration on both databases, and a field that refuses, with a note naming the
// limit, the key, the paste or the edit that would make its text longer than the column
// stores, instead of cutting it.
#include "database.h"
#include "inputtesthelpers.h"
#include "qsellineedit.h"
#include "testdb.h"
#include "textcolumnlength.h"
#include "textlimits.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QtTest>

class TestDbTextLimits : public QObject
{
    Q_OBJECT

    KeyPolicyForm *form = nullptr;

    template <class W> W *openForm(W *field)
    {
        form = new KeyPolicyForm;
        form->add(field);
        form->add(new QLineEdit);
        form->finish();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("form not active");
        field->setFocus();
        QApplication::processEvents();
        return field;
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_notes (note_key INTEGER PRIMARY KEY, Short_Note VARCHAR(10), "
                    "long_note TEXT, code_char CHAR(3), amount NUMERIC(12,2));");
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
        QToolTip::hideText();
    }
    void cleanupTestCase() { TestDb::closeMain(); }

    void columnLengthFromTheDeclaration_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("varchar") << "t_notes" << "short_note" << 10;
        QTest::newRow("names in another case") << "T_NOTES" << "SHORT_NOTE" << 10;
        QTest::newRow("char") << "t_notes" << "code_char" << 3;
        QTest::newRow("text of any length") << "t_notes" << "long_note" << 0;
        QTest::newRow("a number") << "t_notes" << "amount" << 0;
        QTest::newRow("no such column") << "t_notes" << "nothing" << 0;
        QTest::newRow("no such table") << "t_nothing" << "short_note" << 0;
    }

    void columnLengthFromTheDeclaration()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, length);
        QCOMPARE(textColumnLength(table, column), length);
    }

    // Keys beyond the limit and a longer paste are refused whole, each with the note; what
    // fits goes in.
    void lineEditTakesNoMoreThanTheColumn()
    {
        auto *edit = openForm(new QSelLineEdit);
        QCOMPARE(TextLimits::limitToColumn(edit, QStringLiteral("t_notes"), QStringLiteral("short_note")), 10);
        typeText(edit, QStringLiteral("Примечание!"));
        QCOMPARE(edit->text(), QStringLiteral("Примечание"));
        QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(10));
        QCOMPARE(QToolTip::text(), QStringLiteral("В поле помещается не больше 10 знаков"));

        QToolTip::hideText();
        edit->clear();
        pasteText(edit, QStringLiteral("Текст длиннее поля"));
        QCOMPARE(edit->text(), QString());  // nothing cut: the paste is refused whole
        QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(10));
        pasteText(edit, QStringLiteral("Влезает"));
        QCOMPARE(edit->text(), QStringLiteral("Влезает"));
    }

    // A longer text the program shows (stored before the limit) stands whole and can be
    // shortened, but not made longer.
    void programTextStandsWhole()
    {
        auto *edit = openForm(new QSelLineEdit);
        TextLimits::limitToColumn(edit, QStringLiteral("t_notes"), QStringLiteral("short_note"));
        const QString stored = QStringLiteral("Двенадцать з");
        edit->setText(stored);
        QCOMPARE(edit->text(), stored);
        QVERIFY(edit->hasAcceptableInput());
        edit->end(false);
        typeText(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), stored);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), stored.left(stored.size() - 1));
    }

    void multiLineFieldTakesNoMoreThanTheLimit()
    {
        auto *edit = openForm(new QPlainTextEdit);
        TextLimits::limit(edit, 10);
        typeText(edit, QStringLiteral("Строка"));
        pasteText(edit, QStringLiteral(" и ещё много"));
        QTRY_COMPARE(edit->toPlainText(), QStringLiteral("Строка"));
        QCOMPARE(edit->textCursor().position(), 6);
        QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(10));
        typeText(edit, QStringLiteral(" ещё"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("Строка ещё"));
        typeText(edit, QStringLiteral("!"));
        QTRY_COMPARE(edit->toPlainText(), QStringLiteral("Строка ещё"));
        // The program's own longer text is shown as it stands.
        edit->clearFocus();
        edit->setPlainText(QStringLiteral("Текст из базы длиннее поля"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("Текст из базы длиннее поля"));
    }

    void comboTextFieldIsLimitedToo()
    {
        auto *combo = new QComboBox;
        combo->setEditable(true);
        openForm(combo);
        QCOMPARE(TextLimits::limitToColumn(combo, QStringLiteral("t_notes"), QStringLiteral("code_char")), 3);
        typeText(combo->lineEdit(), QStringLiteral("АБВГ"));
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("АБВ"));
    }

    // The limit counts characters as the user sees them: an emoji is one, though two UTF-16
    // units; a paste holding half a character is refused whole.
    void limitCountsCharacters()
    {
        auto *edit = openForm(new QSelLineEdit);
        TextLimits::limitToColumn(edit, QStringLiteral("t_notes"), QStringLiteral("short_note"));
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        pasteText(edit, QString(9, QChar(0x0416)) + emoji);
        QCOMPARE(edit->text(), QString(9, QChar(0x0416)) + emoji);
        QCOMPARE(TextLimits::columnLength(edit), 10);
        edit->clear();
        pasteText(edit, QStringLiteral("1") + QChar(0xD83D));
        QCOMPARE(edit->text(), QString());
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Вставленный текст не взят: в нём половина знака"));
        // A NUL, which no column stores, is named for what it is.
        QToolTip::hideText();
        pasteText(edit, QStringLiteral("до") + QChar(0) + QStringLiteral("после"));
        QCOMPARE(edit->text(), QString());
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Вставленный текст не взят: в нём недопустимый символ NUL (код 0)"));

        auto *plain = new QPlainTextEdit;
        form->add(plain);
        plain->show();
        TextLimits::limit(plain, 3);
        plain->setFocus();
        QApplication::processEvents();
        pasteText(plain, emoji + emoji + emoji);
        QCOMPARE(plain->toPlainText(), emoji + emoji + emoji);
    }

    // A field that judges its text itself (digits only) keeps its judge beside the limit: a
    // paste longer than the column over the text is refused whole with the note (the line
    // edit's own limit cut it), one the judge refuses is refused without a word of the
    // limit, and what fits and the judge takes goes in. The limit taken off, the judge stays.
    void fieldWithItsOwnJudge()
    {
        auto *edit = openForm(new QSelLineEdit);
        auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]\\d{0,19}")), edit);
        edit->setValidator(digits);
        QCOMPARE(TextLimits::limitToColumn(edit, QStringLiteral("t_notes"), QStringLiteral("short_note")), 10);
        const QString stored = QStringLiteral("3501012345");
        edit->setText(stored);
        edit->selectAll();
        pasteText(edit, QStringLiteral("35010123456"));
        QCOMPARE(edit->text(), stored);
        QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(10));

        QToolTip::hideText();
        QTRY_COMPARE(QToolTip::text(), QString());
        edit->selectAll();
        pasteText(edit, QStringLiteral("12ab"));
        QCOMPARE(edit->text(), stored);
        QCOMPARE(QToolTip::text(), QString());
        edit->end(false);
        typeText(edit, QStringLiteral("7"));
        QCOMPARE(edit->text(), stored);
        QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(10));

        edit->selectAll();
        pasteText(edit, QStringLiteral("350201001"));
        QCOMPARE(edit->text(), QStringLiteral("350201001"));
        QVERIFY(edit->hasAcceptableInput());

        TextLimits::limit(edit, 0);
        QVERIFY(edit->validator() == digits);
        edit->selectAll();
        pasteText(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("350201001"));
    }

    // A multi-line field's text as typed: a no-break space and a line separator stay as they
    // are (toPlainText makes a space and a line break of them), a paragraph is a line break,
    // and the text read back into the field gives the same.
    void multiLineTextAsTyped()
    {
        auto *edit = openForm(new QPlainTextEdit);
        const QString pasted = QString::fromUcs4(U"1\u00A0000,50\u2028вторая");
        pasteText(edit, pasted);
        pasteText(edit, QStringLiteral("\n"));
        typeText(edit, QStringLiteral("конец"));
        const QString typed = pasted + QStringLiteral("\nконец");
        QCOMPARE(TextLimits::typedText(edit), typed);
        QVERIFY(edit->toPlainText() != typed);
        edit->setPlainText(typed);
        QCOMPARE(TextLimits::typedText(edit), typed);
    }
};

VELMORA_TEST_MAIN(TestDbTextLimits)
#include "tst_db_textlimits.moc"
