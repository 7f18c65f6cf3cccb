#pragma once
// The program works only on a database of its own schema level (schemalevel.h). At login
// a database of an older level (one that an earlier release made) is brought up to date
// by the program itself once the user agrees: first a backup of the whole database (no
// backup, no upgrade), then the upgrade built into the program in one transaction, both
// shown at work in a progress window, and the user is told what it did, where the backup
// is and where the notes of the upgrade are kept (beside it). A database that may only be
// read, or a login that may not change its tables, is told so before the question; a
// database newer than the program is refused.

// True when the program may work on mainDatabase (of its level, or brought to it now);
// false once the user has been told why not, or declined the upgrade: the start-up then
// ends.
bool databaseSchemaReady();
