// Publica on the local peer: the services INI row makes it for any version; every service
// goes out as its reviewed golden says (CDATA inside "XML", no client certificate), the
// message the server reads being the one signed, every signature verified by xmlsec1; the
// single RPS, the range query, the cancellation's number and Id, the query by RPS that keeps
// the component's notes, and the writer's groups, written and read back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/providers/publica_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsServicoPublica = "https://ns.exemplo.invalid/publica/";

// A Publica municipality; the provider section gives only the service namespace.
struct TCenarioPublica {
  explicit TCenarioPublica(const std::string& params = "") {
    const std::string url = peer.Url();
    t.ServicosIni(std::string("[Publica]\r\nProNameSpace=") + kNsServicoPublica +
                      "\r\nHomNameSpace=" + kNsServicoPublica + "\r\n[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\n"
                      "Provedor=Publica\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                      "\r\n" + (params.empty() ? "" : "Params=" + params + "\r\n"),
                  4205407);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svGerar) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }
  const TNFSeCancelaNFSeResponse& Cancelar(const std::string& numero, rtl::TDateTime emissao,
                                           const std::string& motivo = "Erro & <duplicidade>") {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.DataEmissaoNFSe = emissao;
    inf.CodCancelamento = "2";
    inf.MotCancelamento = motivo;
    inf.CodVerificacao = "CV-1";
    t.nfse.CancelarNFSe(inf);
    return t.nfse.WebService().CancelaNFSe;
  }
  // The RPS of the first note as the writer makes it.
  std::string Rps() {
    TNotaFiscal& n = t.nfse.NotasFiscais().Items(0);
    n.GerarXML();
    return n.XmlRps;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

const std::vector<std::string> kIdsPublica = {"InfRps", "LoteRps", "InfPedidoCancelamento"};

TEST(ProvedorPublica, QualquerVersao) {
  for (const char* versao : {"1.00", "2.04"}) {
    SCOPED_TRACE(versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "Publica", versao, "https://127.0.0.1:9/ws", "APIPropria:");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderPublica)));
  }
}

TEST(ProvedorPublica, CadaServicoNoPar) {
  TCenarioPublica c;
  const auto conferir = [&](const std::string& nome, const TNFSeWebserviceResponse& r,
                            std::size_t antes) {
    SCOPED_TRACE(nome);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    ConferirFixture(nome + ".xml", PedidoGolden(q));
    EXPECT_TRUE(q.ClientSubject.empty());
    EXPECT_EQ(q.Header("SOAPAction"), "");
    const TResultado envelope = BemFormado(q.Body);
    EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
    const std::string carga = CargaMembro(q.Body, "XML");
    const TResultado bem = BemFormado(carga);
    EXPECT_TRUE(bem.ok) << bem.saida << carga;
    EXPECT_EQ(RemoverDeclaracaoXML(carga), r.ArquivoEnvio);
    if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
      const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsPublica);
      EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
    }
  };
  for (const TServico s : {svLote, svGerar, svSituacao, svConsultaLote, svRps, svNfse, svFaixa}) {
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = c.Rodar(s);
    conferir(std::string("publica-") + kNomesServico[s], r, antes);
  }
  const std::size_t antes = c.peer.Pedidos().size();
  const TNFSeCancelaNFSeResponse& r = c.Cancelar("123", rtl::EncodeDate(2024, 5, 2));
  conferir("publica-cancelamento", r, antes);
  EXPECT_EQ(c.peer.Ultimo().Body.find("<XML><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                      "<CancelarNfseEnvio"),
            c.peer.Ultimo().Body.find("<XML>"));
}

