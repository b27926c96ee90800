// A transaction's write set: ordered maps while small, a private SQLite database past the bound.
#include "recman/write_set.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "recman/operations.h"

namespace recman {
namespace {

// A few MB: large enough that everyday transactions never leave memory, small against the
// private database's own cache.
std::atomic<size_t> gBound{4u << 20};

// What a map node costs besides its key and value.
constexpr size_t kNodeBytes = 64;

// The private database: its pages past the cache go to a temporary file of its own, which the
// operating system removes with the connection (also when the process is killed).
const char* const kPrivateSetup =
    "PRAGMA cache_size=-16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=FILE;"
    "CREATE TABLE records(position INTEGER PRIMARY KEY, image BLOB, created INTEGER NOT NULL);"
    "CREATE TABLE reads(position INTEGER PRIMARY KEY, image BLOB NOT NULL);"
    // Entries with their key number as a leading byte: one key is one range, in key order.
    "CREATE TABLE entries(entry BLOB PRIMARY KEY, position INTEGER NOT NULL) WITHOUT ROWID;"
    // Never committed: the pages stay in the cache until it is full, and go with the connection.
    "BEGIN;";

// An empty blob is bound as one, never as the NULL of a deleted record's image.
void BindBlob(sqlite3_stmt* s, int index, std::string_view b) {
  if (b.empty())
    sqlite3_bind_zeroblob(s, index, 0);
  else
    sqlite3_bind_blob(s, index, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
}

void AssignColumn(sqlite3_stmt* s, int i, std::string& out) {
  const void* p = sqlite3_column_blob(s, i);
  const int n = sqlite3_column_bytes(s, i);
  if (p == nullptr || n <= 0)
    out.clear();
  else
    out.assign(static_cast<const char*>(p), static_cast<size_t>(n));
}

// Resets a statement however the scope is left.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

int16_t Done(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? int16_t(0) : StorageStatus(rc);
}

void KeyedEntry(int key, std::string_view entry, std::string& out) {
  out.clear();
  out.push_back(static_cast<char>(key));
  out.append(entry);
}

}  // namespace

void SetWriteSetBound(size_t bytes) { gBound.store(bytes); }
size_t WriteSetBound() { return gBound.load(); }

struct WriteSet::Private {
  sqlite3* db = nullptr;
  std::unique_ptr<Statement> find, add, put, read, holder, erase, entry, forward, backward, all;
  std::unique_ptr<Statement> seek[4];
  std::string scratch, bound;

  // Closed once the statements, members destroyed after this, are finalized.
  ~Private() { sqlite3_close_v2(db); }

