// velmora-initdb: creates the tables of the program (and, on request, the demo rows)
// in a new SQLite file or an empty PostgreSQL database, recording the level of the
// schema (an earlier release's folder: that release's level); or brings a database of an earlier level up to date (--upgrade), with the
// program's own C++ steps, and says what it did.
#include "dbconnection.h"
#include "schemainstaller.h"
#include "schemaupgradesteps.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a Velmora database from the schema files."));
    parser.addHelpOption();
    const QCommandLineOption schemaOption(QStringLiteral("schema"), QStringLiteral("Folder with the schema files."), QStringLiteral("dir"));
    const QCommandLineOption sqliteOption(QStringLiteral("sqlite"), QStringLiteral("SQLite file to create."), QStringLiteral("file"));
    const QCommandLineOption hostOption(QStringLiteral("pg-host"), QStringLiteral("PostgreSQL host or socket folder."), QStringLiteral("host"));
    const QCommandLineOption portOption(QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port."), QStringLiteral("port"));
    const QCommandLineOption userOption(QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user."), QStringLiteral("user"));
    const QCommandLineOption dbOption(QStringLiteral("pg-db"), QStringLiteral("PostgreSQL database."), QStringLiteral("name"));
    const QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Add the demo rows."));
    const QCommandLineOption upgradeOption(QStringLiteral("upgrade"),
                                           QStringLiteral("Bring an existing database up to date (db/upgrade)."));
    parser.addOptions({schemaOption, sqliteOption, hostOption, portOption, userOption, dbOption, demoOption,
                       upgradeOption});
    parser.process(app);

    QTextStream err(stderr);
    err.setCodec("UTF-8");
    ConnectionSettings settings;
    if (parser.isSet(sqliteOption)) {
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = parser.value(sqliteOption);
        if (parser.isSet(upgradeOption) != QFileInfo::exists(settings.database)) {
            if (parser.isSet(upgradeOption)) {
                err << "velmora-initdb: " << settings.database << " does not exist\n";
                return 1;
            }
            err << "velmora-initdb: " << settings.database << " already exists\n";
            return 1;
        }
    } else if (parser.isSet(dbOption)) {
        settings.driver = QStringLiteral("QPSQL");
        settings.database = parser.value(dbOption);
        settings.host = parser.value(hostOption);
        settings.port = parser.value(portOption).toInt();
        settings.user = parser.value(userOption);
        settings.password = qEnvironmentVariable("PGPASSWORD");
    } else {
        parser.showHelp(2);
    }

    QString error;
    if (!openConnection(QStringLiteral("initdb"), settings, &error)) {
        err << "velmora-initdb: " << error << "\n";
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("initdb"), false);
    const SchemaInstaller installer(parser.value(schemaOption), programUpgradeSteps());
    if (parser.isSet(upgradeOption)) {
        SchemaUpgradeReport report;
        if (!installer.upgradeSchema(db, &error, &report)) {
            err << "velmora-initdb: " << error << "\n";
            return 1;
        }
        QTextStream out(stdout);
        out.setCodec("UTF-8");
        if (report.fromLevel == report.toLevel)
            out << QStringLiteral("База данных уже обновлена: уровень её схемы %1.\n").arg(report.toLevel);
        else
            out << QStringLiteral("База данных обновлена: уровень её схемы был %1, стал %2.\n")
                       .arg(report.fromLevel)
                       .arg(report.toLevel);
        for (const QString &note : qAsConst(report.notes))
            out << note << "\n";
        return 0;
    }
    // A folder of an earlier release (its upgrade files below this program's level) makes a
    // database of that release: the level of its own files is recorded, not this
    // program's, so that the program upgrades it as it would an office's.
    const SchemaInstaller folder(parser.value(schemaOption));
    const SchemaInstaller &creator = folder.level() < programSchema().level() ? folder : installer;
    if (!creator.installSchema(db, &error) || (parser.isSet(demoOption) && !creator.installDemo(db, &error))) {
        err << "velmora-initdb: " << error << "\n";
        return 1;
    }
    return 0;
}
