// The contacts of a CRM prospect: the people to talk to at a prospect. They lie as the customer's
// contacts do, so that a prospect made a customer takes them along field by field.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/party_fields.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CRCONTACT_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Prospect, idtZString, 13)                    \
  F(Number, idtZString, 13)                      \
  ZV_CONTACT_PERSON_FIELDS(F)

extern const TzvTableLayout kCRContactLayout;  // CRCONTCT, table id 11273, 787 bytes

ZV_LAYOUT_OBJECT(CRContactObject, kCRContactLayout, ZV_CRCONTACT_FIELDS)

extern const TzvTableClassInfo k_TTableCRContactClass;

// "CRCONTCT.DAT": index 1 (Prospect, Number); Prospect is right-justified. A contact needs an
// existing prospect and a number the prospect has no contact under yet (all broken rules raised
// together). Deleting a contact deletes its memos in the same transaction.
class _TTableCRContact : public TzvRecordTable<CRContactObject> {
public:
  static constexpr int kByProspectNumber = 1;

  explicit _TTableCRContact(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  void InternalDelete() override;
};

}  // namespace zv
