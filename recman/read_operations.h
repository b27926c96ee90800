// The reads: keyed gets, Next and Previous, positions (Get Position, Get Direct with its lock
// biases) and percentages, and the helpers every read shares to hand a record to the caller and
// set the handle's currency.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// 0, 6 when the call's key number names no key of the file, or 21 when the key buffer is shorter
// than the key.
int16_t CheckKey(const Handle& h, const Call& c);

// Copies bytes into a string that usually holds as many already (the previous record of a walk).
void CopyInto(std::string& to, const uint8_t* data, size_t size);

// Sets the currency on a record and hands it to the caller: data, length and key buffer (only the
// key buffer for a key-only get). The caller has checked that the data buffer holds it. An empty
// entry is computed when needed.
void TakeRecord(Handle& h, const Call& c, int key, std::string_view entry, uint32_t position,
                const uint8_t* data, size_t size);

// Get Equal, Greater, Greater or Equal, Less, Less or Equal, First and Last on the call's key.
// Answers 0, 4 (Get Equal finds nothing), 9, 22 when the record does not fit the data buffer.
int16_t DoKeyedGet(Handle& h, const Call& c);

// A plain Get Equal (no lock bias, not key-only) that answers again what the handle's last one
// answered, without reading, when it asks the same key with the same bytes, no other call on the
// handle came between, the client's transaction has not written the file and the file's kept
// snapshot shows nothing changed since (RecordFile::UnchangedSince). Otherwise DoKeyedGet, whose
// answer it remembers. Lookups ask the same key of a file again and again (an empty key on every
// row that has none).
int16_t DoGetEqualRemembered(Handle& h, const Call& c);

// True when a Get Next or Get Previous (no lock bias) can take the live step: a walk is live on
// the call's key in its direction, the client's transaction has not written the file, and the
// call's key buffer holds the key and its data buffer any record of the file. Reads nothing.
bool LiveStepFits(Handle& h, const Call& c);
// The live step: the walk moves one row, which goes from the walk's statement into the caller's
// buffer, the one copy the row makes (the handle's image is the live row until it moves, see
// KeyCursor::StepLent). Answers as DoStep does.
int16_t DoLiveStep(Handle& h, const Call& c);

// Next (forward) or Previous from the currency on the key that set it: 7 on another key (a
// record reached without a key may be walked from on any key), 8 without a currency, 9, 22.
int16_t DoStep(Handle& h, const Call& c, bool forward);

// The current record's position in the data buffer (4 bytes): 0, 8, 22.
int16_t DoGetPosition(Handle& h, const Call& c);

// Get Direct: the record at the position in the data buffer, locked first when bias (100-400)
// asks for it. h may change across a wait for the lock.
int16_t DoGetDirect(Manager& m, Handle* h, const Call& c, uint16_t bias);

// Get by Percentage (the record at a share of the key, in hundredths of a percent) and Find
// Percentage (the share of the key before the key buffer's value).
int16_t DoGetByPercentage(Handle& h, const Call& c);
int16_t DoFindPercentage(Handle& h, const Call& c);

}  // namespace recman
