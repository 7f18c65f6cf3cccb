// "Поиск" of the jobs of a plan's expense line finds a job by its code as by its name, on
// either database: the jobs window of the demo plan's "Текущий ремонт", its search opened
// with the button, a code or a part of a name typed, the one job found taken into the
// job picker with "OK".
#include "dialoganswerer.h"
#include "dlgcontextsearch.h"
#include "dlgworkplanlines.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelworkplanlines.h"
#include "qpopcombobox.h"
#include "testdb.h"
#include "usertyping.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class TestPlanJobSearch : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }

    void jobFoundByCodeAsByName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("job");
        QTest::newRow("a code of the maintenance") << "СС-01" << "2001";
        QTest::newRow("a code of the norms") << "58-01-001-03" << "101";
        QTest::newRow("a part of a name") << "Окраска стен" << "10";
    }

    void jobFoundByCodeAsByName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, job);
        DlgWorkPlanLines window(nullptr, QString(), false, QStringLiteral("1"), QStringLiteral("const"),
                                QStringLiteral("3"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DialogAnswerer answerer;
        QTest::mouseClick(window.panel->pbContextSearchJob, Qt::LeftButton);
        QPointer<DlgContextSearch> search = window.findChild<DlgContextSearch *>();
        if (!search) {
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<DlgContextSearch *>(each))
                    search = found;
            }
        }
        QVERIFY(search);
        search->panel->edSearch->setFocus();
        typeText(search->panel->edSearch, typed);
        QCOMPARE(search->panel->lblStatus->text(), QStringLiteral("Поиск завершен успешно"));
        QVERIFY(search->panel->pbOk->isEnabled());
        QTest::mouseClick(search->panel->pbOk, Qt::LeftButton);
        QCOMPARE(window.panel->pnlJob->currentKey(), job);
        QTRY_VERIFY(search.isNull());
    }
};

VELMORA_TEST_MAIN(TestPlanJobSearch)
#include "tst_db_planjobsearch.moc"
