#include "tables/ge/memo_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;

constexpr TzvFieldDecl kGeMemoFields[] = {ZV_GEMEMO_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kGeMemoKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kDup},
    {1, "TableRecordId", kDup},
    {1, "MiscId", kDup},
    {1, "PageId", kDup},
    {2, "MemoName", kDup | kdAltCollate},
    {3, "MemoUniqueID", kDup},
};

constexpr TzvFieldDecl kGeFileLinkFields[] = {ZV_GEFILELINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kGeFileLinkKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kDup},
    {1, "TableRecordId", kDup},
    {1, "MiscId", kDup},
    {1, "FileId", kDup},
    {2, "PathIndex", kDup},
};

constexpr TzvFieldDecl kGeFilePathFields[] = {ZV_GEFILEPATH_FIELDS(ZV_FIELD_DECL)};
// Folder texts are compared as stored: two folders that differ only in case are two rows.
constexpr TzvKeySegmentDecl kGeFilePathKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Path", kDup},
};

constexpr TzvFieldDecl kGeFileDataFields[] = {ZV_GEFILEDATA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kGeFileDataKeys[] = {
    {0, "HeadId", kDup},
    {0, "SequenceNumber", kDup},
};

constexpr TzvFieldDecl kGeImageLinkFields[] = {ZV_GEIMAGELINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kGeImageLinkKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ImageType", kDup},
    {1, "TableId", kDup},
    {1, "TableRecordId", kDup},
    {1, "SequenceNumber", kDup},
    {2, "TableId", kDup},
    {2, "TableRecordId", kDup},
    {2, "ImageType", kDup},
    {2, "SequenceNumber", kDup},
};

constexpr TzvFieldDecl kGeControlDocFields[] = {ZV_GECONTROLDOC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kRecordIdKey[] = {{0, "RecordId", kdAutoInc}};

}  // namespace

const TzvTableLayout kGeMemoLayout{"GEMEMO", IDTABLEGEMEMO, "Minnisblöð", 0, kGeMemoFields, 0,
                                   kGeMemoKeys, true};
const TzvTableLayout kGeFileLinkLayout{"GEFILELI", IDTABLEGEFILELINKS, "Skráatengingar", 0,
                                       kGeFileLinkFields, 0, kGeFileLinkKeys};
const TzvTableLayout kGeFilePathLayout{"GEFILEPA", IDTABLEGEFILEPATHS, "Skráarslóðir", 0,
                                       kGeFilePathFields, 0, kGeFilePathKeys};
const TzvTableLayout kGeFileDataLayout{"GEFILEDA", IDTABLEGEFILEDATA, "Vistaðar slóðir", 0,
                                       kGeFileDataFields, 0, kGeFileDataKeys, true};
const TzvTableLayout kGeImageLinkLayout{"GEIMLINK", IDTABLEGEIMAGELINKS, "Myndatengingar", 0,
                                        kGeImageLinkFields, 0, kGeImageLinkKeys};
const TzvTableLayout kGeControlDocLayout{"GECTLDOC", IDTABLEGECONTROLDOC, "Stýriskjöl", 0,
                                         kGeControlDocFields, 0, kRecordIdKey};

std::vector<std::string> SlotNamesWithMemo(const TzvTableLayout& layout) {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : layout.Fields) names.emplace_back(f.Name);
  names.emplace_back("TheMemo");
  names.emplace_back("DoNotUseEndField");
  return names;
}

}  // namespace zv
