// The scanned-document links of a request inside its status window: a type the order has
// brings up its link, a new type is offered afterwards, a link is saved only after the
// status has been committed and only with a type, paths are stored as typed, and a double
// click hands the file to the desktop or tells that it is missing.
#include "statusfixtures.h"
#include "usertyping.h"

#include "database.h"
#include "documentopener.h"
#include "filedialoganswer.h"
#include "qpathlineedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "schemainstaller.h"
#include "unreadablefile.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using StatusFixture::StatusWindow;
using StatusFixture::logLine;
using RefBookTest::RefBook;

namespace {

QStringList storedLinks(int order = 1)
{
    return RefBook::rows(QStringLiteral("SELECT document_key, Document_Type, File_Name, comment FROM "
                                        "zv_scanned_documents WHERE Order_key = %1 ORDER BY document_key")
                             .arg(order));
}

} // namespace

class TestOrderDocuments : public QObject
{
    Q_OBJECT

    QList<QUrl> opened;
    bool desktopOpens = true;  // false: the desktop has no program for the file

    // Double-clicks the documents' list row of the link.
    void doubleClickLink(StatusWindow &window, const QString &key)
    {
        QPopTableView *table = window.status()->pnlDocuments->tblReference;
        int row = -1;
        for (int i = 0; i < table->model()->rowCount(); ++i) {
            if (table->model()->index(i, 1).data().toString() == key)
                row = i;
        }
        QVERIFY(row >= 0);
        const QRect cell = table->visualRect(table->model()->index(row, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        DocumentOpener::setHandler([this](const QUrl &url) {
            opened << url;
            return desktopOpens;
        });
    }

    void cleanupTestCase() { DocumentOpener::setHandler(nullptr); }

    void init()
    {
        opened.clear();
        desktopOpens = true;
        TESTDB_OPEN();
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + "INSERT INTO zv_scanned_documents (document_key, Order_key, Document_Type, File_Name, comment) "
                      "VALUES (1, 1, 'Акт', '/scan/akt.pdf', 'Акт осмотра');\n"
                      "INSERT INTO zv_scanned_documents (document_key, Order_key, Document_Type, File_Name, comment) "
                      "VALUES (2, 1, 'Фото', '/scan/photo.jpg', NULL);\n"
                      "INSERT INTO zv_scanned_documents (document_key, Order_key, Document_Type, File_Name, comment) "
                      "VALUES (3, 2, 'Заявление', '/scan/request.pdf', NULL);\n");
    }

    // The types of all orders are offered; choosing one the order has brings its link up,
    // and the next save rewrites that link instead of adding one.
    void typeOfTheOrderLoadsItsLink()
    {
        StatusWindow window;
        PanelDocuments *documents = window.status()->pnlDocuments;
        QCOMPARE(window.items("cmbDocumentType"), (QStringList{"Акт", "Заявление", "Фото"}));
        QCOMPARE(documents->tblReference->model()->rowCount(), 2);

        QVERIFY(window.pick("cmbDocumentType", "Заявление"));
        QCOMPARE(documents->edFileName->edPath->text(), QString());
        QCOMPARE(documents->cmbList->currentIndex(), -1);

        QVERIFY(window.pick("cmbDocumentType", "Фото"));
        QCOMPARE(documents->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(documents->edFileName->edPath->text(), QStringLiteral("/scan/photo.jpg"));
        typeOver(documents->edDescription, QStringLiteral("Стояк в ванной"));
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedLinks(), (QStringList{"1|Акт|/scan/akt.pdf|Акт осмотра", "2|Фото|/scan/photo.jpg|Стояк в ванной"}));
        // Cleared for the next link after the save.
        QCOMPARE(documents->cmbDocumentType->currentText(), QString());
        QCOMPARE(documents->edFileName->edPath->text(), QString());
    }

    // A new type is stored with its link as typed (a quote in the path kept) and offered
    // the next time, for every order.
    void newTypeOfferedNextTime()
    {
        const QString path = QStringLiteral("/scan/O'Brien/акт 1.pdf");
        {
            StatusWindow window;
            window.type("cmbDocumentType", "Акт о протечке");
            window.type("edFileName", path);
            typeOver(window.status()->pnlDocuments->edDescription, QStringLiteral("Подпись 'жильца'"));
            DialogAnswerer answerer;
            window.save();
            QCOMPARE(answerer.titles, QStringList());
        }
        QCOMPARE(storedLinks().value(2), QStringLiteral("4|Акт о протечке|%1|Подпись 'жильца'").arg(path));
        StatusWindow other(QStringLiteral("2"));
        QCOMPARE(other.items("cmbDocumentType"), (QStringList{"Акт", "Акт о протечке", "Заявление", "Фото"}));
    }

    // The link waits for the status: nothing without a type, nothing when the status save
    // is refused, and a refused link leaves the committed status in place.
    void savedOnlyAfterStatusAndWithType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("statusRefused");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("linkSaved");
        QTest::newRow("no type") << QString() << "/scan/new.pdf" << false << QStringList() << false;
        QTest::newRow("status refused") << "Акт" << "/scan/new.pdf" << true
                                        << QStringList{"Введите дату нового статуса"} << false;
        QTest::newRow("no file") << "Смета" << QString() << false << QStringList{"Введите имя файла"} << false;
        QTest::newRow("type and file") << "Смета" << "/scan/new.pdf" << false << QStringList() << true;
    }

