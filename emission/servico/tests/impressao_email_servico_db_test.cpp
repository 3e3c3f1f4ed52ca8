// The service-note dialog's print, mail and accountant export on the private MariaDB, with a
// small printed form that writes a PDF and the local SMTP sink: note 300 (tipo 1) of company 1
// of Goiânia holding the NFS-e 456 its municipality returned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/dados_nfe.h"
#include "common/tests/cad_db_fixture.h"
#include "emission/servico/enviar_nota_servico.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/ws/nfse_web_services.h"
#include "printing/nfse_legacy/danfse_class.h"
#include "fiscal/nfse_legacy/ws/tests/nfse_ws_teste.h"
#include "fiscal/core/dfe_ssl.h"
#include "tests/peers/peers.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/smtp_sink.h"

namespace {

using nfse_legacy::teste::CompNfseV2;
using nfse_legacy::teste::TMunicipioTeste;

// A printed form that writes a one-page PDF per note into its folder and keeps what it saw.
class TDanfseTeste : public nfse_legacy::TRUViNFSeDANFSeClass {
public:
  explicit TDanfseTeste(std::string pasta) : pasta_(std::move(pasta)) {}
  nfse_legacy::TRUViNFSe* RUViNFSe() const override { return nfse_; }
  void SetRUViNFSe(nfse_legacy::TRUViNFSe* c) override { nfse_ = c; }
  void SetProvedor(nfse_legacy::TnfseProvedor) override {}
  void ImprimirDANFSe(const nfse_legacy::TNFSe* n) override { impressas.push_back(*n); }
  void ImprimirDANFSePDF(const nfse_legacy::TNFSe* n) override {
    arquivo_ = pasta_ + "/" + n->Numero + n->IdentificacaoRps.Serie + "-nfse.pdf";
    qvtest::WriteFile(arquivo_, "%PDF-1.4\n% NFSe " + n->Numero + "\n%%EOF\n");
    pdfs.push_back(*n);
  }
  std::string ArquivoPDF() const override { return arquivo_; }

  std::vector<nfse_legacy::TNFSe> impressas, pdfs;

private:
  std::string pasta_, arquivo_;
  nfse_legacy::TRUViNFSe* nfse_ = nullptr;
};

class ImpressaoEmailServicoDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Cad()._empresa = 1;
    municipio_ = std::make_unique<TMunicipioTeste>();
    pasta_ = municipio_->Dir().Path() + "/programa/";
    rtl::ForceDirectories(pasta_ + "pdf");
    qvtest::WriteFile(pasta_ + "ERP.INI", "[WebServiceServico]\nAmbiente=Teste\n");
    Sql("insert into parametros (empresa, cnpj, insc_municipal, razao, fantasia, uf, cidcod,"
        " cidade, tipoempresa, loteservico, numnota2) values (1, '12.345.678/0001-95', '1234',"
        " 'PRESTADOR EXEMPLO LTDA', 'EXEMPLO', 'GO', '5208707', 'GOIANIA', 0, 0, 12)");
    db::TQuery q(&Conn());
    q.SetSQL("insert into parametros_nota (empresa, metodo_envio, arquivo_ini, smtp, porta, usuario,"
             " senha, assunto, mensagem, email_contador, exige_autenticacao, certificado,"
             " senha_certificado, vencimento_cerficado)"
             " values (1, 1, :ini, '127.0.0.1', '1', :usuario, :senha, 'NFS-e EXEMPLO',"
             " 'Prezado cliente,', 'contador@escritorio.com.br', '1', :pfx, :senhapfx, '2099-12-31')");
    q.ParamByName("pfx").SetAsBlob(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    q.ParamByName("senhapfx").SetAsString(qvtest::kPkiPassword);
    q.ParamByName("ini").SetAsString(municipio_->Dir().Path());
    q.ParamByName("usuario").SetAsString(qvtest::TSmtpSink::kUsuario);
    q.ParamByName("senha").SetAsString(qvtest::TSmtpSink::kSenha);
    q.ExecSQL();
    Sql("insert into cliente (codigo, razao, tipo, cnpj, email) values (10, 'TOMADOR EXEMPLO LTDA',"
        " 0, '11222333000181', 'contas@tomador.com.br; ;outro@tomador.com.br')");
    Sql("insert into naturezanota (codigo, descricao, servico) values (7, 'PRESTACAO', 1)");
    Nota(300, "F", "456", CompNfseV2());
    danfse_ = std::make_unique<TDanfseTeste>(pasta_ + "pdf");
  }
  void TearDown() override {
    if (!caAnterior_.empty()) setenv("QUORVANTIX_REDE_CA_ARQUIVO", caAnterior_.c_str(), 1);
    cadnfe_.reset();
    danfse_.reset();
    municipio_.reset();
    TCadDbTest::TearDown();
  }

