// What the tests of the transport duties share. Header-only.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace qvtest {

// Company `empresa` (1 by default) of São Paulo, "TRANSPORTES", issuing as the test PKI's
// certificate company (12345678000195), with that PFX and its password in parametros_nota,
// written on `teste`.
inline void InsereEmpresaTransporte(db::TConnection& teste, int empresa = 1) {
  teste.ExecuteDirect(
      "insert into parametros (empresa, cnpj, insc_estadual, razao, fantasia, cep, endereco,"
      " numero, bairro, cidade, uf, cidcod) values (" + std::to_string(empresa) +
      ", '12345678000195', '110042490114',"
      " 'TRANSPORTES TESTE LTDA', 'TRANSPORTES', '01001-000', 'PRACA DA SE', '100', 'SE',"
      " 'SAO PAULO', 'SP', '3550308')");
  db::TQuery q(&teste);
  q.SetSQL("insert into parametros_nota (empresa, certificado, senha_certificado,"
           " vencimento_cerficado) values (:empresa, :pfx, :senha, '2099-12-31')");
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.ParamByName("pfx").SetAsBlob(ReadFile(PkiFile("client.pfx")));
  q.ParamByName("senha").SetAsString(kPkiPassword);
  q.ExecSQL();
}

}  // namespace qvtest
