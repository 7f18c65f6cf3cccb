#pragma once
// A text field tried against the length of its column as a user tries it: a paste of a
// 520-character text (longer where the field takes that many) is refused whole (the
// field keeps its text) with the note naming the limit, and typing stops at the limit.
#include "refbookharness.h"
#include "textlimits.h"
#include "usertyping.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>

namespace FieldLimits {

inline void tryLongTexts(QLineEdit *edit, int limit)
{
    QVERIFY(edit);
    const QString before = edit->text();
    QWidget *focusTarget = qobject_cast<QComboBox *>(edit->parentWidget()) ? edit->parentWidget() : edit;
    focusTarget->setFocus(Qt::OtherFocusReason);
    QToolTip::hideText();
    pasteText(edit, QString(qMax(520, limit + 1), QChar(u'ж')));
    QCOMPARE(edit->text(), before);
    QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(limit));
    RefBookTest::RefBook::type(edit, QString(limit + 1, QLatin1Char('7')));
    QCOMPARE(edit->text(), QString(limit, QLatin1Char('7')));
}

} // namespace FieldLimits