    void savedOnlyAfterStatusAndWithType()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(bool, statusRefused);
        QFETCH(QStringList, messages);
        QFETCH(bool, linkSaved);
        const QStringList before = storedLinks();
        StatusWindow window;
        QVERIFY(window.pick("cmbNewStatus", "отказ заявителя"));
        if (!statusRefused) {
            window.type("edNewDate", "04.03.2019");
            window.type("edNewTime", "1000");
        }
        if (!type.isEmpty())
            window.type("cmbDocumentType", type);
        if (!file.isEmpty())
            window.type("edFileName", file);
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, messages);
        QCOMPARE(StatusFixture::storedLines().size(), statusRefused ? 1 : 2);
        if (linkSaved)
            QCOMPARE(storedLinks(), before + QStringList{QStringLiteral("4|%1|%2|").arg(type, file)});
        else
            QCOMPARE(storedLinks(), before);
    }

    // "Удалить" of the links' context menu removes the chosen link after its question; the
    // status lines stay.
    void linkDeleted()
    {
        StatusWindow window;
        PanelDocuments *documents = window.status()->pnlDocuments;
        QVERIFY(window.pick("cmbDocumentType", "Фото"));
        QCOMPARE(documents->cmbList->currentCode(), QStringLiteral("2"));
        DialogAnswerer answerer({QMessageBox::Yes});
        documents->actDelete->trigger();
        QCOMPARE(answerer.texts, QStringList{"Удалить ссылку на документ «Фото» (/scan/photo.jpg)?"});
        QCOMPARE(storedLinks(), QStringList{"1|Акт|/scan/akt.pdf|Акт осмотра"});
        QCOMPARE(documents->tblReference->model()->rowCount(), 1);
        QCOMPARE(StatusFixture::storedLines().size(), 1);
    }

    // A double click hands the desktop the linked file, a stored "\" read as "/".
    void doubleClickOpensTheFile()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("scan")));
        const QString file = folder.filePath(QStringLiteral("scan/act 1.pdf"));
        QVERIFY(writeSmallFile(file));
        QString stored = file;
        stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
        stored.replace(0, 1, QStringLiteral("/"));
        TESTDB_EXEC(QStringLiteral("UPDATE zv_scanned_documents SET File_Name = %1 WHERE document_key = 1")
                        .arg(sqlQuoted(stored)));
        StatusWindow window;
        DialogAnswerer answerer;
        doubleClickLink(window, QStringLiteral("1"));
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    }

    void missingFileIsTold()
    {
        StatusWindow window;
        DialogAnswerer answerer;
        doubleClickLink(window, QStringLiteral("1"));
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts, QStringList{"Файл не найден: /scan/akt.pdf"});
        QVERIFY(opened.isEmpty());
    }

    // A file that is there but does not open is told, naming it and what to do: the
    // desktop has no program for its kind (or the program did not start), or the user may
    // not read it (then it is not handed to the desktop at all).
    void unopenedDocumentIsTold_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no program for the kind")
            << true
            << "Документ «%1» не открылся: для файлов «.pdf» в системе не назначена программа просмотра или она не "
               "запустилась. Установите программу для таких файлов (или назначьте её в свойствах файла) и повторите; "
               "файл можно открыть и вручную из папки «%2».";
        QTest::newRow("no right to read")
            << false
            << "Документ «%1» не открывается: у пользователя нет прав на чтение этого файла. Попросите администратора "
               "открыть доступ к нему или скопируйте файл в свою папку.";
    }

    void unopenedDocumentIsTold()
    {
        QFETCH(bool, readable);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("act.pdf"));
        std::unique_ptr<UnreadableFile> closed;
        if (readable) {
            QVERIFY(writeSmallFile(file));
            desktopOpens = false;
        } else {
            closed.reset(new UnreadableFile(file, "%PDF-1.4\n"));
            QVERIFY2(closed->isReady(), qPrintable(closed->error()));
        }
        TESTDB_EXEC(QStringLiteral("UPDATE zv_scanned_documents SET File_Name = %1 WHERE document_key = 1")
                        .arg(sqlQuoted(file)));
        StatusWindow window;
        DialogAnswerer answerer;
        doubleClickLink(window, QStringLiteral("1"));
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts, QStringList{message.arg(file, folder.path())});
        QCOMPARE(opened.size(), readable ? 1 : 0);
    }

    // A path longer than 250 characters, chosen in the file dialog or typed, is stored
    // whole, and its link opens the file.
    void longPathKeptWhole_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("typed") << false;
    }

    void longPathKeptWhole()
    {
        QFETCH(bool, chosen);
        QTemporaryDir folder;
        const QString file = deepFile(folder);
        QVERIFY(!file.isEmpty());
        linkAndOpen(file, chosen);
    }

    // A database of the last release (whose column held 250 characters) keeps a long path
    // whole once upgraded.
    void longPathKeptOnAnUpgradedDatabase()
    {
        TESTDB_OPEN_LAST_RELEASE(false);
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00"));
        QString error;
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        QTemporaryDir folder;
        const QString file = deepFile(folder);
        QVERIFY(!file.isEmpty());
        linkAndOpen(file, false);
    }

