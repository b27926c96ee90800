// The contacts of a CRM prospect: the people to talk to at a prospect. They lie as the customer's
// contacts do, so that a prospect made a customer takes them along field by field.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CRCONTACT_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Prospect, idtZString, 13)                    \
  F(Number, idtZString, 13)                      \
  F(Name, idtZString, 31)                        \
  F(Title, idtZString, 21)                       \
  F(Address1, idtZString, 31)                    \
  F(Address2, idtZString, 31)                    \
  F(Address3, idtZString, 31)                    \
  F(ZipCode, idtZString, 11)                     \
  F(City, idtZString, 31)                        \
  F(CountryCode, idtZString, 3)                  \
  F(Department, idtZString, 31)                  \
  F(SSNumber, idtZString, 11)                    \
  F(Phone, idtZString, 21)                       \
  F(PhoneLocal, idtZString, 21)                  \
  F(PhoneMobile, idtZString, 21)                 \
  F(Fax, idtZString, 21)                         \
  F(Email, idtZString, 101)                      \
  F(URL, idtZString, 101)                        \
  F(Telex, idtZString, 21)                       \
  F(JobTitleCode, idtZString, 3)

extern const TzvTableLayout kCRContactLayout;  // CRCONTCT, table id 11273, 787 bytes

ZV_LAYOUT_OBJECT(CRContactObject, kCRContactLayout, ZV_CRCONTACT_FIELDS)

extern const TzvTableClassInfo k_TTableCRContactClass;

// "CRCONTCT.DAT": index 1 (Prospect, Number); Prospect is right-justified. A contact needs an
// existing prospect and a number the prospect has no contact under yet (all broken rules raised
// together). Deleting a contact deletes its memos in the same transaction.
class _TTableCRContact : public TzvRecordTable<CRContactObject> {
public:
  explicit _TTableCRContact(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  void InternalDelete() override;
};

}  // namespace zv
