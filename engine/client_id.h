// Client ids of database connections and the process-wide stack of open transactions through
// which a connection nests its transactions. A connection's files, locks and transaction stay
// apart from other connections' because each talks to the record manager under its own id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/record_manager_call.h"

namespace zv {

// A new client id: the first free letter pair from AB to ZZ (AA is reserved at start-up) and the
// low 16 bits of the calling thread's id. A released pair is handed out again before later ones.
// Throws zv::Exception "All zvdb Sessions are out!" when all 676 pairs are in use.
TTableClientID GetNewClientID();

// Gives the id's letter pair back; nothing when the pair is not in use.
void FreeClientID(const TTableClientID& clientId);

// True when the letter pair is AA, whatever the other bytes.
bool IsDefaultClientId(const TTableClientID& clientId);

// True when the letter pairs and the thread parts are equal; the filler is not compared.
bool IsSameClientId(const TTableClientID& a, const TTableClientID& b);

// Makes sure the map of pairs in use exists and holds AA.
void InitClientMap();

// Forgets every pair in use, AA included (InitClientMap enters AA again).
void FreeClientMap();

// The client id with letters AA and the calling thread's id.
TTableClientID GetDefaultClientID();

// The low 16 bits of the calling thread's id, as client ids carry it.
uint16_t CurrentThreadIdLow16();

// One open transaction of a connection. CompanyId keeps at most 9 characters.
struct TDefaultDBTransactionInfoRec {
  std::string CompanyId;
  TTableClientID ClientID{};
  bool Began = false;  // this start began the record manager's transaction (false when nested)
};

// The transaction-info stack. Every operation holds the stack's lock throughout and copies
// entries in and out, so it may be used from any thread. Entries of one connection are those
// whose company ids are equal by StringMin (case does not matter) and whose client ids are the
// same by IsSameClientId.
void PushTransactionInfoStack(const TDefaultDBTransactionInfoRec& entry);
bool HasStackEntry(std::string_view companyId, const TTableClientID& clientId);
// Whether any company's transaction is open under the client id (joined connections share one).
bool HasClientStackEntry(const TTableClientID& clientId);
// Copy the topmost entry of the connection into entry (left alone when there is none); Pop also
// removes it wherever it lies. Answer whether one was found.
bool PeekTransactionInfoStack(std::string_view companyId, const TTableClientID& clientId,
                              TDefaultDBTransactionInfoRec& entry);
bool PopTransactionInfoStack(std::string_view companyId, const TTableClientID& clientId,
                             TDefaultDBTransactionInfoRec& entry);
bool PopPeekTransactionInfoStack(std::string_view companyId, const TTableClientID& clientId,
                                 TDefaultDBTransactionInfoRec& entry, bool remove);
// Removes every entry of the connection and answers how many there were.
int RemoveTransactionInfoStackEntries(std::string_view companyId, const TTableClientID& clientId);
bool TransactionInfoStackIsEmpty();
void FreeTransactionInfoStack();

// "[Stack empty]", or "[Stack size = n]" and a line per entry from the top down.
std::string PrintTransactionInfoStack();

}  // namespace zv