  int16_t Open() {
    if (int rc = sqlite3_open_v2("", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)) return StorageStatus(rc);
    if (int rc = sqlite3_exec(db, kPrivateSetup, nullptr, nullptr, nullptr)) return StorageStatus(rc);
    auto p = [this](std::unique_ptr<Statement>& s, const char* sql) {
      s = std::make_unique<Statement>(db, sql);
      return static_cast<bool>(*s);
    };
    const bool ok =
        p(find, "SELECT image FROM records WHERE position = ?1") &&
        p(add, "INSERT INTO records(position, image, created) VALUES (?1, ?2, ?3)") &&
        p(put, "UPDATE records SET image = ?2 WHERE position = ?1") &&
        p(read, "INSERT OR IGNORE INTO reads(position, image) VALUES (?1, ?2)") &&
        p(holder, "SELECT position FROM entries WHERE entry = ?1") &&
        p(erase, "DELETE FROM entries WHERE entry = ?1") &&
        p(entry, "INSERT OR REPLACE INTO entries(entry, position) VALUES (?1, ?2)") &&
        p(forward, "SELECT position, image FROM records WHERE position > ?1 AND image IS NOT NULL "
                   "ORDER BY position LIMIT 1") &&
        p(backward, "SELECT position, image FROM records WHERE position < ?1 AND image IS NOT NULL "
                    "ORDER BY position DESC LIMIT 1") &&
        // ?1 the entry sought from, ?2 the key's own byte, ?3 the next key's byte.
        p(seek[0], "SELECT entry, position FROM entries WHERE entry >= ?1 AND entry < ?3 ORDER BY entry LIMIT 1") &&
        p(seek[1], "SELECT entry, position FROM entries WHERE entry > ?1 AND entry < ?3 ORDER BY entry LIMIT 1") &&
        p(seek[2], "SELECT entry, position FROM entries WHERE entry <= ?1 AND entry >= ?2 "
                   "ORDER BY entry DESC LIMIT 1") &&
        p(seek[3], "SELECT entry, position FROM entries WHERE entry < ?1 AND entry >= ?2 "
                   "ORDER BY entry DESC LIMIT 1") &&
        p(all, "SELECT r.position, r.image, r.created, d.image FROM records r "
               "LEFT JOIN reads d ON d.position = r.position ORDER BY r.position");
    return ok ? int16_t(0) : StorageStatus(sqlite3_errcode(db));
  }
};

WriteSet::WriteSet() = default;
WriteSet::~WriteSet() = default;

int16_t WriteSet::Grew(size_t bytes) {
  if (db_) return 0;
  bytes_ += bytes + kNodeBytes;
  // A set that cannot move (no room for the temporary file) stays in memory, whole and right.
  if (bytes_ > gBound.load() && !spillFailed_ && Spill() != 0) spillFailed_ = true;
  return 0;
}

int16_t WriteSet::Spill() {
  auto p = std::make_unique<Private>();
  if (int16_t st = p->Open()) return st;
  Private& d = *p;
  for (auto& [position, image] : records_) {
    sqlite3_stmt* s = d.add->get();
    Reset r{s};
    sqlite3_bind_int64(s, 1, position);
    if (image) BindBlob(s, 2, *image);
    sqlite3_bind_int(s, 3, std::binary_search(createdList_.begin(), createdList_.end(), position) ? 1 : 0);
    if (int16_t st = Done(s)) return st;
  }
  for (auto& [position, image] : read_) {
    sqlite3_stmt* s = d.read->get();
    Reset r{s};
    sqlite3_bind_int64(s, 1, position);
    BindBlob(s, 2, image);
    if (int16_t st = Done(s)) return st;
  }
  for (size_t k = 0; k < entries_.size(); ++k)
    for (auto& [entry, position] : entries_[k]) {
      KeyedEntry(static_cast<int>(k), entry, d.scratch);
      sqlite3_stmt* s = d.entry->get();
      Reset r{s};
      BindBlob(s, 1, d.scratch);
      sqlite3_bind_int64(s, 2, position);
      if (int16_t st = Done(s)) return st;
    }
  db_ = std::move(p);
  records_.clear();
  createdList_ = {};
  read_.clear();
  entries_ = {};
  bytes_ = 0;
  return 0;
}

bool WriteSet::Has(uint32_t position) {
  if (!db_) return records_.count(position) != 0;
  sqlite3_stmt* s = db_->find->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  return Row(s);
}

WriteSet::Own WriteSet::Find(uint32_t position, std::string& image) {
  if (!db_) {
    auto it = records_.find(position);
    if (it == records_.end()) return Own::kNone;
    if (!it->second) return Own::kDeleted;
    image = *it->second;
    return Own::kImage;
  }
  sqlite3_stmt* s = db_->find->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  if (!Row(s)) return Own::kNone;
  if (sqlite3_column_type(s, 0) == SQLITE_NULL) return Own::kDeleted;
  AssignColumn(s, 0, image);
  return Own::kImage;
}

const std::string& WriteSet::ImageAt(uint32_t position) {
  if (!db_) return *records_.at(position);
  Find(position, image_);
  return image_;
}

int16_t WriteSet::Put(uint32_t position, const std::optional<std::string>& image, First first) {
  if (first != First::kNo) ++count_;
  if (first == First::kCreated) ++created_;
  if (!db_) {
    records_[position] = image;
    size_t bytes = image ? image->size() : 0;
    if (first == First::kCreated) {
      // Reserved blocks climb, so this is an append (kept sorted should a block ever come lower).
      if (createdList_.empty() || createdList_.back() < position)
        createdList_.push_back(position);
      else
        createdList_.insert(std::lower_bound(createdList_.begin(), createdList_.end(), position), position);
      bytes += sizeof(uint32_t);
    }
    return first == First::kNo ? int16_t(0) : Grew(bytes);
  }
  sqlite3_stmt* s = (first == First::kNo ? db_->put : db_->add)->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  if (image) BindBlob(s, 2, *image);
  if (first != First::kNo) sqlite3_bind_int(s, 3, first == First::kCreated ? 1 : 0);
  return Failed(Done(s));
}

int16_t WriteSet::NoteRead(uint32_t position, const std::string& image) {
  if (!db_) {
    if (!read_.emplace(position, image).second) return 0;
    return Grew(image.size());
  }
  sqlite3_stmt* s = db_->read->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  BindBlob(s, 2, image);
  return Failed(Done(s));
}

bool WriteSet::EntryHolder(int key, const std::string& entry, uint32_t& position) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) return false;
    auto& own = entries_[static_cast<size_t>(key)];
    auto it = own.find(entry);
    if (it == own.end()) return false;
    position = it->second;
    return true;
  }
  KeyedEntry(key, entry, db_->scratch);
  sqlite3_stmt* s = db_->holder->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  if (!Row(s)) return false;
  position = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
  return true;
}

int16_t WriteSet::EraseEntry(int key, const std::string& entry) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) return 0;
    entries_[static_cast<size_t>(key)].erase(entry);
    return 0;
  }
  KeyedEntry(key, entry, db_->scratch);
  sqlite3_stmt* s = db_->erase->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  return Failed(Done(s));
}

