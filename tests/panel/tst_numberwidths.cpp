// Number fields in a row short of room: the field keeps the width its number needs to be
// drawn whole (as QLineEdit lays its text out, judged by tests/support/cutfields.h), so
// that its beginning is never hidden, whatever least or greatest width the form or a style
// sheet gives it; a new font is measured anew, a shorter number gives back the width it
// no longer needs, and an empty field has the form's own widths.
#include "cutfields.h"
#include "qdoubleedit.h"
#include "russianlocale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// A window whose row of a wide caption and the field is given less width than both need.
struct SqueezedRow
{
    std::unique_ptr<QWidget> window{new QWidget};
    QWidget *row = nullptr;
    QDoubleEdit *edit = nullptr;

    SqueezedRow()
    {
        window->resize(300, 60);
        row = new QWidget(window.get());
        auto *layout = new QHBoxLayout(row);
        auto *caption = new QLabel(QStringLiteral("Сумма по факту, руб"), row);
        caption->setFixedWidth(280);
        layout->addWidget(caption);
        edit = new QDoubleEdit(17, 4, row);
        layout->addWidget(edit);
        row->setGeometry(0, 0, 300, 40);
    }

    void settle()
    {
        row->layout()->activate();
        QApplication::processEvents();
    }

    QString judged() const
    {
        return QStringLiteral("\"%1\" needs %2 px, has %3 px")
            .arg(edit->displayText())
            .arg(CutFields::textNeed(edit))
            .arg(CutFields::textRoom(edit));
    }

    bool whole() const { return CutFields::textNeed(edit) <= CutFields::textRoom(edit); }
};

} // namespace

class TestNumberWidths : public QObject
{
    Q_OBJECT

private slots:
    void numberStandsWholeInASqueezedRow_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addRow("the row alone") << QString() << 0 << QWIDGETSIZE_MAX;
        QTest::addRow("a greatest width of the form") << QString() << 0 << 40;
        QTest::addRow("a least and greatest width of the form") << QString() << 30 << 30;
        QTest::addRow("a greatest width of a style sheet")
            << QStringLiteral("QDoubleEdit { max-width: 36px; }") << 0 << QWIDGETSIZE_MAX;
        QTest::addRow("a fixed width of a style sheet")
            << QStringLiteral("QDoubleEdit { min-width: 20px; max-width: 20px; }") << 0 << QWIDGETSIZE_MAX;
    }

    void numberStandsWholeInASqueezedRow()
    {
        QFETCH(QString, styleSheet);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        SqueezedRow form;
        form.edit->setStyleSheet(styleSheet);
        form.edit->setMinimumWidth(minimum);
        form.edit->setMaximumWidth(maximum);
        form.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.window.get()));
        // The widths the form (or the style sheet, with the frame around its contents) gave.
        const int formMinimum = form.edit->minimumWidth();
        const int formMaximum = form.edit->maximumWidth();
        if (!styleSheet.isEmpty())
            QVERIFY2(formMaximum < QWIDGETSIZE_MAX, "the style sheet gives the field its width");

        // A computed sum the program shows, and one the user types over it.
        form.edit->setText(QStringLiteral("59771.00"));
        form.settle();
        QVERIFY2(form.whole(), qPrintable(form.judged()));
        form.edit->setFocus();
        form.edit->selectAll();
        QTest::keyClicks(form.edit, QStringLiteral("1234567,89"));
        form.settle();
        QVERIFY2(form.whole(), qPrintable(form.judged()));

        // Another font: the number measured anew.
        QFont larger = form.edit->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.6);
        form.edit->setFont(larger);
        form.settle();
        QVERIFY2(form.whole(), qPrintable(form.judged()));

        // A shorter number takes back the width it no longer needs; an empty field has the
        // form's own widths again.
        const int wide = form.edit->minimumWidth();
        form.edit->setText(QStringLiteral("1"));
        form.settle();
        QVERIFY2(form.whole(), qPrintable(form.judged()));
        QVERIFY2(form.edit->minimumWidth() < wide, qPrintable(QString::number(form.edit->minimumWidth())));
        form.edit->clear();
        form.settle();
        QCOMPARE(form.edit->minimumWidth(), formMinimum);
        QCOMPARE(form.edit->maximumWidth(), formMaximum);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestNumberWidths)
#include "tst_numberwidths.moc"
