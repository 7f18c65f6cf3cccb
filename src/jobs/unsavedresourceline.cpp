/*
 * Asks whether an unsaved resource line may be dropped. The job's name is read first, then joined
 * with the line's name in one yes-or-no question, and nothing but Yes lets the line go.
 */
#include "unsavedresourceline.h"

#include "appglobals.h"
#include "database.h"
#include "failurewords.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QObject>

bool unsavedResourceLineMayGo(QWidget *parent, const QString &element, const QString &jobKey)
{
    // A job's name that could not be read has been told: the line stays, nothing is asked.
    QString job;
    if (!readText(parent, QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                              .arg(sqlValue(jobKey), tablePrefix),
                  &job))
        return false;
    const QString line = element.isEmpty() ? QObject::tr("Строка материалов, машин или персонала")
                                           : QObject::tr("Строка «%1»").arg(element);
    // Both names go in through one arg call, so a "%2" inside an element's name is not taken for
    // the place of the job.
    return WindowMessage::question(parent, QObject::tr("Несохранённая строка"),
                                   QObject::tr("%1, введённая для работы «%2», не сохранена и в другую работу не "
                                               "переносится. Отказаться от неё?")
                                       .arg(line, job),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}
