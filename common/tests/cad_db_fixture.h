// The fixture of the db tests of common/: a fresh database with every db/schema/*.sql in
// order, the process's TCad with `erp` connected to it, and a scripted user interface.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dados.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_database.h"
#include "tests/support/test_support.h"

namespace qvtest {

class TCadDbTest : public TDatabaseTest {
protected:
  std::vector<std::string> SchemaFiles() const override {
    return qvtest::ErpSchemaFiles();
  }
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetUi(&ui_);
    cad_ = std::make_unique<common::TCad>();
    Db().Configure(cad_->erp);
    cad_->erp.Connect();
  }
  void TearDown() override {
    cad_.reset();
    ui::SetUi(nullptr);
    TDatabaseTest::TearDown();
  }

  common::TCad& Cad() { return *cad_; }
  // The test's own statements, on the test's connection.
  void Sql(const std::string& sql) { Conn().ExecuteDirect(sql); }
  // The first column of the first row as text; "<none>" when there is no row.
  std::string Valor(const std::string& sql) {
    db::TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<none>" : q.Fields(0).AsString();
  }

  ui::TScriptedUi ui_;

private:
  std::unique_ptr<common::TCad> cad_;
};

}  // namespace qvtest