// NFS-e 123 of 2024: the number is the year and the last 11 of its 15 digits, the Id "CANC" and
// the 15 digits. Without number, reason or emission date nothing is sent.
TEST(ProvedorPublica, Cancelamento) {
  TCenarioPublica c;
  const TNFSeCancelaNFSeResponse& r = c.Cancelar("123", rtl::EncodeDate(2024, 5, 2));
  EXPECT_NE(r.ArquivoEnvio.find("<InfPedidoCancelamento id=\"CANC000000000000123\">"
                                "<IdentificacaoNfse><Numero>202400000000123</Numero>"
                                "<Cnpj>11222333000181</Cnpj>"),
            std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("<CodigoVerificacao>CV-1</CodigoVerificacao>"),
            std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("<MotivoCancelamento>Erro &amp; &lt;duplicidade&gt;"
                                "</MotivoCancelamento>"),
            std::string::npos)
      << r.ArquivoEnvio;
  struct Caso {
    const char* numero;
    rtl::TDateTime emissao;
    const char* motivo;
    const char* erro;
  };
  const Caso casos[] = {
      {"", rtl::EncodeDate(2024, 5, 2), "x", "X108 Número da NFSe não informado.\n"},
      {"123", rtl::EncodeDate(2024, 5, 2), "", "X110 Motivo do Cancelamento não informado.\n"},
      {"123", 0, "x", "X122 Data Emissão da NFSe não informada.\n"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.erro);
    const std::size_t antes = c.peer.Pedidos().size();
    EXPECT_EQ(ErrosDaResposta(c.Cancelar(k.numero, k.emissao, k.motivo)), k.erro);
    EXPECT_EQ(c.peer.Pedidos().size(), antes);
  }
}

// The single RPS: two notes are refused naming the maximum 1; one is signed on InfRps by its
// id; the answer's CompNfse goes into the note of its RPS.
TEST(ProvedorPublica, RpsUnico) {
  TCenarioPublica c;
  c.t.Notas(2);
  c.t.nfse.Emitir("1", meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2\n");
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.peer.Responder(Envelope(
      "<ns2:GerarNfseResponse xmlns:ns2=\"urn:x\"><return>" +
      EscaparValorXml("<GerarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse id=\"N1\">"
                      "<Numero>88</Numero><CodigoVerificacao>V8</CodigoVerificacao>"
                      "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                      "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse>"
                      "</GerarNfseResposta>") +
      "</return></ns2:GerarNfseResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svGerar);
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_NE(r.ArquivoEnvio.find("<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/"
                                "arquivos/nfse.xsd\"><Rps><InfRps id=\"Rps_1A\">"),
            std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("<Reference URI=\"#Rps_1A\">"), std::string::npos) << r.ArquivoEnvio;
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "88");
}

// Any query of NFS-e goes as a range of 15-digit numbers; services provided or taken are X001.
TEST(ProvedorPublica, ConsultaPorFaixa) {
  TCenarioPublica c;
  c.t.nfse.ConsultarNFSePorFaixa("5", "9");
  const std::string& m = c.t.nfse.WebService().ConsultaNFSe.ArquivoEnvio;
  EXPECT_NE(m.find("<Faixa><NumeroNfseInicial>000000000000005</NumeroNfseInicial>"
                   "<NumeroNfseFinal>000000000000009</NumeroNfseFinal></Faixa>"),
            std::string::npos)
      << m;
  EXPECT_EQ(m.find("<Signature"), std::string::npos);
  const std::size_t antes = c.peer.Pedidos().size();
  c.t.nfse.ConsultarNFSeServicoPrestadoPorNumero("3");
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().ConsultaNFSe),
            "X001 Serviço não implementado pelo Provedor.\n");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// The query by RPS keeps the component's notes: the returned NFS-e goes into the note of its
// RPS; a cancellation marks it, and the date ends as the emission's.
TEST(ProvedorPublica, ConsultaPorRpsMantemALista) {
  TCenarioPublica c;
  c.t.Notas(2);
  c.peer.Responder(Envelope(
      "<ns2:ConsultarNfsePorRpsResponse xmlns:ns2=\"urn:x\"><return>" +
      EscaparValorXml(
          "<ConsultarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse id=\"N2\">"
          "<Numero>90</Numero><CodigoVerificacao>V9</CodigoVerificacao>"
          "<DataEmissao>2024-03-14T10:30:00</DataEmissao>"
          "<LinkVisualizacaoNfse>https://p.exemplo.invalid/?a=1&amp;b=2"
          "</LinkVisualizacaoNfse><IdentificacaoRps><Numero>2</Numero><Serie>A</Serie>"
          "<Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse><NfseCancelamento><Confirmacao>"
          "<DataHora>2024-03-20T09:00:00</DataHora></Confirmacao></NfseCancelamento>"
          "</CompNfse></ListaNfse></ConsultarNfseResposta>") +
      "</return></ns2:ConsultarNfsePorRpsResponse>"));
  c.t.nfse.ConsultarNFSePorRps("2", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.NumeroNota, "90");
  EXPECT_EQ(r.idNota, "N2");
  EXPECT_EQ(r.CodigoVerificacao, "V9");
  EXPECT_EQ(r.Link, "https://p.exemplo.invalid/?a=1&b=2");
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0));
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(1).NFSe().Numero, "90");
}

