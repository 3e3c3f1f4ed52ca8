// The ABRASF 2 members with small steps of their own (Fisco, ISSJoinville, Libre, MegaSoft) on
// the local peer: the services INI row makes each class; every service each offers goes out
// as its reviewed golden says, well-formed, its signatures verified by xmlsec1; and the steps
// each adds: Fisco's SOAP 1.2 action and bare messages, ISSJoinville's batch query answer,
// Libre's error answer and provider reading, MegaSoft's trimmed query and Servico group.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "fiscal/nfse/providers/fisco_abrasf.h"
#include "fiscal/nfse/providers/futurize_abrasf.h"
#include "fiscal/nfse/providers/govdigital_abrasf.h"
#include "fiscal/nfse/providers/issjoinville_abrasf.h"
#include "fiscal/nfse/providers/libre_abrasf.h"
#include "fiscal/nfse/providers/megasoft_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kHostJoinville = "nfse.joinville.exemplo.invalid";

struct TMembroAdicao {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  TServicos servicos;
  std::type_index classe;
  const char* ns;
};

const std::vector<TMembroAdicao>& MembrosAdicoes() {
  static const std::vector<TMembroAdicao> m = {
      {"Fisco", "2.03", "fisco203", kServicosABRASF2, typeid(TRUViNFSeProviderFisco203), kNsFornecedor},
      {"ISSJoinville", "2.04", "issjoinville204", {svLote, svConsultaLote, svRps, svCancelamento},
       typeid(TRUViNFSeProviderISSJoinville204), kHostJoinville},
      {"Libre", "2.04", "libre204",
       {svLote, svConsultaLote, svFaixa, svRps, svPrestado, svTomado, svCancelamento,
        svSubstituicao},
       typeid(TRUViNFSeProviderLibre204), kNsFornecedor},
      {"MegaSoft", "2.00", "megasoft200", {svGerar, svRps}, typeid(TRUViNFSeProviderMegaSoft200),
       kNsFornecedor},
      {"GovDigital", "2.00", "govdigital200", kServicosABRASF2,
       typeid(TRUViNFSeProviderGovDigital200), kNsFornecedor},
      {"Futurize", "2.02", "futurize202", kServicosABRASF2, typeid(TRUViNFSeProviderFuturize202),
       kNsFornecedor},
  };
  return m;
}

const std::vector<std::string> kIdsAdicoes = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                       "InfPedidoCancelamento", "Rps"};

TEST(ProvedoresABRASF2Adicoes, RegistradosPelaTabela) {
  for (const TMembroAdicao& m : MembrosAdicoes()) {
    SCOPED_TRACE(m.provedor);
    TCenarioPipeline t;
    MunicipioABRASF(t, m.provedor, m.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), m.classe);
  }
}

