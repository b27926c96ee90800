// Table definitions: the ".TAB" and ".VIE" definition files, the field definitions a table opens
// with, and the filer that reads them from the files or from the field dictionary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataset/field_type.h"

namespace zv {

#pragma pack(push, 1)
// One field record of a ".TAB" file (102 bytes). Caption is a short string: a length byte, then
// at most 30 single-byte characters.
struct TTableFieldDefRec {
  uint8_t Caption[31];
  int16_t TypeOfField;
  int16_t OffsetOfField;
  int16_t SizeOfField;
  uint8_t IsArrayElement;
  int16_t FirstIndex;
  int16_t LastIndex;
  int16_t ComboTypeKey;
  uint8_t Filler[58];
};

struct TzvRect {
  int32_t Left, Top, Right, Bottom;
};

// One record of a ".VIE" file (149 bytes): record 0 describes the table, the others describe fields
// for screens. The engine reads Caption, OffsetOfField, SizeOfField, InputLengthOfField and
// LanguageCode; the rest belongs to the screen designer and is carried whole.
struct TzvFieldDescriptionRec {
  uint8_t Caption[31];
  int16_t TypeOfField;
  int16_t OffsetOfField;
  int16_t SizeOfField;
  int16_t InputLengthOfField;
  uint8_t IsKeyfield, IsModifiable, IsDuplicate, IsAutoIncrement;
  int16_t KeyNumber;
  uint8_t IsNumber, NumberOfDecimals, IsNewTabPage, IsColumnBreak;
  int16_t ColumnXPos, ColumnYPos;
  uint8_t IsArrayElement;
  int16_t FirstIndex, LastIndex;
  uint8_t UseLabelRect, UseInputRect;
  TzvRect TheLabelRect, TheInputRect;
  int32_t IdOfTable, IdOfView, TheLimitator;
  uint8_t OEMFormatToAnsiFormat, IsLineBreak, IsAddLine, IsLineSpace, IsMaxControlWidth,
      IsLabelControlSpace;
  int32_t TypeKey;
  uint8_t RecordModified;
  int16_t ColumnWidth;
  uint8_t IsActiveColumn;
  int16_t ViewKeyNumber;
  uint8_t IsTextWithLine, BoffType, IsDynamic, DynamicIndex, DebetCreditNumberType, FixedColWidth;
  int32_t LanguageCode;
  uint8_t DisableExtendedSpace;
  uint16_t HeightOfExtendedSpace;
  uint8_t Filler[16];
};
#pragma pack(pop)
static_assert(sizeof(TTableFieldDefRec) == 102 && sizeof(TzvFieldDescriptionRec) == 149);

// The UTF-8 text of a short-string caption (its length byte is trusted up to 30 characters) and
// the caption of a text, cut to 30 characters.
std::string CaptionText(const uint8_t (&caption)[31]);
void SetCaption(uint8_t (&caption)[31], const std::string& text);

class TTableTabFiler;
class TTableFieldManager;

// One field definition as a table opens with it.
struct TTableTabFieldDef {
  std::string DisplayLabel;
  int32_t DisplayWidth = 0;
  bool Visible = false;
  std::string FieldName;
  int32_t FieldSize = 0;
  TFieldType FieldType = ftUnknown;
  int32_t PERType = 0;  // internal data type
  int32_t RecOffset = 0;
  int32_t ComboKey = 0;
  bool IsArray = false;
  bool Active = true;
  int32_t FieldLanguageId = 0;
  int32_t InputMaxLength = 0;

