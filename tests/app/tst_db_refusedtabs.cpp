// A refused field in every work window (a date that does not exist, a figure out of its
// range), then every other work tab clicked, showing each of its own tabs ("Шапка",
// "Состав"): the refusal comes with the field's tab shown again, and every key after it lands
// in a window the user sees (refusedwalking.h).
#include "refusedwalking.h"

using namespace RefusedWalking;

class TestRefusedTabs : public QObject
{
    Q_OBJECT

private:
    Walk walk;

private slots:
    void initTestCase() { walk.initCase(); }
    void init() { walk.start(); }
    void cleanup() { walk.finish(); }

    void refusedFieldThenAnotherWorkTab_data()
    {
        QTest::addColumn<QString>("opens"); // the work tab's code
        QTest::addColumn<QString>("part");  // the panel of the field
        QTest::addColumn<QString>("kind");  // what the field refuses
        QTest::addColumn<QString>("leave"); // "tab N", or "tab N Состав" showing its own tab "Состав"
        const struct
        {
            const char *opens;
            const char *part;
            const char *kind;
        } refusing[] = {
            {"1", "PanelZvInspectionSheets", "date"}, {"2", "PanelWorkPlan", "date"},
            {"2", "PanelZvWorkPlanManageExps", "figure"}, {"3", "PanelOrderHead", "date"},
            {"3", "PanelOrderLines", "figure"}, {"5", "PanelSmetaHead", "date"},
            {"6", "PanelRegularWork", "figure"},
        };
        // The work tabs whose own tabs hold a head and its lines.
        const QStringList withLines{"1", "2", "3", "5"};
        for (const auto &field : refusing) {
            const QString opens = QString::fromLatin1(field.opens);
            for (int code = 1; code <= 7; ++code) {
                const QString other = QString::number(code);
                if (other == opens)
                    continue;
                QStringList roads{QStringLiteral("tab ") + other};
                if (withLines.contains(other))
                    roads << QStringLiteral("tab %1 Состав").arg(other);
                for (const QString &leave : roads) {
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3, %4").arg(opens, field.part, field.kind, leave)))
                        << opens << QString::fromLatin1(field.part) << QString::fromLatin1(field.kind) << leave;
                }
            }
        }
    }

    void refusedFieldThenAnotherWorkTab()
    {
        QFETCH(QString, opens);
        QFETCH(QString, part);
        QFETCH(QString, kind);
        QFETCH(QString, leave);
        walk.refusedFieldThenElsewhere(opens, part, kind, leave);
    }
};

START_UP_ROAD_TEST_MAIN(TestRefusedTabs)
#include "tst_db_refusedtabs.moc"
