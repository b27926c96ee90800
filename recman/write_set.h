// The records one client transaction wrote to one file, kept until End: each record's final image
// (none for a deleted one), the stored image it had when first written, and per key the entries
// of its records in key order. Small sets live in ordered maps; once a set grows past the bound
// it moves into a private SQLite database of its own (a temporary file, its cache 16 MB), so that
// an open transaction holds a bounded amount of memory whatever its size; for End it is copied
// into a database attached to the record file's connection, and End writes it into the file with
// set statements inside SQLite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "recman/record_file.h"

struct sqlite3_stmt;

namespace recman {

// The bytes of images and entries a write set keeps in memory before it moves to its private
// database. Changed by tests only, to make small transactions go past it.
void SetWriteSetBound(size_t bytes);
size_t WriteSetBound();

class WriteSet {
 public:
  WriteSet();
  ~WriteSet();
  WriteSet(const WriteSet&) = delete;
  WriteSet& operator=(const WriteSet&) = delete;

  // The record file the set belongs to, named before the first write (End copies the set to its
  // connection). The file outlives the set.
  void SetFile(RecordFile& file) { file_ = &file; }

  bool Empty() const { return count_ == 0; }
  // Records written (deleted ones included).
  size_t Count() const { return count_; }
  // Whether the set lives in its private database.
  bool Spilled() const { return db_ != nullptr; }

  bool Has(uint32_t position);
  // What the transaction made of `position`: nothing (kNone), a delete, or an image.
  enum class Own { kNone, kDeleted, kImage };
  Own Find(uint32_t position, std::string& image);
  // The image at `position`, which must hold one; valid until the set is used again.
  const std::string& ImageAt(uint32_t position);

  // How a record comes to Put: written by the transaction before, a stored record it writes the
  // first time, or one it inserts (positions mostly ascending).
  enum class First { kNo, kStored, kCreated };
  // Stores a record's final image (none: deleted). `keyZero`, when given, is the image's entry on
  // key 0 (worked out by the caller already; null when the image has none). 0 or a storage status.
  int16_t Put(uint32_t position, const std::optional<std::string>& image, First first,
              const std::string* keyZero = nullptr);
  size_t CreatedCount() const { return created_; }
  // Keeps the stored image of a record on its first note (End compares the file against it).
  int16_t NoteRead(uint32_t position, const std::string& image);

  // Notes that a write gave key `key` an entry the file does not hold, or took one out (an
  // insert or delete, a changed value, a changed key 0 that the entry leads to). End of a set in
  // its private database writes no entry of a key no write changed.
  void EntriesChanged(int key);
  void EveryKeyChanged() { everyKeyChanged_ = true; }
  // Notes that a write of the record at `position` changed one of its key entries (End then
  // compares its final entries with those of the image read; the others it need not).
  void RecordEntriesChanged(uint32_t position);
  bool KeyChanged(int key) const {
    return everyKeyChanged_ || (static_cast<size_t>(key) < keyChanged_.size() && keyChanged_[static_cast<size_t>(key)]);
  }

  // The record holding `entry` on key `key` in the set, if any.
  bool EntryHolder(int key, const std::string& entry, uint32_t& position);
  int16_t EraseEntry(int key, const std::string& entry);
  int16_t PutEntry(int key, std::string entry, uint32_t position);
  // Whether the set keeps the entries of key `key` as they are written (EraseEntry and PutEntry);
  // the keys it works out from the images when a read needs them take none, so a writer need not
  // work them out.
  bool KeepsEntries(int key) const { return !Worked(key); }
  // The first entry of key `key` from `from` in the seek's direction.
  bool SeekEntry(int key, Seek seek, std::string_view from, std::string& entry, uint32_t& position);

  // The live image nearest to `from` by position in the direction asked (from excluded).
  bool Neighbour(uint32_t from, bool forward, uint32_t& position, std::string& image);

