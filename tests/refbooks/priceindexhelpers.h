#pragma once
// What the price-index tests read back: the stored rows in one form for both
// databases, and the answer to the file dialog of the loader.
#include "decimaltext.h"
#include "refbookharness.h"

#include <QFileDialog>

namespace PriceIndexTest {

// "type|yyyy-MM-dd|value with 4 decimals", ordered by date and type.
inline QStringList storedIndexes()
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database("ZV_BASE"));
    query.exec("SELECT koef_type, start_date, koef_value FROM zv_index_price ORDER BY 2, 1");
    while (query.next()) {
        const QVariant date = query.value(1);
        const QString day = date.userType() == QMetaType::QDate ? date.toDate().toString("yyyy-MM-dd") : date.toString();
        result << QStringLiteral("%1|%2|%3").arg(query.value(0).toString(), day,
                                                  roundNumber(query.value(2).toString(), 4));
    }
    return result;
}

// Makes the index table refuse values of 100 and more, so that a test can make one
// statement of a save or a load fail; the table is made anew, empty.
inline bool refuseValuesFrom100()
{
    return TestDb::exec("DROP TABLE zv_index_price;\n"
                        "CREATE TABLE zv_index_price (koef_key INTEGER PRIMARY KEY, koef_type INTEGER, "
                        "start_date DATE, koef_value NUMERIC(15,7) CHECK (koef_value < 100));\n");
}

// Picks `path` in the next open-file dialog that appears, or cancels it when the path
// is empty.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(const QString &path) : path(path)
    {
        connect(&timer, &QTimer::timeout, this, &FileDialogAnswer::answer);
        timer.start(10);
    }

    bool answered = false;

private:
    // Every tick while a file dialog is open: the file is picked again and the dialog
    // accepted (or cancelled), so that a dialog still reading its folder when first
    // answered gets the answer once it is ready.
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            answered = true;
            if (path.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            } else {
                // The whole path typed into the name field, as a user may do.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                else
                    dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        }
    }

    QString path;
    QTimer timer;
};

} // namespace PriceIndexTest
