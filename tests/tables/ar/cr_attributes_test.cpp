// CRM attributes: one value per attribute and type, values deleted with the links that hold
// them, an attribute deleted with all its values and links however it is reached, the link's
// columns read from its attribute and value, and the lookups and database operations over them.
#include "tables/ar/cr_attributes.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/date_time.h"
#include "lookups/crm_lookups.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_services.h"
#include "tests/tables/ar/crm_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// These tests build attributes, values and links through the helpers below, then check what the
// value rules, deletes, tied tables and lookups do with them. Each helper opens its own table
// object and posts before it returns, so a table opened later in the test finds the rows in place.
// The order of calls matters: the head's id goes into its values, and a value's LineId, which
// LineIdOf looks up, goes into the links. Results are mostly read as row counts, so every test
// accounts for all the rows it added.
class CRAttributes : public CrmTest {
protected:
  // An attribute of the input type with one value per text given (read by that type).
  int32_t AddAttribute(const std::string& code, int32_t type, const std::vector<std::string>& values) {
    const int32_t head = Add<_TTableCRAttributeHead>(
        {{"Attribute", code}, {"Description", code + " lýsing"}, {"AttributeTypeInput", std::to_string(type)}});
    for (const std::string& v : values) AddValue(head, type, v);
    return head;
  }
  void AddValue(int32_t head, int32_t type, const std::string& value) {
    _TTableCRAttributeLine t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    // The input type picks the field that receives the text. It is not read back from the head, so
    // callers must pass the type the head was made with.
    CRAttributeValueField(t, type)->SetAsString(value);
    t.Obj().Description->SetAsString("Gildið " + value);
    t.Post();
  }
  // Walks the value rows and answers the first whose head and text both match, or 0 when none
  // does. A misspelt value in a test therefore gives a link with LineId 0, not an error here.
  int32_t LineIdOf(int32_t head, int32_t type, const std::string& value) {
    _TTableCRAttributeLine t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().HeadId->AsInteger() == head && CRAttributeValueText(t, type) == value) return t.Obj().LineId->AsInteger();
    return 0;
  }
  // The ids are passed on as given, which lets tests make links to a value or an attribute that
  // does not exist.
  void AddLink(int32_t kind, const std::string& number, int32_t head, int32_t lineId) {
    Add<_TTableCRAttributeLink>({{"CRMLinkType", std::to_string(kind)}, {"CRMNumber", number},
                                 {"HeadId", std::to_string(head)}, {"LineId", std::to_string(lineId)}});
  }
};

TEST_F(CRAttributes, AValueStandsOncePerAttributeOfItsType) {
  const int32_t colour = AddAttribute("LITUR", 0, {"Rauður"});
  // Has no values, so "Rauður" can be tried under a second head while LITUR already holds it.
  const int32_t size = AddAttribute("STÆRÐ", 0, {});
  const int32_t count = AddAttribute("FJÖLDI", 1, {"7"});
  struct Case {
    const char* What;
    int32_t Head;
    int32_t Type;
    const char* Value;
    bool Refused;
  };
  const Case cases[] = {
      {"the same text under the same attribute", colour, 0, "Rauður", true},
      {"the same text under another attribute", size, 0, "Rauður", false},
      {"the same number under an integer attribute", count, 1, "7", true},
      {"another number", count, 1, "8", false},
  };
  _TTableCRAttributeLine t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    t.Obj().HeadId->SetAsInteger(c.Head);
    CRAttributeValueField(t, c.Type)->SetAsString(c.Value);
    // The rules are run on the unposted row, so a refusal shows up as a message and a marked
    // field.
    const BrokenRules broken = CheckRules(t);
    EXPECT_EQ(broken.Has("Þegar er til stak með þessu gildi."), c.Refused) << c.What;
    if (c.Refused) {
      // The marked field depends on the type as well: the text case and the integer case must each
      // mark the field their value was typed into.
      EXPECT_EQ(broken.Marked, CRAttributeValueField(t, c.Type)->FieldName()) << c.What;
    }
    // Nothing is posted, so the cases stay independent: the accepted "Rauður" under STÆRÐ and the
    // 8 under FJÖLDI never reach the table.
    t.Cancel();
  }
  // The row itself holds the value it is edited with.
  t.SetIndexNumber(2);
  // Key 2 is searched by head id and then text, so the head has to come first in the list.
  ASSERT_TRUE(t.Findkey({Variant(colour), Variant("Rauður")}));
  t.Edit();
  t.Obj().Description->SetAsString("Rautt");
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Post();
  // Values get ids of their own for life.
  EXPECT_NE(LineIdOf(colour, 0, "Rauður"), LineIdOf(count, 1, "7"));
}

