// The texts and hints of the system's screens by language (SYSTEM folder): one row per component
// of a form, its hint in the record and its long text as the record's variable part.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// The long text (TheMemo) is the variable part of the record.
#define ZV_SYSTEMTEXT_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(LanguageID, idtZString, 6)             \
  F(CategoryId, idtLongInt, 4)             \
  F(ComponentId, idtLongInt, 4)            \
  F(ComponentCategoryId, idtLongInt, 4)    \
  F(HintText, idtZString, 256)             \
  F(LangHeadId, idtLongInt, 4)             \
  F(LangLineId, idtLongInt, 4)             \
  F(FormID, idtLongInt, 4)                 \
  F(ComponentName, idtZString, 65)         \
  F(FormName, idtZString, 65)              \
  F(SourceName, idtZString, 65)            \
  F(BlobSize, idtLongInt, 4)               \
  F(BlobOffset, idtLongInt, 4)             \
  F(AddHintToLine, idtBoolean, 1)

extern const TzvTableLayout kSystemTextLayout;  // SYSTEXTS, table id 12086, variable length

class SystemTextObject : public TFieldsBaseObject {
public:
  SystemTextObject();
  ZV_RECORD_SLOTS(ZV_SYSTEMTEXT_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TBaseTableSystemTextClass;
extern const TzvTableClassInfo k_TTableSystemTextClass;

// "SYSTEXTS.DAT". Index 1 is (LanguageID, FormID, ComponentId), 2 (LanguageID, ComponentId).
class _TBaseTableSystemText : public TzvRecordTable<SystemTextObject> {
public:
  static constexpr int kByLanguageIdComponentId = 2;
  explicit _TBaseTableSystemText(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableSystemTextClass); }
};

class _TTableSystemText : public _TBaseTableSystemText {
public:
  using _TBaseTableSystemText::_TBaseTableSystemText;
};

}  // namespace zv
