// Loading price-index files through the window's "Из файла": a good file, the same
// file twice, a file over typed values, a name without a date, a file with a bad line,
// a cancelled dialog; and one stored form of a date whether typed or loaded.
#include "refbookharness.h"

#include "dlgsmetaindex.h"
#include "priceindexhelpers.h"
#include "priceindexstore.h"
#include "refbookfixtures.h"
#include "unreadablefile.h"

#include <QTemporaryDir>

using namespace RefBookTest;
using PriceIndexTest::FileDialogAnswer;
using PriceIndexTest::storedIndexes;

class TestPriceIndexLoaderDb : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    static QModMainWindow *open(QWidget *parent, const QString &code, bool notify)
    {
        return new DlgSmetaIndex(parent, code, notify);
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(content);
        return path;
    }

    static void loadThroughButton(RefBook &book, const QString &path)
    {
        FileDialogAnswer answer(path);
        QTest::mouseClick(book.field<QPushButton>("pbFromFile"), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(answer.answered);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().decimalPoint(), QChar(','));
        QVERIFY(folder.isValid());
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20000, '2018-01-01', 7.5);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void goodFile()
    {
        const QString path = writeFile("20190101.txt", "Индексы;;\n1,052;20000;\n0,98;20001;\n8.4;20004;прочие\n");
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, path);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedIndexes(), (QStringList{"20000|2018-01-01|7.5000", "20000|2019-01-01|1.0520",
                                               "20004|2019-01-01|8.4000"}));
        QCOMPARE(book.currentKey(), QStringLiteral("01.01.2019"));
        QCOMPARE(book.text("edStartDate"), QStringLiteral("01.01.2019"));
        QCOMPARE(book.text("edValue0"), QStringLiteral("1,0520"));
        QCOMPARE(book.text("edValue4"), QStringLiteral("8,4000"));
    }

    // Loading again, or over values typed for the same date, replaces the values of
    // the date and adds no second row of a type.
    void sameDateTwice()
    {
        RefBook book(open);
        book.type("edStartDate", "01.01.2019");
        book.type("edValue0", "1");
        book.type("edValue1", "2");
        book.save();
        const QString path = writeFile("20190101.txt", "1,052;20000;\n");
        loadThroughButton(book, path);
        loadThroughButton(book, path);
        QCOMPARE(storedIndexes(), (QStringList{"20000|2018-01-01|7.5000", "20000|2019-01-01|1.0520",
                                               "20001|2019-01-01|2.0000"}));
    }

    void nameWithoutDateIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no date") << "indexes.txt";
        QTest::newRow("no such day") << "20190231.txt";
    }

    void nameWithoutDateIsRefused()
    {
        QFETCH(QString, name);
        const QString path = writeFile(name, "1,052;20000;\n");
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, path);
        QCOMPARE(answerer.titles, QStringList{"Загрузка индексов"});
        QVERIFY2(answerer.texts.value(0).contains("ГГГГММДД"), qPrintable(answerer.texts.value(0)));
        QCOMPARE(storedIndexes(), QStringList{"20000|2018-01-01|7.5000"});
        QCOMPARE(book.currentKey(), QString());
    }

    void badLineRefusesWholeFile()
    {
        const QString path = writeFile("20200101.txt", "1,1;20000;\n1,2;20001 OR 1=1;\n1,3\n1,4;20003;\n");
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, path);
        QCOMPARE(answerer.titles, QStringList{"Загрузка индексов"});
        QVERIFY2(answerer.texts.value(0).contains("строках 2, 3"), qPrintable(answerer.texts.value(0)));
        QCOMPARE(storedIndexes(), QStringList{"20000|2018-01-01|7.5000"});
    }

    // A file of another kind whose every line begins like a value (a log of dates): one
    // short message counts the bad lines and names the first few, the whole list behind
    // the details; nothing is written, also of the lines that would pass.
    void fileOfAnotherKindToldShortly()
    {
        QByteArray content;
        for (int line = 1; line <= 300; ++line)
            content += QStringLiteral("%1.03.2024 09:%2 вход пользователя ivanov\n").arg(line % 28 + 1).arg(line % 60)
                           .toUtf8();
        content += "1,052;20000;\n";
        const QString path = writeFile("20200101.txt", content);
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, path);
        QCOMPARE(answerer.titles, QStringList{"Загрузка индексов"});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral(
                                     "Файл \"20200101.txt\" не загружен: в 300 строках (1, 2, 3, 4, 5 и ещё 295) нет "
                                     "значения индекса и его типа в виде \"значение;тип;\" (тип: %1; значение: не "
                                     "более 6 цифр до запятой и 4 после неё).")
                                     .arg(PriceIndexStore::shownTypes().join(QStringLiteral(", ")))});
        QStringList all;
        for (int line = 1; line <= 300; ++line)
            all << QString::number(line);
        QCOMPARE(answerer.details,
                 QStringList{QStringLiteral("Строки без значения индекса и его типа: %1.").arg(all.join(", "))});
        QCOMPARE(storedIndexes(), QStringList{"20000|2018-01-01|7.5000"});
        QCOMPARE(book.currentKey(), QString());
    }

    // A file the user may not read is told why in Russian, with what to do; nothing is
    // written.
    void unreadableFileToldInWords()
    {
        UnreadableFile file(folder.filePath(QStringLiteral("20210101.txt")), "1,1;20000;\n");
        QVERIFY2(file.isReady(), qPrintable(file.error()));
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, file.path());
        QCOMPARE(answerer.titles, QStringList{"Загрузка индексов"});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Не удалось открыть файл \"%1\": у пользователя нет прав на "
                                                           "чтение этого файла. Попросите администратора открыть "
                                                           "доступ к нему или скопируйте файл в свою папку.")
                                                 .arg(file.path())});
        QCOMPARE(storedIndexes(), QStringList{"20000|2018-01-01|7.5000"});
    }

    // What the loader makes of a file's text: UTF-16 and byte-order marks are read, a
    // file without any index, a type the book does not show and a value beyond the
    // book's fields refuse the file with one message and write nothing.
    void fileContents_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");  // a part of the one message; empty: none
        QTest::addColumn<QStringList>("stored");

        const QString old = QStringLiteral("20000|2018-01-01|7.5000");
        const QString lines = QStringLiteral("1,052;20000;\r\n8,4;20004;\r\n");
        const QStringList loaded{old, "20000|2019-01-01|1.0520", "20004|2019-01-01|8.4000"};
        const QByteArray bom16le("\xFF\xFE", 2);
        const QByteArray bom16be("\xFE\xFF", 2);
        QByteArray le;
        QByteArray be;
        for (const QChar ch : lines) {
            const ushort code = ch.unicode();
            le.append(char(code & 0xFF)).append(char(code >> 8));
            be.append(char(code >> 8)).append(char(code & 0xFF));
        }
        QTest::newRow("UTF-16 with a byte-order mark") << bom16le + le << "" << loaded;
        QTest::newRow("UTF-16 big-endian with a byte-order mark") << bom16be + be << "" << loaded;
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + lines.toUtf8() << "" << loaded;
        QTest::newRow("comment lines only") << QByteArray("Индексы;;\n# значения будут позже\n\n")
                                            << "В файле \"20190101.txt\" нет индексов" << QStringList{old};
        QTest::newRow("empty file") << QByteArray() << "В файле \"20190101.txt\" нет индексов" << QStringList{old};
        QTest::newRow("type the book does not show") << QByteArray("1,052;20000;\n1,1;12345;\n") << "в строке 2"
                                                     << QStringList{old};
        QTest::newRow("more than 6 digits before the comma")
            << QByteArray("1234567;20000;\n12345678901234567890;20001;\n") << "в строках 1, 2" << QStringList{old};
        QTest::newRow("more than 4 decimals") << QByteArray("1,05;20000;\n1,23456;20001;\n") << "в строке 2"
                                              << QStringList{old};
        // A type given twice: the file is refused, naming each such type and its lines.
        QTest::newRow("one type twice") << QByteArray("Индексы;;\n8,41;20000;\n9,50;20000;\n") << "(тип 20000 — в строках 2, 3)"
                                        << QStringList{old};
        QTest::newRow("two types, one of them thrice")
            << QByteArray("1,1;20004;\n1,2;20000;\n1,3;20004;\n1,4;20001;\n1,2;20000;\n1,5;20004;\n")
            << "(тип 20004 — в строках 1, 3, 6; тип 20000 — в строках 2, 5)" << QStringList{old};
        QTest::newRow("largest value of the fields")
            << QByteArray("999999,9999;20000;\n1,050000;20001;\n") << ""
            << QStringList{old, "20000|2019-01-01|999999.9999", "20001|2019-01-01|1.0500"};
    }

    void fileContents()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        const QString path = writeFile("20190101.txt", content);
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, path);
        QCOMPARE(storedIndexes(), stored);
        if (message.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(book.currentKey(), QStringLiteral("01.01.2019"));
        } else {
            QCOMPARE(answerer.titles, QStringList{"Загрузка индексов"});
            QVERIFY2(answerer.texts.value(0).contains(message), qPrintable(answerer.texts.value(0)));
            QCOMPARE(book.currentKey(), QString());
        }
    }

    // A line that the database refuses undoes the lines written before it.
    void failedLineUndoesFile()
    {
        QVERIFY(PriceIndexTest::refuseValuesFrom100());
        const QString path = writeFile("20190101.txt", "1,052;20000;\n150;20001;\n");
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, path);
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(storedIndexes(), QStringList());
        QCOMPARE(book.currentKey(), QString());
    }

    void cancelledDialogWritesNothing()
    {
        RefBook book(open);
        DialogAnswerer answerer;
        loadThroughButton(book, QString());
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedIndexes(), QStringList{"20000|2018-01-01|7.5000"});
        QCOMPARE(book.currentKey(), QString());
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestPriceIndexLoaderDb)
#include "tst_db_priceindexloader.moc"
