#pragma once
// The windows of the menus that show a list of records, as the walks over their lists drive
// them: each opened in the program started on the demo, the panel of its list found, the
// list's last record shown (chosen as the user chooses it), and the tables of the database
// the list reads, as another user holds them; what the form's fields show.
#include "demoprogram.h"

#include "mainwindowform.h"
#include "panelperiodedit.h"

#include <QPointer>
#include <QRegularExpression>

namespace ListWindows {

using namespace FormDriving;

// The head whose list a work tab shows, by the tab's code; a book's window shows its own.
inline QString headOfTab(const QString &code)
{
    static const QHash<QString, QString> heads = {{QStringLiteral("1"), QStringLiteral("PanelZvInspectionSheets")},
                                                 {QStringLiteral("2"), QStringLiteral("PanelWorkPlan")},
                                                 {QStringLiteral("3"), QStringLiteral("PanelOrderHead")},
                                                 {QStringLiteral("5"), QStringLiteral("PanelSmetaHead")},
                                                 {QStringLiteral("6"), QStringLiteral("PanelRegularWork")}};
    return heads.value(code);
}

// The entries of the menus whose window shows a list: the books and the work tabs above.
inline QStringList entries()
{
    MainWindowForm form;
    QMainWindow scratch;
    form.setupUi(&scratch);
    registerBuiltInWindows();
    QStringList names;
    for (QAction *entry : form.actions()) {
        const QString name = entry->objectName();
        if (ReferenceWindows::has(name) || !headOfTab(panelCodeOfAction(name)).isEmpty())
            names << name;
    }
    return names;
}

// What a window's list is chosen by before it lists anything of the demo: a combo and the
// name chosen in it.
inline QPair<QString, QString> listChoice(const QString &entry)
{
    if (entry == QLatin1String("actRegularWork"))
        return {QStringLiteral("cmbHouse"), QStringLiteral("ул. Ленина д. 12")};
    return {};
}

// The tables of the database a list's statement reads (FROM and JOIN), as another user
// holds them.
inline QStringList tablesRead(const QString &statement)
{
    const QStringList stored = TestDb::rows(TestDb::isPostgres()
                                                ? QStringLiteral("SELECT LOWER(tablename) FROM pg_tables "
                                                                 "WHERE schemaname = current_schema()")
                                                : QStringLiteral("SELECT LOWER(name) FROM sqlite_master WHERE type = 'table'"));
    QStringList tables;
    static const QRegularExpression named(QStringLiteral("\\b(?:FROM|JOIN)\\s+(?:\\w+\\.)?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    auto each = named.globalMatch(statement);
    while (each.hasNext()) {
        const QString table = each.next().captured(1).toLower();
        if (stored.contains(table) && !tables.contains(table))
            tables << table;
    }
    return tables;
}

// What the form's fields show, by their names.
inline QMap<QString, QString> formTexts(QReferencePanel *panel)
{
    QMap<QString, QString> texts;
    for (QWidget *field : typeableFields(panel))
        texts.insert(field->objectName(), shownText(field));
    return texts;
}

inline QString mapText(const QMap<QString, QString> &texts)
{
    QStringList lines;
    for (auto each = texts.cbegin(); each != texts.cend(); ++each)
        lines << each.key() + QLatin1Char('=') + each.value();
    return lines.join(QLatin1Char(';'));
}

// A window of a menu entry opened with the last record of its list shown (a new record the
// roads start then proposes no number of its), or why not: `skipped` where the window shows
// no list of records, `failure` where a step failed.
struct ShownRecord
{
    QPointer<QWidget> opened;
    QReferencePanel *panel = nullptr;
    PanelPeriodEdit *period = nullptr;
    QString key;
    QString name;
    QString skipped;
    QString failure;
};

inline ShownRecord showLastRecord(DemoProgram &program, const QString &entry)
{
    ShownRecord shown;
    const QString code = panelCodeOfAction(entry);
    shown.opened = program.open(entry);
    if (!shown.opened) {
        shown.failure = QStringLiteral("not opened");
        return shown;
    }
    for (QReferencePanel *each : shown.opened->findChildren<QReferencePanel *>()) {
        if (!shown.panel
            && (code.isEmpty() ? each->tblReference->isVisible() : each->inherits(qPrintable(headOfTab(code)))))
            shown.panel = each;
    }
    if (!shown.panel && !code.isEmpty())
        shown.panel = qobject_cast<QReferencePanel *>(shown.opened.data());
    if (!shown.panel) {
        shown.skipped = QStringLiteral("the window shows no list of records");
        return shown;
    }
    for (PanelPeriodEdit *each : shown.opened->findChildren<PanelPeriodEdit *>()) {
        if (each->isVisible() && panelOf(each) == shown.panel)
            shown.period = each;
    }
    bringIntoView(shown.panel);
    const QPair<QString, QString> choice = listChoice(entry);
    if (!choice.first.isEmpty()) {
        auto *combo = shown.panel->findChild<QPopComboBox *>(choice.first);
        if (!combo) {
            shown.failure = choice.first;
            return shown;
        }
        combo->selectByName(choice.second);
        settled(shown.opened);
    }
    QReferencePanel *panel = shown.panel;
    if (panel->cmbList->count() == 0) {
        shown.failure = QStringLiteral("the list holds no record");
        return shown;
    }
    shown.key = panel->cmbList->codeAt(panel->cmbList->count() - 1);
    {
        DialogAnswerer told;
        if (!clickRow(panel, shown.key)) {
            shown.failure = QStringLiteral("the row of %1 not clicked").arg(shown.key);
            return shown;
        }
        settled(shown.opened);
    }
    if (panel->cmbList->currentCode() != shown.key) {
        shown.failure = QStringLiteral("%1 not shown").arg(shown.key);
        return shown;
    }
    shown.name = panel->cmbList->currentText();
    if (typeableFields(panel).isEmpty())
        shown.failure = QStringLiteral("no field to type into");
    return shown;
}

} // namespace ListWindows
