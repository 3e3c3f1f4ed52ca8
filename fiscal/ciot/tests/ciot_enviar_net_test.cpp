// TRUViCIOT.Enviar end to end against the local operators (tests/peers/ciot_peer.h): one
// operation per operator and answer kind, what went on the wire (method, path, SOAPAction,
// content type, body) judged by xmllint and jq, what was saved searched for the credentials.
#include "fiscal/ciot/ciot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/ciot/ciot_configuracoes.h"
#include "fiscal/ciot/contratos.h"
#include "fiscal/ciot/layouts/ciot_retorno.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/ciot/tests/ciot_exemplos.h"
#include "fiscal/ciot/ws/ciot_web_services.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "tests/peers/ciot_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

using namespace ciot;
namespace fs = std::filesystem;

constexpr const char* kSenha = "S3nh@-Secreta-77";
constexpr const char* kHash = "HASH-INTEGRADOR-XYZ";
constexpr const char* kToken = "9f2c-token-de-sessao";

class EnviarCIOT : public ::testing::Test {
protected:
  void SetUp() override {
    TConfiguracoesCIOT& c = ciot_.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpWinHttp);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetSalvar(true);
    c.Geral().SetSalvar(true);
    c.Arquivos().SetSalvar(true);
    c.Arquivos().SetPathSalvar(dir_.File("salvos"));
    qvtest::WriteFile(dir_.File("servicos.ini"), peer_.ServicosIni());
    c.Arquivos().SetIniServicos(dir_.File("servicos.ini"));
    c.Geral().SetUsuario("usuario.teste");
    c.Geral().SetSenha(kSenha);
    c.Geral().SetHashIntegrador(kHash);
    c.Geral().SetCNPJEmitente("12345678000195");
    ciot_.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
  }

  TCIOT& Novo(TCIOTIntegradora integradora, TpOperacao op) {
    ciot_.Configuracoes().Geral().SetIntegradora(integradora);
    ciot_.Contratos().Clear();
    TCIOT& c = ciot_.Contratos().Add().CIOT();
    c.Integradora.Operacao = op;
    return c;
  }

  TRetEnvio& Retorno() { return ciot_.WebServices().CIOTEnviar().RetornoEnvio().RetEnvio(); }

  std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const dfe::ERUViDFeException& e) {
      return e.Message;
    }
    return "(sem erro)";
  }

  // The judge's exit code on the text; its output in `saida`.
  int Julgar(const std::string& comando, const std::string& texto, std::string& saida) {
    qvtest::WriteFile(dir_.File("julgado"), texto);
    const std::string out = dir_.File("julgado.out");
    const int rc = std::system((comando + " '" + dir_.File("julgado") + "' >'" + out + "' 2>&1").c_str());
    saida = qvtest::ReadFile(out);
    return rc;
  }

  // xmllint reports an undeclared prefix with exit code 0: its silence is the verdict.
  void BemFormado(const std::string& xml) {
    std::string saida;
    EXPECT_EQ(Julgar("xmllint --noout", xml, saida), 0) << saida;
    EXPECT_EQ(saida, "") << xml;
  }

  std::vector<std::string> Salvos() const {
    std::vector<std::string> r;
    if (fs::exists(dir_.File("salvos")))
      for (const auto& e : fs::recursive_directory_iterator(dir_.File("salvos")))
        if (e.is_regular_file()) r.push_back(e.path().string());
    return r;
  }

  qvtest::TTempDir dir_;
  qvtest::TCiotPeer peer_;
  TRUViCIOT ciot_;
};