int16_t WriteSet::PutEntry(int key, std::string entry, uint32_t position) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) entries_.resize(static_cast<size_t>(key) + 1);
    const size_t bytes = entry.size();
    auto [it, added] = entries_[static_cast<size_t>(key)].insert_or_assign(std::move(entry), position);
    return added ? Grew(bytes) : int16_t(0);
  }
  KeyedEntry(key, entry, db_->scratch);
  sqlite3_stmt* s = db_->entry->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  sqlite3_bind_int64(s, 2, position);
  return Failed(Done(s));
}

bool WriteSet::SeekEntry(int key, Seek seek, std::string_view from, std::string& entry, uint32_t& position) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) return false;
    auto& m = entries_[static_cast<size_t>(key)];
    const std::string f(from);
    auto it = m.end();
    switch (seek) {
      case Seek::kEqual:
      case Seek::kGreaterOrEqual:
        it = m.lower_bound(f);
        break;
      case Seek::kGreater:
        it = m.upper_bound(f);
        break;
      case Seek::kLessOrEqual:
        it = m.upper_bound(f);
        it = it == m.begin() ? m.end() : std::prev(it);
        break;
      case Seek::kLess:
        it = m.lower_bound(f);
        it = it == m.begin() ? m.end() : std::prev(it);
        break;
    }
    if (it == m.end()) return false;
    entry = it->first;
    position = it->second;
    return true;
  }
  int i = 0;
  switch (seek) {
    case Seek::kEqual:
    case Seek::kGreaterOrEqual:
      i = 0;
      break;
    case Seek::kGreater:
      i = 1;
      break;
    case Seek::kLessOrEqual:
      i = 2;
      break;
    case Seek::kLess:
      i = 3;
      break;
  }
  KeyedEntry(key, from, db_->scratch);
  db_->bound.assign(1, static_cast<char>(key));
  db_->bound.push_back(static_cast<char>(key + 1));
  sqlite3_stmt* s = db_->seek[i]->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  BindBlob(s, 2, std::string_view(db_->bound).substr(0, 1));
  BindBlob(s, 3, std::string_view(db_->bound).substr(1, 1));
  if (!Row(s)) return false;
  const void* p = sqlite3_column_blob(s, 0);
  const int n = sqlite3_column_bytes(s, 0);
  entry.assign(static_cast<const char*>(p) + 1, static_cast<size_t>(n - 1));
  position = static_cast<uint32_t>(sqlite3_column_int64(s, 1));
  return true;
}

bool WriteSet::Neighbour(uint32_t from, bool forward, uint32_t& position, std::string& image) {
  if (!db_) {
    if (forward) {
      for (auto it = records_.upper_bound(from); it != records_.end(); ++it)
        if (it->second) {
          position = it->first;
          image = *it->second;
          return true;
        }
    } else {
      for (auto it = records_.lower_bound(from); it != records_.begin();) {
        --it;
        if (it->second) {
          position = it->first;
          image = *it->second;
          return true;
        }
      }
    }
    return false;
  }
  sqlite3_stmt* s = (forward ? db_->forward : db_->backward)->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, from);
  if (!Row(s)) return false;
  position = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
  AssignColumn(s, 1, image);
  return true;
}

int16_t WriteSet::ForEach(const std::function<int16_t(const Write&)>& visit) {
  if (!db_) {
    for (auto& [position, image] : records_) {
      auto read = read_.find(position);
      const Write w{position, image ? &*image : nullptr,
                  std::binary_search(createdList_.begin(), createdList_.end(), position),
                    read == read_.end() ? nullptr : &read->second};
      if (int16_t st = visit(w)) return st;
    }
    return 0;
  }
  sqlite3_stmt* s = db_->all->get();
  Reset r{s};
  std::string image, read;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const bool hasImage = sqlite3_column_type(s, 1) != SQLITE_NULL;
    const bool hasRead = sqlite3_column_type(s, 3) != SQLITE_NULL;
    if (hasImage) AssignColumn(s, 1, image);
    if (hasRead) AssignColumn(s, 3, read);
    const Write w{static_cast<uint32_t>(sqlite3_column_int64(s, 0)), hasImage ? &image : nullptr,
                  sqlite3_column_int(s, 2) != 0, hasRead ? &read : nullptr};
    if (int16_t st = visit(w)) return st;
  }
  return rc == SQLITE_DONE ? int16_t(0) : Failed(StorageStatus(rc));
}

bool WriteSet::Row(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed(StorageStatus(rc));
  return rc == SQLITE_ROW;
}

int16_t WriteSet::Failed(int16_t status) {
  if (status != 0 && failure_ == 0) failure_ = status;
  return status;
}

}  // namespace recman
