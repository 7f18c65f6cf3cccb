#pragma once
// Reference book of price indexes (ZV_Index_Price): one list row per start date with
// the values of the five index types, each value a row of its own in the table. The
// values are typed for a start date or loaded from a text file ("Из файла").
#include "qreferencepanel.h"

#include <QList>

class QDateLineEditWithCalendar;
class QDoubleEdit;
class QLabel;
class QPushButton;

class PanelSmetaIndex : public QReferencePanel
{
    Q_OBJECT
public:
    PanelSmetaIndex(QWidget *parent, QString code, bool notifySaved);

    // The index types in the order of the value fields and list columns.
    static const QStringList indexTypes;

    QList<QLabel *> lblColumns;
    QDateLineEditWithCalendar *edStartDate = nullptr;
    QList<QDoubleEdit *> edValues;
    QPushButton *pbFromFile = nullptr;

    void formContextMenu(QMenu *menu) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool beforeDelete() override;
    bool okToDelete() override;

public slots:
    void operateSaving() override;
    bool fineFields() override;
    void pbFromFile_clicked();
    bool SaveIndex(QString koefValue, QString startDate, QString koefType);

protected:
    // The date's indexes, named by the date.
    QString shownRecordFateText(bool deleted) const override;

private:
    // The date shown and the values of its fields as they were loaded ("." as point).
    QString loadedDate;
    QStringList loadedValues;
    void buildForm();
    // The values the window shows for a start date ("dd.MM.yyyy"), in the order of the
    // types, "." as point: those loaded into the form, else those of the date's list
    // row; none when the list has no row of the date.
    QStringList shownValues(const QString &date) const;
    // The values of the five types per start date, as one union over the table.
    static QString valuesByType(const QString &prefix);
    static QString summedValues();
};