TEST_F(EnviarCIOT, EFreteLoginOnTheWireAndNoCredentialSaved) {
  Novo(ieFrete, opLogin);
  ASSERT_TRUE(ciot_.Enviar());
  EXPECT_EQ(Retorno().Token, kToken);

  const auto pedidos = peer_.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  const qvtest::TPeerRequest& p = pedidos[0];
  EXPECT_EQ(p.Method, "POST");
  EXPECT_EQ(p.Path, "/efrete/Services/LogonService.asmx");
  EXPECT_EQ(p.Header("SOAPAction"),
            std::string("\"") + qvtest::TCiotPeer::kRaizEFrete + "/efrete/logon/Login\"");
  EXPECT_EQ(p.Header("Content-Type").rfind("text/xml", 0), 0u) << p.Header("Content-Type");
  EXPECT_NE(p.Body.find("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
                        " xmlns:log=\"http://schemas.efrete.test/efrete/logon\""
                        " xmlns:obj=\"http://schemas.efrete.test/efrete/logon/objects\">"),
            std::string::npos)
      << p.Body;
  EXPECT_NE(p.Body.find(std::string("<obj:Senha>") + kSenha + "</obj:Senha>"), std::string::npos);
  BemFormado(p.Body);

  const std::vector<std::string> salvos = Salvos();
  bool pedido = false, soap = false, contrato = false;
  for (const std::string& s : salvos) {
    pedido |= s.ends_with("-ped-Login.xml");
    soap |= s.ends_with("-ped-Login-soap.xml");
    contrato |= s.ends_with("-CIOT.xml");
    const std::string t = qvtest::ReadFile(s);
    for (const char* segredo : {kSenha, kHash, kToken})
      EXPECT_EQ(t.find(segredo), std::string::npos) << segredo << " em " << s;
  }
  EXPECT_TRUE(pedido && soap && contrato) << salvos.size();
}

TEST_F(EnviarCIOT, EFreteAnswersThatAreNoSuccessRaiseTheOperatorsMessage) {
  TCIOT& c = Novo(ieFrete, opCancelar);
  c.CancelarOperacao.CodigoIdentificacaoOperacao = "123456789012";
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "Operação de transporte já encerrada\r\n57");
  EXPECT_EQ(peer_.Requests().back().Path, "/efrete/Services/PefServiceV2.asmx");

  // "True" is not "true".
  std::string corpo = qvtest::ReadFile(qvtest::FixturePath("ciot/efrete/Login.xml"));
  corpo.replace(corpo.find(">true<"), 6, ">True<");
  qvtest::TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml"}};
  r.Body = corpo;
  peer_.Reply("Login", r);
  Novo(ieFrete, opLogin);
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "True\r\nLOG-0001");
}

TEST_F(EnviarCIOT, EFretePdfIsSavedUnderASafeName) {
  TCIOT& c = Novo(ieFrete, opObterPdf);
  c.ObterOperacaoTransportePDF.CodigoIdentificacaoOperacao = "123456789012";
  ASSERT_TRUE(ciot_.Enviar("contrato"));
  EXPECT_EQ(fs::path(Retorno().PDFNomeArquivo).filename(), "contrato.pdf");
  EXPECT_EQ(qvtest::ReadFile(Retorno().PDFNomeArquivo), "%PDF-1.4 contrato de teste");

  // From the answer's protocol only letters and digits go into the name.
  Novo(ieFrete, opObterPdf);
  ASSERT_TRUE(ciot_.Enviar());
  const fs::path arquivo = Retorno().PDFNomeArquivo;
  EXPECT_EQ(arquivo.filename(), "PDF77x.pdf");
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(arquivo.string().rfind(dir_.File("salvos"), 0), 0u) << arquivo;
}

TEST_F(EnviarCIOT, PamcardCancelTrip) {
  TCIOT& c = Novo(iPamcard, opCancelar);
  c.CancelarOperacao.MatrizCNPJ = "12.345.678/0001-95";
  c.CancelarOperacao.IdOperacaoCliente = "123456789012345678";
  c.CancelarOperacao.Motivo = "Desistência do embarcador";
  ASSERT_TRUE(ciot_.Enviar());
  EXPECT_EQ(Retorno().Mensagem, "Viagem cancelada & registrada");

  const qvtest::TPeerRequest p = peer_.Requests().back();
  EXPECT_EQ(p.Path, "/sistemapamcard/services/WSTransacional");
  EXPECT_EQ(p.Header("SOAPAction"),
            std::string("\"") + qvtest::TCiotPeer::kNamespacePamcard + "/WSTransacional/executeRequest\"");
  EXPECT_NE(p.Body.find("<soapenv:Body><web:execute><arg0><context>CancelTrip</context>"),
            std::string::npos)
      << p.Body;
  BemFormado(p.Body);
}

