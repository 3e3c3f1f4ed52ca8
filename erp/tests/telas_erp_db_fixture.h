// The fixture of the ERP screen tests on the database: the fixture of common/ with the ERP's
// screens registered in a registry of the test's own (and the ERP tables, beside the shared
// schema, that the test names in Extras()).
#pragma once

#include <string>
#include <vector>

#include "common/tests/cad_db_fixture.h"
#include "erp/telas_erp.h"
#include "platform/ui/telas.h"

namespace qvtest {

class TTelasErpDbTest : public TCadDbTest {
protected:
  // Scripts under erp/tests/dados run after the shared schema.
  virtual std::vector<std::string> Extras() const { return {}; }
  std::vector<std::string> SchemaFiles() const override {
    std::vector<std::string> f = ErpSchemaFiles();
    for (const std::string& e : Extras()) f.push_back("erp/tests/dados/" + e);
    return f;
  }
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
