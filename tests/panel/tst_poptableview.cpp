// The pop table view: column set-up after each fill, the fill column, proportional
// scaling, the widths its texts need (measured only where they changed) and what their
// widening gives back, check marks by click and by the context actions.
#include "figurecolumns.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "textfitwidths.h"
#include "textmeasuring.h"

#include <QAction>
#include <QDate>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList threeColumns(int rows)
{
    QStringList list;
    for (int r = 0; r < rows; ++r)
        list << QStringLiteral("name%1").arg(r) << QString::number(r) << QStringLiteral("x");
    return list;
}

// A view with an exact viewport width: no scroll bars, no frame.
QPopTableView *makeView(int viewportWidth)
{
    auto *view = new QPopTableView;
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(viewportWidth, 300);
    view->show();
    return view;
}

// Rows of a list of orders: a house, a date, an amount of up to ten characters and, in
// the fourth column, a key of figures that the list hides.
QStringList orderRows(int rows)
{
    QStringList list;
    for (int r = 0; r < rows; ++r) {
        const QString amount = QLocale(QLocale::Russian).toString((r * 7919) % 100000000 / 100.0, 'f', 2);
        list << QStringLiteral("ул. Садовая д. %1").arg(r % 50) << QDate(2026, 1, 1).addDays(r).toString("dd.MM.yyyy")
             << amount << QString::number(1000000 + r);
    }
    return list;
}

// Rows of a list of orders whose addresses are of every kind a list meets: lines that
// may break inside a word (after a hyphen or a slash, between "." and a number), signs,
// numbers of one to four digits, a no-break space, a thin space, a long word.
QStringList variedOrderRows()
{
    const QStringList streets{"ул. Садовая", "пр-т Ленинградский", "ул. Садовая-Кудринская", "ул. 8 Марта",
                              "наб. реки Фонтанки", "пер. Николо-Ямский", "б-р Маршала Жукова", "ш. Энтузиастов",
                              "ул. Ак. Королёва", "пл. Победы"};
    const QStringList ends{"", " корп. 2", "/3", " (литера А)", ", кв. 117", QStringLiteral(" стр.\u00A05"),
                           QStringLiteral("\u2009к.1")};
    QStringList houses;
    for (const QString &street : streets) {
        for (const QString &end : ends)
            houses << QStringLiteral("%1 д. %2%3").arg(street).arg((houses.size() * 37) % 1200 + 1).arg(end);
    }
    houses << "Краснознамённо-Садово-Кудринская" << "ул.Садовая,д.5" << "д. 5 , кв. 3";
    QStringList list;
    for (int r = 0; r < houses.size(); ++r)
        list << houses.at(r) << QDate(2026, 1, 1).addDays(r).toString("dd.MM.yyyy") << QString::number(r * 100)
             << QString::number(1000000 + r);
    return list;
}

// A shown list of orders (orderRows) laid out at the widths, without a fill column, its
// key hidden; with `delegates`, one for each of its columns.
QPopTableView *makeOrderList(int viewportWidth, const QList<int> &widths, int rows,
                             CountingDelegate *delegates = nullptr)
{
    QPopTableView *view = makeView(viewportWidth);
    for (int column = 0; delegates && column < 4; ++column)
        view->setItemDelegateForColumn(column, &delegates[column]);
    view->columnTitles = QStringList{"Дом", "Дата", "Сумма\nпо плану", "Ключ"};
    view->columnWidths = widths;
    view->hiddenColumns = {3};
    view->fillColumn = -1;
    view->populate(orderRows(rows), 4, false);
    QTest::qWait(1);
    return view;
}

// What a user or the program does to a filled list: shows it again ("show"), gives it
// another font ("font"), writes `text` into row 7 of `column` ("cell"), colours a row
// ("colour"), sorts it by its second column ("sort") or fills it again with the same
// orders ("fill").
void changeList(QPopTableView *view, const QString &change, int column, const QString &text)
{
    if (change == QLatin1String("fill")) {
        view->populate(orderRows(view->model()->rowCount()), 4, false);
    } else if (change == QLatin1String("show")) {
        view->hide();
        QTest::qWait(1);
        view->show();
    } else if (change == QLatin1String("font")) {
        QFont font = view->font();
        font.setPointSize(font.pointSize() * 2);
        view->setFont(font);
    } else if (change == QLatin1String("cell")) {
        view->setCellText(7, column, text);
    } else if (change == QLatin1String("colour")) {
        view->setRowForeground(7, QBrush(Qt::red));
    } else {
        view->setSortingEnabled(true);
        view->sortByColumn(1, Qt::DescendingOrder);
    }
    QTest::qWait(1);
}

