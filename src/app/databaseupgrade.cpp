#include "databaseupgrade.h"

#include "busycursor.h"
#include "database.h"
#include "databasebackup.h"
#include "schemalevel.h"
#include "schemaupgradesteps.h"
#include "schemaupgradetexts.h"
#include "settingsfile.h"
#include "shellmessages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString upgradeTitle()
{
    return QStringLiteral("Обновление базы данных");
}

void tell(QMessageBox::Icon icon, const QString &text)
{
    showShellMessage(icon, nullptr, upgradeTitle(), text);
}

// The backup before the upgrade: in the folder of the automatic backups, with the time in
// its name, so that it never replaces another.
QString upgradeBackupName()
{
    const QString unloadPath = settingsFile.value(QStringLiteral("UnloadPath"));
    if (!unloadPath.isEmpty())
        QDir().mkdir(unloadPath);
    return backupFileName(unloadPath, backupDatabaseName(mainDatabase), QStringLiteral("upgrade"), true,
                          QDateTime::currentDateTime());
}

QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

bool userAgreesToUpgrade(int level, int programLevel, const QString &backup)
{
    const QString text =
        QStringLiteral("База данных «%1» создана или обновлена прежней версией программы (уровень её схемы %2, "
                       "а этой версии нужен уровень %3): работать с ней можно только после её обновления.\n\n"
                       "Программа сохранит копию базы в файл «%4» и обновит базу. Перед обновлением все "
                       "остальные пользователи должны выйти из программы, а после него работать с базой только "
                       "в этой версии программы.\n\nОбновить базу сейчас?")
            .arg(mainDatabase.databaseName())
            .arg(level)
            .arg(programLevel)
            .arg(shownPath(backup));
    QMessageBox box(QMessageBox::Question, upgradeTitle(), text, QMessageBox::Yes | QMessageBox::No);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Обновить"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Выйти"));
    // Nothing changes in a shared database without a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The upgrade of the older database after the backup; false once the user was told why not.
bool upgrade(const SchemaInstaller &schema, int level)
{
    const QString backup = upgradeBackupName();
    if (!userAgreesToUpgrade(level, schema.level(), backup))
        return false;
    // A login that may not change the tables is told so before the backup is written.
    const QString refusal = SchemaUpgradeTexts::ownerRefusal(mainDatabase);
    if (!refusal.isEmpty()) {
        tell(QMessageBox::Critical, SchemaUpgradeTexts::notUpgraded(refusal));
        return false;
    }
    QString error;
    if (!writeDatabaseBackup(backup, settingsFile.value(QStringLiteral("DumpPath")), DumpLogin::ofConnection(mainDatabase),
                             &error)) {
        tell(QMessageBox::Critical,
             QStringLiteral("Копию базы данных не удалось сохранить в файл «%1»: %2\n\nБез копии база не обновляется, в "
                            "ней ничего не изменено. Проверьте в файле Velmora.ini папку копий (UnloadPath) и, для "
                            "сервера, папку программы pg_dump (DumpPath).")
                 .arg(shownPath(backup), error));
        return false;
    }
    SchemaUpgradeReport report;
    const bool upgraded = whileBusy([&]() { return schema.upgradeSchema(mainDatabase, &error, &report); });
    if (!upgraded) {
        tell(QMessageBox::Critical, QStringLiteral("%1\n\nКопия базы до попытки обновления — в файле «%2». Программа "
                                                   "закрывается.")
                                        .arg(error, shownPath(backup)));
        return false;
    }
    QString text = report.fromLevel == report.toLevel
        ? QStringLiteral("База данных «%1» уже обновлена до уровня %2 другим пользователем.")
              .arg(mainDatabase.databaseName())
              .arg(report.toLevel)
        : QStringLiteral("База данных «%1» обновлена до уровня %2. Копия базы до обновления сохранена в файле «%3».")
              .arg(mainDatabase.databaseName())
              .arg(report.toLevel)
              .arg(shownPath(backup));
    if (!report.notes.isEmpty())
        text += QLatin1String("\n\n") + report.notes.join(QLatin1Char('\n'));
    tell(QMessageBox::Information, text);
    return true;
}

} // namespace

bool databaseSchemaReady()
{
    const SchemaInstaller schema = programSchema();
    int level = 0;
    QString error;
    if (!SchemaLevel::read(mainDatabase, &level, &error)) {
        tell(QMessageBox::Critical, QStringLiteral("Не удалось узнать уровень схемы базы данных «%1»: %2.")
                                        .arg(mainDatabase.databaseName(), error));
        return false;
    }
    if (level == schema.level())
        return true;
    if (level > schema.level()) {
        tell(QMessageBox::Critical,
             QStringLiteral("База данных «%1» — уровня %2: её обновила более новая версия программы, а эта версия "
                            "работает с базой уровня %3. Установите новую версию программы.")
                 .arg(mainDatabase.databaseName())
                 .arg(level)
                 .arg(schema.level()));
        return false;
    }
    return upgrade(schema, level);
}
