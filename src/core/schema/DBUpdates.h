#pragma once
// Schema version of the open project database and its upgrade to the
// current version, step by step, inside one outer transaction.
#include <cstdint>
#include <string>

#include "core/schema/SchemaCatalog.h"

using schema::DBSchemaVersion;

// Error number of a database whose schema is newer than this program's.
constexpr long DBNewerVersionError = -2147220480;

// 0 when the version table has just been made, the version when it is below
// the current one, NoValue (-1) when the schema is current. A database made
// by a newer program raises DBNewerVersionError with a message for the user:
// this program must not write to it.
int32_t GetDBVersion();

// Runs the steps above `from` in one outer transaction and tells the user the
// outcome. True when the database is now current; after false it is exactly
// as it was and must not be used.
bool UpdateDB(int32_t from);

// Adds one row to the version table.
void AddDBVersionRecord(int32_t version, const std::string& note);

// The upgrade steps. Each runs in a transaction of its own nested in the
// driver's, records its version and returns true; on failure it shows the
// error report, rolls its work back and returns false.
bool DBUpdate001();
bool DBUpdate002();
bool DBUpdate003();
bool DBUpdate004();
bool DBUpdate005();
bool DBUpdate006();
bool DBUpdate007();
bool DBUpdate008();
bool DBUpdate009();
bool DBUpdate010();
bool DBUpdate011();
bool DBUpdate012();
bool DBUpdate013();
bool DBUpdate014();
bool DBUpdate015();
bool DBUpdate016();
bool DBUpdate017();
bool DBUpdate018();
bool DBUpdate019();
bool DBUpdate020();
bool DBUpdate021();
bool DBUpdate022();

// Makes GetDBVersion and UpdateDB the schema services of the database
// selector; start-up calls it once.
void InstallSchemaUpgrader();

// The steps from+1 .. to in one outer transaction, without telling the user
// the outcome; UpdateDB is this with to = DBSchemaVersion. True when all ran.
bool RunDBUpdates(int32_t from, int32_t to);