  // Every record written, in position order, until `visit` answers non-zero (which is answered).
  // The pointers are valid during the visit only; image is null for a delete, read when no stored
  // image was noted.
  // `sameEntries`: the final image is known to have every key entry the image read had (no write
  // of the record changed one); false tells nothing.
  struct Write {
    uint32_t position;
    const std::string* image;
    bool created;
    const std::string* read;
    bool sameEntries;
  };
  int16_t ForEach(const std::function<int16_t(const Write&)>& visit);

  // Writes a set that lives in its private database into its file's open storage transaction
  // with set statements: the stored records it rewrites or deletes must still be as first read
  // (else 80), every changed key entry and moved record is taken out before any is written, so
  // that the final state alone is checked for unique keys (5), then the records and entries are
  // written and the auto-increment marks raised. (The positions of the records it makes were
  // reserved before, and the file keeps no count of its records.) Answers 0 or the status; the caller rolls the storage transaction back on a failure.
  // Publish copies the set to the file's connection first, before the storage transaction begins.
  int16_t Publish();
  int16_t ApplySpilled();

  // The first storage status the private database answered (0: none). A set that met one no
  // longer holds everything the transaction wrote, so End refuses it.
  int16_t Failure() const { return failure_; }

 private:
  int16_t Spill();
  // Writes the records added since the last batch into the private database (0 or the failure,
  // which the set keeps).
  int16_t AddPending();
  // The same, the failure only answered (a set moving there stays whole in memory on one).
  int16_t WritePending();
  int16_t Grew(size_t bytes);
  bool Row(sqlite3_stmt* s);
  int16_t Failed(int16_t status);
  // The stored form of a record's place in the file for the private database: its primary entry,
  // and the entries of the other keys it holds.
  void PrimaryOf(uint32_t position, const std::string& image, const std::string* keyZero, std::string& out) const;
  // `spilling`: a read the set noted in memory, moved (counted then).
  int16_t NoteSpilledRead(uint32_t position, const std::string& image, bool spilling);
  int16_t RaiseAutoIncrements();
  // Keys whose entries a set in its private database does not keep but works out from the images
  // when needed (keys with duplicates, until a read walks along one), and the working out.
  bool Worked(int key) const;
  int16_t WorkEntries(int key);

  RecordFile* file_ = nullptr;
  size_t count_ = 0;
  size_t created_ = 0;
  size_t reads_ = 0;  // stored records noted
  size_t bytes_ = 0;
  bool spillFailed_ = false;
  bool everyKeyChanged_ = false;
  std::vector<bool> keyChanged_;
  // Bounds that spare a set in its private database a look there: the lowest and highest position
  // written, and per key an entry no entry of the set lies above (none while unknown: the entries
  // a read had worked out).
  uint32_t lowPosition_ = UINT32_MAX;
  uint32_t highPosition_ = 0;
  struct EntryBound {
    bool known = true;
    std::string high;
  };
  std::vector<EntryBound> entryBounds_;
  bool Outside(uint32_t position) const { return position < lowPosition_ || position > highPosition_; }
  bool NoEntryAbove(int key, Seek seek, std::string_view from) const;
  int16_t failure_ = 0;
  // In memory.
  std::map<uint32_t, std::optional<std::string>> records_;
  std::vector<uint32_t> createdList_;  // ascending
  std::map<uint32_t, std::string> read_;
  std::set<uint32_t> rekeyed_;  // the positions RecordEntriesChanged named
  std::vector<std::map<std::string, uint32_t>> entries_;
  // In the private database.
  struct Private;
  std::unique_ptr<Private> db_;
  std::vector<bool> worked_;  // per key, for a set in its private database
  std::string image_;  // ImageAt's answer when spilled
  // Records added to a set in its private database, not written there yet (their strings reused).
  struct Pending {
    uint32_t position = 0;
    bool created = false;
    bool live = false;
    std::string image, primary;
  };
  std::vector<Pending> pending_;
  size_t pendingCount_ = 0;
};

}  // namespace recman
