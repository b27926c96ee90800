// The small registers around the vendor file: a vendor's contacts, vendor groups and the
// publishers that stand for a vendor.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/party_fields.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APCONTACT_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Vendor, idtZString, 13)                  \
  F(Number, idtZString, 13)                  \
  ZV_CONTACT_PERSON_FIELDS(F)                \
  F(Filler, idtByte, 117)

#define ZV_APGROUP_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(GroupId, idtZString, 7)                  \
  F(Description, idtZString, 31)             \
  F(Filler, idtByte, 30)

#define ZV_APPUBLISHER_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Number, idtZString, 13)                  \
  F(Vendor, idtZString, 13)                  \
  F(Description, idtZString, 81)             \
  F(Filler, idtByte, 145)

extern const TzvTableLayout kAPContactLayout;    // APCONTCT, table id 8710, 787 bytes
extern const TzvTableLayout kAPGroupLayout;      // APGROUPS, table id 8705, 170 bytes
extern const TzvTableLayout kAPPublisherLayout;  // APPUBL, table id 8732, 354 bytes

ZV_LAYOUT_OBJECT(APContactObject, kAPContactLayout, ZV_APCONTACT_FIELDS)
ZV_LAYOUT_OBJECT(APGroupObject, kAPGroupLayout, ZV_APGROUP_FIELDS)
ZV_LAYOUT_OBJECT(APPublisherObject, kAPPublisherLayout, ZV_APPUBLISHER_FIELDS)

extern const TzvTableClassInfo k_TTableAPContactClass;
extern const TzvTableClassInfo k_TTableAPGroupClass;
extern const TzvTableClassInfo k_TTableAPPublisherClass;

// Vendor contacts ("APCONTCT.DAT"), index 1 (Vendor, Number); Vendor is right-justified; keeps
// default records. A contact needs an existing vendor, a number that vendor does not give another
// contact (index 1 is unique: two users adding one number at once meet it at the write) and known
// post, country and job-title codes.
class _TTableAPContact : public TzvRecordTable<APContactObject> {
public:
  static constexpr int kByVendorNumber = 1;

  explicit _TTableAPContact(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Vendor groups ("APGROUPS.DAT"), index 1 GroupId; a group needs its code.
class _TTableAPGroup : public TzvRecordTable<APGroupObject> {
public:
  explicit _TTableAPGroup(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Publishers ("APPUBL.DAT"), index 1 Number, 3 Vendor; a publisher names an existing vendor.
class _TTableAPPublisher : public TzvRecordTable<APPublisherObject> {
public:
  explicit _TTableAPPublisher(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
