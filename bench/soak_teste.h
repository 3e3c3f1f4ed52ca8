// What the send journal's soak runs share. Header-only.
#pragma once

#include <cstdlib>

#include "common/dados.h"
#include "tests/support/test_database.h"

namespace qvtest {

// The size a variable of the environment gives, or `padrao`.
inline int TamanhoSoak(const char* variavel, int padrao) {
  const char* v = std::getenv(variavel);
  return v && *v ? std::atoi(v) : padrao;
}

// The ERP connection back after a fault killed it.
inline void ReconectaSoak(TTestDatabase& banco) {
  db::TConnection& erp = common::Cad().erp;
  if (erp.Ping()) return;
  erp.Disconnect();
  banco.Configure(erp);
  erp.Connect();
}

}  // namespace qvtest
