// The ABRASF 1 family's answers and member steps on the local peer: each member's recorded
// answer goes through its clean-up and fills the response; returned NFS-e load into notes; the
// members' own steps (Kalana's key, ISSSJP's Id, ISSSalvador's RPS, the unitary emission of
// ISSRecife and ISSRio, FISSLex's queries, the tax-reform groups of ISSNatal and MetropolisWeb).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/abrasf1_familia.h"
#include "fiscal/nfse/providers/issintel_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsA1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// Municipality 3106200 served by the member, every namespace setting present.
struct TCenarioA1 {
  explicit TCenarioA1(const std::string& provedor, const std::string& params = "") {
    const std::string url = peer.Url();
    const std::string ns = provedor == "ISSSJP" ? "https://ns.exemplo.invalid/isssjp"
                                                : std::string(kNsFornecedor);
    t.ServicosIni("[" + provedor + "]\r\nProNameSpace=" + ns + "\r\nHomNameSpace=" + ns +
                      "\r\nProXMLNameSpace=https://ns.exemplo.invalid/nacional.xsd"
                      "\r\nHomXMLNameSpace=https://ns.exemplo.invalid/nacional.xsd"
                      "\r\nProSoapAction=urn:servico#\r\nHomSoapAction=urn:servico#"
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" +
                      provedor + "\r\nVersao=1.00\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\nParams=" + params + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

std::string NotaA1() {
  return RemoverDeclaracaoXML(qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/compnfse_retida.xml")));
}

std::string LoteA1(const std::string& protocolo) {
  return "<EnviarLoteRpsResposta xmlns=\"" + std::string(kNsA1) +
         "\"><NumeroLote>5</NumeroLote><DataRecebimento>2024-03-14T10:31:00</DataRecebimento>"
         "<Protocolo>" + protocolo + "</Protocolo></EnviarLoteRpsResposta>";
}

// Each member's batch answer as its server sends it (the SOAP Body's content).
struct TRespostaLoteA1 {
  const char* provedor;
  std::string corpo;
};

TEST(ProvedoresABRASF1Respostas, LoteDeCadaMembro) {
  const std::string l = LoteA1("P-77");
  const std::string escapado = EscaparValorXml("<?xml version=\"1.0\"?>" + l);
  const TRespostaLoteA1 casos[] = {
      {"geNFe", "<ns1:RecepcionarLoteRPSResponse xmlns:ns1=\"urn:NFSE\"><outputXML>" + l +
                    "</outputXML></ns1:RecepcionarLoteRPSResponse>"},
      {"GovBr", "<RecepcionarLoteRpsResponse><outputXML>" + l +
                    "</outputXML></RecepcionarLoteRpsResponse>"},
      {"Horus", "<ser:EnviarLoteRpsEnvioResponse xmlns:ser=\"urn:h\"><return>\n  " + escapado +
                    "\n</return></ser:EnviarLoteRpsEnvioResponse>"},
      {"Kalana", EscaparValorXml(l)},
      {"Lexsom", "<RecebeLoteRPSResponse><RecebeLoteRPSResult>" + l +
                     "</RecebeLoteRPSResult></RecebeLoteRPSResponse>"},
      // ISSCuritiba's result element is the answer itself.
      {"ISSCuritiba", "<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult>" +
                          l.substr(l.find('>') + 1, l.rfind('<') - l.find('>') - 1) +
                          "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>"},
      // ISSNatal's treatment keeps declarations, so its server sends none inside.
      {"ISSNatal", "<RecepcionarLoteRpsResponse><outputXML>" + EscaparValorXml(l) +
                       "</outputXML></RecepcionarLoteRpsResponse>"},
      {"FISSLex", "<WS_RecepcionarLoteRps.ExecuteResponse><Enviarloterpsresposta>" + l +
                      "</Enviarloterpsresposta></WS_RecepcionarLoteRps.ExecuteResponse>"},
      {"ISSRecife", "<RecepcionarLoteRpsResponse><outputXML>" + EscaparValorXml(l) +
                        "</outputXML></RecepcionarLoteRpsResponse>"},
      {"ISSRio", "<RecepcionarLoteRpsResponse><outputXML>" + EscaparValorXml(l) +
                     "</outputXML></RecepcionarLoteRpsResponse>"},
      {"ISSSJP", "<ns2:nfse_RecepcionarLoteRpsV3Response xmlns:ns2=\"urn:sjp\"><return>" +
                     EscaparValorXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns3:"
                                     "EnviarLoteRpsResposta xmlns:ns3=\"urn:v3\">\n  <ns3:"
                                     "Protocolo>P-77</ns3:Protocolo>\n</ns3:"
                                     "EnviarLoteRpsResposta>") +
                     "</return></ns2:nfse_RecepcionarLoteRpsV3Response>"},
      // MetropolisWeb's answer mirrors its request: an answer element inside the operation's.
      {"MetropolisWeb", "<ns2:RecepcionarLoteRpsResponse xmlns:ns2=\"urn:m\">"
                        "<RecepcionarLoteRpsResponse><outputXML>" + escapado +
                            "</outputXML></RecepcionarLoteRpsResponse>"
                            "</ns2:RecepcionarLoteRpsResponse>"},
  };
  for (const TRespostaLoteA1& c : casos) {
    SCOPED_TRACE(c.provedor);
    TCenarioA1 s(c.provedor);
    s.peer.Responder(Envelope(c.corpo));
    s.t.Notas(1);
    s.t.nfse.Emitir("5", meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = s.t.nfse.WebService().Emite;
    EXPECT_EQ(ErrosDaResposta(r), "");
    EXPECT_EQ(r.Protocolo, "P-77");
    EXPECT_TRUE(r.Sucesso);
  }
}

// The writer's RPS of the note through the member's provider.
std::string RpsA1(TCenarioA1& s, TNFSe n) {
  std::string xml, alertas;
  s.t.nfse.Provider()->GerarXml(n, xml, alertas);
  return xml;
}

// Kalana's key: escaped, after the query content in the situation query and before it in the
// other key bodies; an empty key is an empty element; never in the saved files.
TEST(ProvedoresABRASF1Respostas, KalanaChave) {
  TCenarioA1 s("Kalana");
  s.t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  s.peer.Responder(Envelope("<R/>"));
  s.t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "k&1";
  s.t.nfse.ConsultarSituacao("P1", "5");
  const std::string situacao = s.peer.Ultimo().Body;
  EXPECT_NE(situacao.find("</Protocolo><Chave>k&amp;1</Chave></wsn:ConsultarSituacaoLoteRpsEnvio>"),
            std::string::npos)
      << situacao;
  s.t.nfse.ConsultarLoteRps("P1", "5");
  EXPECT_NE(s.peer.Ultimo().Body.find("<wsn:ConsultarLoteRpsEnvio><Chave>k&amp;1</Chave><Prestador>"),
            std::string::npos)
      << s.peer.Ultimo().Body;
  s.t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "";
  s.t.nfse.ConsultarNFSePorRps("1", "A", "1");
  EXPECT_NE(s.peer.Ultimo().Body.find("<wsn:ConsultarNfsePorRpsEnvio><Chave></Chave><IdentificacaoRps>"),
            std::string::npos)
      << s.peer.Ultimo().Body;
  EXPECT_EQ(s.peer.Ultimo().Header("SOAPAction"), "");
  // The saved requests keep no key.
  s.t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "segredo-kalana";
  s.t.nfse.ConsultarLoteRps("P1", "5");
  bool algum = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(s.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    algum = true;
    EXPECT_EQ(qvtest::ReadFile(e.path().string()).find("segredo-kalana"), std::string::npos)
        << e.path();
  }
  EXPECT_TRUE(algum);
}

TEST(ProvedoresABRASF1Respostas, GeNFeAcaoDoLote) {
  TCenarioA1 s("geNFe");
  s.peer.Responder(Envelope("<R/>"));
  s.t.Notas(1);
  s.t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(s.peer.Ultimo().Header("SOAPAction"), "urn:NFSE#RecepcionarLoteRPS");
}

// ISSSJP's batch query carries the batch number as Id, its NFS-e query the issuer's CNPJ, both
// as digits only.
TEST(ProvedoresABRASF1Respostas, ISSSJPIdDasConsultas) {
  TCenarioA1 s("ISSSJP");
  s.t.nfse.Configuracoes().Geral().Emitente().CNPJ = "12.345.678/0001-90";
  s.peer.Responder(Envelope("<R/>"));
  s.t.nfse.ConsultarLoteRps("P1", "27");
  // What was sent is the signed message, serialised again by the signing step.
  const std::string& lote = s.t.nfse.WebService().ConsultaLoteRps.ArquivoEnvio;
  EXPECT_EQ(lote.rfind("<ConsultarLoteRpsEnvio xmlns", 0), 0u) << lote;
  EXPECT_NE(lote.find(" Id=\"27\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<tipos:Cnpj>12345678000190</tipos:Cnpj>"), std::string::npos) << lote;
  s.t.nfse.ConsultarNFSePorNumero("3");
  const std::string& nfse = s.t.nfse.WebService().ConsultaNFSe.ArquivoEnvio;
  EXPECT_NE(nfse.find(" Id=\"12345678000190\">"), std::string::npos) << nfse;
  // The message builders themselves leave two blanks between the Id and the namespaces.
  auto* p = dynamic_cast<TRUViNFSeProviderISSSJP*>(s.t.nfse.Provider());
  ASSERT_NE(p, nullptr);
  TNFSeConsultaLoteRpsResponse rl;
  rl.NumeroLote = "27";
  rl.Protocolo = "P1";
  TNFSeParamsResponse pl;
  pl.Prefixo2 = "tipos:";
  pl.NameSpace = " xmlns=\"urn:lote\"";
  p->GerarMsgDadosConsultaLoteRps(rl, pl);
  EXPECT_EQ(rl.ArquivoEnvio,
            "<ConsultarLoteRpsEnvio Id=\"27\"  xmlns=\"urn:lote\"><Prestador><tipos:Cnpj>"
            "12345678000190</tipos:Cnpj><tipos:InscricaoMunicipal>1234567</tipos:InscricaoMunicipal>"
            "</Prestador><Protocolo>P1</Protocolo></ConsultarLoteRpsEnvio>");
  TNFSeConsultaNFSeResponse rn;
  TNFSeParamsResponse pn = pl;
  pn.TagEnvio = "ConsultarNfseEnvio";
  pn.Xml = "<NumeroNfse>3</NumeroNfse>";
  p->GerarMsgDadosConsultaNFSe(rn, pn);
  EXPECT_EQ(rn.ArquivoEnvio.rfind("<ConsultarNfseEnvio Id=\"12345678000190\"  xmlns=", 0), 0u)
      << rn.ArquivoEnvio;
  // Without municipal registration the issuer goes with its CNPJ alone.
  s.t.nfse.Configuracoes().Geral().Emitente().InscMun.clear();
  p->GerarMsgDadosConsultaLoteRps(rl, pl);
  EXPECT_NE(rl.ArquivoEnvio.find("<Prestador><tipos:Cnpj>12345678000190</tipos:Cnpj></Prestador>"),
            std::string::npos)
      << rl.ArquivoEnvio;
  const TResultado a = VerificarAssinaturaIds(nfse, {"ConsultarNfseEnvio"});
  EXPECT_TRUE(a.ok) << a.saida;
  // The header is the fixed version-3 one.
  EXPECT_NE(s.peer.Ultimo().Body.find("<arg0><![CDATA[<ns2:cabecalho versao=\"3\" xmlns:ns2=\""
                                      "https://ns.exemplo.invalid/isssjp/cabecalho_v03.xsd\">"
                                      "<versaoDados>3</versaoDados></ns2:cabecalho>]]></arg0>"),
            std::string::npos)
      << s.peer.Ultimo().Body;
}

TEST(ProvedoresABRASF1Respostas, ISSSalvador) {
  TCenarioA1 s("ISSSalvador");
  TNFSe n = NotaRps();
  n.IdentificacaoRps.Numero = "A-0012";
  n.Servico.Valores.ValorServicos = 100.00;
  const std::string rps = RpsA1(s, n);
  EXPECT_NE(rps.find("<InfRps id=\"rps0012\">"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<ValorServicos>100</ValorServicos>"), std::string::npos) << rps;
  EXPECT_EQ(rps.find("<NBS>"), std::string::npos);
  n.Servico.CodigoNBS = "1.0101";
  n.Servico.cClassTrib = "000001";
  n.Servico.INDOP = "100301";
  n.Servico.Valores.ValorServicos = 100.50;
  const std::string com = RpsA1(s, n);
  EXPECT_NE(com.find("<ValorServicos>100.50</ValorServicos>"), std::string::npos) << com;
  EXPECT_NE(com.find("<NBS>1.0101</NBS><cClassTrib>000001</cClassTrib><INDOP>100301</INDOP>"
                     "</Servico>"),
            std::string::npos)
      << com;
  // Read back: the three codes return.
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(s.t.nfse.Provider()->LerXML(com, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.CodigoNBS, "1.0101");
  EXPECT_EQ(lida.Servico.cClassTrib, "000001");
  EXPECT_EQ(lida.Servico.INDOP, "100301");

  s.peer.Responder(Envelope("<EnviarLoteRPSResponse><EnviarLoteRPSResult><EnviarLoteRpsResposta>"
                            "<DataRecebimento>05/03/2024</DataRecebimento><Protocolo>S1</Protocolo>"
                            "</EnviarLoteRpsResposta></EnviarLoteRPSResult></EnviarLoteRPSResponse>"));
  s.t.Notas(1);
  s.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = s.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2024, 3, 5));
  EXPECT_EQ(r.Protocolo, "S1");

  const std::size_t antes = s.peer.Pedidos().size();
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  s.t.nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(s.t.nfse.WebService().CancelaNFSe),
            "X001 Serviço não implementado pelo Provedor.\n");
  EXPECT_EQ(s.peer.Pedidos().size(), antes);
}

// The unitary emission: no more RPS than NumMaxRpsGerar; the answer's notes matched by RPS
// number, an ISSRio note without it kept by its NFS-e number or added.
TEST(ProvedoresABRASF1Respostas, UnitarioRecifeERio) {
  {
    TCenarioA1 s("ISSRecife");
    s.t.Notas(2);
    s.t.nfse.Emitir("5", meUnitario, false);
    EXPECT_EQ(ErrosDaResposta(s.t.nfse.WebService().Emite),
              "X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: "
              "2\n");
    EXPECT_TRUE(s.peer.Pedidos().empty());
  }
  {
    TCenarioA1 s("ISSRecife");
    std::string comp = NotaA1();
    comp = rtl::StringReplace(comp, "<Numero>15</Numero>", "<Numero>1</Numero>", rtl::rfReplaceAll);
    s.peer.Responder(Envelope("<GerarNfseResponse><outputXML>" +
                              EscaparValorXml("<GerarNfseResposta xmlns=\"" + std::string(kNsA1) +
                                              "\"><ListaNfse>" + comp + "</ListaNfse>"
                                              "</GerarNfseResposta>") +
                              "</outputXML></GerarNfseResponse>"));
    s.t.Notas(1);
    s.t.nfse.Emitir("5", meUnitario, false);
    const TNFSeEmiteResponse& r = s.t.nfse.WebService().Emite;
    EXPECT_EQ(ErrosDaResposta(r), "");
    ASSERT_EQ(s.t.nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(s.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "123");
    // Sent in the national namespace, the ABRASF one kept as ns2, and stored as sent.
    EXPECT_EQ(r.ArquivoEnvio.rfind("<GerarNfseEnvio xmlns:ns2=\"" + std::string(kNsA1) +
                                       "\" xmlns=\"https://ns.exemplo.invalid/nacional.xsd\"><Rps>",
                                   0),
              0u)
        << r.ArquivoEnvio;
    EXPECT_EQ(CargaMembro(s.peer.Ultimo().Body, "inputXML"), r.ArquivoEnvio);
    EXPECT_EQ(s.peer.Ultimo().Header("SOAPAction"), std::string(kNsFornecedor) + "GerarNfse");
  }
  {
    TCenarioA1 s("ISSRio");
    std::string comp = NotaA1();
    const std::size_t i = comp.find("<IdentificacaoRps>");
    comp.erase(i, comp.find("</IdentificacaoRps>") + 19 - i);
    s.peer.Responder(Envelope("<GerarNfseResponse><outputXML>" +
                              EscaparValorXml("<GerarNfseResposta xmlns=\"" + std::string(kNsA1) +
                                              "\">" + comp + "</GerarNfseResposta>") +
                              "</outputXML></GerarNfseResponse>"));
    s.t.Notas(1);
    s.t.nfse.Emitir("5", meUnitario, false);
    const TNFSeEmiteResponse& r = s.t.nfse.WebService().Emite;
    EXPECT_EQ(ErrosDaResposta(r), "");
    ASSERT_EQ(s.t.nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(s.t.nfse.NotasFiscais().Items(1).NFSe().Numero, "123");
    EXPECT_EQ(r.ArquivoEnvio.rfind("<GerarNfseEnvio xmlns=\"https://ns.exemplo.invalid/nacional.xsd"
                                   "\"><Rps><InfRps xmlns=\"" + std::string(kNsA1) + "\" Id=",
                                   0),
              0u)
        << r.ArquivoEnvio;
  }
}

// FISSLex sends its queries without their root and reads its answers inside its wrappers.
TEST(ProvedoresABRASF1Respostas, FISSLexConsultas) {
  TCenarioA1 s("FISSLex");
  s.peer.Responder(Envelope("<WS_ConsultaLoteRps.ExecuteResponse><Consultarloterpsresposta>"
                            "<ListaNfse>" + NotaA1() + "</ListaNfse></Consultarloterpsresposta>"
                            "<SituacaoLoteRps>4</SituacaoLoteRps>"
                            "</WS_ConsultaLoteRps.ExecuteResponse>"));
  s.t.nfse.ConsultarLoteRps("P1", "5");
  const TNFSeConsultaLoteRpsResponse& r = s.t.nfse.WebService().ConsultaLoteRps;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.Situacao, "4");
  EXPECT_EQ(r.NumeroNota, "123");
  EXPECT_EQ(r.ArquivoEnvio.rfind("<Prestador>", 0), 0u) << r.ArquivoEnvio;
  EXPECT_NE(s.peer.Ultimo().Body.find("<fiss:Consultarloterpsenvio><Prestador>"), std::string::npos);

  // Only messages, no wrapper: the messages and X202, and no success.
  s.peer.Responder(Envelope("<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
                            "<Mensagem>Lote em processamento</Mensagem></MensagemRetorno>"
                            "</ListaMensagemRetorno></R>"));
  s.t.nfse.ConsultarLoteRps("P1", "5");
  EXPECT_EQ(ErrosDaResposta(s.t.nfse.WebService().ConsultaLoteRps),
            "E4 Lote em processamento\nX202 Lista de NFSe não encontrada! (ListaNfse)\n");
  EXPECT_FALSE(s.t.nfse.WebService().ConsultaLoteRps.Sucesso);

  s.peer.Responder(Envelope("<R><Consultarnfseresposta><ListaNfse>" + NotaA1() +
                            "</ListaNfse></Consultarnfseresposta></R>"));
  s.t.nfse.ConsultarNFSePorNumero("123");
  EXPECT_EQ(ErrosDaResposta(s.t.nfse.WebService().ConsultaNFSe), "");
  ASSERT_EQ(s.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(s.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "123");

  s.peer.Responder(Envelope("<R><Consultarnfserpsresposta>" + NotaA1() +
                            "</Consultarnfserpsresposta></R>"));
  s.t.nfse.ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(ErrosDaResposta(s.t.nfse.WebService().ConsultaNFSeporRps), "");
  EXPECT_EQ(s.t.nfse.WebService().ConsultaNFSeporRps.NumeroNota, "123");
}

// ISSNatal puts the NBS code and, with IBS/CBS data, the group and its summary into Servico;
// MetropolisWeb its own Servico with the operation indicator and classification.
TEST(ProvedoresABRASF1Respostas, GruposDaReforma) {
  {
    TCenarioA1 s("ISSNatal");
    TNFSe n = NotaRps();
    n.Servico.CodigoNBS = "1.0101.10";
    const std::string sem = RpsA1(s, n);
    EXPECT_NE(sem.find("<CodigoNbs>1010110</CodigoNbs></Servico>"), std::string::npos) << sem;
    n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    n.infNFSe.IBSCBS.cLocalidadeIncid = 2408102;
    n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 9.25;
    const std::string com = RpsA1(s, n);
    EXPECT_NE(com.find("<CodigoNbs>1010110</CodigoNbs><IBSCBS>"), std::string::npos) << com;
    EXPECT_NE(com.find("<resumo><cLocalidadeIncid>2408102</cLocalidadeIncid>"), std::string::npos)
        << com;
    EXPECT_NE(com.find("<gCBS><vDifCBS>0.00</vDifCBS><vCBS>9.25</vCBS></gCBS></totCIBS></resumo>"
                       "</IBSCBS></Servico>"),
              std::string::npos)
        << com;
    const TResultado b = BemFormado(com);
    EXPECT_TRUE(b.ok) << b.saida;
  }
  {
    TCenarioA1 s("MetropolisWeb");
    TNFSe n = NotaRps();
    n.Servico.CodigoNBS = "1.0101.10";
    n.Servico.Discriminacao = "Linha 1\nLinha 2";
    const std::string rps = RpsA1(s, n);
    EXPECT_NE(rps.find("<CodigoNbs>1.0101.10</CodigoNbs><IndOp></IndOp><CclassTrib></CclassTrib>"
                       "<Discriminacao>Linha 1&amp;#xd;Linha 2</Discriminacao>"),
              std::string::npos)
        << rps;
  }
}

// ISSIntel: an HTML page is one error of empty code with its h1; lower-case message items are
// errors too; the PIS/COFINS rates go as stored while the aliquot is divided.
TEST(ProvedoresABRASF1Respostas, ISSIntel) {
  TCenarioA1 s("ISSIntel");
  s.peer.Responder("<html><head><title>x</title></head><body><center><h1>Erro 500</h1>"
                   "</center></body></html>");
  s.t.nfse.ConsultarSituacao("P1", "5");
  const TNFSeConsultaSituacaoResponse& r = s.t.nfse.WebService().ConsultaSituacao;
  ASSERT_EQ(r.Erros.Count(), 1) << ErrosDaResposta(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Erro 500");
  // "center" in a message of a real answer is data, not a page.
  s.peer.Responder(Envelope("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao>"
                            "<ListaMensagemRetorno><MensagemRetorno><codigo>E1</codigo>"
                            "<mensagem>Fora do center</mensagem><correcao>c</correcao>"
                            "</MensagemRetorno></ListaMensagemRetorno>"
                            "</ConsultarSituacaoLoteRpsResposta>"));
  s.t.nfse.ConsultarSituacao("P1", "5");
  EXPECT_EQ(ErrosDaResposta(s.t.nfse.WebService().ConsultaSituacao), "E1 Fora do center\n");
  EXPECT_EQ(s.peer.Ultimo().Header("SOAPAction"), "urn:servico#ConsultarSituacaoLoteRps");

  TNFSe n = NotaRps();
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.tribFed.pAliqPis = 1.65;
  n.Servico.CodigoServicoNacional = "010101";
  const std::string rps = RpsA1(s, n);
  EXPECT_NE(rps.find("<Aliquota>0.0500</Aliquota>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<AliquotaPis>1.6500</AliquotaPis>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("</ItemListaServico><CodigoServicoNacional>010101</CodigoServicoNacional>"),
            std::string::npos)
      << rps;
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(s.t.nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.CodigoServicoNacional, "010101");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.tribFed.pAliqPis, 1.65);
}

}  // namespace
}  // namespace nfse::teste
