// TBlobManager: whole files kept inside the database as a memo head and its content lines of at
// most 2000 bytes, in the company's memo documents or the installation's shared ones. A memory
// stream is its bytes in a std::string.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/holders.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class TzvTable;
class Variant;

// Stores, loads, lists and removes stored files. Owns its three table objects (two heads, one
// line table), opened at creation on its database. Used on the thread of that database.
class TBlobManager {
public:
  // With useCommonTables the installation's shared memo documents, else the company's. The
  // database is the process-wide default database (zv_db) unless another is given. Raises what
  // opening the tables raises.
  explicit TBlobManager(bool useCommonTables, TzvDatabase* database = nullptr);
  ~TBlobManager();
  TBlobManager(const TBlobManager&) = delete;
  TBlobManager& operator=(const TBlobManager&) = delete;

  // Stores the bytes under the head key (idString, tableRecordId, miscId) in one transaction:
  // the head is found or made, the content goes into lines 1, 2, 3 ... and lines left over from
  // a longer earlier file are deleted. Answers the head's RecordId. Raises zv::Exception for an
  // idString longer than the head's field or content beyond 999999 lines (nothing is written);
  // any other error rolls back and is raised again.
  int32_t SaveBlob(const std::string& stream, const std::string& idString, int32_t tableRecordId,
                   const std::string& extension, int32_t miscId, const std::string& text,
                   int32_t memoType);
  // The same from a file read whole; raises zv::Exception when it cannot be read.
  int32_t SaveBlob(const std::filesystem::path& fileName, const std::string& idString,
                   int32_t tableRecordId, const std::string& extension, int32_t miscId,
                   const std::string& text, int32_t memoType);
  // The same under the head key (nameId, miscId); the head's IDString is empty and its
  // TableRecordId 0.
  int32_t SaveBlob(const std::string& stream, int32_t nameId, const std::string& extension,
                   int32_t miscId, const std::string& text, int32_t memoType);

  // Replaces the stream's contents with the stored bytes and answers the head's FileExtension.
  // Raises "Skrá fannst ekki" (text 3045151) when there is no such head.
  std::string LoadBlob(std::string& stream, int32_t recordId);
  std::string LoadBlob(std::string& stream, const std::string& idString, int32_t tableRecordId,
                       int32_t miscId);

  bool BlobExists(const std::string& idString, int32_t tableRecordId, int32_t miscId);
  // Deletes the head with that RecordId and its lines; false when there is none.
  bool RemoveBlob(int32_t recordID);

  // The stored file with its keys, or none when it does not exist. The caller owns it.
  std::unique_ptr<TBlobItem> GetBlobItem(const std::string& idString, int32_t tableRecordId,
                                         int32_t miscId);
  // Every stored file of (tableRecordID, miscID), or none when there is none.
  std::unique_ptr<TBlobList> GetBlobList(int32_t tableRecordID, int32_t miscID);

  // Writes the stored file into a new folder under the installation's work folder, named from
  // idString (every character not allowed in a file name, folder separators included, made "_")
  // and the stored extension, and hands it to the desktop's opener.
  void OpenBlob(const std::string& idString, int32_t tableRecordId, int32_t miscId);

private:
  int32_t SaveHead(const std::vector<Variant>& key, int keyIndex, const std::string& idString,
                   int32_t tableRecordId, int32_t nameId, const std::string& extension,
                   int32_t miscId, const std::string& text, int32_t memoType);
  void SaveLines(const std::string& stream, int32_t headId);
  int32_t Save(const std::string& stream, const std::vector<Variant>& key, int keyIndex,
               const std::string& idString, int32_t tableRecordId, int32_t nameId,
               const std::string& extension, int32_t miscId, const std::string& text,
               int32_t memoType);
  std::string LoadLines(std::string& stream);

  TzvDatabase* fDatabase;
  std::unique_ptr<TzvTable> fTableGeMemoHead;
  std::unique_ptr<TzvTable> fTableGeMemoHeadLookup;
  std::unique_ptr<TzvTable> fTableGeMemoLine;
};

// Stored files of a record in the company memo documents of the database under (file name,
// record id, table id). AddBlobToRecord frees the caller's stream and clears it, also on error.
void AddBlobToRecord(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                     std::unique_ptr<std::string>& fileStream, const std::string& fileName);
// Raises "Blob not found" when there is no such file.
void GetBlobFromRecord(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                       const std::string& fileName, std::string& fileStream, std::string& fileType);

}  // namespace zv