TEST_F(EnviarCIOT, PamcardAndAgencyRefusalsRaiseCodeAndMessage) {
  qvtest::TPeerResponse pamcard;
  pamcard.Headers = {{"Content-Type", "text/xml"}};
  pamcard.Body =
      "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>"
      "<ns2:executeResponse xmlns:ns2=\"urn:p\"><return><fields><key>mensagem.codigo</key>"
      "<value>12</value></fields><fields><key>mensagem.descricao</key><value>Viagem não "
      "encontrada</value></fields></return></ns2:executeResponse></env:Body></env:Envelope>";
  peer_.Reply("CancelTrip", pamcard);
  Novo(iPamcard, opCancelar).CancelarOperacao.Motivo = "m";
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "12 - Viagem não encontrada");

  qvtest::TPeerResponse agencia;
  agencia.Headers = {{"Content-Type", "application/json"}};
  agencia.Body = "{\"Codigo\":[\"502\"],\"Mensagem\":[\"CIOT inexistente\"]}";
  peer_.Reply("CancelamentoOperacaoTransporte", agencia);
  Novo(iANTT, opCancelar).CancelarOperacao.CodigoIdentificacaoOperacao = "1";
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "502 - CIOT inexistente");
}

TEST_F(EnviarCIOT, AgencyDeclarationAndExceptionQuery) {
  exemplos::Adicionar(Novo(iANTT, opAdicionar));
  ASSERT_TRUE(ciot_.Enviar());
  EXPECT_EQ(Retorno().CodigoIdentificacaoOperacao, "123456789012");
  EXPECT_EQ(Retorno().CodigoVerificador, "4821");
  qvtest::TPeerRequest p = peer_.Requests().back();
  EXPECT_EQ(p.Method, "POST");
  EXPECT_EQ(p.Path, "/antt/DeclaracaoOperacaoTransporte");
  EXPECT_EQ(p.Header("Content-Type").rfind("application/json", 0), 0u) << p.Header("Content-Type");
  EXPECT_EQ(p.Header("SOAPAction"), "");
  std::string saida;
  EXPECT_EQ(Julgar("jq -e .", p.Body, saida), 0) << saida << p.Body;

  TCIOT& e = Novo(iANTT, opConsultarExcecao);
  e.ConsultarTransportador.CpfCnpjTransportador = "12.345.678/0001-95";
  ASSERT_TRUE(ciot_.Enviar());
  EXPECT_TRUE(Retorno().Excecao);
  p = peer_.Requests().back();
  EXPECT_EQ(p.Method, "GET");
  EXPECT_EQ(p.Target, "/antt/ConsultarExcecao?CPFCNPJTransportador=12345678000195");
}