TEST_F(CRAttributes, DeletingAValueDeletesTheLinksThatHoldIt) {
  const int32_t colour = AddAttribute("LITUR", 0, {"Rauður", "Blár"});
  const int32_t red = LineIdOf(colour, 0, "Rauður");
  AddLink(0, "100", colour, red);
  AddLink(1, "200", colour, red);
  // The link that must survive: it has the same attribute as the other two but another value.
  // Deleting "Rauður" takes two of the three links and one of the two values.
  AddLink(1, "201", colour, LineIdOf(colour, 0, "Blár"));
  _TTableCRAttributeLine t(db_.get());
  t.Open();
  // Key 1 finds a value by its line id alone, without the head.
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(red)}));
  t.Delete();
  EXPECT_EQ(Count<_TTableCRAttributeLine>(), 1);
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 1);
}

// An attribute deleted from any screen leaves neither values nor links behind; a link table tied
// to the head shows exactly the head's links.
TEST_F(CRAttributes, AnAttributeGoesWithAllItsValuesAndLinks) {
  const int32_t colour = AddAttribute("LITUR", 0, {"Rauður", "Blár"});
  const int32_t size = AddAttribute("STÆRÐ", 0, {"Stór"});
  AddLink(1, "200", colour, LineIdOf(colour, 0, "Rauður"));
  // No value row leads to this link, so it disappears only if the delete also goes by the head's
  // id and not just through the values.
  AddLink(1, "201", colour, 0);  // a link whose value is gone
  AddLink(1, "200", size, LineIdOf(size, 0, "Stór"));
  {
    _TTableCRAttributeHead heads(db_.get());
    heads.Open();
    heads.SetIndexNumber(1);
    ASSERT_TRUE(heads.Findkey({Variant("LITUR")}));
    heads.Delete();  // no detail table is linked
  }
  // Three values and three links were added; LITUR takes two of each, and those of STÆRÐ stay.
  EXPECT_EQ(Count<_TTableCRAttributeLine>(), 1);
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 1);
  // With false as the last argument a missing attribute answers 0 and does not throw.
  EXPECT_EQ(CRAttributePossibleValueExists(*db_, "LITUR", Variant("Rauður"), false), 0);

  _TTableCRAttributeHead heads(db_.get());
  heads.Open();
  _TTableCRAttributeLink links(db_.get());
  links.Open();
  // The tie is made before the head is found, so the links have to follow the head as it moves.
  links.LinkMaster(&heads);
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({Variant("STÆRÐ")}));
  // Counted because the check inside the loop would also pass if the tied table showed no rows at
  // all.
  int shown = 0;
  for (links.First(); !links.Eof(); links.Next(), ++shown) EXPECT_EQ(links.Obj().HeadId->AsInteger(), size);
  EXPECT_EQ(shown, 1);
  // The same delete as before, now with a detail table tied to the head; it must clear the rows
  // just the same.
  heads.Delete();
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 0);
  EXPECT_EQ(Count<_TTableCRAttributeLine>(), 0);
}