// What is wrong with how the view draws the cell: more than `lines` lines or a word
// wider than its line; empty when it stands whole.
QString cellNotWhole(const QTableView *view, const QModelIndex &cell, int lines)
{
    bool cut = false;
    qreal height = 0;
    const int drawn = drawnTextLines(view, cell, &cut, &height);
    if (!cut && drawn <= lines)
        return QString();
    return QStringLiteral("\"%1\" in %2 px: %3 lines%4")
        .arg(cell.data().toString())
        .arg(view->columnWidth(cell.column()))
        .arg(drawn)
        .arg(cut ? QStringLiteral(", a word cut") : QString());
}

} // namespace

class TestPopTableView : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void setupAfterEveryFill();
    void fillColumn_data();
    void fillColumn();
    void proportionalScaling_data();
    void proportionalScaling();
    void hiddenColumnsStayHidden();
    void textsMeasuredOnlyWhenChanged_data();
    void textsMeasuredOnlyWhenChanged();
    void wideningComesOffTheRoomiestColumn();
    void wrappedTextsStandWhole_data();
    void wrappedTextsStandWhole();
    void wrappedTextsMeasuredOnlyWhenChanged_data();
    void wrappedTextsMeasuredOnlyWhenChanged();
    void wrappedColumnFitsItsWidestText_data();
    void wrappedColumnFitsItsWidestText();
    void figuresFilledBeforeShownStandWhole();
    void clickTogglesOnlyCheckColumn();
    void checkActions_data();
    void checkActions();
    void checkActionsNeedCheckColumns();
    void checkedIndexes();
    void rightClickReportsIndex();
    void cellHelpers();
};

void TestPopTableView::construction()
{
    QPopTableView view;
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view.focusPolicy(), Qt::NoFocus);
    QVERIFY(view.verticalHeader()->isHidden());
    QCOMPARE(view.rowHeight, 20);
    QCOMPARE(view.fillColumn, 0);
    QCOMPARE(view.model(), view.popModel);
    QCOMPARE(view.actInvertion->text(), QStringLiteral("Инвертировать"));
}

void TestPopTableView::setupAfterEveryFill()
{
    QPopTableView view;
    int calls = 0;
    connect(&view, &QPopTableView::columnsInfo, this, [&] {
        ++calls;
        view.columnTitles = QStringList{"Название", "Код", "Прим."};
    });
    view.populate(QString());
    QCOMPARE(calls, 1);
    QCOMPARE(view.popModel->rowCount(), 0);

    view.populate(threeColumns(2), 3, false);
    QCOMPARE(calls, 2);
    QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Код"));
    view.populate(threeColumns(3), 3, false);  // the fill cleared the titles; they come back
    QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Название"));
}

void TestPopTableView::fillColumn_data()
{
    QTest::addColumn<int>("viewport");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("fill column 1") << 600 << 1 << 0 << QList<int>{100, 283, 200};
    QTest::newRow("mode 2 is the fill rule too") << 600 << 1 << 2 << QList<int>{100, 283, 200};
    QTest::newRow("too narrow: no change") << 300 << 1 << 0 << QList<int>{100, 150, 200};
    QTest::newRow("no fill column") << 600 << -1 << 0 << QList<int>{100, 150, 200};
}

void TestPopTableView::fillColumn()
{
    QFETCH(int, viewport);
    QFETCH(int, fill);
    QFETCH(int, mode);
    QFETCH(QList<int>, widths);
    QScopedPointer<QPopTableView> view(makeView(viewport));
    QCOMPARE(view->viewport()->width(), viewport);
    view->columnWidths = {100, 150, 200};
    view->fillColumn = fill;
    view->widthMode = mode;
    view->populate(threeColumns(2), 3, false);
    QCOMPARE((QList<int>{view->columnWidth(0), view->columnWidth(1), view->columnWidth(2)}), widths);
}

