// The fixture of the ERP screen tests on the database: the fixture of common/ with the ERP's
// screens registered in a registry of the test's own.
#pragma once

#include "common/tests/cad_db_fixture.h"
#include "erp/telas_erp.h"
#include "platform/ui/telas.h"

namespace qvtest {

class TTelasErpDbTest : public TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetTelas(&telas_);
    erp::RegistraTelasErp(telas_);
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    TCadDbTest::TearDown();
  }
  ui::TRegistroTelas telas_;
};

}  // namespace qvtest
