// Writes through the tables, so that person rows, sample counts and links agree.
#include "tools/install/demo/ar/crm_lists_and_prospects.h"

#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_numbers.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_campaign.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_services.h"
#include "tables/ge/memo_services.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Inserts one row through a table of its own: fill sets the fields between Insert and Post, and
// the record id is read after Post from the row the table still stands on. Callers that hang other
// rows on the new one, such as a memo or attribute lines, use the id; the others drop it.
template <class T, class Fill>
int32_t Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

// Campaign types are written before the campaigns that name them (NET and POST), and the group
// codes STOR, SMA and EINST are the ones FillProspects puts on its prospects.
void FillLists(TzvDefaultDatabase& db) {
  for (auto [code, description] : {std::pair{"STOR", "Stórfyrirtæki"}, std::pair{"SMA", "Smáfyrirtæki"},
                                   std::pair{"EINST", "Einstaklingar"}})
    Write<_TTableCRGroup>(db, [&](CRGroupObject& o) {
      o.GroupId->SetAsString(code);
      o.Description->SetAsString(description);
    });
  for (auto [code, description] : {std::pair{"POST", "Bréfapóstur"}, std::pair{"NET", "Tölvupóstur"}})
    Write<_TTableCRCampaignType>(db, [&](CRCampaignTypeObject& o) {
      o.Number->SetAsString(code);
      o.Description->SetAsString(description);
    });
  struct Campaign {
    const char* Id;
    const char* Description;
    const char* Type;
    int StartMonth;
    double Cost;
  };
  for (const Campaign& c : {Campaign{"VOR26", "Vortilboð 2026", "NET", 3, 150000},
                            Campaign{"HAUST26", "Haustkynning 2026", "POST", 9, 420000}})
    Write<_TTableCRCampaign>(db, [&](CRCampaignObject& o) {
      o.CampaignId->SetAsString(c.Id);
      o.Description->SetAsString(c.Description);
      o.ShortDescription->SetAsString(c.Id);
      o.IsActive->SetAsBoolean(true);
      o.CampaignType->SetAsString(c.Type);
      // A campaign runs from the first of its start month to the 28th two months later: start
      // month 9 gives 1 September to 28 November 2026. Day 28 exists in every month, but a start
      // month above 10 would push the end month past 12.
      o.StartDate->SetAsDateTime(EncodeDate(2026, c.StartMonth, 1));
      o.EndDate->SetAsDateTime(EncodeDate(2026, c.StartMonth + 2, 28));
      o.EstimatedCostAmount->SetAsFloat(c.Cost);
      // Four times the cost, so 150000 gives an estimated revenue of 600000.
      o.EstimatedRevenue->SetAsFloat(c.Cost * 4);
      o.Purpose->SetAsString("Nýir viðskiptavinir");
    });
}

// One prospect with its contacts. Group is a code from FillLists and goes into the Tag field; with
// an empty Contacts list no contact rows are written.
struct Prospect {
  const char* Number;
  const char* Name;
  const char* Address;
  const char* ZipCode;
  const char* Phone;
  const char* Group;
  std::vector<const char*> Contacts;
};

// Takes the next customer number before the first prospect is written and throws if it is not
// 10001, so a numbering that starts elsewhere stops the fill here. It relies on the numbering
// settings that FillReceivablesCompany stores for the first company.
void FillProspects(TzvDefaultDatabase& db) {
  const Prospect prospects[] = {
      {kDemoProspectOnNextCustomer, "Bakarí Jóns ehf.", "Bankastræti 2", "101", "5512345", "SMA", {"Jón Bakari"}},
      {kDemoCrmProspect, "Hafið hf.", "Grandagarði 8", "101", "5101100", "STOR", {"Sólveig Ásgeirsdóttir", "Kári Pétursson"}},
      {"20002", "Norðurljós slf.", "Glerárgötu 30", "600", "4611200", "SMA", {"Birna Hauksdóttir"}},
      {"20003", "Margrét Einarsdóttir", "Hringbraut 50", "107", "8621234", "EINST", {}},
      {"20004", "Vélaverk ehf.", "Smiðjuvegi 4", "200", "5643210", "SMA", {"Óli Vélstjóri", "Dísa Bókari"}},
      {"20005", "Páll Ragnarsson", "Austurvegi 12", "800", "8991122", "EINST", {}},
      {"20006", "Ferðir og fjöll ehf.", "Laugavegi 100", "105", "5524000", "SMA", {"Hrafn Leiðsögumaður"}},
      {"20007", "Kolbrún Davíðsdóttir", "Vesturgötu 3", "101", "6945566", "EINST", {}},
      {"20008", "Orkubú Austurlands", "Tjarnarbraut 19", "700", "4701000", "STOR", {"Ragna Verkfræðingur"}},
      {"20009", "Grænmeti og ávextir ehf.", "Fiskislóð 31", "101", "5881010", "SMA", {"Tómas Innkaupastjóri"}},
  };
  // Prospects and customers share one number space: the prospect on a customer number takes it
  // from the company's customer numbering, so that the next new customer gets the one after it.
  if (_BOff_(GetNextArCustomerNumber(db)) != kDemoProspectOnNextCustomer)
    throw Exception("Númeraröð viðskiptavina í sýnigögnunum stendur ekki á undan fyrsta mögulega viðskiptavininum.");
  for (const Prospect& p : prospects) {
    const int32_t id = Write<_TTableCRProspect>(db, [&](CRProspectObject& o) {
      o.IdNumber->SetAsString(p.Number);
      o.FullName->SetAsString(p.Name);
      o.Address1->SetAsString(p.Address);
      o.ZipCode->SetAsString(p.ZipCode);
      o.WorkPhone->SetAsString(p.Phone);
      o.Tag->SetAsString(p.Group);
    });
    // Contact numbers start again at 1 for each prospect, so Kári Pétursson is contact 2 of
    // prospect 20001. The count goes up inside the fill function, which Write calls once per row.
    int n = 0;
    for (const char* contact : p.Contacts)
      Write<_TTableCRContact>(db, [&](CRContactObject& o) {
        o.Prospect->SetAsString(p.Number);
        o.Number->SetAsString(std::to_string(++n));
        o.Name->SetAsString(contact);
        o.Phone->SetAsString(p.Phone);
      });
    // Compared as a std::string, since == on two const char* would compare addresses and not text.
    // The memo hangs on the record id that Write returned, not on the prospect's number.
    if (std::string(p.Number) == kDemoCrmProspect)
      InsertUpdateGeMemo(db, IDTABLECRMPROSPECTS, id, 0, 0, "Vill tilboð í vörulínuna fyrir haustið.", 0);
  }
}

