// The smaller company tables of the general module: annual statement rows per person and the
// account ranges that feed them, links between lines of documents, translated field texts, the
// projects an employee may book on, the action templates of the user interface, terms documents
// with their text and consents, free values attached to any record, stored certificates, and the
// connections and queries for outside databases.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GERSK201_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Year, idtLongInt, 4)                   \
  F(SSNumber, idtZStringIdNumber, 11)      \
  F(Name, idtZString, 41)                  \
  F(Adress, idtZString, 41)                \
  F(ZipCode, idtZString, 11)               \
  F(RSKField02, idtDouble, 8)              \
  F(RSKField03, idtDouble, 8)              \
  F(RSKField05, idtDouble, 8)              \
  F(RSKField06, idtDouble, 8)              \
  F(RSKField08, idtDouble, 8)              \
  F(RSKField10, idtDouble, 8)              \
  F(RSKField12, idtDouble, 8)              \
  F(RSKField16, idtDouble, 8)              \
  F(RSKField17, idtDouble, 8)              \
  F(RSKField19, idtDouble, 8)              \
  F(RSKField21, idtDouble, 8)              \
  F(RSKField22, idtDouble, 8)              \
  F(RSKField33, idtDouble, 8)              \
  F(RSKField60, idtDouble, 8)              \
  F(RSKField63, idtDouble, 8)              \
  F(RSKField64, idtDouble, 8)              \
  F(RSKField70, idtDouble, 8)              \
  F(RSKField71, idtDouble, 8)              \
  F(RSKField73, idtDouble, 8)              \
  F(RSKField74, idtDouble, 8)              \
  F(RSKField83, idtDouble, 8)              \
  F(RSKField85, idtDouble, 8)              \
  F(RSKField87, idtDouble, 8)              \
  F(RSKField88, idtDouble, 8)              \
  F(RSKFieldExt01Number, idtLongInt, 4)    \
  F(RSKFieldExt01Text, idtZString, 41)     \
  F(RSKFieldExt01Amount, idtDouble, 8)     \
  F(RSKFieldExt02Number, idtLongInt, 4)    \
  F(RSKFieldExt02Text, idtZString, 41)     \
  F(RSKFieldExt02Amount, idtDouble, 8)     \
  F(RSKFieldExt03Number, idtLongInt, 4)    \
  F(RSKFieldExt03Text, idtZString, 41)     \
  F(RSKFieldExt03Amount, idtDouble, 8)     \
  F(RSKField27, idtDouble, 8)              \
  F(Filler, idtMemo, 40, 0, true)

#define ZV_GERSKLINK_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(RSK201Number, idtLongInt, 4)           \
  F(Description, idtZString, 41)           \
  F(AccountRange, idtZString, 81)          \
  F(Dim1Range, idtZString, 81)             \
  F(Filler, idtMemo, 40, 0, true)

