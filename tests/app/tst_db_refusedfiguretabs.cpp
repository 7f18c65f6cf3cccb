// A refused field of every work window (a figure out of its range), then every other work tab
// clicked, showing each of its own tabs ("Шапка", "Состав"): the refusal comes with the
// field's tab shown again, and every key after it lands in a window the user sees
// (refusedwalking.h).
#include "refusedwalking.h"

using namespace RefusedWalking;

class TestRefusedFigureTabs : public QObject
{
    Q_OBJECT

private:
    Walk walk;

private slots:
    void initTestCase() { walk.initCase(); }
    void init() { walk.start(); }
    void cleanup() { walk.finish(); }

    void refusedFieldThenAnotherWorkTab_data() { addWorkTabRows(QStringLiteral("figure")); }

    void refusedFieldThenAnotherWorkTab()
    {
        QFETCH(QString, opens);
        QFETCH(QString, part);
        QFETCH(QString, kind);
        QFETCH(QString, leave);
        walk.refusedFieldThenElsewhere(opens, part, kind, leave);
    }
};

START_UP_ROAD_TEST_MAIN(TestRefusedFigureTabs)
#include "tst_db_refusedfiguretabs.moc"