void TestPopTableView::proportionalScaling_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("viewport");
    QTest::addColumn<QList<int>>("widths");
    // Natural total 400; available is the viewport less 17.
    QTest::newRow("widen only, narrower: no change") << 1 << 317 << QList<int>{100, 100, 200};
    QTest::newRow("shrink allowed") << 3 << 317 << QList<int>{75, 75, 150};
    QTest::newRow("widen") << 1 << 817 << QList<int>{200, 200, 400};
}

void TestPopTableView::proportionalScaling()
{
    QFETCH(int, mode);
    QFETCH(int, viewport);
    QFETCH(QList<int>, widths);
    QScopedPointer<QPopTableView> view(makeView(viewport));
    view->columnWidths = {100, 100, 200};
    view->widthMode = mode;
    view->populate(threeColumns(2), 3, false);
    QVERIFY(view->naturalWidthsTaken);
    QCOMPARE(view->naturalTotal, 400);
    QCOMPARE((QList<int>{view->columnWidth(0), view->columnWidth(1), view->columnWidth(2)}), widths);
}

void TestPopTableView::hiddenColumnsStayHidden()
{
    QScopedPointer<QPopTableView> view(makeView(500));
    view->hiddenColumns = {1};
    view->populate(threeColumns(2), 3, false);
    QVERIFY(view->isColumnHidden(1));
    view->hiddenColumns.clear();
    view->setupColumns();
    QVERIFY(view->isColumnHidden(1));  // never shown again by the set-up
}

void TestPopTableView::textsMeasuredOnlyWhenChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reads");   // at most, per shown column
    QTest::addColumn<int>("sized");   // at most, per shown column
    QTest::newRow("filled") << "" << 400 << 3;
    QTest::newRow("shown again") << "show" << 0 << 0;
    QTest::newRow("another font") << "font" << 3 << 3;  // the texts laid out again are looked up
    QTest::newRow("one amount written") << "cell" << 1 << 1;
    QTest::newRow("a row coloured") << "colour" << 0 << 0;
    QTest::newRow("sorted by a column") << "sort" << 0 << 0;
    QTest::newRow("filled again") << "fill" << 400 << 0;
}

// A list reads a text when it arrives or changes and lays out only the widest ones; a
// show, a colour or a sort reads and measures nothing, another font lays the widest out
// again without reading the others, a new fill lays out no text laid out in this font
// before, and the hidden column is never read. Each column still fits its widest figure
// text afterwards.
void TestPopTableView::textsMeasuredOnlyWhenChanged()
{
    QFETCH(QString, change);
    QFETCH(int, reads);
    QFETCH(int, sized);
    CountingDelegate delegates[4];
    QScopedPointer<QPopTableView> view(makeOrderList(600, {200, 40, 40, 40}, 400, delegates));
    if (!change.isEmpty()) {
        for (CountingDelegate &delegate : delegates)
            delegate.reset();
        changeList(view.data(), change, 2, QStringLiteral("12 345 678,90"));
    }
    const QString beyond = countedBeyond(delegates, 4, view->hiddenColumns, reads, sized);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
    for (int column = 1; column < 3; ++column)
        QVERIFY(view->columnWidth(column) >= widestFigureText(view.data(), column));
}

// Columns laid out over 390 of 400 pixels, the dates widened past the viewport: the
// house column, with the most room beyond its texts, gives back what they put past it,
// and the amounts stay in view.
void TestPopTableView::wideningComesOffTheRoomiestColumn()
{
    QScopedPointer<QPopTableView> view(makeOrderList(400, {250, 40, 100, 40}, 20));
    const int date = widestFigureText(view.data(), 1);
    QVERIFY(date > 50);
    QCOMPARE(view->columnWidth(1), date);
    QCOMPARE(view->columnWidth(2), 100);
    QCOMPARE(view->columnWidth(0), 250 - (390 - 40 + date - 400));
}

void TestPopTableView::wrappedTextsStandWhole_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("in two lines") << 2;
    QTest::newRow("in three lines") << 3;
    QTest::newRow("in one line") << 1;
}

