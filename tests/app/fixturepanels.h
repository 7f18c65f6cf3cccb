#pragma once
// Small stand-ins for the work panels: the slots and signals by which the main window
// talks to them, with every call written into one shared log.
#include "workpanelregistry.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FixturePanel : public QWidget
{
    Q_OBJECT
public:
    FixturePanel(QWidget *parent, const QString &code, const QString &key)
        : QWidget(parent), code(code), key(key)
    {
        log().append(QStringLiteral("%1 created '%2'").arg(code, key));
    }

    static QStringList &log()
    {
        static QStringList entries;
        return entries;
    }

    QString code;
    QString key;

public slots:
    void operateTabChanged() { log().append(code + QStringLiteral(" focus")); }
    void SetFocusFromMain() { log().append(code + QStringLiteral(" focus")); }
    void setFocusFromMain() { log().append(code + QStringLiteral(" focus")); }
    void ChangeSheetPlanKeyFromMain(QString SheetKey) { log().append(QStringLiteral("%1 sheet '%2'").arg(code, SheetKey)); }
    void ChangeOrderKeyFromMain(QString InfoKey) { log().append(QStringLiteral("%1 order '%2'").arg(code, InfoKey)); }

signals:
    void GoToWorkPlan(QString SheetKey);
    void SheetKeyChanged(QString SheetKey, bool FocusNeedChange, QString PlanKey);
    void PlanKeyChanged(QString PlanKey, bool FocusNeedChange);
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
};

// The inner panels of the fixtures, reachable by the tests.
struct FixtureParts
{
    QPointer<FixturePanel> sheetHead;
    QPointer<FixturePanel> planHead;
    QList<QPointer<FixturePanel>> expenses;
};

inline FixtureParts &fixtureParts()
{
    static FixtureParts parts;
    return parts;
}

// Registers a fixture panel for each code "1" to "7"; codes "1" and "2" get their
// inner panels as the real containers have them.
inline void registerFixturePanels()
{
    for (int c = 1; c <= 7; ++c) {
        const QString code = QString::number(c);
        WorkPanels::registerPanel(code, [code](QWidget *parent, const QString &key) {
            WorkPanel parts;
            auto *panel = new FixturePanel(parent, code, key);
            parts.panel = panel;
            if (code == QLatin1String("1")) {
                auto *head = new FixturePanel(panel, QStringLiteral("1-head"), QString());
                parts.sheetHead = head;
                fixtureParts().sheetHead = head;
            } else if (code == QLatin1String("2")) {
                auto *head = new FixturePanel(panel, QStringLiteral("2-head"), QString());
                parts.planHead = head;
                fixtureParts().planHead = head;
                fixtureParts().expenses.clear();
                for (const char *kind : {"const", "defect", "manage"}) {
                    auto *expenses = new FixturePanel(panel, QLatin1String(kind), QString());
                    parts.expensePanels.append(expenses);
                    fixtureParts().expenses.append(expenses);
                }
            }
            return parts;
        });
    }
}
