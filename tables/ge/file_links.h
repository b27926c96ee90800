// File links of any record (GEFILINK with their stored text in GEFIDATA), the folders they point
// into (GEFIPATH) and CRM activity links. A database argument that is null or the database
// itself means its shared table objects; any other database gets private table objects for the
// call, freed again however the call ends.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvDatabase;
class TGeFileLinkItem;
class TGeFileLinkList;

// File links. The link's RecordId, or -1 when filePath is empty or not an existing folder;
// linking the same file again answers the first link. One transaction; errors roll back.
int32_t CreateGeFileLink(TzvDefaultDatabase& db, const std::string& fileName,
                         const std::string& filePath, int32_t tabelID, int32_t tableRecordID);
// Links a web address kept in stored-text pieces of 2000 characters; -1 for an empty address.
int32_t CreateGeFileLinkUrl(TzvDefaultDatabase& db, const std::string& urlName,
                            const std::string& theUrl, int32_t tabelID, int32_t tableRecordID,
                            int32_t miscID);
// Deletes links with their stored text: miscId -1 every link of the record, fileId -1 every
// link of the sub-key, else one link. One transaction; errors roll back.
void DeleteGeFileLink(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      TzvDatabase* yourDatabase = nullptr, int32_t miscId = -1,
                      int32_t fileId = -1);
// Fills the list (emptied first) with the links of the sub-key; nothing for a null list.
void LoadFileLink(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
                  TGeFileLinkList* fileList);
// The stored text of a link, its pieces joined in sequence order.
std::string LoadFileLinkData(TzvDefaultDatabase& db, int32_t fileLinkID);
// Writes the items of the list (new ones get the next free FileId); nothing for a null list.
void SaveFileLink(TzvDefaultDatabase& db, TGeFileLinkList* fileList);
void DeleteFileLink(TzvDefaultDatabase& db, const TGeFileLinkItem& fileLinkItem);
// The stored names of every link of the record joined by ";" (names with blanks, control
// characters, quote marks or ";" in double quotes); includePaths has no effect.
std::string GetAllAttachmentNames(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                                  bool includePaths);
// Deletes CRM activity links of a linked record (of one activity unless activityID is -1).
void DeleteGeActivityLink(TzvDefaultDatabase& db, int32_t activityLinkType,
                          const std::string& linkNumber, TzvDatabase* yourDatabase = nullptr,
                          int32_t activityID = -1);

}  // namespace zv