// Columns laid out over 220 of 200 pixels, the dates widened past the viewport: the house
// column gives back what they put past it only down to what each of its addresses needs
// to stand whole in its lines, no word cut; the dates stay whole.
void TestPopTableView::wrappedTextsStandWhole()
{
    QFETCH(int, lines);
    QScopedPointer<QPopTableView> view(makeView(200));
    view->setColumnTextLines(0, lines);
    view->columnTitles = QStringList{"Дом", "Дата", "Сумма\nпо плану", "Ключ"};
    view->columnWidths = {140, 40, 40, 40};
    view->hiddenColumns = {3};
    view->fillColumn = -1;
    view->populate(orderRows(20), 4, false);
    QTest::qWait(1);
    QVERIFY(view->columnWidth(1) >= widestFigureText(view.data(), 1));
    int mostLines = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex house = view->model()->index(row, 0);
        const QString fault = cellNotWhole(view.data(), house, lines);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        bool cut = false;
        qreal height = 0;
        mostLines = qMax(mostLines, drawnTextLines(view.data(), house, &cut, &height));
    }
    // The column gave back all it could: its widest address takes all its lines.
    QCOMPARE(mostLines, lines);
}

void TestPopTableView::wrappedTextsMeasuredOnlyWhenChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reads");   // at most, in the house column
    QTest::addColumn<int>("sized");   // at most, in the house column
    // 400 rows of 50 addresses; of those only the widest few are laid out, each in a
    // dozen widths at the most.
    QTest::newRow("filled") << "" << 400 << 3 * 12;
    QTest::newRow("shown again") << "show" << 0 << 0;
    QTest::newRow("another font") << "font" << 3 << 3 * 12;  // the addresses laid out again are looked up
    QTest::newRow("one address written") << "cell" << 1 << 12;
    QTest::newRow("a row coloured") << "colour" << 0 << 0;
    QTest::newRow("sorted by a column") << "sort" << 0 << 0;
    QTest::newRow("filled again") << "fill" << 400 << 0;
}

// A column of addresses that wrap reads an address when it arrives or changes and lays
// out only those that may be the widest, each once in a font: a show, a colour or a sort
// reads and measures nothing, another font lays the widest out again without reading
// the others, a new fill of the same addresses lays out none. Each address still stands
// in two lines afterwards.
void TestPopTableView::wrappedTextsMeasuredOnlyWhenChanged()
{
    QFETCH(QString, change);
    QFETCH(int, reads);
    QFETCH(int, sized);
    CountingDelegate delegates[4];
    QScopedPointer<QPopTableView> view(makeView(200));
    for (int column = 0; column < 4; ++column)
        view->setItemDelegateForColumn(column, &delegates[column]);
    view->setColumnTextLines(0, 2);
    view->columnTitles = QStringList{"Дом", "Дата", "Сумма\nпо плану", "Ключ"};
    view->columnWidths = {140, 40, 40, 40};
    view->hiddenColumns = {3};
    view->fillColumn = -1;
    view->populate(orderRows(400), 4, false);
    QTest::qWait(1);
    if (!change.isEmpty()) {
        for (CountingDelegate &delegate : delegates)
            delegate.reset();
        changeList(view.data(), change, 0, QStringLiteral("ул. Краснознамённая д. 117"));
    }
    QVERIFY2(delegates[0].reads <= reads && delegates[0].sized <= sized,
             qPrintable(QStringLiteral("%1 read, %2 laid out").arg(delegates[0].reads).arg(delegates[0].sized)));
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex house = view->model()->index(row, 0);
        bool cut = false;
        qreal height = 0;
        QVERIFY2(drawnTextLines(view.data(), house, &cut, &height) <= 2 && !cut, qPrintable(house.data().toString()));
    }
}

void TestPopTableView::wrappedColumnFitsItsWidestText_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("change");
    QTest::newRow("two lines, filled") << 2 << "";
    QTest::newRow("two lines, another font") << 2 << "font";
    QTest::newRow("two lines, another font, filled again") << 2 << "font, fill";
    QTest::newRow("three lines, another font") << 3 << "font";
    QTest::newRow("one line, filled") << 1 << "";
}