TEST(ProvedoresABRASF2Adicoes, CadaServicoNoPar) {
  for (const TMembroAdicao& m : MembrosAdicoes()) {
    TCenario2 c(m.provedor, m.versao, m.ns);
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", PedidoGolden(q));
      // Futurize's service is reached without the client certificate.
      EXPECT_EQ(q.ClientSubject.empty(), std::string(m.provedor) == "Futurize");
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      const TResultado msg = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(msg.ok) << msg.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsAdicoes);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// Fisco: no SOAPAction header, the action in the content type; the message sent without the
// ABRASF default namespace; answer dates as day/month/year, an empty one zero.
TEST(ProvedoresABRASF2Adicoes, FiscoAcaoDatasENamespace) {
  TCenario2 c("Fisco", "2.03");
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_NE(q.Header("Content-Type").find(";action=\"" + std::string(kNsFornecedor) +
                                          "recepcionarLoteRps\""),
            std::string::npos)
      << q.Header("Content-Type");
  EXPECT_EQ(r.ArquivoEnvio.find("xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_NE(q.Body.find("<nfse:recepcionarLoteRps><nfse:xml><![CDATA[<EnviarLoteRpsEnvio"),
            std::string::npos)
      << q.Body;

  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().LoadFromString(
      "<CompNfse><Nfse><InfNfse><Numero>8</Numero><DataEmissao>14/03/2024</DataEmissao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Competencia></Competencia>"
      "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>",
      false);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(n.Competencia, 0);
}

// ISSJoinville: two CompNfse of RPS the component does not hold become two new notes; an
// answer without ListaNfse is X202 after the root's situation was read.
TEST(ProvedoresABRASF2Adicoes, ISSJoinvilleConsultaDoLote) {
  TCenario2 c("ISSJoinville", "2.04", kHostJoinville);
  const auto comp = [](const char* numero, const char* rps) {
    return std::string("<CompNfse><Nfse><InfNfse><Numero>") + numero +
           "</Numero><CodigoVerificacao>CV</CodigoVerificacao><DeclaracaoPrestacaoServico>"
           "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
           "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
           "</CompNfse>";
  };
  c.peer.Responder(Envelope("<ns2:ConsultarLoteRpsResposta xmlns:ns2=\"x\"><ns2:Situacao>4"
                            "</ns2:Situacao><ns2:ListaNfse>" + comp("71", "901") +
                            comp("72", "902") + "</ns2:ListaNfse></ns2:ConsultarLoteRpsResposta>"));
  c.t.nfse.NotasFiscais().Clear();
  const TNFSeWebserviceResponse& r = c.Rodar(svConsultaLote);
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(c.t.nfse.WebService().ConsultaLoteRps.Situacao, "4");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(1).NFSe().Numero, "72");

  c.peer.Responder(Envelope("<ConsultarLoteRpsResposta><Situacao>2</Situacao>"
                            "<ListaMensagemRetornoLote><MensagemRetornoLote><Codigo>E10</Codigo>"
                            "<Mensagem>Lote em processamento</Mensagem></MensagemRetornoLote>"
                            "</ListaMensagemRetornoLote></ConsultarLoteRpsResposta>"));
  const TNFSeWebserviceResponse& s = c.Rodar(svConsultaLote);
  EXPECT_EQ(ErrosDaResposta(s),
            "E10 Lote em processamento\nX202 Lista de NFSe não encontrada! (ListaNfse)\n");
  EXPECT_EQ(c.t.nfse.WebService().ConsultaLoteRps.Situacao, "2");
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"),
            "https://" + std::string(kHostJoinville) + "/ConsultarLoteRpsEnvio");
}

// Libre: the error answer under ErroWebServiceResposta is one ABRASF error; with a message
// list of content it is read as it stands; a provider with only "Prestador" gives its
// identification and no name.
TEST(ProvedoresABRASF2Adicoes, LibreErroEPrestador) {
  TCenario2 c("Libre", "2.04");
  c.peer.Responder(Envelope("<R><return>&lt;ErroWebServiceResposta&gt;&lt;CodigoErro&gt;E77"
                            "&lt;/CodigoErro&gt;&lt;MensagemErro&gt;Prestador inválido"
                            "&lt;/MensagemErro&gt;&lt;ListaMensagemRetorno&gt;&lt;/ListaMensagemRetorno"
                            "&gt;&lt;/ErroWebServiceResposta&gt;</return></R>"));
  EXPECT_EQ(ErrosDaResposta(c.Rodar(svLote)), "E77 Prestador inválido\n");

  c.peer.Responder(Envelope(
      "<R><return>&lt;EnviarLoteRpsResposta&gt;&lt;CodigoErro&gt;E1&lt;/CodigoErro&gt;"
      "&lt;ListaMensagemRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;E2&lt;/Codigo&gt;"
      "&lt;Mensagem&gt;Outro&lt;/Mensagem&gt;&lt;/MensagemRetorno&gt;&lt;/ListaMensagemRetorno&gt;"
      "&lt;/EnviarLoteRpsResposta&gt;</return></R>"));
  EXPECT_EQ(ErrosDaResposta(c.Rodar(svLote)), "E2 Outro\n");

  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().LoadFromString(
      "<CompNfse><Nfse><InfNfse><Numero>3</Numero><Prestador><CpfCnpj><Cpf>12345678909</Cpf>"
      "</CpfCnpj><InscricaoMunicipal>99</InscricaoMunicipal></Prestador></InfNfse></Nfse>"
      "</CompNfse>",
      false);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  const TDadosPrestador& p = c.t.nfse.NotasFiscais().Items(0).NFSe().Prestador;
  EXPECT_EQ(p.IdentificacaoPrestador.CpfCnpj, "12345678909");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "99");
  EXPECT_EQ(p.RazaoSocial, "");
}

// MegaSoft: the query by RPS carries Numero only; Servico has its own elements, always the
// five it requires, never the ABRASF item code.
TEST(ProvedoresABRASF2Adicoes, MegaSoftConsultaEServico) {
  TCenario2 c("MegaSoft", "2.00");
  const TNFSeWebserviceResponse& r = c.Rodar(svRps);
  EXPECT_NE(r.ArquivoEnvio.find("<IdentificacaoRps><Numero>1</Numero></IdentificacaoRps>"),
            std::string::npos)
      << r.ArquivoEnvio;

  c.Rodar(svGerar);
  const std::string& msg = c.t.nfse.WebService().Emite.ArquivoEnvio;
  static const std::regex servico("<Servico>.*</Servico>");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(msg, m, servico)) << msg;
  const std::string grupo = m.str();
  for (const char* tag : {"<IssRetido>", "<CodigoMunicipio>", "<Exigibilidade>", "<NumeroNbs",
                          "<Discriminacao>"})
    EXPECT_NE(grupo.find(tag), std::string::npos) << tag << grupo;
  for (const char* tag : {"<ItemListaServico>", "<ResponsavelRetencao>", "<CodigoCnae>"})
    EXPECT_EQ(grupo.find(tag), std::string::npos) << tag << grupo;
  EXPECT_EQ(msg.find("<Serie>"), std::string::npos) << msg;
}