// The rate is written divided by 100 unless NaoDividir100 is a parameter.
TEST(ProvedorPublica, AliquotaDividida) {
  for (const bool dividir : {true, false}) {
    TCenarioPublica c(dividir ? "" : "NaoDividir100:");
    c.t.Notas(1);
    const std::string rps = c.Rps();
    EXPECT_NE(rps.find(dividir ? "<Aliquota>0.0500</Aliquota>" : "<Aliquota>5.0000</Aliquota>"),
              std::string::npos)
        << rps;
  }
}

// The groups of Publica: PisCofins by CST, the taker's address and country, one comExt in
// Servico.
TEST(ProvedorPublica, GruposDoGravador) {
  TCenarioPublica c;
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.Valores.tribFed.CST = cst04;
  std::string rps = c.Rps();
  EXPECT_NE(rps.find("<TributosFederais><PisCofins><CST>04</CST><PercentualAliquotaPis>0.00"
                     "</PercentualAliquotaPis><PercentualAliquotaCofins>0.00"
                     "</PercentualAliquotaCofins>"),
            std::string::npos)
      << rps;
  n.Servico.Valores.tribFed.CST = cst01;
  rps = c.Rps();
  EXPECT_NE(rps.find("<TributosFederais><PisCofins><CST>01</CST></PisCofins></TributosFederais>"),
            std::string::npos)
      << rps;

  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 249;
  rps = c.Rps();
  EXPECT_NE(rps.find("<CodigoPais>0249</CodigoPais>"), std::string::npos) << rps;
  n.Tomador.Endereco = TEndereco{};
  rps = c.Rps();
  EXPECT_EQ(rps.find("<Endereco>"), std::string::npos) << rps;

  n.Servico.comExt.tpMoeda = 790;
  n.Servico.comExt.vServMoeda = 100;
  rps = c.Rps();
  const std::size_t primeiro = rps.find("<comExt>");
  ASSERT_NE(primeiro, std::string::npos) << rps;
  EXPECT_EQ(rps.find("<comExt>", primeiro + 1), std::string::npos) << rps;
  EXPECT_LT(primeiro, rps.find("</Servico>"));
  EXPECT_NE(rps.find("<tpMoeda>986</tpMoeda>"), std::string::npos) << rps;
}

// An RPS with its own groups read back and written again gives the same document.
TEST(ProvedorPublica, RpsLidoEGravadoDeNovo) {
  TCenarioPublica c;
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Condicao = cpAPrazo;
    p.Parcela = std::to_string(i);
    p.Valor = 500;
    p.DataVencimento = rtl::EncodeDate(2024, 4 + i, 10);
  }
  n.ConstrucaoCivil.Tipo = 1;
  n.ConstrucaoCivil.Art = "ART-1";
  n.ConstrucaoCivil.Endereco.CEP = "88010000";
  n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
  n.ConstrucaoCivil.Endereco.Numero = "10";
  n.ConstrucaoCivil.Endereco.Bairro = "Centro";
  n.ConstrucaoCivil.Endereco.CodigoMunicipio = "4205407";
  n.ConstrucaoCivil.Endereco.UF = "SC";
  const std::string rps = c.Rps();
  const TResultado bem = BemFormado(rps);
  EXPECT_TRUE(bem.ok) << bem.saida << rps;

  TCenarioPublica d;
  d.t.nfse.NotasFiscais().LoadFromString(rps, false);
  ASSERT_EQ(d.t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& lida = d.t.nfse.NotasFiscais().Items(0).NFSe();
  ASSERT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Items(1).DataVencimento, rtl::EncodeDate(2024, 6, 10));
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Endereco, "Rua da Obra");
  EXPECT_EQ(d.Rps(), rps);
}

}  // namespace
}  // namespace nfse::teste
