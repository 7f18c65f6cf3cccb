// Several users press "Ok" on new documents of one month at the same moment, each in
// a process of its own with its own connection: no two documents share a date and a
// number, and every attempt is either saved or told why not, never shown a database
// error. A number the program proposed that another user took meanwhile is replaced
// by the next free one and the user is told; a number typed by every user is saved
// once and refused for the others with the document's own duplicate message.
#include "dialoganswerer.h"
#include "parallelsessions.h"
#include "testdb.h"

#include "appglobals.h"
#include "database.h"
#include "orderstore.h"
#include "panelorderhead.h"
#include "panelsmetahead.h"
#include "panelworkplan.h"
#include "panelzvinspectionsheets.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "russianwords.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const int sessionCount = 4;
const int attemptsPerSession = 8;
const char *const typedNumber = "77";

struct DocumentKind
{
    const char *name;
    const char *table;
    const char *dateColumn;
    const char *numberColumn;
    const char *duplicateText;
};

const DocumentKind kinds[] = {
    {"order", "ZV_Orders", "order_date", "order_number",
     "Наряд-заказ с таким номером и такой датой уже существует. Информация не сохранена! "},
    // The order-creation steps that other writers of orders share, without a form.
    {"store", "ZV_Orders", "order_date", "order_number",
     "Наряд-заказ с таким номером и такой датой уже существует. Информация не сохранена! "},
    {"sheet", "zv_inspection_sheets", "sheet_date", "sheet_number",
     "Ведомость с таким номером и такой датой уже существует. Информация не сохранена! "},
    {"plan", "zv_work_plans", "plan_date", "plan_number",
     "План работ с таким номером и такой датой уже существует. Информация не сохранена! "},
    {"estimate", "zv_Smeta", "Smeta_date", "Smeta_number",
     "Смета с таким номером и такой датой уже существует. Информация не сохранена! "},
};

const DocumentKind *kindNamed(const QString &name)
{
    for (const DocumentKind &kind : kinds) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

// A house with a structural element (so that the sheet asks for none), the management company (the only customer, so every form presets it) and
// the default type of a new order (without request).
const char *fixtureSql()
{
    return "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Ленина д. 12', '12');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'УК Жилищный стандарт');\n"
           "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);\n"
           "INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);\n"
           "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (1, 1);\n"
           "INSERT INTO Adjustment (Adjustment_Key, Adjustment_Name, Adjustment_Value) VALUES (500, 'Тип', '1');\n";
}

// The head panel of one kind of document offscreen, as its dock shows it, and the
// user's hands on it.
class DocumentForm
{
public:
    explicit DocumentForm(const QString &kind)
    {
        window.reset(new QWidget);
        auto *layout = new QVBoxLayout(window.get());
        if (kind == QLatin1String("order")) {
            auto *head = new PanelOrderHead(window.get(), QString(), false, QString(), QString());
            panel = head;
            number = head->edOrderNumber;
            house = head->cmbHouse;
        } else if (kind == QLatin1String("sheet")) {
            auto *head = new PanelZvInspectionSheets(window.get(), QString(), false);
            panel = head;
            number = head->edNumber;
            house = head->cmbHouse;
        } else if (kind == QLatin1String("plan")) {
            auto *head = new PanelWorkPlan(window.get(), QString(), false, QString());
            panel = head;
            number = head->edNumber;
            house = head->cmbHouse;
            tariff = head->edTariffSum;
        } else {
            auto *head = new PanelSmetaHead(window.get(), QString(), false);
            panel = head;
            number = head->edSmetaNumber;
            house = head->cmbHouse;
        }
        layout->addWidget(panel);
        window->resize(1300, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        clear();
    }

    // A new document: the form cleared as by Esc, with today's date and the proposed
    // number; then the house and the other required inputs.
    void clear()
    {
        panel->operateClearing(true);
        QApplication::processEvents();
        house->select(QStringLiteral("1"));
        if (tariff)
            tariff->setText(QStringLiteral("100"));
        QApplication::processEvents();
    }

    void ok()
    {
        panel->pbOk->click();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QAbstractBasePanel *panel = nullptr;
    QLineEdit *number = nullptr;
    QPopComboBox *house = nullptr;
    QDoubleEdit *tariff = nullptr;
};

// One user: role "<kind> proposed" saves new documents with the numbers proposed to
// them, "<kind> typed" one document with the number every user types. Each attempt is
// reported as the titles of the messages it met and their texts, with the number shown
// after it: "titles|texts|number".
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    initMonthNames();
    // The accounting period is this month, as the program reads it at start-up.
    currentYear = QString::number(QDate::currentDate().year());
    currentMonth = QString::number(QDate::currentDate().month());
    const QStringList role = ParallelSessions::role().split(QLatin1Char(' '));
    const bool typed = role.value(1) == QLatin1String("typed");
    DialogAnswerer answerer;
    const int attempts = typed ? 1 : attemptsPerSession;
    if (role.value(0) == QLatin1String("store")) {
        // A work order of today without request; the number given, or the next one.
        OrderHeadRecord record;
        record.orderDate = QDate::currentDate();
        record.houseCode = QStringLiteral("1");
        record.ukCode = QStringLiteral("1");
        record.orderNumber = typed ? QString::fromLatin1(typedNumber) : QString();
        ParallelSessions::waitForStart();
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const int seen = answerer.titles.size();
            QString key;
            const bool created = OrderStore::createOrder(nullptr, record, &key);
            QTest::qWait(30);
            const QString number =
                created ? selectText(QStringLiteral("SELECT order_number FROM ZV_Orders WHERE order_key = %1").arg(key))
                        : QString();
            ParallelSessions::report(QStringList{answerer.titles.mid(seen).join(QLatin1Char(';')),
                                                 answerer.texts.mid(seen).join(QLatin1Char(';')), number}
                                         .join(QLatin1Char('|')));
        }
        return 0;
    }
    DocumentForm form(role.value(0));
    if (typed)
        form.number->setText(QLatin1String(typedNumber));
    ParallelSessions::waitForStart();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            form.clear();
        const int seen = answerer.titles.size();
        form.ok();
        // A database-error dialog is not modal: give the answerer its turn.
        QTest::qWait(30);
        ParallelSessions::report(QStringList{answerer.titles.mid(seen).join(QLatin1Char(';')),
                                             answerer.texts.mid(seen).join(QLatin1Char(';')), form.number->text()}
                                     .join(QLatin1Char('|')));
    }
    return 0;
}

} // namespace

