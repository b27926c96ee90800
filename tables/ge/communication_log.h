// The log of communications with customers or members, the web-service addresses the system
// talks to (seeded when the table opens) and the currency links with a premium.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class TCRMPerson;

// The text of an entry is the record's variable part (TheMemo, added by the engine at open).
#define ZV_GECOMMUNICATION_FIELDS(F)   \
  F(RecordId, idtLongInt, 4)           \
  F(SequenceNumber, idtLongInt, 4)     \
  F(LineType, idtByte, 1)              \
  F(SumLineIdFrom, idtLongInt, 4)      \
  F(SumLineIdTo, idtLongInt, 4)        \
  F(FixedFiller, idtMemo, 27, 0, true) \
  F(RecordCreator, idtZString, 21)     \
  F(RecordCreated, idtTimeStamp, 8)    \
  F(RecordModifier, idtZString, 21)    \
  F(RecordModified, idtTimeStamp, 8)   \
  F(MemberType, idtByte, 1)            \
  F(Member, idtZString, 13)            \
  F(Date, idtDateTime, 8)              \
  F(EmployeeNumber, idtZString, 13)    \
  F(Quantity, idtDouble, 8)            \
  F(TypeID, idtLongInt, 4)             \
  F(EventType, idtLongInt, 4)          \
  F(Options, idtLongInt, 4)            \
  F(State, idtLongInt, 4)              \
  F(LabelColor, idtLongInt, 4)         \
  F(BlobSize, idtLongInt, 4)           \
  F(BlobOffset, idtLongInt, 4)         \
  F(StatusID, idtLongInt, 4)           \
  F(ReasonID, idtLongInt, 4)

#define ZV_GEURLS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(URLType, idtCombo, 1)              \
  F(URL, idtZString, 129)              \
  F(PortName, idtCombo, 1)             \
  F(Port, idtLongInt, 4)               \
  F(Description, idtZString, 81)       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GECURRENCYLINK_FIELDS(F)    \
  ZV_HEAD_RECORD_HEADER(F)             \
  F(CurrencyLinkType, idtCombo, 1)     \
  F(CurrencyCode, idtZString, 5)       \
  F(PremiumPercent, idtDouble, 8)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeCommunicationLayout;  // GECOMMUN, table id 10359, variable length
extern const TzvTableLayout kGeUrlsLayout;           // GEURLS, table id 10356
extern const TzvTableLayout kGeCurrencyLinkLayout;   // GECURLNK, table id 10355

class GECommunicationObject : public TFieldsBaseObject {
public:
  GECommunicationObject();
  ZV_RECORD_SLOTS(ZV_GECOMMUNICATION_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};
ZV_LAYOUT_OBJECT(GeUrlsObject, kGeUrlsLayout, ZV_GEURLS_FIELDS)
ZV_LAYOUT_OBJECT(GeCurrencyLinkObject, kGeCurrencyLinkLayout, ZV_GECURRENCYLINK_FIELDS)

extern const TzvTableClassInfo k_TTableGECommunicationClass;
extern const TzvTableClassInfo k_TTableGeURLsClass;
extern const TzvTableClassInfo k_TTableGeCurrencyLinkClass;

// A communication with a party (member type 1: customers, 11: members). A new entry takes the
// working party, now, the logged-on user's employee and the first type, status, property, result
// and reason of the communication lookup tables. The calculated DateInput and TimeInput edit the
// two parts of Date. Index 1 is (MemberType, Member, SequenceNumber), the sequence-number index; 2
// (MemberType, Member, Date), 3 Date. Used on the thread of its database.
class _TTableGECommunication : public TzvRecordTable<GECommunicationObject> {
public:
  static constexpr int kByMemberTypeMemberSequenceNumber = 1;

  explicit _TTableGECommunication(TzvDatabase* database = nullptr);
  ~_TTableGECommunication() override;
  // The person columns (no prefix) of the row's party.
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  // The party the table works for; set before opening.
  uint8_t MemberType = 0;
  std::string WorkingMember;
  // The employee of the logged-on user, set at open.
  std::string WorkingEmployeeNumber;

protected:
  void InternalOpen() override;
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  void SetViewId();
  std::unique_ptr<TCRMPerson> fCRMPerson;
  TzvField* fDateInput = nullptr;
  TzvField* fTimeInput = nullptr;
  bool fSyncingDate = false;
};

// A web-service address. Index 1 is (URLType, URL). Every open makes sure the 21 services the
// system talks to are listed (of type 1), leaving rows already there as they are. Their host names
// are company settings ("GEURLS-HOST-1" .. "-21", control strings by key) with the shipped names
// as defaults; nothing here connects.
class _TTableGeURLs : public TzvRecordTable<GeUrlsObject> {
public:
  static constexpr int kByURLTypeURL = 1;

  explicit _TTableGeURLs(TzvDatabase* database = nullptr);
  // The type new rows take; the type field is hidden for the telnet list.
  int32_t UrlType = 0;
  // Inserts a row of that type and address unless one is there.
  void CreateUrlIfNotExists(int32_t urlType, const std::string& url, const std::string& description,
                            int32_t port, int32_t portName);
  // The number of services seeded at open.
  static constexpr int kSeededServices = 21;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoAfterOpen() override;
};

// A currency link. Index 1 is CurrencyCode, 2 (CurrencyLinkType, CurrencyCode): one link per type
// and currency. The calculated Description names the currency.
class _TTableGeCurrencyLink : public TzvRecordTable<GeCurrencyLinkObject> {
public:
  static constexpr int kByCurrencyLinkTypeCurrencyCode = 2;

  explicit _TTableGeCurrencyLink(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  // A validated link is written under a lock of its type and currency, its rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when another link of the type and currency is stored now, else empty.
  std::string TakenRefusal();
};

}  // namespace zv