  // The ".TAB" record of this definition (caption cut to 30 characters, other bytes zero).
  TTableFieldDefRec AsTableFieldDefRec() const;
};

// One field of the field dictionary.
struct TTableFieldItem {
  int32_t TableId = 0;
  std::string FieldName, DisplayName;
  int32_t TypeOfField = 0, OffsetOfField = 0, SizeOfField = 0;
  bool IsArrayElement = false;
  int32_t ComboTypeKey = 0;
  int16_t DisplayWidth = 0;
  int32_t TranslateId = 0;
  bool InputRepeat = false, InputJumpOver = false;
  int32_t InputSpecialFlag = 0, InputMaxLength = 0;
  bool Mandatory = false;
};

// The dictionary's fields of one table (owned items).
class TTableFieldCollection {
public:
  TTableFieldCollection(int32_t tableId, std::string tableName, std::string displayName,
                        int32_t translateId)
      : TableId(tableId), TableName(std::move(tableName)), DisplayName(std::move(displayName)),
        TranslateId(translateId) {}
  int Count() const { return static_cast<int>(fItems.size()); }
  TTableFieldItem& GetItems(int index) { return *fItems.at(static_cast<size_t>(index)); }
  // A new item at the end; the reference stays valid while the collection lives.
  TTableFieldItem& AddItem() { return *fItems.emplace_back(std::make_unique<TTableFieldItem>()); }

  int32_t TableId;
  std::string TableName, DisplayName;
  int32_t TranslateId;

private:
  std::vector<std::unique_ptr<TTableFieldItem>> fItems;
};

// Reads a table's field definitions: from the dictionary when it knows the table, else from the
// ".TAB" file (10001 when it is missing) and, unless labels are skipped, its ".VIE" file (labels,
// widths, the table's display name). Unreadable or damaged files raise 10002. An empty file name
// gives no definitions (the table class adds them). Not copyable.
class TTableTabFiler {
public:
  TTableTabFiler(const std::string& fileName, bool skipDisplayLabel, int32_t tableDefRangeValue,
                 TTableFieldManager* dictionary);
  TTableTabFiler(const TTableTabFiler&) = delete;
  TTableTabFiler& operator=(const TTableTabFiler&) = delete;
  ~TTableTabFiler();

  int FieldCount() const { return static_cast<int>(fFields.size()); }
  const TTableTabFieldDef& Items(int index) const { return *fFields.at(static_cast<size_t>(index)); }
  const std::string& TableDisplayName() const { return fTableDisplayName; }
  int32_t TableLangId() const { return fTableLangId; }

  // Appends a definition unless the trimmed name is blank or the size 0. A label equal to the name
  // is stored as its first character and the rest in lower case ("RecordId" -> "Recordid").
  void Add(const std::string& displayLabel, int32_t displayWidth, bool visible,
           const std::string& fieldName, int32_t fieldSize, TFieldType fieldType, int32_t perType,
           int32_t recOffset, int32_t comboKey, bool isArray, bool active, int32_t fieldLanguageId,
           int32_t inputMaxLength);
  void AddDef(std::unique_ptr<TTableTabFieldDef> def);
  // Gives the definition named `from` (letter case aside) the name `to`, for a table whose stored
  // definitions still carry a field's former name; false when no definition has that name.
  bool RenameField(const std::string& from, const std::string& to);
  // The first definition at that record offset, or null.
  const TTableTabFieldDef* FieldByOffset(int32_t offset) const;
  // Raises 10002 when a definition reaches past a record of this length (a definition file that
  // does not belong to the record file).
  void CheckRecordLength(int32_t recordLength) const;
  // Whether the definition lies whole inside a record of this length: from its start, of no
  // negative size. A field's offset is kept unsigned once the table has it, so this is where a
  // negative one (of a damaged dictionary row, say) can still be told.
  static bool LiesInRecord(const TTableTabFieldDef& def, int32_t recordLength);

private:
  void ReadFiles(const std::string& fileName, bool skipDisplayLabel);
  void ParseFiles(const std::string& fileName, bool skipDisplayLabel);

  std::string fFileName;
  std::vector<std::unique_ptr<TTableTabFieldDef>> fFields;
  std::string fTableDisplayName;
  int32_t fTableLangId = 0;
};

// Writes a table's ".TAB" file from definitions (in record order) and its ".VIE" file: record 0
// with the table's display name and language id, then one record per definition with its label,
// display width and label text number. Raises zv::Exception when a file cannot be written.
// With namesAsGiven the files are written by those names exactly, not looked up without regard to
// case (for a folder the caller made and alone writes in).
void WriteTableDefFiles(const std::string& tabFileName, const std::vector<TTableTabFieldDef>& defs,
                        const std::string& tableDisplayName, int32_t tableLangId, bool namesAsGiven = false);

}  // namespace zv
