// Memo documents as document heads and lines, in the company's store and the installation's shared
// one: line numbers and counters, a line and its head written in one transaction, and a head whose
// post never walks its lines.
#include "tables/base/memo_document.h"

#include <gtest/gtest.h>

#include "document_fixture.h"
#include "tables/ge/memo_documents.h"
#include "tables/system/memo_documents.h"

namespace zv::testing {
namespace {

// A memo line that counts the refreshes a head asks of its existing lines.
template <class Line>
class CountingLine : public Line {
public:
  CountingLine(TzvDatabase* db, int* refreshes) : Line(db), fRefreshes(refreshes) {}
  void RefreshLineFields(_BaseHeadTable& head) override {
    if (this->State() == dsEdit && fRefreshes) ++*fRefreshes;
    Line::RefreshLineFields(head);
  }

private:
  int* fRefreshes;
};

struct Store {
  const char* name;
  TzvTableClass headClass;
  std::unique_ptr<_TTableBaseMemoLine> (*makeLine)(TzvDatabase*, int*);
};

template <class Line>
std::unique_ptr<_TTableBaseMemoLine> MakeLine(TzvDatabase* db, int* refreshes) {
  return std::make_unique<CountingLine<Line>>(db, refreshes);
}

const Store kStores[] = {
    {"company", &k_TTableGeMemoHeadClass, &MakeLine<_TTableGeMemoLine>},
    {"common", &k_TTableMemoHeadClass, &MakeLine<_TTableMemoLine>},
};

class MemoDocumentTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The shared store lies in the COMMON folder's country subfolder.
    db_->Close();
    db_->SetCountryDependentCode("IS");
    db_->Open();
  }

  std::unique_ptr<_TTableBaseMemoHead> Head(const Store& s) {
    std::unique_ptr<TzvTable> t = s.headClass->Create();
    t->SetDatabase(db_.get());
    t->Open();
    return std::unique_ptr<_TTableBaseMemoHead>(static_cast<_TTableBaseMemoHead*>(t.release()));
  }
  std::unique_ptr<_TTableBaseMemoLine> Line(const Store& s, int* refreshes = nullptr) {
    std::unique_ptr<_TTableBaseMemoLine> l = s.makeLine(db_.get(), refreshes);
    l->Open();
    return l;
  }
  static void AddLine(_TTableBaseMemoLine& l, int32_t sequence, const std::string& content) {
    l.Insert();
    l.Obj().SequenceNumber->SetAsInteger(sequence);
    l.Obj().TheMemo->SetBlobData(content.data(), static_cast<int>(content.size()));
    l.Post();
  }
  // The head's counters as a fresh table reads them: (LineCounter, LineNextSeqNumber).
  std::pair<int32_t, uint32_t> StoredCounters(const Store& s, int32_t headId) {
    std::unique_ptr<_TTableBaseMemoHead> h = Head(s);
    h->SetIndexNumber(0);
    EXPECT_TRUE(h->Findkey({Variant(headId)}));
    return {h->Obj().LineCounter->AsInteger(), h->LineNextSeqNumber()};
  }
};

TEST_F(MemoDocumentTest, LinesAreNumberedAndCountedByTheirHead) {
  for (const Store& s : kStores) {
    SCOPED_TRACE(s.name);
    std::unique_ptr<_TTableBaseMemoHead> h = Head(s);
    std::unique_ptr<_TTableBaseMemoLine> l = Line(s);
    h->Insert();
    h->Obj().IDString->SetAsString("skjal.txt");
    h->Post();
    const int32_t headId = h->Obj().RecordId->AsInteger();
    EXPECT_EQ(h->LineNextSeqNumber(), 1u);
    h->ActiveDetail(l.get());
    h->SetDetailRange(false);

    for (int32_t i = 1; i <= 3; ++i) AddLine(*l, i, "hluti " + std::to_string(i));
    EXPECT_EQ(l->Obj().HeadId->AsInteger(), headId);
    EXPECT_EQ(l->LineFixedSeqNumber(), 3u);
    EXPECT_EQ(StoredCounters(s, headId), (std::pair<int32_t, uint32_t>{3, 4}));

    // A deleted line lowers the count; its number is never handed out again.
    l->First();
    l->Delete();
    AddLine(*l, 4, "hluti 4");
    EXPECT_EQ(l->LineFixedSeqNumber(), 4u);
    EXPECT_EQ(StoredCounters(s, headId), (std::pair<int32_t, uint32_t>{3, 5}));

    // A line that cannot be written takes its head's counters back with it.
    EXPECT_ANY_THROW(AddLine(*l, 2, "sama röð"));
    l->Cancel();
    EXPECT_EQ(StoredCounters(s, headId), (std::pair<int32_t, uint32_t>{3, 5}));
    h->Refresh();
    EXPECT_EQ(h->Obj().LineCounter->AsInteger(), 3);
    AddLine(*l, 5, "hluti 5");
    EXPECT_EQ(StoredCounters(s, headId), (std::pair<int32_t, uint32_t>{4, 6}));
  }
}

TEST_F(MemoDocumentTest, PostingAnEditedHeadLeavesItsLinesAlone) {
  for (const Store& s : kStores) {
    SCOPED_TRACE(s.name);
    int refreshes = 0;
    std::unique_ptr<_TTableBaseMemoHead> h = Head(s);
    std::unique_ptr<_TTableBaseMemoLine> l = Line(s, &refreshes);
    h->Insert();
    h->Obj().IDString->SetAsString("mynd.png");
    h->Post();
    h->ActiveDetail(l.get());
    h->SetDetailRange(false);
    AddLine(*l, 1, "a");
    AddLine(*l, 2, "b");

    h->Edit();
    h->Obj().Text->SetAsString("Ný lýsing");
    h->Post();
    EXPECT_EQ(refreshes, 0);
    h->RefreshDetail();  // what the post would have done
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(StoredCounters(s, h->Obj().RecordId->AsInteger()), (std::pair<int32_t, uint32_t>{2, 3}));

    // Deleting the head takes its lines with it.
    const int32_t headId = h->Obj().RecordId->AsInteger();
    h->Delete();
    std::unique_ptr<_TTableBaseMemoLine> fresh = Line(s);
    fresh->SetRange({Variant(headId)}, {Variant(headId)});
    fresh->First();
    EXPECT_TRUE(fresh->Eof());
  }
}

}  // namespace
}  // namespace zv::testing