TEST_F(EnviarCIOT, FreeFormCallWrapsTheTextInTheIntegratorsEnvelope) {
  Novo(ieFrete, opLogin);
  TCIOTEnvioWebService& ws = ciot_.WebServices().EnvioWebService();
  const std::string raiz = qvtest::TCiotPeer::kRaizEFrete;
  ws.XMLEnvio = "<log:Login xmlns:log=\"" + raiz + "/efrete/logon\"/>";
  std::string url;
  double versao = 0;
  ciot_.LerServicoDeParams(LayeFreteLogon, versao, url);
  ws.URLEnvio = url;
  ws.SoapActionEnvio = raiz + "/efrete/logon/Login";
  ASSERT_TRUE(ws.Executar());
  EXPECT_NE(ws.RetWS().find("<LoginResult>"), std::string::npos) << ws.RetWS();
  const qvtest::TPeerRequest p = peer_.Requests().back();
  EXPECT_EQ(p.Body.find("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                        "<soap:Header/><soap:Body><log:Login"),
            p.Body.find("<soap:Envelope"))
      << p.Body;
  BemFormado(p.Body);
}

// Every operation an operator writes, with its groups filled, goes out in an envelope that
// declares every prefix it uses (the peer has no answer for most: only the request counts).
TEST_F(EnviarCIOT, EveryOperationsEnvelopeIsNamespaceWellFormed) {
  const auto preencher = [](TCIOT& c) {
    exemplos::Adicionar(c);
    const TAdicionarOperacao& a = c.AdicionarOperacao;
    c.AdicionarViagem.Viagens = a.Viagens;
    c.AdicionarViagem.Pagamentos = a.Pagamentos;
    c.AdicionarPagamento.Pagamentos = a.Pagamentos;
    c.EncerrarOperacao.Viagens = a.Viagens;
    c.EncerrarOperacao.Pagamentos = a.Pagamentos;
    c.EncerrarOperacao.Impostos.IRRF = 10;
    c.EncerrarOperacao.Frete = a.Frete;
    c.RetificarOperacao.Veiculos = a.Veiculos;
    c.RegistrarQuantidadeDaMercadoriaNoDesembarque.NotasFiscais = a.Viagens.Items(0).NotasFiscais;
    c.RegistrarPagamentoQuitacao.NotasFiscais = a.Viagens.Items(0).NotasFiscais;
    c.GravarProprietario.Endereco.CodigoMunicipio = 3550308;
    c.GravarProprietario.Telefones.Celular.Numero = 987654321;
    c.GravarMotorista.Endereco.CodigoMunicipio = 3550308;
    c.GravarMotorista.Telefones.Fixo.Numero = 12345678;
    c.GravarVeiculo.Renavam = "12345678901";
    c.IncluirRota.Rota.Pontos.New().CidadeNome = "Campinas";
    c.Roterizar.Rota.Pontos.New().CidadeNome = "Campinas";
    c.Integradora.Token = "t";
  };
  for (TCIOTIntegradora integradora : {ieFrete, iPamcard}) {
    for (int op = 0; op <= OperacaoToInt(opConsultarCIOTGerado); ++op) {
      const TpOperacao operacao = IntToOperacao(op);
      if (integradora == ieFrete && operacao >= opIncluirRota) break;
      SCOPED_TRACE(OperacaoToStr(operacao) + (integradora == ieFrete ? " eFrete" : " Pamcard"));
      TCIOT& c = Novo(integradora, operacao);
      preencher(c);
      c.Integradora.Operacao = operacao;
      const std::size_t antes = peer_.Requests().size();
      try {
        ciot_.Enviar();
      } catch (const dfe::ERUViDFeException&) {
        // no recorded answer for this operation: the request is what is judged
      }
      ASSERT_EQ(peer_.Requests().size(), antes + 1);
      BemFormado(peer_.Requests().back().Body);
    }
  }
  // The agency's bodies are JSON (its exception query is a GET without one).
  for (TpOperacao op : {opAdicionar, opObterCodigoIOT, opConsultarCIOTGerado, opRetificar,
                        opCancelar, opEncerrar, opConsultarFrota, opConsultarSituacaoTransportador}) {
    SCOPED_TRACE(OperacaoToStr(op) + " ANTT");
    TCIOT& c = Novo(iANTT, op);
    preencher(c);
    c.Integradora.Operacao = op;
    try {
      ciot_.Enviar();
    } catch (const dfe::ERUViDFeException&) {
    }
    std::string saida;
    EXPECT_EQ(Julgar("jq -e .", peer_.Requests().back().Body, saida), 0) << saida;
  }
}

TEST_F(EnviarCIOT, RefusalsBeforeAnyExchange) {
  ciot_.Contratos().Clear();
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "ERRO: Nenhum CIOT adicionado");
  ciot_.Contratos().Add();
  ciot_.Contratos().Add();
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }),
            "ERRO: Conjunto de CIOT transmitidos (máximo de 1 CIOT) excedido. Quantidade atual: 2");
  Novo(iRepom, opCancelar);
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "Envio de CIOT não disponível para a integradora REPOM.");
  Novo(iNone, opCancelar);
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }),
            "Envio de CIOT não disponível: nenhuma integradora configurada.");
  // The agency has no operation path for a driver registration.
  Novo(iANTT, opGravarMotorista);
  EXPECT_EQ(Erro([&] { ciot_.Enviar(); }), "Servico não definido para: TCIOTEnviar");
  EXPECT_TRUE(peer_.Requests().empty());
}

}  // namespace
