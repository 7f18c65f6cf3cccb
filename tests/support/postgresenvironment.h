#pragma once
// The PostgreSQL server of the tests and benchmarks: VELMORA_PG_HOST (default
// "localhost"), VELMORA_PG_PORT, VELMORA_PG_USER (default "postgres") and
// VELMORA_PG_PASSWORD name it.
#include "dbconnection.h"

// The settings of a database of that server.
inline ConnectionSettings postgresSettingsFromEnvironment(const QString &database)
{
    ConnectionSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = qEnvironmentVariable("VELMORA_PG_HOST", QStringLiteral("localhost"));
    settings.port = qEnvironmentVariableIntValue("VELMORA_PG_PORT");
    settings.user = qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"));
    settings.password = qEnvironmentVariable("VELMORA_PG_PASSWORD");
    settings.database = database;
    return settings;
}