TEST_F(CRAttributes, ALinkShowsItsAttributeAndValueAndNothingWhenThoseAreGone) {
  const int32_t born = AddAttribute("DAGS", 3, {});
  _TTableCRAttributeLine values(db_.get());
  values.Open();
  values.Insert();
  values.Obj().HeadId->SetAsInteger(born);
  CRAttributePossibleValueSetValue(values, 3, Variant::OfDate(EncodeDate(2024, 5, 17)));
  values.Post();
  EXPECT_EQ(CRAttributePossibleValueGetValue(values, 3).ToDouble(), EncodeDate(2024, 5, 17));
  // The line id is read from the table after its post, while it still stands on the new row.
  AddLink(1, "200", born, values.Obj().LineId->AsInteger());
  // Neither a head nor a value has the id 999, so the columns read through this link have nothing
  // to show.
  AddLink(1, "201", 999, 999);
  _TTableCRAttributeLink links(db_.get());
  links.Open();
  // The checks below need the DAGS link first and the link to nothing second, and they rely on key
  // 4 for that order.
  links.SetIndexNumber(4);
  links.First();
  EXPECT_EQ(links.FieldByNameZv("Attribute")->AsString(), "DAGS");
  EXPECT_EQ(links.FieldByNameZv("AttributeDescription")->AsString(), "DAGS lýsing");
  EXPECT_EQ(links.FieldByNameZv("AttributeAttributeTypeInput")->AsInteger(), 3);
  EXPECT_TRUE(links.FieldByNameZv("AttributeIsActive")->AsBoolean());
  // Compared with the text of the date field itself, so the test does not fix a date format.
  EXPECT_EQ(links.FieldByNameZv("AttributeValue")->AsString(), values.Obj().ValueDate->AsString());
  links.Next();
  EXPECT_EQ(links.FieldByNameZv("Attribute")->AsString(), "");
  EXPECT_EQ(links.FieldByNameZv("AttributeValue")->AsString(), "");
}

TEST_F(CRAttributes, PossibleValueLookupAnswersTheRowOrSaysWhatIsMissing) {
  AddAttribute("7", 0, {"Rautt"});
  AddAttribute("D", 3, {});
  // Input type 9 can be stored on a head, but the lookup has no index for it. This attribute
  // serves the two checks for that refusal.
  AddAttribute("X", 9, {});
  EXPECT_NE(CRAttributePossibleValueExists(*db_, "7", Variant("Rautt"), true), 0);
  EXPECT_EQ(CRAttributePossibleValueExists(*db_, "8", Variant("Rautt"), false), 0);
  struct Case {
    const char* Number;
    Variant Value;
    const char* Message;
  };
  // The message depends on how far the lookup gets: a missing attribute is named alone, a missing
  // value is named with its attribute, and a date is written day first, so 2 January 2024 reads
  // 02.01.2024.
  const Case cases[] = {
      {"7", Variant("12"), "Textagildi \"12\" er ekki til. fyrir eiginleika \"7\""},
      {"D", Variant::OfDate(EncodeDate(2024, 1, 2)), "Dagsetning \"02.01.2024\" er ekki til. fyrir eiginleika \"D\""},
      {"8", Variant("12"), "Eiginleiki \"8\" er ekki til."},
      {"X", Variant("12"), "No index for CRAttributeInputType 9"},
  };
  for (const Case& c : cases) {
    try {
      CRAttributePossibleValueExists(*db_, c.Number, c.Value, true);
      // Reached only when the lookup returns normally, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  // Passing false silences a missing attribute or value, but an input type without an index still
  // throws.
  EXPECT_THROW(CRAttributePossibleValueExists(*db_, "X", Variant("12"), false), Exception);
  EXPECT_EQ(CRAttributePossibleValueIndex(2), 4);
}

TEST_F(CRAttributes, DatabaseDeletesTakeOneAttributeOrOneParty) {
  const int32_t colour = AddAttribute("LITUR", 0, {"Rauður"});
  const int32_t size = AddAttribute("STÆRÐ", 0, {"Stór"});
  AddLink(0, "100", colour, LineIdOf(colour, 0, "Rauður"));
  AddLink(0, "100", size, LineIdOf(size, 0, "Stór"));
  // The same number under another link kind. It must outlive the last delete, because a party is
  // the kind and the number together.
  AddLink(1, "100", size, LineIdOf(size, 0, "Stór"));
  DeleteCRAttribute(*db_, 4711);  // none such: nothing changes
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 3);
  DeleteCRAttribute(*db_, colour);
  EXPECT_EQ(Count<_TTableCRAttributeHead>(), 1);
  EXPECT_EQ(Count<_TTableCRAttributeLine>(), 1);
  // The link of LITUR is gone and both links of STÆRÐ remain; deleting party 0 "100" then leaves
  // only the one of kind 1.
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 2);
  DeleteCRAttributeLink(*db_, 0, "100");
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 1);
}

}  // namespace
}  // namespace zv::testing
