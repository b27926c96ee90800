// Memo pages of any record, kept in the company's memo table (GEMEMO) and keyed by the owner's
// table id and RecordId, a sub-key and a page. A database argument that is null or the database
// itself means its shared table objects; any other database gets private table objects for the
// call, freed again however the call ends.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvDatabase;

// Memo pages of any record, keyed by the owner's table id and RecordId, a sub-key and a page.
// A page text of any length is kept whole: what does not fit the page's row goes into piece rows
// (memo_pages.h), which every service here reads, replaces, copies and deletes with their page.
// Writes one page: a text that is empty after its leading blanks and control characters
// deletes the page; otherwise the page gets the text with a carriage return and line feed
// appended unless it ends in a line feed, replacing the page's old text and pieces whole. A
// text of one row starts no transaction; one of several rows is written in a transaction on the
// written database, nested in the caller's. Raises zv::Exception for a text of more than 2048
// pieces, and the table's errors.
void InsertUpdateGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                        int32_t miscId, int32_t pageId, const std::string& memoText,
                        const std::string& memoName, int32_t action,
                        TzvDatabase* yourDatabase = nullptr);
void InsertUpdateGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                        int32_t miscId, int32_t pageId, const std::string& memoText, int32_t action,
                        TzvDatabase* yourDatabase = nullptr);
// The page's text; empty when there is no such page. The readers raise zv::Exception for a page
// whose pieces are damaged (one missing or left over), never answer part of its text.
std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId);
// The same with the page's name (both empty when there is no such page).
std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId, std::string& memoName);
// With pageId 0 or more the page's text when its Action is `action`; with pageId below 0 the
// texts of every page of the sub-key with that Action, in page order, joined by two line feeds.
std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId, int32_t action);
bool HasGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
               int32_t pageId);
std::string GeMemoPageName(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                           int32_t miscId, int32_t pageId);
// The number of pages of the sub-key (piece rows are not pages).
int32_t GeMemoCount(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId);
// The texts of pages 0 to GeMemoCount - 1 joined without separator.
std::string LoadGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t recordId, int32_t miscId);
// The highest PageId of the sub-key, 0 without pages.
int32_t GetLastPageID(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId);
// Deletes pages in a transaction on the database: miscId -1 every page of the owner, pageId -1
// every page of the sub-key, else the one page. An error rolls back and is raised again.
void DeleteGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                  TzvDatabase* yourDatabase = nullptr, int32_t miscId = -1, int32_t pageId = -1);
// Copies pages from one owner to another (null databases mean zv_db). pageIdFrom -1 copies
// every page of the source (of its sub-key unless miscIdFrom is -1; miscIdTo -1 keeps each
// page's sub-key), combining with a target page's old text when combineTexts; otherwise the
// one page replaces the target page. No transaction of its own.
void CopyGeMemo(TzvDefaultDatabase& db, int32_t tableIdFrom, int32_t tableRecordIdFrom,
                int32_t miscIdFrom, int32_t pageIdFrom, int32_t tableIdTo, int32_t tableRecordIdTo,
                int32_t miscIdTo, TzvDatabase* yourDatabaseFrom, TzvDatabase* yourDatabaseTo,
                const std::string& memoNameTo, bool combineTexts);
// The next memo unique number of the company (control number 25088), advanced under a waiting
// record lock; a company without the row starts from its memo table's highest number plus 1.
int32_t GetNextMemoUniqueID(TzvDefaultDatabase& db);

}  // namespace zv
