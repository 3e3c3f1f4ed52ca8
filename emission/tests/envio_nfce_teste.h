// What the send-routine tests share: a fresh ERP database with TCad and CADNFE, company 1
// of São Paulo issuing as the test PKI's certificate company (12345678000195) with its PFX,
// password and NFC-e security code in the rows, an open NFC-e (row 100, series 1, no number
// yet, one cash-paid item, from order 500 with a receivable) and the program folder of the
// send dialog: its ERP.INI (homologation, OpenSSL back ends, the files under the folder) and
// a schemas folder made from the official packages. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dados_nfe.h"
#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "emission/enviar_dfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace qvtest {

class TEnvioNFCeTest : public TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Cad()._empresa = 1;
    Cad()._usuario = 3;
    Cad()._versao = "1.0.0.0";
    WriteFile(dir_.File("q.conf"),
              "[resp_tec]\ncnpj=11222333000181\ncontato=SUPORTE FISCAL\n"
              "email=fiscal@fabricante.com.br\nfone=1130001000\n"
              "csrt=G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO\nsite=www.fabricante.com.br\n"
              "[sefaz]\nchave_ini=k3y-do-teste\nca_arquivo=" + PkiFile("ca.pem") + "\n");
    common::Settings().Load(dir_.File("q.conf"));

    Sql("insert into parametros (empresa, cnpj, insc_estadual, razao, fantasia, fone, cep,"
        " endereco, numero, bairro, cidade, uf, cidcod, tipoempresa, serienota1, dinheiro,"
        " csc_id, csc_chave, email, logo, logo2) values (1, '12345678000195',"
        " '110.042.490.114', 'EMPRESA TESTE LTDA', 'LOJA TESTE', '1133334444', '01001-000',"
        " 'PRACA DA SE', '100', 'SE', 'SAO PAULO', 'SP', '3550308', 3, 1, 1, '1',"
        " '0123456789ABCDEF0123456789ABCDEF0123', 'loja@teste.com.br', 'logo-a4.png',"
        " 'logo-bobina.png')");
    db::TQuery q(&Conn());
    q.SetSQL(
        "insert into parametros_nota (empresa, certificado, senha_certificado,"
        " vencimento_cerficado, smtp, porta, usuario, senha, exige_autenticacao)"
        " values (1, :pfx, :senha, '2099-12-31', 'smtp.teste.com.br', '587', 'loja', 's3nh4', 1)");
    q.ParamByName("pfx").SetAsBlob(ReadFile(PkiFile("client.pfx")));
    q.ParamByName("senha").SetAsString(kPkiPassword);
    q.ExecSQL();
    Sql("insert into naturezanota (codigo, descricao) values (1, 'VENDA AO CONSUMIDOR')");
    Sql("insert into unidade (codigo, descricao) values (1, 'UN')");
    Sql("insert into natureza (codigo, cod) values (5102, '5102')");
    Sql("insert into grupofiscal (codigo, ncm, ex) values (1, '22021000', '')");
    Sql("insert into produto (codigo, nome, grupofiscal, cod_gtin_ean) values"
        " (1, 'REFRIGERANTE COLA 2L', 1, 'SEM GTIN')");
    Sql("insert into forma_pagto (codigo, descricao) values (1, 'DINHEIRO')");
    Sql("insert into pedido (codigo, empresa, cod_nota) values (500, 1, 100)");
    Sql("insert into ct_receber (codigo, empresa, movimento, tipo, valor, cod_nota)"
        " values (700, 1, 500, 'PEDIDO', 17, 0)");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
        " tipoenvio, presencial, natureza, cliente, cpf_cliente, movimento, tipomovimento,"
        " totalproduto, total) values (100, 1, 4, 'A', '1', '', 'S', now(), 1, '1', 1, 0,"
        " '52998224725', 500, 'PEDIDO', 17, 17)");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, unidade, natureza, ncm,"
        " quantidade, valor, desconto, total, origem_mercadoria, situa_tribut, situa_tribut_pis,"
        " situa_tribut_cofins, data) values (601, 100, 1, 1, 1, 5102, '22021000', 2, 8.5, 0,"
        " 17, '0', '41', '07', '07', now())");
    Sql("insert into baixas_nota (nota, valor, troco, form_pagto, cartao, condicao) values"
        " (100, 20, 3, 1, 0, 0)");

    pasta_ = dir_.Path() + "/programa/";
    rtl::ForceDirectories(pasta_ + "salvar");
    Ini({{"WebService", "Ambiente", "1"},
         {"WebService", "TimeOut", "5000"},
         {"Certificado", "SSLLib", "1"},
         {"Certificado", "CryptLib", "1"},
         {"Certificado", "HttpLib", "3"},
         {"Certificado", "XmlSignLib", "4"},
         {"Geral", "PathSalvar", pasta_ + "salvar"}});
    if (!SchemasDir().empty()) MontaSchemas(pasta_ + "Schemas/NFe");
  }
  void TearDown() override {
    cadnfe_.reset();
    TCadDbTest::TearDown();
  }

  struct TChaveIni {
    std::string secao, chave, valor;
  };
  // Writes the keys into the program folder's ERP.INI.
  void Ini(const std::vector<TChaveIni>& chaves) {
    rtl::TMemIniFile ini(pasta_ + "ERP.INI");
    for (const TChaveIni& c : chaves) ini.WriteString(c.secao, c.chave, c.valor);
    ini.UpdateFile();
  }

  // A send dialog of the program folder whose NF-e component takes its services from the
  // INI text given (the local authority's), as a deployment takes them from its own file.
  std::unique_ptr<emission::TForm_EnviarDFe> NovoForm(const std::string& servicosIni = "") {
    auto f = std::make_unique<emission::TForm_EnviarDFe>(complementos_);
    f->PastaPrograma = pasta_;
    if (!servicosIni.empty()) {
      WriteFile(pasta_ + "servicos.ini", servicosIni);
      f->nfe().Configuracoes().Arquivos().SetIniServicos(pasta_ + "servicos.ini");
    }
    return f;
  }

  // The row made current and the company's rows open, as the dialog's FormShow leaves them.
  void AbreNota(int codigo = 100) {
    common::TCADNFE& m = *cadnfe_;
    m._cod_nota = std::to_string(codigo);
    m.nota.Close();
    m.nota.Open();
    for (db::TQuery* q : {&m.qparametros, &m.qparametros_nota}) {
      q->Close();
      q->ParamByName("empresa").SetAsInteger(1);
      q->Open();
    }
  }

  common::TCADNFE& M() { return *cadnfe_; }
  const std::string& Pasta() const { return pasta_; }

  TTempDir dir_;
  emission::IComplementosEnviarDFe* complementos_ = nullptr;

private:
  // Every XSD the NFC-e requests and the cancellation use, in one folder as the component
  // reads them; a file in several packages is taken from the last (the generic event
  // package's basic types serve the cancellation too, not the other way round).
  static void MontaSchemas(const std::string& destino) {
    rtl::ForceDirectories(destino);
    for (const char* pacote : {"4.00-PL_010d", "evento-cancelamento-1.00", "evento-cce-1.00",
                                "evento-generico-1.00"}) {
      const std::string origem = SchemasDir() + "/nfe/" + pacote;
      for (const std::string& arquivo : rtl::FindFiles(origem, "*.xsd"))
        WriteFile(destino + "/" + rtl::ExtractFileName(arquivo), ReadFile(arquivo));
    }
  }

  std::string pasta_;
  std::unique_ptr<common::TCADNFE> cadnfe_;
};

}  // namespace qvtest
