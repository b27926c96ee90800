// Tests on the demo installation's hotel HOT1 through the real hotel service: the company VH of the
// demo (seed 1), the service of its database and the hotel's record id, and a booking found by name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/event_lookups.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

class DemoHotelTest : public test::InstallationTest {
protected:
  DemoHotelTest() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    hotel_ = EMResourceGroupOwnerRecId(*db_, "HOT1", true);
  }
  void TearDown() override {
    service_.reset();
    InstallationTest::TearDown();
  }
  // (number, record id) of the first booking of that name; ("", 0) when there is none.
  std::pair<std::string, int32_t> BookingOf(const std::string& name) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKING));
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByNameZv("Name")->AsString() == name)
        return {t->FieldByNameZv("BookingNumber")->AsString(), t->FieldByNameZv("RecordId")->AsInteger()};
    return {"", 0};
  }

  std::shared_ptr<THotelServiceImpl> service_;
  int32_t hotel_ = 0;
};

}  // namespace zv::testing
