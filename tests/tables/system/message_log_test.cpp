// The SOAP message log on a company: an exchange is one head with its messages as numbered
// lines, and a message that cannot be stored is reported in the event log instead.
#include "tables/system/soap_message_logger.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/system/event_log.h"
#include "tables/system/event_log_services.h"
#include "tables/system/message_log.h"
#include "tests/support/installation/installation_fixture.h"
#include "vocabulary/combo_types.h"

namespace zv {
namespace {

using SOAPMessageLog = test::InstallationTest;

struct Line {
  int32_t head, sequence, type;
  size_t length;
};

std::vector<Line> Lines(TzvDefaultDatabase& db) {
  _TTableSOAPMessageLine t(&db);
  t.Open();
  std::vector<Line> lines;
  for (t.First(); !t.Eof(); t.Next())
    lines.push_back({t.Obj().HeadId->AsInteger(), t.Obj().SequenceNumber->AsInteger(),
                     t.Obj().MessageLineType->AsInteger(), t.Obj().TheMemo->AsString().size()});
  return lines;
}

TEST_F(SOAPMessageLog, ARequestAndItsResponseShareOneHeadAndOneNumbering) {
  TSOAPMessageLogger logger(*db_);
  logger.SaveSOAPMessage(std::string(4500, 'q'), "ISBPaymentSystem", "10.0.0.1", "bank", "agent/1",
                         "GetStatement", _cbWSRequest);
  const int32_t head = logger.LastHeadId();
  ASSERT_NE(head, 0);
  logger.SaveSOAPMessage(std::string(2100, 'r'), "ignored", "", "", "agent/1", "GetStatement",
                         _cbWSResponse);
  EXPECT_EQ(logger.LastHeadId(), 0);

  const std::vector<Line> lines = Lines(*db_);
  const std::vector<std::pair<int32_t, size_t>> expected = {
      {_cbWSRequest, 2000}, {_cbWSRequest, 2000}, {_cbWSRequest, 500},
      {_cbWSResponse, 2000}, {_cbWSResponse, 100}};
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].head, head);
    EXPECT_EQ(lines[i].sequence, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(lines[i].type, expected[i].first);
    EXPECT_EQ(lines[i].length, expected[i].second);
  }
  _TTableSOAPMessageHead heads(db_.get());
  heads.Open();
  heads.First();
  EXPECT_EQ(heads.Obj().WebServiceName->AsString(), "ISBPaymentSystem");
  EXPECT_EQ(heads.Obj().Method->AsString(), "GetStatement");
  EXPECT_EQ(heads.Obj().RemoteAddress->AsString(), "10.0.0.1");
  heads.Next();
  EXPECT_TRUE(heads.Eof()) << "the response opened a head of its own";
}

TEST_F(SOAPMessageLog, ANewRequestStartsItsOwnHeadAtLineOne) {
  TSOAPMessageLogger logger(*db_);
  logger.SaveSOAPMessage("<a/>", "S", "", "", "", "M1", _cbWSRequest);
  const int32_t first = logger.LastHeadId();
  logger.SaveSOAPMessage("<b/>", "S", "", "", "", "M2", _cbWSWSDLRequest);
  EXPECT_NE(logger.LastHeadId(), first);
  EXPECT_EQ(logger.LastSequenceNumber(), 1);
}

// A message holding letters outside the record's code page is logged whole: the letters as XML
// character references, which read back as the letters; it was refused ("Mistókst að skrá SOAP
// skeyti") and the log held no line of it.
TEST_F(SOAPMessageLog, AMessageWithLettersOutsideTheCodePageIsLoggedWhole) {
  TSOAPMessageLogger logger(*db_);
  const std::string message = "<m>\xc5\x81\xc3\xb3" "d\xc5\xba \xe2\x82\xac \xf0\x9f\x98\x80 \xc3\xbe</m>";
  logger.SaveSOAPMessage(message, "S", "", "", "", "M", _cbWSRequest);
  _TTableSOAPMessageLine lines(db_.get());
  lines.Open();
  lines.First();
  ASSERT_FALSE(lines.Eof()) << "the message was not logged";
  const std::string stored = lines.Obj().TheMemo->AsString();
  EXPECT_EQ(stored, "<m>&#x141;\xc3\xb3" "d&#x17A; \xe2\x82\xac &#x1F600; \xc3\xbe</m>");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(stored.data(), stored.size(), pugi::parse_default, pugi::encoding_utf8));
  EXPECT_EQ("<m>" + std::string(doc.child_value("m")) + "</m>", message);
  _TTableGeEventLog log(db_.get());
  log.Open();
  log.First();
  EXPECT_TRUE(log.Eof()) << log.Obj().Text->AsString();
}

TEST_F(SOAPMessageLog, AMessageThatCannotBeStoredIsReportedAndTheCallGoesOn) {
  // Two clients that each begin with a response (no request of their own): both number their
  // lines from 1 under no head, so the second one's line cannot be stored.
  TSOAPMessageLogger first(*db_);
  first.SaveSOAPMessage("<r1/>", "S", "", "", "", "M", _cbWSResponse);
  TSOAPMessageLogger second(*db_);
  EXPECT_NO_THROW(second.SaveSOAPMessage("<r2/>", "S", "", "", "", "M", _cbWSResponse));
  // The report is the first of the event log's rows (a long error text takes several).
  _TTableGeEventLog log(db_.get());
  log.Open();
  log.First();
  ASSERT_FALSE(log.Eof());
  EXPECT_EQ(log.Obj().Text->AsString().rfind("Mistókst að skrá SOAP skeyti\n", 0), 0u);
  EXPECT_EQ(log.Obj().LogMessageType->AsInteger(), _cbzvLogError);
  EXPECT_EQ(Lines(*db_).size(), 1u);
  // The logger still works for the next exchange.
  second.SaveSOAPMessage("<q/>", "S", "", "", "", "M", _cbWSRequest);
  EXPECT_EQ(Lines(*db_).size(), 2u);
}

}  // namespace
}  // namespace zv