// The house column, laid out narrower or wider than its addresses need and then given
// back to the dates and amounts, ends as wide as its widest address needs in its lines
// as the delegate lays each out (two pixels more at the most, for kerning), though only
// the widest are laid out; also after another font and a new fill. Every address stands
// whole in its lines.
void TestPopTableView::wrappedColumnFitsItsWidestText()
{
    QFETCH(int, lines);
    QFETCH(QString, change);
    QScopedPointer<QPopTableView> view(makeView(200));
    view->setColumnTextLines(0, lines);
    view->columnTitles = QStringList{"Дом", "Дата", "Сумма", "Ключ"};
    view->columnWidths = {100, 40, 40, 40};
    view->hiddenColumns = {3};
    view->fillColumn = -1;
    view->populate(variedOrderRows(), 4, false);
    QTest::qWait(1);
    if (change.contains(QLatin1String("font")))
        changeList(view.data(), QStringLiteral("font"), 0, QString());
    if (change.contains(QLatin1String("fill"))) {
        view->populate(variedOrderRows(), 4, false);
        QTest::qWait(1);
    }
    int widest = 0;
    QString widestAddress;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex house = view->model()->index(row, 0);
        const int needed = wrappedCellWidth(view.data(), house, lines);
        if (needed > widest) {
            widest = needed;
            widestAddress = house.data().toString();
        }
        const QString fault = cellNotWhole(view.data(), house, lines);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY2(view->columnWidth(0) >= widest && view->columnWidth(0) <= widest + 2,
             qPrintable(QStringLiteral("%1 px for \"%2\", which needs %3").arg(view->columnWidth(0)).arg(widestAddress).arg(widest)));
}

// A list filled while its window is still being built (not shown, a few pixels wide) and
// then shown at its size: a date with its time, or an amount with its blanks, stands whole
// in one line, not measured as it would wrap in the list's first few pixels.
void TestPopTableView::figuresFilledBeforeShownStandWhole()
{
    QScopedPointer<QPopTableView> view(new QPopTableView);
    view->setFrameShape(QFrame::NoFrame);
    view->resize(40, 30);
    view->columnTitles = QStringList{"Начало", "Сумма", "Ключ"};
    view->columnWidths = {20, 20, 20};
    view->hiddenColumns = {2};
    view->fillColumn = -1;
    QStringList rows;
    for (int r = 0; r < 5; ++r)
        rows << QStringLiteral("01.12.2026 13:%1").arg(10 + r) << QStringLiteral("1 234 567,%1").arg(10 + r)
             << QString::number(r);
    view->populate(rows, 3, false);
    view->resize(600, 300);
    view->show();
    QTest::qWait(1);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QString fault = cellNotWhole(view.data(), view->model()->index(row, column), 1);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
}

