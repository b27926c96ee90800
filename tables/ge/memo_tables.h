// The company tables that hold what records of any table carry outside their own record: memo
// pages, file links with their folders and stored web-address texts, image links and control
// documents. The facade's memo, file-link and picture services read and write them.
#pragma once

#include <memory>
#include <string>

#include "tables/ge/memo_layouts.h"
#include "tables/record_table.h"

namespace zv {

extern const TzvTableClassInfo k_TBaseTableGEMemoClass;
extern const TzvTableClassInfo k_TTableGEMemoClass;
extern const TzvTableClassInfo k_TBaseTableGeFileLinkClass;
extern const TzvTableClassInfo k_TTableGeFileLinkClass;
extern const TzvTableClassInfo k_TBaseTableGeFilePathClass;
extern const TzvTableClassInfo k_TTableGeFilePathClass;
extern const TzvTableClassInfo k_TBaseTableGeFileDataClass;
extern const TzvTableClassInfo k_TTableGeFileDataClass;
extern const TzvTableClassInfo k_TBaseTableGeImageLinkClass;
extern const TzvTableClassInfo k_TTableGeImageLinkClass;
extern const TzvTableClassInfo k_TBaseTableGeControlDocClass;
extern const TzvTableClassInfo k_TTableGeControlDocClass;

// "GEMEMO.DAT", table id 10249: memo pages keyed by (TableId, TableRecordId, MiscId, PageId) on
// index 1; index 3 is MemoUniqueID. The page text is the record's variable part (TheMemo); a text
// longer than that is kept whole: TheMemo reads and writes the page's whole text, a post writes
// the pieces beyond the row (memo_pages.h) in the post's transaction, and a delete deletes them.
class _TBaseTableGEMemo : public TzvRecordTable<GEMemoObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByTableIdTableRecordIdMiscId = 1;  // TableId, TableRecordId, MiscId, PageId
  static constexpr int kByMemoUniqueID = 3;

  explicit _TBaseTableGEMemo(TzvDatabase* database = nullptr);
  ~_TBaseTableGEMemo() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGEMemoClass); }

  // The highest MemoUniqueID stored plus 1, 1 for an empty table, 0 when reading fails. Raises
  // in words only when the highest is 2,147,483,647, the end of the field (NextCounterNumber).
  // Reads through a private second table object on this table's database.
  int32_t GetNextDefaultMemoUniqueID();
  // Gives the current row the facade's next memo unique number and posts it. Raises what the
  // counter or the post raises.
  void StampCurrentMemoWithUniqueID();
  // With IncPageID every post numbers the row as its owner's next page, in a transaction of its
  // own; a failure rolls back and is raised again.
  bool IncPageID = false;
  void Post() override;
  // False: TheMemo is the row's own variable part only, as stored, and posts and deletes touch
  // no piece rows (the memo services, which handle the pieces themselves, work so).
  bool WholeTexts = true;

  void MemoTextSet(TzvField& field, const std::string& text, bool beyondRecord) override;
  bool WholeMemoText(const TzvField& field, std::string& text) override;

protected:
  void InternalEdit() override;
  void InternalInsert() override;
  void InternalCancel() override;
  void InternalDelete() override;

private:
  // The private second table, open on this table's database, reading rows as stored.
  _TBaseTableGEMemo& LookupTable();
  // Posts the row and, when its text was set in this edit, its pieces.
  void PostRow();

  std::unique_ptr<_TBaseTableGEMemo> fLookupTable;
  bool fTextSet = false;        // TheMemo was set since the edit or insert began
  std::string fWholeText;       // that text, when it is longer than the row holds
  bool fBeyondRow = false;
};

class _TTableGEMemo : public _TBaseTableGEMemo {
public:
  using _TBaseTableGEMemo::_TBaseTableGEMemo;
};

// "GEFILELI.DAT", table id 10294: links of a record to a file in a stored folder (type 0) or to a
// web address kept in stored-text rows (type 3). Index 1 is (TableId, TableRecordId, MiscId,
// FileId). Deleting a link deletes its stored text in the same transaction.
class _TBaseTableGeFileLink : public TzvRecordTable<GeFileLinkObject> {
public:
  explicit _TBaseTableGeFileLink(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeFileLinkClass); }

protected:
  // The calculated Url, when active: the web address of a type 3 link (its stored texts joined);
  // empty for the other types.
  void DoOnLookupfields() override;
  void InternalDelete() override;
};

class _TTableGeFileLink : public _TBaseTableGeFileLink {
public:
  static constexpr int kByTableIdTableRecordIdMiscId = 1;  // TableId, TableRecordId, MiscId, FileId

  using _TBaseTableGeFileLink::_TBaseTableGeFileLink;
};

// "GEFILEPA.DAT", table id 10295: the folders of file links. Index 1 is Path.
class _TBaseTableGeFilePath : public TzvRecordTable<GeFilePathObject> {
public:
  explicit _TBaseTableGeFilePath(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeFilePathClass); }
};

class _TTableGeFilePath : public _TBaseTableGeFilePath {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByPath = 1;

  using _TBaseTableGeFilePath::_TBaseTableGeFilePath;
};

// "GEFILEDA.DAT", table id 10301: the pieces of a linked web address, index 0 (HeadId,
// SequenceNumber); HeadId is the link's RecordId.
class _TBaseTableGeFileData : public TzvRecordTable<GeFileDataObject> {
public:
  explicit _TBaseTableGeFileData(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeFileDataClass); }
};

class _TTableGeFileData : public _TBaseTableGeFileData {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  using _TBaseTableGeFileData::_TBaseTableGeFileData;
};

// "GEIMLINK.DAT", table id 10268: pictures of a record. Index 1 is (ImageType, TableId,
// TableRecordId, SequenceNumber), index 2 (TableId, TableRecordId, ...).
class _TBaseTableGeImageLink : public TzvRecordTable<GEImageLinkObject> {
public:
  explicit _TBaseTableGeImageLink(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeImageLinkClass); }
};

class _TTableGeImageLink : public _TBaseTableGeImageLink {
public:
  static constexpr int kByImageTypeTableIdTableRecordId = 1;  // ImageType, TableId, TableRecordId, SequenceNumber
  static constexpr int kByTableIdTableRecordIdImageType = 2;  // TableId, TableRecordId, ImageType, SequenceNumber

  using _TBaseTableGeImageLink::_TBaseTableGeImageLink;
};

// "GECTLDOC.DAT", table id 10276: opened only; nothing reads or writes its rows.
class _TBaseTableGeControlDoc : public TzvTable {
public:
  explicit _TBaseTableGeControlDoc(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeControlDocClass); }
};

class _TTableGeControlDoc : public _TBaseTableGeControlDoc {
public:
  using _TBaseTableGeControlDoc::_TBaseTableGeControlDoc;
};

}  // namespace zv