// Attributes of the text, integer and date types, each value held by prospects and customers.
void FillAttributes(TzvDefaultDatabase& db) {
  // Type is 0 for text, 1 for whole numbers and 3 for dates. It is stored on the head and also
  // passed along with each value, so the Variants in Values have to be of the matching kind.
  struct Attribute {
    const char* Code;
    const char* Description;
    int32_t Type;
    std::vector<Variant> Values;
  };
  const Attribute attributes[] = {
      {kDemoCrmTextAttribute, "Áhugasvið", 0, {Variant("Ferðalög"), Variant("Matur"), Variant("Tækni")}},
      {"STARFSM", "Fjöldi starfsmanna", 1, {Variant(5), Variant(25), Variant(100)}},
      {"SAMBAND", "Fyrsta samband", 3, {Variant::OfDate(EncodeDate(2025, 11, 3)), Variant::OfDate(EncodeDate(2026, 1, 15))}},
  };
  // Each pair is a link type, kept as text and turned into a number below, and a number within it:
  // 0 for a prospect, 1 for a customer.
  const char* holders[][2] = {{"0", kDemoCrmProspect}, {"0", "20002"}, {"1", "2107772029"}, {"1", "2512562099"}};
  // Runs on across the attributes instead of starting again, so that the holders get differing
  // values. With four holders, the first attribute's three values go out as 0, 1, 2, 0, the
  // second's as 1, 2, 0, 1, and the third's two values as 0, 1, 0, 1.
  size_t next = 0;
  for (const Attribute& a : attributes) {
    const int32_t head = Write<_TTableCRAttributeHead>(db, [&](CRAttributeHeadObject& o) {
      o.Attribute->SetAsString(a.Code);
      o.Description->SetAsString(a.Description);
      o.AttributeTypeInput->SetAsInteger(a.Type);
    });
    // The line ids in the order of Values, each read after its Post, so that the links below can
    // point at a line by its position.
    std::vector<int32_t> lineIds;
    _TTableCRAttributeLine lines(&db);
    lines.Open();
    for (const Variant& v : a.Values) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(head);
      CRAttributePossibleValueSetValue(lines, a.Type, v);
      lines.Post();
      lineIds.push_back(lines.Obj().LineId->AsInteger());
    }
    for (const auto& holder : holders) {
      const int32_t lineId = lineIds[next++ % lineIds.size()];
      Write<_TTableCRAttributeLink>(db, [&](CRAttributelinkObject& o) {
        o.CRMLinkType->SetAsInteger(std::stoi(holder[0]));
        o.CRMNumber->SetAsString(holder[1]);
        o.HeadId->SetAsInteger(head);
        o.LineId->SetAsInteger(lineId);
      });
    }
  }
}

void FillSamples(TzvDefaultDatabase& db) {
  // The type codes are those of the attribute links: 0 for a prospect and 1 for a customer.
  auto item = [](int32_t type, const char* number) { return TSampleItem{.Number = number, .NumberType = type}; };
  const TSampleCollection spring{kDemoCrmSpringSample, "Vortilboð til fyrirtækja",
                                 {item(0, kDemoCrmProspect), item(0, "20002"), item(0, "20004"), item(1, "2107772029")}};
  const TSampleCollection autumn{kDemoCrmAutumnSample, "Haustkynning",
                                 {item(0, "20006"), item(0, "20009"), item(1, "2512562099")}};
  // Both samples are made before their log entries are written.
  for (const TSampleCollection* c : {&spring, &autumn}) MakeCRMSample(db, c);
  CreateSampleLog(db, spring, true, "Vortilboð sent í tölvupósti");
  CreateSampleLog(db, autumn, false, "Kynningarbréf sent");
}

}  // namespace

// Does nothing except for the first company. The order matters: prospects carry group codes from
// FillLists, and attribute links and samples name prospects from FillProspects. The customers they
// name come from FillReceivablesCompany.
void FillCrmCompany(TzvDemoContext& context) {
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  FillLists(db);
  FillProspects(db);
  FillAttributes(db);
  FillSamples(db);
}

}  // namespace zv