private:
    // A file five folders deep whose path is more than 300 characters long; empty when it
    // cannot be made.
    static QString deepFile(const QTemporaryDir &folder)
    {
        QString path = folder.path();
        for (int level = 1; level <= 5; ++level)
            path += QStringLiteral("/Сканированные документы заявок управляющей компании, папка %1").arg(level);
        const QString file = path + QStringLiteral("/Акт выполненных работ по заявке жильца.pdf");
        if (!QDir().mkpath(path) || !writeSmallFile(file) || file.size() <= 300)
            return QString();
        return file;
    }

    // The file linked to request 1 under a new type, chosen or typed, saved; the stored
    // row and the file a double click opens.
    void linkAndOpen(const QString &file, bool chosen)
    {
        const QStringList before = storedLinks();
        const QString key = QString::number(
            RefBook::rows(QStringLiteral("SELECT MAX(document_key) FROM zv_scanned_documents")).value(0).toInt() + 1);
        {
            StatusWindow window;
            PanelDocuments *documents = window.status()->pnlDocuments;
            window.type("cmbDocumentType", "Акт приёмки");
            if (chosen) {
                FileDialogAnswer answer(file);
                QTest::mouseClick(documents->edFileName->pbPath, Qt::LeftButton);
                QVERIFY(answer.answered);
            } else {
                window.type("edFileName", file);
            }
            QCOMPARE(documents->edFileName->edPath->text(), file);
            DialogAnswerer answerer;
            window.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(storedLinks(), before + QStringList{QStringLiteral("%1|Акт приёмки|%2|").arg(key, file)});
        StatusWindow window;
        DialogAnswerer answerer;
        doubleClickLink(window, key);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    }

private:
    static bool writeSmallFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
    }
};

VELMORA_TEST_MAIN(TestOrderDocuments)
#include "tst_db_orderdocuments.moc"