void TestPopTableView::clickTogglesOnlyCheckColumn()
{
    QScopedPointer<QPopTableView> view(makeView(500));
    view->setCheckColumns({2});
    view->populate(QStringList{"a", "1", "0", "b", "2", "1"}, 3, false);
    QSignalSpy spy(view.data(), &QPopTableView::checkStateChanged);
    const QRect cell = view->visualRect(view->model()->index(0, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QVERIFY(view->popModel->isChecked(0, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QVERIFY(!view->popModel->isChecked(0, 2));
    const QRect other = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    QVERIFY(view->popModel->isChecked(1, 2));
    QCOMPARE(spy.count(), 0);
}

void TestPopTableView::checkActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("expected");  // marks of the four rows, before: 1 0 0 1
    QTest::newRow("Отметить") << "actSelection" << QList<int>{1} << "1101";
    QTest::newRow("Отметить выбранных") << "actSelectionSelected" << QList<int>{1, 2} << "0110";
    QTest::newRow("Отметить выбранных, none") << "actSelectionSelected" << QList<int>{} << "0000";
    QTest::newRow("Убрать отметки") << "actUnselection" << QList<int>{0} << "0001";
    QTest::newRow("Убрать отметки у выбранных") << "actUnselectionSelected" << QList<int>{0} << "0111";
    QTest::newRow("Инвертировать") << "actInvertion" << QList<int>{} << "0110";
    QTest::newRow("Отметить все") << "actSelectionAll" << QList<int>{} << "1111";
    QTest::newRow("Убрать отметки у всех") << "actUnselectionAll" << QList<int>{2} << "0000";
}

void TestPopTableView::checkActions()
{
    QFETCH(QString, action);
    QFETCH(QList<int>, selected);
    QFETCH(QString, expected);
    QScopedPointer<QPopTableView> view(makeView(500));
    view->setCheckColumns({1});
    view->populate(QStringList{"a", "1", "b", "0", "c", "0", "d", "1"}, 2, false);
    for (int row : selected)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QWidget menuOwner;
    view->addCheckActions(&menuOwner);
    QCOMPARE(menuOwner.actions().size(), 7);
    QSignalSpy spy(view.data(), &QPopTableView::checkStateChanged);
    QAction *act = nullptr;
    for (QAction *a : menuOwner.actions()) {
        if ((action == "actSelection" && a == view->actSelection)
            || (action == "actSelectionSelected" && a == view->actSelectionSelected)
            || (action == "actUnselection" && a == view->actUnselection)
            || (action == "actUnselectionSelected" && a == view->actUnselectionSelected)
            || (action == "actInvertion" && a == view->actInvertion)
            || (action == "actSelectionAll" && a == view->actSelectionAll)
            || (action == "actUnselectionAll" && a == view->actUnselectionAll))
            act = a;
    }
    QVERIFY(act);
    act->trigger();
    QString marks;
    for (int row = 0; row < 4; ++row)
        marks += view->popModel->isChecked(row, 1) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(marks, expected);
    QCOMPARE(spy.count(), 1);
}

void TestPopTableView::checkActionsNeedCheckColumns()
{
    QPopTableView view;
    QWidget menuOwner;
    view.addCheckActions(&menuOwner);
    QVERIFY(menuOwner.actions().isEmpty());
    view.populate(QStringList{"a", "1"}, 2, false);
    view.operateSelectionAll();  // no check column: nothing to mark, no crash
    view.addCheckActions(nullptr);
}

void TestPopTableView::checkedIndexes()
{
    QPopTableView view;
    view.setCheckColumns({0});
    view.populate(QStringList{"1", "a", "0", "b", "1", "c"}, 2, false);
    const QModelIndexList checked = view.checkedIndexes(0);
    QCOMPARE(checked.size(), 2);
    QCOMPARE(checked.at(0).row(), 0);
    QCOMPARE(checked.at(1).row(), 2);
    QVERIFY(view.checkedIndexes(1).isEmpty());
}

void TestPopTableView::rightClickReportsIndex()
{
    QScopedPointer<QPopTableView> view(makeView(500));
    view->populate(threeColumns(3), 3, false);
    QSignalSpy spy(view.data(), &QPopTableView::rightClicked);
    const QRect cell = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    QCOMPARE(spy.count(), 1);
    const QModelIndex index = spy.at(0).at(0).value<QModelIndex>();
    QCOMPARE(index.row(), 2);
    QCOMPARE(index.column(), 1);
    QCOMPARE(view->selectedRows(0).size(), 1);
    QCOMPARE(view->selectedRows(0).at(0).row(), 2);
}

void TestPopTableView::cellHelpers()
{
    QPopTableView view;
    view.setColumnsDecimals({1}, 2, 2, true);
    view.populate(QStringList{"a", "1", "b", "2"}, 2, false);
    QCOMPARE(view.model()->index(0, 1).data().toString(), QStringLiteral("1,00"));
    // A text written later shows in the column's form, rounded, and stays exact.
    view.setCellText(1, 1, QStringLiteral("12345.675"));
    const QModelIndex written = view.model()->index(1, 1);
    QCOMPARE(written.data().toString(), QStringLiteral("12 345,68"));
    QCOMPARE(written.data(Qt::EditRole).toString(), QStringLiteral("12345.675"));
    QCOMPARE(exactCellText(written), QStringLiteral("12345.675"));
    QCOMPARE(shownCellText(&view, written), QStringLiteral("12 345,68"));  // what the list measures
    view.clearColumnsDecimals();
    view.setCellText(1, 1, QStringLiteral("3.456"));
    QCOMPARE(view.model()->index(1, 1).data().toString(), QStringLiteral("3.456"));

    view.setRowForeground(0, QBrush(Qt::red));
    QCOMPARE(view.model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    view.setColumnAlignment(0, Qt::AlignCenter);
    QCOMPARE(view.model()->index(1, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    view.setRowsHeight(33);
    QCOMPARE(view.QTableView::rowHeight(1), 33);
}

QTEST_MAIN(TestPopTableView)
#include "tst_poptableview.moc"