  void Nota(int codigo, const std::string& status, const std::string& numero, const std::string& xml,
            const std::string& dataemissao = "2024-05-10 10:00:00") {
    db::TQuery q(&Conn());
    q.SetSQL("insert into nota (codigo, empresa, tipo, status, serie, nota, numero, saidaentrada,"
             " data, dataemissao, natureza, cliente, totalservico, total) values (:codigo, 1, 1,"
             " :status, 'A', '12', :numero, 'S', now(), :emissao, 7, 10, 1000, 1000)");
    q.ParamByName("codigo").SetAsInteger(codigo);
    q.ParamByName("status").SetAsString(status);
    q.ParamByName("numero").SetAsString(numero);
    q.ParamByName("emissao").SetAsString(dataemissao);
    q.ExecSQL();
    if (xml.empty()) return;
    q.SetSQL("update nota set nfe_xml = :xml where codigo = :codigo");
    q.ParamByName("xml").SetAsString(xml);
    q.ParamByName("codigo").SetAsInteger(codigo);
    q.ExecSQL();
  }

  // The dialog unshown on note `codigo`, with the test's printed form unless told otherwise.
  std::unique_ptr<emission::TForm_EnviarNotaServico> Dialogo(int codigo = 300, bool comDanfse = true) {
    cadnfe_->_cod_nota = std::to_string(codigo);
    cadnfe_->nota.Close();
    cadnfe_->nota.Open();
    auto f = std::make_unique<emission::TForm_EnviarNotaServico>(pasta_);
    f->codigo = std::to_string(codigo);
    f->OnLog = [this](const std::string& l) { log_ += l + "\n"; };
    f->Espera = [this](int ms) { esperas_.push_back(ms); };
    f->LerConfiguracao();
    f->RUViNFSe1().SetDANFSE(comDanfse ? danfse_.get() : nullptr);
    return f;
  }

  // The mail account pointed at the sink, its CA trusted.
  void Sink(qvtest::TSmtpSink& sink, emission::TForm_EnviarNotaServico& f) {
    if (const char* v = std::getenv("QUORVANTIX_REDE_CA_ARQUIVO")) caAnterior_ = v;
    setenv("QUORVANTIX_REDE_CA_ARQUIVO", qvtest::TSmtpSink::CA().c_str(), 1);
    f.ZORiDudi1.Porta = std::to_string(sink.Porta());
  }

  std::unique_ptr<common::TCADNFE> cadnfe_;
  std::unique_ptr<TMunicipioTeste> municipio_;
  std::string pasta_, log_, caAnterior_;
  std::vector<int> esperas_;
  std::unique_ptr<TDanfseTeste> danfse_;
};