// Its own Headid names the linked document's head, so the record begins with the simple header.
#define ZV_GELINELINK_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Tableid, idtLongInt, 4)                \
  F(Headid, idtLongInt, 4)                 \
  F(Counter, idtLongInt, 4)                \
  F(LinkTableid, idtLongInt, 4)            \
  F(LinkRecordId, idtLongInt, 4)           \
  F(LinkHeadId, idtLongInt, 4)             \
  F(LinkSequenceNumber, idtLongInt, 4)     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETRANSLATE_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(TableId, idtLongInt, 4)                \
  F(LanguageId, idtLongInt, 4)             \
  F(Text, idtZString, 256)                 \
  F(FieldName, idtZString, 41)             \
  F(SequenceNumber, idtLongInt, 4)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEEMPLOYEEDIM2LINK_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Employee, idtZString, 13)              \
  F(Dim2, idtZString, 13)                  \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEACTION_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(ActionId, idtLongInt, 4)               \
  F(NodeType, idtLongInt, 4)               \
  F(ActionType, idtLongInt, 4)             \
  F(Caption, idtZString, 81)               \
  F(Hint, idtZString, 256)                 \
  F(ImageIndex, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEACTIONTEMPLATE_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(TemplateId, idtLongInt, 4)             \
  F(TemplateName, idtZString, 81)          \
  F(TemplateLinkId, idtLongInt, 4)         \
  F(TemplateType, idtLongInt, 4)           \
  F(TemplateSystemType, idtLongInt, 4)     \
  F(TemplateUserId, idtZString, 21)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEACTIONTEMPLATELINK_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(LinkId, idtLongInt, 4)                 \
  F(TemplateRecordId, idtLongInt, 4)       \
  F(ActionId, idtLongInt, 4)               \
  F(ParentActionId, idtLongInt, 4)         \
  F(SortOrder, idtLongInt, 4)              \
  F(ActionCustomImageIndex, idtLongInt, 4) \
  F(ActionCustomCaption, idtZString, 81)   \
  F(HasChildActions, idtBoolean, 1)        \
  F(ActionBarItemType, idtLongInt, 4)      \
  F(LinkToType, idtLongInt, 4)             \
  F(KeyTip, idtZString, 11)                \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETERM_FIELDS(F)                    \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(TableId, idtLongInt, 4)                    \
  F(TableRecordId, idtLongInt, 4)              \
  F(MiscId, idtLongInt, 4)                     \
  F(PageId, idtLongInt, 4)                     \
  F(TermDocumentType, idtLongInt, 4)           \
  F(TermDocumentFilename, idtZString, 256)     \
  F(TermDocumentDescription, idtZString, 81)   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETERMDATA_FIELDS(F)            \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(TheMemo, idtMemo, 2000)

#define ZV_GETERMCONSENT_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(TermRecordId, idtLongInt, 4)           \
  F(ConsentTimestamp, idtDateTime, 8)      \
  F(PersonType, idtLongInt, 4)             \
  F(PersonNumber, idtZString, 13)          \
  F(PersonSSNumber, idtZStringIdNumber, 11) \
  F(LinkReferenceType, idtLongInt, 4)      \
  F(LinkReference, idtZString, 41)         \
  F(LinkReferenceId, idtLongInt, 4)        \
  F(MACAddress, idtZString, 21)            \
  F(ComputerName, idtZString, 41)          \
  F(SessionName, idtZString, 41)           \
  F(TerminalName, idtZString, 41)          \
  F(RemoteAddress, idtZString, 41)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEMISC_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(TableId, idtLongInt, 4)                \
  F(HeadRecordId, idtLongInt, 4)           \
  F(SequenceNumber, idtLongInt, 4)         \
  F(TheString1, idtZString, 256)           \
  F(TheString2, idtZString, 256)           \
  F(TheInteger, idtLongInt, 4)             \
  F(TheLongInt, idtLargeInt, 8)            \
  F(TheDouble, idtDouble, 8)               \
  F(TheDate, idtDate, 4)                   \
  F(TheTimeStamp, idtDateTime, 8)          \
  F(TheCombobox, idtCombo, 1)              \
  F(TheBoolean, idtBoolean, 1)             \
  F(TheCheckBox, idtBoolean, 1)            \
  F(DoNotUseEndField, idtByte, 1)

// A certificate is stored in pieces, each the record's variable part; its password is a secret.
#define ZV_GECERT_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(KeyId, idtZString, 41)                 \
  F(UniqueID, idtLongInt, 4)               \
  F(Seq, idtLongInt, 4)                    \
  F(Psw, idtPassword, 81)                  \
  F(BlobSize, idtLongInt, 4)               \
  F(BlobOffset, idtLongInt, 4)

#define ZV_GEDBCONNECTIONS_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(KeyId, idtZString, 41)                 \
  F(Description, idtZString, 81)           \
  F(UserId, idtZString, 41)                \
  F(Psw, idtPassword, 81)                  \
  F(Connection, idtZString, 256)           \
  F(Disabled, idtBoolean, 1)               \
  F(DoNotUseEndField, idtByte, 1)

// The text of a stored query is the record's variable part.
#define ZV_GEDBQUERIES_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(KeyId, idtZString, 41)                 \
  F(Seq, idtLongInt, 4)                    \
  F(Description, idtZString, 81)           \
  F(BlobSize, idtLongInt, 4)               \
  F(BlobOffset, idtLongInt, 4)

extern const TzvTableLayout kGeRSK201Layout;              // GERSK201, table id 10265
extern const TzvTableLayout kGeRSKLinkLayout;             // GERSKLNK, table id 10266
extern const TzvTableLayout kGeLineLinkLayout;            // GELINELK, table id 10402
extern const TzvTableLayout kGeTranslateLayout;           // GETRANSL, table id 10405
extern const TzvTableLayout kGeEmployeeDim2LinkLayout;    // GEEMPLD2, table id 10407
extern const TzvTableLayout kGeActionLayout;              // GEACTION, table id 10408
extern const TzvTableLayout kGeActionTemplateLayout;      // GEACTTEM, table id 10409
extern const TzvTableLayout kGeActionTemplateLinkLayout;  // GEACTELN, table id 10410
extern const TzvTableLayout kGeTermLayout;                // GETERM, table id 10414
extern const TzvTableLayout kGeTermDataLayout;            // GETERMDA, table id 10415
extern const TzvTableLayout kGeTermConsentLayout;         // GETERMCO, table id 10416
extern const TzvTableLayout kGeMiscLayout;                // GEMISC, table id 10417
extern const TzvTableLayout kGeCertLayout;                // GECERT, table id 10418, variable length
extern const TzvTableLayout kGeDBConnectionsLayout;       // GEDBCONN, table id 10420
extern const TzvTableLayout kGeDBQueriesLayout;           // GEDBQ, table id 10421, variable length

ZV_LAYOUT_OBJECT(GERSK201Object, kGeRSK201Layout, ZV_GERSK201_FIELDS)
ZV_LAYOUT_OBJECT(GERSKLnkObject, kGeRSKLinkLayout, ZV_GERSKLINK_FIELDS)
ZV_LAYOUT_OBJECT(GELineLinkObject, kGeLineLinkLayout, ZV_GELINELINK_FIELDS)
ZV_LAYOUT_OBJECT(GeTranslateObject, kGeTranslateLayout, ZV_GETRANSLATE_FIELDS)
ZV_LAYOUT_OBJECT(GEEmployeeDim2LinkObject, kGeEmployeeDim2LinkLayout, ZV_GEEMPLOYEEDIM2LINK_FIELDS)
ZV_LAYOUT_OBJECT(GeActionObject, kGeActionLayout, ZV_GEACTION_FIELDS)
ZV_LAYOUT_OBJECT(GeActionTemplateObject, kGeActionTemplateLayout, ZV_GEACTIONTEMPLATE_FIELDS)
ZV_LAYOUT_OBJECT(GeActionTemplateLinkObject, kGeActionTemplateLinkLayout, ZV_GEACTIONTEMPLATELINK_FIELDS)
ZV_LAYOUT_OBJECT(GeTermObject, kGeTermLayout, ZV_GETERM_FIELDS)
ZV_LAYOUT_OBJECT(GeTermDataObject, kGeTermDataLayout, ZV_GETERMDATA_FIELDS)
ZV_LAYOUT_OBJECT(GeTermConsentObject, kGeTermConsentLayout, ZV_GETERMCONSENT_FIELDS)
ZV_LAYOUT_OBJECT(GEMiscObject, kGeMiscLayout, ZV_GEMISC_FIELDS)
ZV_LAYOUT_OBJECT(GEBConnObject, kGeDBConnectionsLayout, ZV_GEDBCONNECTIONS_FIELDS)

class GECertObject : public TFieldsBaseObject {
public:
  GECertObject();
  ZV_RECORD_SLOTS(ZV_GECERT_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

class GEDBQObject : public TFieldsBaseObject {
public:
  GEDBQObject();
  ZV_RECORD_SLOTS(ZV_GEDBQUERIES_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TTableGeRSK201Class;
extern const TzvTableClassInfo k_TTableGeRSKLinkClass;
extern const TzvTableClassInfo k_TTableGELineLinkClass;
extern const TzvTableClassInfo k_TTableGeTranslateClass;
extern const TzvTableClassInfo k_TTableGeEmployeeDim2LinkClass;
extern const TzvTableClassInfo k_TTableGeActionClass;
extern const TzvTableClassInfo k_TTableGeActionTemplateClass;
extern const TzvTableClassInfo k_TTableGeActionTemplateLinkClass;
extern const TzvTableClassInfo k_TTableGeTermClass;
extern const TzvTableClassInfo k_TTableGeTermDataClass;
extern const TzvTableClassInfo k_TTableGeTermConsentClass;
extern const TzvTableClassInfo k_TTableGeMiscClass;
extern const TzvTableClassInfo k_TTableGeCertClass;
extern const TzvTableClassInfo k_TTableGeDBConnectionsClass;
extern const TzvTableClassInfo k_TTableGeDBQueriesClass;

// A person's annual statement row. Index 1 is (Year, SSNumber).
class _TTableGeRSK201 : public TzvRecordTable<GERSK201Object> {
public:
  explicit _TTableGeRSK201(TzvDatabase* database = nullptr);
  // The identity number must be legal for the system country.
  void Validate(std::vector<std::string>* warningMessage) override;
};

// The accounts and departments that feed a statement box. Index 1 is RSK201Number.
class _TTableGeRSKLink : public TzvRecordTable<GERSKLnkObject> {
public:
  explicit _TTableGeRSKLink(TzvDatabase* database = nullptr);
};

// A link from a line of one document to a line of another. Index 1 is (Tableid, Headid,
// Counter), 2 (LinkTableid, LinkRecordId). Twelve calculated columns (JournalDateField ...
// SettledIdField) carry the linked ledger line's values; the tables that show the links fill them.
class _TTableGELineLink : public TzvRecordTable<GELineLinkObject> {
public:
  explicit _TTableGELineLink(TzvDatabase* database = nullptr);
};

// A translated text of a table field. Index 1 is (TableId, LanguageId, FieldName, SequenceNumber).
// The calculated TableDisplayName names the table by the dictionary's table definition.
class _TTableGeTranslate : public TzvRecordTable<GeTranslateObject> {
public:
  static constexpr int kByTableIdLanguageIdFieldName = 1;
  explicit _TTableGeTranslate(TzvDatabase* database = nullptr);
  ~_TTableGeTranslate() override;

protected:
  void DoOnLookupfields() override;

private:
  std::unique_ptr<TzvTable> fTableDefs;
};

// A project an employee may book on. Index 1 is (Employee, Dim2).
class _TTableGeEmployeeDim2Link : public TzvRecordTable<GEEmployeeDim2LinkObject> {
public:
  explicit _TTableGeEmployeeDim2Link(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// An action of the user interface. Index 1 is ActionId.
class _TTableGeAction : public TzvRecordTable<GeActionObject> {
public:
  explicit _TTableGeAction(TzvDatabase* database = nullptr);
};

// A template of actions. Index 1 is TemplateId.
class _TTableGeActionTemplate : public TzvRecordTable<GeActionTemplateObject> {
public:
  explicit _TTableGeActionTemplate(TzvDatabase* database = nullptr);
};

// An action placed in a template. Index 1 is (TemplateRecordId, SortOrder).
// A new link has no custom image (ActionCustomImageIndex -1).
class _TTableGeActionTemplateLink : public TzvRecordTable<GeActionTemplateLinkObject> {
public:
  explicit _TTableGeActionTemplateLink(TzvDatabase* database = nullptr);

protected:
  void DoOnNewRecord() override;
};

// A terms document of a record. Index 1 is (TableId, TableRecordId, MiscId, PageId).
class _TTableGeTerm : public TzvRecordTable<GeTermObject> {
public:
  explicit _TTableGeTerm(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// A piece of a terms document's text. Index 0 is (HeadId, SequenceNumber).
class _TTableGeTermData : public TzvRecordTable<GeTermDataObject> {
public:
  explicit _TTableGeTermData(TzvDatabase* database = nullptr);
};

// A consent given to a terms document. Index 1 is TermRecordId, 2 (PersonType, PersonNumber).
class _TTableGeTermConsent : public TzvRecordTable<GeTermConsentObject> {
public:
  explicit _TTableGeTermConsent(TzvDatabase* database = nullptr);
};

// Free values attached to a record. Index 1 is (TableId, HeadRecordId, SequenceNumber).
class _TTableGeMisc : public TzvRecordTable<GEMiscObject> {
public:
  static constexpr int kByTableIdHeadRecordIdSequenceNumber = 1;

  explicit _TTableGeMisc(TzvDatabase* database = nullptr);
};

// A piece of a stored certificate. Index 1 is (KeyId, UniqueID, Seq).
// Its pieces (a private key among them) and password are secrets: masked wherever shown or
// exported and never change-logged.
class _TTableGeCert : public TzvRecordTable<GECertObject> {
public:
  explicit _TTableGeCert(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// A connection to an outside database. Index 1 is KeyId.
// Connection holds server, database and connection text joined by tabs. The connection text may
// carry a password, so Connection is a secret like Psw: masked wherever shown or exported and
// never change-logged (GetServerAndDatabase reads the stored value).
class _TTableGeDBConnections : public TzvRecordTable<GEBConnObject> {
public:
  static constexpr int kByKeyId = 1;

  explicit _TTableGeDBConnections(TzvDatabase* database = nullptr);
  // Selects index 1 and finds the connection of the key; the table stays on it.
  bool GetConnection(const std::string& key);
  // The three tab-separated parts of Connection; all empty unless there are exactly three.
  void GetServerAndDatabase(std::string& server, std::string& database, std::string& connection);
  void SetServerAndDatabase(const std::string& server, const std::string& database, const std::string& connection);

protected:
  void DoCreateFields() override;
};

// A piece of a stored query for an outside database. Index 1 is (KeyId, Seq).
// Stored queries run later on outside systems: only administrators may change them.
class _TTableGeDBQueries : public TzvRecordTable<GEDBQObject> {
public:
  explicit _TTableGeDBQueries(TzvDatabase* database = nullptr);

protected:
  void InternalPost() override;
  void InternalDelete() override;
};

}  // namespace zv
