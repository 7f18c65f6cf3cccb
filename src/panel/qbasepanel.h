#pragma once
// Base of every panel: the panel's vertical layout with the bottom row that holds the
// bold "Ok" button, the context menu assembled from the panel's actions, the report of
// a failed query and the focus signals.
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QWidget>

class QMenu;
class QSpacerItem;

class QBasePanel : public QWidget
{
    Q_OBJECT
public:
    explicit QBasePanel(QWidget *parent = nullptr);

    QVBoxLayout *mainVLayout = nullptr;
    QHBoxLayout *pbOkLayout = nullptr;
    QSpacerItem *pbOkSpacer = nullptr;
    QPushButton *pbOk = nullptr;

public slots:
    // Adds the panel's actions to its context menu; nothing here.
    virtual void formContextMenu(QMenu *menu);
    // Alt+R and "Обновить": the panel shows what is stored now. Nothing here; the record
    // panels and the report panels read anew what they show.
    virtual void operateRefreshing();
    // Reports a failed query of a panel operation (1 save, 2 load, 3 delete); shows
    // nothing when the query holds no error.
    virtual void errorMessage(QSqlQuery query, int operation);

signals:
    void focusIn(QWidget *widget);
    void focusOut(QWidget *widget);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