TEST_F(ImpressaoEmailServicoDb, EmailLevaXmlEPdfAoContadorAoRemetenteEAoCliente) {
  if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd missing";
  qvtest::TSmtpSink sink;
  auto f = Dialogo();
  Sink(sink, *f);
  f->btnenviaemailClick();
  EXPECT_EQ(f->Label12, "Email enviado com sucesso!") << f->lerro;
  EXPECT_EQ(f->lerro, "Destinatário: contas@tomador.com.br; ;outro@tomador.com.br");
  EXPECT_EQ(f->MemoResp, f->lerro);
  EXPECT_FALSE(f->painelemailVisivel);
  const auto msgs = sink.Mensagens();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_TRUE(msgs[0].Tls);
  EXPECT_EQ(msgs[0].RcptTos, (std::vector<std::string>{"contador@escritorio.com.br", "usuario@sink.local",
                                                        "contas@tomador.com.br", "outro@tomador.com.br"}));
  const std::string resumo = qvtest::ResumoEmail(msgs[0].Eml);
  EXPECT_NE(resumo.find("subject: NFS-e EXEMPLO"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("Prezado cliente,"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("Em anexo segue o XML e o PDF da Nota Fiscal de Serviço."), std::string::npos);
  EXPECT_NE(resumo.find("|456-NFse.xml|"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("|456A-nfse.pdf|"), std::string::npos) << resumo;
  EXPECT_TRUE(rtl::FileExists(f->RUViNFSe1().Configuracoes().Arquivos().PathSalvar() + "/456-NFse.xml"));
  ASSERT_EQ(danfse_->pdfs.size(), 1u);
  EXPECT_EQ(danfse_->pdfs[0].Numero, "456");
  for (const std::string& texto : {log_, f->lerro, f->Label12, f->MemoResp})
    EXPECT_EQ(texto.find(qvtest::TSmtpSink::kSenha), std::string::npos) << texto;
}

TEST_F(ImpressaoEmailServicoDb, ConsultaQueAutorizaComEnvioDiretoMandaOEmail) {
  if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd missing";
  qvtest::TSmtpSink sink;
  Sql("update nota set status = 'A', numero = '' where codigo = 300");
  municipio_->Responder({nfse_legacy::teste::Xml(nfse_legacy::teste::Soap12(
      "<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + CompNfseV2() +
      "</ConsultarNfseRpsResposta>"))});
  auto f = Dialogo();
  Sink(sink, *f);
  f->RUViNFSe1().SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
  f->RUViNFSe1().WebServices().SetPausa([](uint32_t) {});
  f->enviardireto = true;
  f->ConsultaLoteRPS(false);
  EXPECT_EQ(f->retCod, 0) << f->retMsg;
  EXPECT_EQ(Valor("select status from nota where codigo = 300"), "F");
  EXPECT_EQ(f->Label12, "Email enviado com sucesso!") << f->lerro;
  ASSERT_EQ(sink.Mensagens().size(), 1u);
  EXPECT_NE(qvtest::ResumoEmail(sink.Mensagens()[0].Eml).find("|456-NFse.xml|"), std::string::npos);
}

TEST_F(ImpressaoEmailServicoDb, EmailQueNaoSaiNaoMandaNadaANinguem) {
  if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd missing";
  qvtest::TSmtpSink sink;
  // A cancelled note is mailed with its RPS built again; an item whose total is wrong
  // (3 x 10.00 recorded as 31.00) stops it.
  Nota(301, "C", "457", CompNfseV2());
  Sql("insert into produto (codigo, nome, descricao, class_fiscal) values (1, 'PINTURA', 'PINTURA', '07.02')");
  Sql("insert into items_nota (codigo, cod_nota, item, produto, quantidade, valor, desconto, total,"
      " origem_mercadoria, data) values (601, 301, 1, 1, 3, 10, 0, 31, '0', now())");
  const struct {
    const char* caso;
    int nota;
    std::function<void(emission::TForm_EnviarNotaServico&)> prepara;
    const char* label12;
    const char* lerro;
  } casos[] = {
      {"cliente sem e-mail", 300, [this](auto&) { Sql("update cliente set email = ' ' where codigo = 10"); },
       "Enviando XML e PDF por email por favor aguarde...",
       "Atenção! O cliente não possui email em seu cadastro verifique!"},
      {"RPS parcial", 301, [](auto&) {}, "Enviando XML e PDF por email por favor aguarde...",
       "E-mail não enviado: o total de um item da nota está incorreto."},
      {"sem impresso", 300, [](auto& f) { f.RUViNFSe1().SetDANFSE(nullptr); },
       "Falha no envio do email! Erro: ", "Componente DANFSE não associado."},
      {"senha recusada", 300, [](auto& f) { f.ZORiDudi1.Senha = "outra-senha-errada"; },
       "Falha no envio do email! Erro: ", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Sql("update cliente set email = 'contas@tomador.com.br' where codigo = 10");
    auto f = Dialogo(c.nota);
    Sink(sink, *f);
    c.prepara(*f);
    f->btnenviaemailClick();
    EXPECT_EQ(f->Label12, c.label12);
    if (c.lerro) {
      EXPECT_EQ(f->lerro, c.lerro);
    }
    EXPECT_FALSE(f->lerro.empty());
    EXPECT_EQ(f->MemoResp, f->lerro);
    EXPECT_EQ(f->lerro.find("outra-senha-errada"), std::string::npos) << f->lerro;
    EXPECT_TRUE(sink.Mensagens().empty());
  }
  EXPECT_EQ(log_.find("outra-senha-errada"), std::string::npos);
}

TEST_F(ImpressaoEmailServicoDb, ImpressaoPeloImpressoLigado) {
  {
    // The dialog comes with its own banded DANFSe, set from the company.
    cadnfe_->_cod_nota = "300";
    cadnfe_->nota.Close();
    cadnfe_->nota.Open();
    emission::TForm_EnviarNotaServico proprio(pasta_);
    proprio.LerConfiguracao();
    auto* form = dynamic_cast<printing::TRUViNFSeDANFSeClass*>(proprio.RUViNFSe1().DANFSE());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PathPDF().rfind(pasta_), 0u) << form->PathPDF();
    EXPECT_NE(form->PathPDF().find("NFSE"), std::string::npos) << form->PathPDF();
    EXPECT_DOUBLE_EQ(form->MargemDireita, 5);
  }
  // "Goiânia/GO" of the municipality table prints as the city alone.
  auto f = Dialogo();
  f->ImprimirDANFSe();
  ASSERT_EQ(danfse_->impressas.size(), 1u);
  const nfse_legacy::TNFSe& n = danfse_->impressas[0];
  EXPECT_EQ(n.Numero, "456");
  EXPECT_EQ(n.PrestadorServico.Endereco.xMunicipio.find('/'), std::string::npos);
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "PRESTADOR EXEMPLO LTDA");

  // Without a printed form the component's own error.
  f = Dialogo(300, false);
  try {
    f->ImprimirDANFSe();
    ADD_FAILURE() << "printed without a form";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Componente DANFSE não associado."), std::string::npos);
  }

  // No stored XML and no file picked.
  Nota(302, "F", "458", "");
  f = Dialogo(302);
  f->ImprimirDANFSe();
  EXPECT_EQ(danfse_->impressas.size(), 1u);
  EXPECT_NE(log_.find("não possúi o arquivo XML necessário para impressão!"), std::string::npos) << log_;
  f->Button3Click();
  EXPECT_NE(log_.find("Nota não possui xml."), std::string::npos);
  f = Dialogo(300);
  f->Button3Click();
  EXPECT_EQ(f->MemoResp, CompNfseV2());
}

TEST_F(ImpressaoEmailServicoDb, ExportacaoParaAContabilidade) {
  std::string outra = CompNfseV2();
  outra.replace(outra.find("<Numero>456</Numero>"), 20, "<Numero>459</Numero>");
  Nota(301, "F", "456", CompNfseV2());  // the same NFS-e identifier as note 300
  Nota(302, "C", "457", outra);
  Nota(303, "D", "458", outra);
  Nota(304, "F", "460", "");                                    // no XML: skipped
  Nota(305, "F", "461", outra, "2024-06-01 08:00:00");          // outside the period
  const qvtest::TTempDir destino;
  const auto exporta = [&](emission::TForm_EnviarNotaServico::TFiltroCanceladas filtro, bool pdf,
                           const std::string& lista = "") {
    auto f = Dialogo();
    f->Button6Click();
    EXPECT_TRUE(f->pperiodoVisivel);
    f->diretorio = destino.Path();
    f->data1 = rtl::EncodeDate(2024, 5, 1);
    f->data2 = rtl::EncodeDate(2024, 5, 10);
    f->filtroCanceladas = filtro;
    f->CheckBox2 = pdf;
    f->notas_receber = lista;
    f->Button4Click();
    return f;
  };
  const auto nomes = [&](const emission::TForm_EnviarNotaServico& f) {
    std::vector<std::string> r;
    for (const std::string& a : f.ArquivosExportados) r.push_back(rtl::ExtractFileName(a));
    return r;
  };

  auto f = exporta(emission::TForm_EnviarNotaServico::fcTodas, false);
  EXPECT_EQ(nomes(*f), (std::vector<std::string>{"nfse456-NFe.xml", "nfse456-2-NFe.xml",
                                                 "nfse456-3-NFe.xml", "nfse456-4-NFe.xml"}));
  EXPECT_NE(log_.find("XML de notas geradas com sucesso!"), std::string::npos);
  EXPECT_FALSE(f->pperiodoVisivel);
  EXPECT_NE(qvtest::ReadFile(destino.File("nfse456-NFe.xml")).find(rtl::Trim(CompNfseV2())),
            std::string::npos);
  EXPECT_NE(qvtest::ReadFile(pasta_ + "ERP.INI").find("DiretorioXMLContador=" + destino.Path()),
            std::string::npos);

  f = exporta(emission::TForm_EnviarNotaServico::fcMenosCanceladas, true);
  EXPECT_EQ(nomes(*f), (std::vector<std::string>{"nfse456-NFe.xml", "456A-nfse.pdf", "nfse456-2-NFe.xml",
                                                 "456A-nfse-2.pdf"}));
  EXPECT_TRUE(rtl::FileExists(destino.File("456A-nfse-2.pdf")));
  EXPECT_NE(log_.find("XML e PDF de notas geradas com sucesso!"), std::string::npos);

  f = exporta(emission::TForm_EnviarNotaServico::fcSomenteCanceladas, false);
  EXPECT_EQ(f->ArquivosExportados.size(), 1u);

  // The list of NFS-e numbers ignores the period and the filter; anything but numbers is refused.
  f = exporta(emission::TForm_EnviarNotaServico::fcMenosCanceladas, false, "461, 458");
  EXPECT_EQ(f->ArquivosExportados.size(), 2u);
  f = exporta(emission::TForm_EnviarNotaServico::fcTodas, false, "456) or (1=1");
  EXPECT_TRUE(f->ArquivosExportados.empty());
  EXPECT_NE(log_.find("Lista de notas inválida"), std::string::npos);

  // A period without notes.
  log_.clear();
  auto vazio = Dialogo();
  vazio->diretorio = destino.Path();
  vazio->data1 = vazio->data2 = rtl::EncodeDate(2023, 1, 1);
  vazio->Button4Click();
  EXPECT_NE(log_.find("Não foram encontrados registro para o período"), std::string::npos);
}

}  // namespace
