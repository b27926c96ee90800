// Pictures of any record: image links (GEIMLINK) resolved against the picture folders, and the
// empty record files a company is given from the installation's empty-database folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TGeImLinkList;

// Pictures of a record (image links resolved against the picture folders).
std::unique_ptr<TGeImLinkList> GetAllLinkedImages(TzvDefaultDatabase& db, int32_t tableID,
                                                  int32_t tableRecordID);
std::string GetPicturePath(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID);
void SavePictureToTable(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                        const std::string& path, const std::string& pictureName);
void AddPictureToRecord(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                        const std::string& path, const std::string& pictureName);
void DeleteImage(TzvDefaultDatabase& db, int32_t theTableId, int32_t theRecordId,
                 bool deleteAllImages, int32_t theType, int32_t seqNumber);
void AddINItemImageSubFolderToImagePath(TzvDefaultDatabase& db, const std::string& theKey,
                                        std::string& theFullImagePath, std::string& theSubFolder);
std::string InItemBasicBrowseImagePathOk(TzvDefaultDatabase& db,
                                         const std::string& theSelectedFileNameWithPath,
                                         const std::string& theOriginalINDefaultBrowseImagePath,
                                         const std::string& theSubFolder);
// Gives the current company an empty record file of the table from the installation's
// empty-database folder; a failure shows the error box and aborts silently (EAbort).
void AddFile(TzvDefaultDatabase& db, int32_t tableId);

}  // namespace zv
