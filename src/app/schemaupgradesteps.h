#pragma once
// The C++ steps of the upgrade, by number: the conversions that need the program's own
// functions (no SQL copy of a formula). The program and velmora-initdb run the same list.
#include "schemainstaller.h"

// Every C++ step, each run right after the upgrade files of its number.
SchemaUpgradeSteps programUpgradeSteps();

// The upgrade files built into the program (":/schema/upgrade") with its steps: the
// level of the program's schema, and the upgrade it runs on an older database.
SchemaInstaller programSchema();
