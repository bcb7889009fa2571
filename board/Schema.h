// Schema: the board's tables as numbered steps. A store records the last step applied
// (table board_schema); opening it applies every later step in one transaction, so a
// store is always at one known version. A new step is added at the end, never edited
// once released: stores in use have applied the old text.
#pragma once

#include "board/Sql.h"

namespace rw::board {

// The version this program brings a store to.
int latestSchemaVersion();

// Brings the store on `connection` up to date; the version it is at now. Throws
// StoreFault for a store at a version this program does not know (written by a newer one).
int migrate(SqlConnection& connection);

}  // namespace rw::board
