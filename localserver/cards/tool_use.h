// Tool use: the tools of a transaction (kind 17 of kind 2) and the aimed weapons (action code 80).
#pragma once

namespace localserver {

// The game's incoming tool transaction: checked, then applied, the tool going back to the shop; the record
// then carries the tool kind and the values the use decided. 0 (nothing changed) when refused.
int UseToolTransaction();

}  // namespace localserver
