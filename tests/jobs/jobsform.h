#pragma once
// The jobs directory's window under a test: its panel, the levels of its job picker, the
// search window its buttons open, and the stored rows of the tree.
#include "jobstesting.h"

#include "dlgcontextsearch.h"
#include "dlgzvjobs.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelzvjoblines.h"
#include "panelzvjobs.h"
#include "qpopcombobox.h"

#include <QLineEdit>
#include <QPushButton>

namespace JobsTesting {

// A sort code segment as the directory pads it.
inline QString padded(const QString &segment)
{
    return segment.size() >= 50 ? segment : QString(50 - segment.size(), QLatin1Char('0')) + segment;
}

class JobsForm : public RefBookTest::RefBook
{
public:
    JobsForm()
        : RefBook(RefBookTest::makeWindow<DlgZvJobs>)
    {
    }

    PanelZvJobs *jobs() const { return qobject_cast<PanelZvJobs *>(panel); }
    PanelZvJobLines *lines() const { return jobs()->jobLines; }
    QPopComboBox *level(int i) const { return jobs()->cmbJobName->cmbName[i]; }

    bool pickPath(const QStringList &names)
    {
        for (int i = 0; i < names.size(); ++i) {
            if (!choose(level(i), names.at(i)))
                return false;
        }
        return true;
    }

    void typeLevel(int i, const QString &text) { type(level(i)->lineEdit(), text); }

    // Opens the name search of `button` and chooses the row `key` found by `name`; an
    // empty key cancels the search.
    void search(QPushButton *button, const QString &name, const QString &key)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        DlgContextSearch *found = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<DlgContextSearch *>(top)) {
                if (candidate->isVisible())
                    found = candidate;
            }
        }
        QVERIFY(found);
        searchTitles << found->windowTitle();
        PanelContextSearch *search = found->panel;
        if (key.isEmpty()) {
            QTest::mouseClick(search->pbCancel, Qt::LeftButton);
        } else {
            search->edSearch->setText(name);
            search->cmbName->select(key);
            QVERIFY(search->pbOk->isEnabled());
            QTest::mouseClick(search->pbOk, Qt::LeftButton);
        }
        QApplication::processEvents();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }

    QStringList searchTitles;
};

// The stored name, parent and sort code of a row.
inline QString storedJob(const QString &key)
{
    return RefBookTest::RefBook::value(
        QStringLiteral("SELECT job_name, hierarchy_key, hierarchy_code FROM zv_jobs WHERE job_key = %1").arg(key));
}

// Sort codes of the fixture's rows.
inline QString codeOf(const QString &key)
{
    return RefBookTest::RefBook::value(QStringLiteral("SELECT hierarchy_code FROM zv_jobs WHERE job_key = %1").arg(key));
}

} // namespace JobsTesting
