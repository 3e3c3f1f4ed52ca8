// What the service-note tests share: company 1 of Goiânia issuing as the test PKI's
// certificate company, sending asynchronously (metodo_envio 1), with its municipality's
// settings folder; service note 300 (RPS 12, series A, one item of 1000.00) of order 700,
// receivable 800 and schedule 900 of client 10; the dialog on it. Header-only.
#pragma once

#include <memory>
#include <string>

#include "common/dados_nfe.h"
#include "emission/servico/enviar_nota_servico.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace qvtest {

inline void InsereNotaServico300(db::TConnection& c, const std::string& pastaMunicipio) {
  c.ExecuteDirect(
      "insert into parametros (empresa, cnpj, insc_municipal, razao, fantasia, uf, cidcod,"
      " cidade, tipoempresa, regimetributacaoservico, loteservico, numnota2, cnae,"
      " codigotributacaomunicipio) values (1, '12.345.678/0001-95', '1234', 'PRESTADOR"
      " EXEMPLO LTDA', 'EXEMPLO', 'GO', '5208707', 'GOIANIA', 0, 1, 0, 12, '4120400',"
      " '070201')");
  db::TQuery q(&c);
  q.SetSQL(
      "insert into parametros_nota (empresa, certificado, senha_certificado,"
      " vencimento_cerficado, metodo_envio, userweb, senhaweb, arquivo_ini)"
      " values (1, :pfx, :senha, '2099-12-31', 1, 'usuario', 's3gr3d0', :ini)");
  q.ParamByName("pfx").SetAsBlob(ReadFile(PkiFile("client.pfx")));
  q.ParamByName("senha").SetAsString(kPkiPassword);
  q.ParamByName("ini").SetAsString(pastaMunicipio);
  q.ExecSQL();
  for (const char* sql :
       {"insert into cidade (codigo, sigla, nome, uf) values (1, '5208707', 'GOIANIA', 'GO')",
        "insert into cliente (codigo, razao, fantasia, tipo, cnpj, endereco, numero, cep,"
        " cidade, fone1, email) values (10, 'TOMADOR EXEMPLO LTDA', 'TOMADOR', 0,"
        " '11222333000181', 'RUA DAS FLORES', '100', '74000-000', 1, '6233334444',"
        " 'contas@tomador.com.br;outro@tomador.com.br')",
        "insert into naturezanota (codigo, descricao, servico) values (7, 'PRESTACAO', 1)",
        "insert into produto (codigo, nome, descricao, class_fiscal) values"
        " (1, 'PINTURA', 'PINTURA DE FACHADA', '07.02')",
        "insert into pedido (codigo, empresa, cliente, cod_notaservico) values"
        " (700, 1, 10, 300)",
        "insert into ct_receber (codigo, empresa, movimento, tipo, valor, cod_notaservico)"
        " values (800, 1, 700, 'PEDIDO', 1000, 300)",
        "insert into agenda (codigo, empresa, cliente, cod_nota) values (900, 1, 10, 300)",
        "insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
        " natureza, cliente, movimento, tipomovimento, totalservico, total, valorissqn,"
        " aliquotaiss, situacaotributaria, respretencao) values (300, 1, 1, 'A', 'A', '12',"
        " 'S', now(), 7, 10, 700, 'PEDIDO', 1000, 1000, 50, 5, 2, 2)",
        "insert into items_nota (codigo, cod_nota, item, produto, quantidade, valor,"
        " desconto, total, origem_mercadoria, data) values (601, 300, 1, 1, 2.5, 400, 0,"
        " 1000, '0', now())"})
    c.ExecuteDirect(sql);
}

// The dialog unshown on note 300 (made current in `m`) of the program folder `pasta`, its
// log lines appended to `log`, configured.
inline std::unique_ptr<emission::TForm_EnviarNotaServico> DialogoNota300(
    common::TCADNFE& m, const std::string& pasta, std::string& log) {
  m._cod_nota = "300";
  m.nota.Close();
  m.nota.Open();
  auto f = std::make_unique<emission::TForm_EnviarNotaServico>(pasta);
  f->codigo = "300";
  f->OnLog = [&log](const std::string& l) { log += l + "\n"; };
  f->LerConfiguracao();
  return f;
}

}  // namespace qvtest