class TestParallelNumbers : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    void usersAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("typed");
        for (const DocumentKind &kind : kinds) {
            QTest::addRow("%s proposed", kind.name) << QString::fromLatin1(kind.name) << false;
            QTest::addRow("%s typed", kind.name) << QString::fromLatin1(kind.name) << true;
        }
    }

    void usersAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, typed);
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        const DocumentKind *document = kindNamed(kind);
        QVERIFY(document);
        TESTDB_EXEC(ParallelSessions::slowInsertSql(QString::fromLatin1(document->table)));

        const QList<ParallelSessions::Session> sessions =
            ParallelSessions::run(kind + (typed ? QStringLiteral(" typed") : QStringLiteral(" proposed")), sessionCount);
        int saved = 0;
        int renumbered = 0;
        int refused = 0;
        QStringList savedNumbers;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.size(), typed ? 1 : attemptsPerSession);
            for (const QString &line : session.lines) {
                const QStringList parts = line.split(QLatin1Char('|'));
                const QString titles = parts.value(0);
                if (titles.isEmpty()) {
                    ++saved;
                    savedNumbers << parts.value(2);
                } else if (titles == QStringLiteral("Внимание!")) {
                    // Saved under the next free number, shown in the form and in the note.
                    QVERIFY2(parts.value(1).contains(QStringLiteral("под номером ") + parts.value(2)), qPrintable(line));
                    ++saved;
                    ++renumbered;
                    savedNumbers << parts.value(2);
                } else {
                    QVERIFY2(titles == QStringLiteral("Ошибка"), qPrintable(line));
                    QCOMPARE(parts.value(1), QString::fromUtf8(document->duplicateText));
                    ++refused;
                }
            }
        }

        const QString table = QString::fromLatin1(document->table);
        const QString date = QString::fromLatin1(document->dateColumn);
        const QString number = QString::fromLatin1(document->numberColumn);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT %1, %2, count(*) FROM %3 GROUP BY %1, %2 HAVING count(*) > 1")
                                  .arg(date, number, table)),
                 QStringList());
        QStringList stored = TestDb::rows(QStringLiteral("SELECT %1 FROM %2").arg(number, table));
        stored.sort();
        savedNumbers.sort();
        QCOMPARE(stored, savedNumbers);
        if (typed) {
            QCOMPARE(saved, 1);
            QCOMPARE(refused, sessionCount - 1);
            QCOMPARE(stored, QStringList{typedNumber});
        } else {
            QCOMPARE(refused, 0);
            QCOMPARE(saved, sessionCount * attemptsPerSession);
            // Every user of a form was offered "1" before anyone saved: all but one
            // moved on to another number and were told.
            if (kind != QLatin1String("store"))
                QVERIFY2(renumbered >= sessionCount - 1, qPrintable(QString::number(renumbered)));
        }
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestParallelNumbers, runSession, )

#include "tst_db_parallelnumbers.moc"
