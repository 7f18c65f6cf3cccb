// The books of the menu «Справочники» on the demo, with input typed or marked in each part of the
// form (of the record shown or of a new record, the address dialogs and the address's X
// included), through every road that moves the record or closes the window: each road asks
// once, "Нет" preselected; "Нет" leaves the list, the record and the input as they were; "Да"
// does what the road does, dropping the input, and the next Alt+R asks nothing. The question
// names the record shown (or the new record).
#include "bookroads.h"

using namespace BookRoads;
using namespace RefBookTest;

class TestBookRoadsTyped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KLADR_LOAD_DEMO(kladrTables); }

    void init() { BOOK_ROADS_OPEN(); }

    void cleanup() { AddressTest::closeDialogsAndDatabase(); }

    void roadsWithInputTyped_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("newRecord");
        for (int i = 0; i < bookCases().size(); ++i) {
            for (int r = 0; r < roads().size(); ++r) {
                QTest::addRow("%s, %s", bookCases().at(i).name, roads().at(r).first) << i << r << false;
                QTest::addRow("%s, a new record, %s", bookCases().at(i).name, roads().at(r).first) << i << r << true;
            }
        }
    }

    // Input typed or marked in each part of the form, of the record shown or of a new record,
    // each road: one question, "Нет" preselected; "Нет" leaves the record, the list and the
    // input; "Да" takes the road and nothing is asked any more. Alt+К over a new record typed
    // asks nothing and keeps it.
    void roadsWithInputTyped()
    {
        QFETCH(int, book);
        QFETCH(int, road);
        QFETCH(bool, newRecord);
        const BookCase &c = bookCases().at(book);
        const Road way = roads().at(road).second;
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        Book on(c, newRecord);
        QVERIFY(on.open());
        if (!on.offers(way))
            QSKIP("the book's list has no combo for the keys");
        const QString base = on.base;
        QStringList faults;
        QSet<QString> tried;
        int typedInto = 0;
        bool reopen = false;
        for (bool more = true; more;) {
            more = false;
            if ((reopen || !on.isOpen() || !on.choose(base)) && !on.open())
                QFAIL("the book does not open on its record");
            reopen = false;
            for (const Part &input : formParts(on.panel)) {
                const QString name = input.name;
                if (tried.contains(name) || (newRecord && c.newCriteria.contains(name)))
                    continue;
                tried.insert(name);
                const QString before = input.value();
                {
                    DialogAnswerer others({QMessageBox::No, QMessageBox::No});
                    input.change();
                }
                const QString typed = input.value();
                if (typed == before || on.shown() != base) {
                    // Nothing changed (a list of one entry), or the input chose the record
                    // (a name that narrows the list): the window begins anew.
                    more = on.shown() != base;
                    if (more)
                        break;
                    continue;
                }
                ++typedInto;
                const QString where = name + QStringLiteral(" «") + typed + QStringLiteral("»: ");
                const QString to = on.target(way);
                if (way != Road::Esc && to.isEmpty()) {
                    // The input narrowed the list to the record shown (its group, its house):
                    // no row leads elsewhere.
                    reopen = more = true;
                    break;
                }
                const Questions kept = answering([&] { on.take(way, input.focus, to); }, false);
                if (newRecord && way == Road::AltK) {
                    if (!kept.texts.isEmpty() || on.state() != base || input.value() != typed)
                        faults << where + QStringLiteral("asked %1 question(s), left %2 showing «%3»")
                                              .arg(kept.texts.size())
                                              .arg(on.state(), input.value());
                    reopen = more = true;
                    break;
                }
                // The question names what goes: the record shown, or the new record (the house
                // passport, whose form holds the house's own figures, in words of its own).
                const QString named = QLatin1String(c.name) == QLatin1String("house passport")
                                          ? QStringLiteral("не сохранен")
                                          : newRecord ? QStringLiteral("Изменения новой записи не сохранены")
                                                      : QStringLiteral("Изменения записи «");
                if (kept.texts.size() != 1 || !kept.texts.first().contains(named))
                    faults << where + QStringLiteral("«Нет» after %1 question(s) «%2»")
                                          .arg(kept.texts.size())
                                          .arg(kept.texts.join(QLatin1Char('|')));
                else if (!kept.noPreselected)
                    faults << where + QStringLiteral("«Нет» not preselected");
                if (on.state() != base || input.value() != typed) {
                    faults << where + QStringLiteral("«Нет» left record %1 showing «%2»")
                                          .arg(on.state(), on.isOpen() ? input.value() : QString());
                    more = true;
                    break;
                }
                if (way == Road::NameTab
                    && on.panel->cmbList->currentText() != on.panel->cmbList->itemText(listRow(on.panel, base)))
                    faults << where + QStringLiteral("«Нет» left the list's combo at «%1»")
                                          .arg(on.panel->cmbList->currentText());
                const Questions dropped = answering([&] { on.take(way, input.focus, to); }, true);
                if (dropped.texts.size() != 1)
                    faults << where + QStringLiteral("«Да» after %1 question(s) «%2»")
                                          .arg(dropped.texts.size())
                                          .arg(dropped.texts.join(QLatin1Char('|')));
                if (on.state() != to)
                    faults << where + QStringLiteral("«Да» left %1, not %2").arg(on.state(), to);
                else if (way == Road::AltK && input.value() != before)
                    faults << where + QStringLiteral("«Да» left «%1», not «%2»").arg(input.value(), before);
                if (on.isOpen()) {
                    const Questions after =
                        answering([&] { pressAlt(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                              : on.panel->tblReference,
                                                 Qt::Key_R, QStringLiteral("r")); },
                                  false);
                    if (!after.texts.isEmpty())
                        faults << where + QStringLiteral("asked again: ") + after.texts.join(QLatin1Char('|'));
                }
                more = true;
                break;
            }
        }
        QVERIFY2(typedInto > 0, "no input to type into");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

VELMORA_TEST_MAIN(TestBookRoadsTyped)
#include "tst_db_bookroadstyped.moc"
