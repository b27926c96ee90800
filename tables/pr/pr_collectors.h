// Collectors: the bodies that collect pension and union contributions for several funds and
// unions, with the web service the contributions are sent to, and the links of funds and unions
// to their collector. The web-service password is a secret: kept as the collectors' own client
// reads it, shown as asterisks, left out of exports and never change-logged.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PRCOLLECTORENTITY_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(EntityType, idtLongInt, 4)              \
  F(Code, idtZString, 11)                   \
  F(CodeLong, idtZString, 21)               \
  F(Name, idtZString, 51)                   \
  F(Address1, idtZString, 41)               \
  F(Address2, idtZString, 41)               \
  F(ZipCode, idtZString, 11)                \
  F(City, idtZString, 31)                   \
  F(SSNumber, idtZString, 11)               \
  F(Phone, idtZString, 21)                  \
  F(Fax, idtZString, 21)                    \
  F(Email, idtZString, 61)                  \
  F(URL, idtZString, 101)                   \
  F(Contact, idtZString, 41)                \
  F(PhoneContact, idtZString, 21)           \
  F(BankNumber, idtZString, 5)              \
  F(BankAccountGroup, idtZString, 3)        \
  F(BankAccount, idtZString, 7)             \
  F(WebServiceAuthenticates, idtBoolean, 1) \
  F(WebServiceActive, idtBoolean, 1)        \
  F(WebServiceUrlSuffix, idtZString, 101)   \
  F(WebServiceUserName, idtZString, 41)     \
  F(WebServicePassword, idtZString, 41)     \
  F(WebServiceUrl, idtZString, 201)         \
  F(CanEdit, idtBoolean, 1)                 \
  F(XmlVersion, idtLongInt, 4)              \
  F(SSLVersion, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRCOLLECTORPENSIONLABOUR_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(CollectorType, idtLongInt, 4)             \
  F(CollectorCode, idtZString, 11)            \
  F(PenLabType, idtLongInt, 4)                \
  F(PenLabCode, idtZString, 11)               \
  F(PenLabName, idtZString, 51)               \
  F(PensionCode, idtZString, 11)              \
  F(LaborCode, idtZString, 11)                \
  F(CollectorCodeLong, idtZString, 21)        \
  F(PenLabCodeLong, idtZString, 21)           \
  F(Filler, idtByte, 20)

extern const TzvTableLayout kPrCollectorEntityLayout;          // PRCOLENT, 10025
extern const TzvTableLayout kPrCollectorPensionLabourLayout;   // PRCOPELA, 10026

// Collectors by (EntityType, Code); links by (CollectorType, CollectorCode, PenLabType, PenLabCode).
constexpr int kPrCollectorByCode = 1;
constexpr int kPrCollectorLinkByCollector = 1;

ZV_LAYOUT_OBJECT(PrCollectorEntityObject, kPrCollectorEntityLayout, ZV_PRCOLLECTORENTITY_FIELDS)
ZV_LAYOUT_OBJECT(PrCollectorPensionLabourObject, kPrCollectorPensionLabourLayout, ZV_PRCOLLECTORPENSIONLABOUR_FIELDS)

extern const TzvTableClassInfo k_TTablePrCollectorEntityClass;
extern const TzvTableClassInfo k_TTablePrCollectorPensionLabourClass;

// The web service's user name and password take no blanks.
class _TTablePrCollectorEntity : public TzvRecordTable<PrCollectorEntityObject> {
public:
  explicit _TTablePrCollectorEntity(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

class _TTablePrCollectorPensionLabour : public TzvRecordTable<PrCollectorPensionLabourObject> {
public:
  explicit _TTablePrCollectorPensionLabour(TzvDatabase* database = nullptr);
};

}  // namespace zv
