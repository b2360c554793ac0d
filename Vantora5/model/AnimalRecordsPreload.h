#pragma once
// Whole-herd reading of the animals' records. An animal reads its events and measurements on first
// demand, one query each; a list or report over the whole herd reads every animal's records in one
// pass per table instead, with the same results, so its cost grows with the herd and not with the
// herd times the table.
#include "model/VTEvent.h"
#include "platform/core/DateTime.h"

#include <memory>

class CHerdDocument;
class CParlorQueryRS;

// Moves every animal of the document to the as-of date (so the records read stay valid for it) and
// gives each animal whose events or measurements are not loaded yet the ones read here, and its two
// newest parlour sessions up to the end of that day for the next evaluation of them. False when the
// herd file could not be read; the animals then read their records themselves as before.
bool PreloadAnimalRecords(CHerdDocument* document, const platform::DateTime& asOf);

// One parlour session as read, its NULL columns kept as the recordset's markers.
std::unique_ptr<CLactationData> ReadParlorSession(const CParlorQueryRS& rs);