// GovDigital 2.00: a service in Brazil without a regular class carries its class as
// CClassTribReg; PIS set without its CST gives CST "01" and a retention type; the
// cancellation names code and motive CMotivo and XMotivo.
TEST(ProvedoresABRASF2Adicoes, GovDigitalServicoValoresECancelamento) {
  TCenario2 c("GovDigital", "2.00");
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.CodigoPais = 1058;
  n.Servico.CodigoMunicipioLocalPrestacao = 3106200;
  n.Servico.cClassTrib = "000001";
  n.Servico.Valores.ValorPis = 1.5;
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<MunicipioPrestacao>3106200</MunicipioPrestacao><PaisPrestacao>1058"
                      "</PaisPrestacao>"),
            std::string::npos)
      << lote;
  EXPECT_NE(lote.find("<CClassTribReg>000001</CClassTribReg></Servico>"), std::string::npos)
      << lote;
  EXPECT_EQ(lote.find("<CClassTrib>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<CST>01</CST><TpRetPisCofins>"), std::string::npos) << lote;

  const TNFSeWebserviceResponse& r = c.Rodar(svCancelamento);
  EXPECT_NE(r.ArquivoEnvio.find("<CMotivo>2</CMotivo><XMotivo>Erro &amp; &lt;duplicidade&gt;"
                                "</XMotivo></InfPedidoCancelamento>"),
            std::string::npos)
      << r.ArquivoEnvio;
}

// Futurize: the national code travels as stored in cTribNac, with cNBS, never as
// ItemListaServico; the automatic mode is GerarNfse; CTribNac and cNBS beside Servico are read
// back, and an answer without them keeps the codes of Servico; a CDATA answer is read.
TEST(ProvedoresABRASF2Adicoes, FuturizeCodigosNacionais) {
  TCenario2 c("Futurize", "2.02");
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.ItemListaServico = "010701";
  n.Servico.CodigoNBS = "115022000";
  c.peer.Responder(Envelope("<GerarNfseResponse><outputXML><![CDATA[<GerarNfseResposta>"
                            "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>"
                            "Recusado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                            "</GerarNfseResposta>]]></outputXML></GerarNfseResponse>"));
  c.t.nfse.Emitir("5", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  // The family's reading: the messages, then X202 for the missing ListaNfse.
  EXPECT_EQ(ErrosDaResposta(r), "E4 Recusado\nX202 Lista de NFSe não encontrada! (ListaNfse)\n");
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "http://nfse.abrasf.org.br/GerarNfse");
  EXPECT_NE(r.ArquivoEnvio.find("<cTribNac>010701</cTribNac><cNBS>115022000</cNBS></Servico>"),
            std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_EQ(r.ArquivoEnvio.find("<ItemListaServico>"), std::string::npos) << r.ArquivoEnvio;

  const auto ler = [&c](const std::string& extra) {
    c.t.nfse.NotasFiscais().Clear();
    c.t.nfse.NotasFiscais().LoadFromString(
        "<CompNfse><Nfse><InfNfse><Numero>8</Numero><DeclaracaoPrestacaoServico>"
        "<InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>1.00</ValorServicos>"
        "</Valores><ItemListaServico>01.07</ItemListaServico><Discriminacao>x</Discriminacao>"
        "</Servico>" + extra + "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
        "</InfNfse></Nfse></CompNfse>",
        false);
    const TDadosServico& s = c.t.nfse.NotasFiscais().Items(0).NFSe().Servico;
    return std::make_pair(s.ItemListaServico, s.CodigoNBS);
  };
  const auto com = ler("<CTribNac>010701</CTribNac><cNBS>115022000</cNBS>");
  EXPECT_NE(com.first, "01.07");
  EXPECT_EQ(com.second, "115022000");
  EXPECT_EQ(ler("").first, "01.07");
}

}  // namespace
}  // namespace nfse::teste
