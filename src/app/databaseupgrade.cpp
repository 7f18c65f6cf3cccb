#include "databaseupgrade.h"

#include "busycursor.h"
#include "database.h"
#include "databasebackup.h"
#include "databaseupgradeprogress.h"
#include "privatefiles.h"
#include "schemalevel.h"
#include "schemaupgradesteps.h"
#include "schemaupgradetexts.h"
#include "settingsfile.h"
#include "shellmessages.h"
#include "upgradeprogress.h"
#include "windowmessage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>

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
    return backupFileName(settingsFile.value(QStringLiteral("UnloadPath")), backupDatabaseName(mainDatabase),
                          QStringLiteral("upgrade"), true, QDateTime::currentDateTime());
}

// Writes the backup before the upgrade (the folder of the backups made when missing);
// false with what the user is to be told in `refusal`.
bool writeUpgradeBackup(const QString &backup, QString *refusal)
{
    const QString unloadPath = settingsFile.value(QStringLiteral("UnloadPath"));
    if (!unloadPath.isEmpty())
        QDir().mkdir(unloadPath);
    QString error;
    if (writeDatabaseBackup(backup, settingsFile.value(QStringLiteral("DumpPath")),
                            DumpLogin::ofConnection(mainDatabase), &error, true))
        return true;
    *refusal = QStringLiteral("Копию базы данных не удалось сохранить в файл «%1»: %2.\n\nБез копии база не "
                              "обновляется, в ней ничего не изменено. Программа закрывается.")
                   .arg(QDir::toNativeSeparators(QFileInfo(backup).absoluteFilePath()), error);
    return false;
}

// How much of the notes of an upgrade its message shows (about half a laptop's screen);
// the rest only in the file of the notes.
const int shownNotesLength = 1200;

// The first notes, as many as fit that length (the first one always).
QStringList firstNotes(const QStringList &notes)
{
    QStringList shown;
    int length = 0;
    for (const QString &note : notes) {
        if (!shown.isEmpty() && length + note.size() > shownNotesLength)
            break;
        shown << note;
        length += note.size();
    }
    return shown;
}

// The notes of the upgrade kept beside its backup ("…_upgrade.txt", for its owner only),
// so that the user can work through them once the message is closed; the file's name,
// empty when it could not be written.
QString keepNotes(const QString &backup, const QStringList &notes)
{
    QString name = backup;
    name.replace(QRegularExpression(QStringLiteral("\\.backup$")), QStringLiteral(".txt"));
    QFile file(name);
    if (!PrivateFiles::createNew(&file))
        return QString();
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << notes.join(QLatin1Char('\n')) << '\n';
    out.flush();
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.close();
        file.remove();
        return QString();
    }
    return name;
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
    QMessageBox *box = WindowMessage::make(nullptr, QMessageBox::Question, upgradeTitle(), text,
                                            QMessageBox::Yes | QMessageBox::No);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Обновить"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Выйти"));
    // Nothing changes in a shared database without a deliberate choice.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return WindowMessage::exec(box) == QMessageBox::Yes;
}

// The upgrade of the older database after the backup; false once the user was told why not.
bool upgrade(const SchemaInstaller &schema, int level)
{
    // A database that may only be read, or a login that may not change its tables, is
    // told so before the question, and nothing (no backup either) is written.
    const QString refusal = SchemaUpgradeTexts::upgradeRefusal(mainDatabase);
    if (!refusal.isEmpty()) {
        tell(QMessageBox::Critical,
             SchemaUpgradeTexts::notUpgraded(refusal) + QStringLiteral("\n\nПрограмма закрывается."));
        return false;
    }
    const QString backup = upgradeBackupName();
    if (!userAgreesToUpgrade(level, schema.level(), backup))
        return false;
    // From the backup to the end of the upgrade the user sees it work.
    DatabaseUpgradeProgress progress(mainDatabase.databaseName(), schema.level());
    progress.showBackup(shownPath(backup));
    QString error;
    if (!writeUpgradeBackup(backup, &error)) {
        progress.hide();
        tell(QMessageBox::Critical, error);
        return false;
    }
    SchemaUpgradeReport report;
    bool upgraded = false;
    {
        const UpgradeProgress::Listening listening(
            [&progress](const UpgradeProgress::State &state) { progress.showState(state); });
        upgraded = whileBusy([&]() { return schema.upgradeSchema(mainDatabase, &error, &report); });
    }
    progress.hide();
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
    if (!report.notes.isEmpty()) {
        // The notes of a large database would make a message taller than the screen: the
        // first of them are shown, the file holds them all.
        const QString notesFile = keepNotes(backup, report.notes);
        const QStringList shown = notesFile.isEmpty() ? report.notes : firstNotes(report.notes);
        text += QLatin1String("\n\n") + shown.join(QLatin1Char('\n'));
        if (shown.size() < report.notes.size())
            text += QStringLiteral("\n…\nЗамечаний всего: %1.").arg(report.notes.size());
        if (!notesFile.isEmpty())
            text += QStringLiteral("\n\nВсе замечания обновления сохранены в файле «%1».").arg(shownPath(notesFile));
    }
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
