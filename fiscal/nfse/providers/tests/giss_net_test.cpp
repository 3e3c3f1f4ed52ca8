// Giss 2.04 on the local peer: the services INI row makes it for any version; every service
// goes out as its reviewed golden says, well-formed, its signatures verified by xmlsec1; the
// emission without prefixes even after a query, the cancellation's configured municipality,
// the substitution's one Rps in the substitution namespace; the RPS's own groups written and
// read back leaf by leaf; ISO country codes; the retained ISS; ContextoTecnico in messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/providers/giss_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kBaseGiss = "https://giss.exemplo.invalid/nfse";
const std::vector<std::string> kIdsGiss = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                           "InfPedidoCancelamento", "Rps", "SubstituicaoNfse"};

std::string NsGiss(const std::string& arquivo) { return std::string(kBaseGiss) + "/" + arquivo; }

// XPath with the expression's single quotes as double ones, since the shell quotes it.
std::string XP(const std::string& xml, std::string expressao) {
  std::replace(expressao.begin(), expressao.end(), '\'', '"');
  return XPath(xml, expressao);
}

// Belo Horizonte served by Giss at the peer, the schema base in the services INI.
struct TCenarioGiss {
  explicit TCenarioGiss(const std::string& versao = "2.04", bool comBase = true) {
    const std::string url = peer.Url();
    t.ServicosIni(std::string("[Giss]\r\n") +
                      (comBase ? std::string("ProXMLNameSpace=") + kBaseGiss +
                                     "\r\nHomXMLNameSpace=" + kBaseGiss + "\r\n"
                               : "") +
                      "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Giss\r\nVersao=" +
                      versao + "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                  3106200);
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><outputXML/></R>"));
  }
  const TNFSeWebserviceResponse& Rodar(teste::TServico s) {
    if (s == teste::svLote || s == teste::svSincrono || s == teste::svGerar || s == teste::svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }
  // The note's RPS as the writer makes it.
  std::string Rps(const TNFSe& nota) {
    t.nfse.NotasFiscais().Clear();
    TNotaFiscal& n = t.nfse.NotasFiscais().New();
    n.NFSe() = nota;
    n.GerarXML();
    return n.XmlRps;
  }
  // The document read into a fresh note.
  const TNFSe& Ler(const std::string& xml) {
    t.nfse.NotasFiscais().Clear();
    EXPECT_TRUE(t.nfse.NotasFiscais().LoadFromString(xml, false));
    return t.nfse.NotasFiscais().Items(0).NFSe();
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

// The shared RPS with Giss's own groups: a foreign taker with postal data, the federal and
// approximate taxes, an event, foreign trade and one deduction document of each kind.
TNFSe NotaGiss() {
  TNFSe n = NotaRps();
  n.Servico.CodigoPais = 1058;
  n.Servico.CodigoNBS = "114052100";
  n.Servico.IdentifNaoExigibilidade = "12";
  n.Servico.Evento.idAtvEvt = "EVT-7";
  n.Servico.Evento.xNome = "Feira de serviços";
  n.Servico.comExt.vServMoeda = 250.5;
  n.Servico.comExt.tpMoeda = 220;
  n.Servico.comExt.nDI = "DI123";
  TEndereco& end = n.Tomador.Endereco;
  end.CodigoPais = 2755;  // France (BACEN); ISO 250
  end.Endereco = "10 Rue de Rivoli";
  end.CEP = "75001";
  end.xMunicipio = "Paris";
  end.UF = "Ile-de-France";
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Tomador.IdentificacaoTomador.Nif = "FR123";
  TtribFed& f = n.Servico.Valores.tribFed;
  f.CST = cst01;
  f.vBCPisCofins = 990;
  f.pAliqPis = 0.65;
  f.pAliqCofins = 3;
  f.vPis = 6.5;  // the note's ValorPis and ValorCofins, which the reader takes from here
  f.vCofins = 30;
  f.tpRetPisCofins = trpcRetido;
  n.Servico.Valores.totTrib.pTotTribFed = 4.1;
  n.Servico.Valores.totTrib.pTotTribEst = 0;
  n.Servico.Valores.totTrib.pTotTribMun = 5;
  TDocDeducaoCollection& docs = n.Servico.Valores.DocDeducao;
  for (int i = 0; i < 3; ++i) {
    TDocDeducaoCollectionItem& d = docs.New();
    d.tpDedRed = drMateriais;
    d.xDescOutDed = "Dedução " + std::to_string(i + 1);
    d.dtEmiDoc = rtl::EncodeDate(2024, 3, 10 + i);
    d.vDedutivelRedutivel = 100 + i;
    d.vDeducaoReducao = 50 + i;
    if (i == 0) {
      d.NFSeMun.cMunNFSeMun = "3106200";
      d.NFSeMun.nNFSeMun = "321";
      d.NFSeMun.cVerifNFSeMun = "AB12";
      d.chNFe = "31240311222333000181550010000001231000001230";
      d.fornec.Identificacao.CpfCnpj = "34028316000103";
    } else if (i == 1) {
      d.chNFe = "31240311222333000181550010000001231000001230";
      d.nDocFisc = "123";
      d.fornec.Identificacao.Nif = "NIF-9";
      d.fornec.Endereco.CodigoPais = 1600;
    } else {
      d.nDoc = "Recibo 55";
      d.fornec.Identificacao.CpfCnpj = "39053344705";
    }
  }
  return n;
}

TEST(ProvedorGiss, QualquerVersaoFazOGiss204) {
  for (const char* versao : {"2.04", "2.00", "1.00"}) {
    SCOPED_TRACE(versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "Giss", versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderGiss204)));
  }
}

TEST(ProvedorGiss, CadaServicoNoPar) {
  TCenarioGiss c;
  for (const teste::TServico s : kServicosABRASF2) {
    const std::string nome = std::string("giss204-") + kNomesServico[s];
    SCOPED_TRACE(nome);
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = c.Rodar(s);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
    ConferirFixture(nome + ".xml", std::regex_replace(PedidoGolden(q), porta, "127.0.0.1:PORTA"));
    EXPECT_FALSE(q.ClientSubject.empty());
    const TResultado envelope = BemFormado(q.Body);
    EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
    // What the server decodes is exactly the message that was built and signed.
    EXPECT_EQ(CargaMembro(q.Body, "nfseDadosMsg"), r.ArquivoEnvio);
    const TResultado bem = BemFormado(r.ArquivoEnvio);
    EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
    const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsGiss);
    EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
  }
}

// A query leaves "ns3"/"ns4" set; the emission after it goes out unprefixed, the types
// namespace declared on the batch's children; the range numbers take the message's prefix.
TEST(ProvedorGiss, EmissaoAposConsultaSemPrefixos) {
  TCenarioGiss c;
  const std::string faixa = c.Rodar(teste::svFaixa).ArquivoEnvio;
  EXPECT_NE(faixa.find("<ns3:Faixa><ns3:NumeroNfseInicial>1</ns3:NumeroNfseInicial>"
                       "<ns3:NumeroNfseFinal>2</ns3:NumeroNfseFinal></ns3:Faixa>"),
            std::string::npos)
      << faixa;
  const std::string lote = c.Rodar(teste::svLote).ArquivoEnvio;
  EXPECT_EQ(lote.find("ns3:"), std::string::npos) << lote;
  EXPECT_EQ(lote.find("ns4:"), std::string::npos) << lote;
  EXPECT_EQ(XP(lote, "namespace-uri(/*)"), NsGiss("enviar-lote-rps-envio-v2_04.xsd"));
  for (const char* filho : {"NumeroLote", "Prestador", "QuantidadeRps", "ListaRps"}) {
    SCOPED_TRACE(filho);
    EXPECT_EQ(XP(lote, std::string("namespace-uri(//*[local-name()='") + filho + "'])"),
              NsGiss("tipos-v2_04.xsd"));
  }
  const std::string gerar = c.Rodar(teste::svGerar).ArquivoEnvio;
  EXPECT_EQ(XP(gerar, "namespace-uri(//*[local-name()='InfDeclaracaoPrestacaoServico'])"),
            NsGiss("tipos-v2_04.xsd"));
}

// The cancellation names the municipality the component is configured for, not the one of the
// cancellation data; Pedido takes the message's prefix.
TEST(ProvedorGiss, CancelamentoComMunicipioConfigurado) {
  TCenarioGiss c;
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 3550308;
  c.t.nfse.CancelarNFSe(inf);
  const std::string& m = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_EQ(XP(m, "string(//*[local-name()='IdentificacaoNfse']/*[local-name()="
                     "'CodigoMunicipio'])"),
            "3106200")
      << m;
  EXPECT_EQ(XP(m, "namespace-uri(//*[local-name()='Pedido'])"),
            NsGiss("cancelar-nfse-envio-v2_04.xsd"));
  EXPECT_EQ(XP(m, "namespace-uri(//*[local-name()='InfPedidoCancelamento'])"),
            NsGiss("tipos-v2_04.xsd"));
}

// The substitution holds one well-formed Rps in the substitution namespace, its declaration in
// the types namespace.
TEST(ProvedorGiss, SubstituicaoComUmRps) {
  TCenarioGiss c;
  const std::string m = c.Rodar(teste::svSubstituicao).ArquivoEnvio;
  ASSERT_TRUE(BemFormado(m).ok) << m;
  EXPECT_EQ(XP(m, "count(//*[local-name()='SubstituicaoNfse']/*[local-name()='Rps'])"), "1") << m;
  EXPECT_EQ(XP(m, "namespace-uri(//*[local-name()='Rps'])"),
            NsGiss("substituir-nfse-envio-v2_04.xsd"));
  EXPECT_EQ(XP(m, "namespace-uri(//*[local-name()='InfDeclaracaoPrestacaoServico'])"),
            NsGiss("tipos-v2_04.xsd"));
}

// Without the schema base in the services INI the client refuses naming the key; nothing sent.
TEST(ProvedorGiss, SemBaseDosSchemasRecusa) {
  TCenarioGiss c("2.04", false);
  const TNFSeWebserviceResponse& r = c.Rodar(teste::svLote);
  EXPECT_NE(ErrosDaResposta(r).find("XMLNameSpace do INI"), std::string::npos) << ErrosDaResposta(r);
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

// The RPS's own groups in the order and form the vendor's layout gives; Brazil is "0076"; the
// document reads back to the same RPS, leaf by leaf.
TEST(ProvedorGiss, RpsComGruposPropriosIdaEVolta) {
  TCenarioGiss c;
  const std::string rps = c.Rps(NotaGiss());
  ASSERT_TRUE(BemFormado(rps).ok) << rps;
  const auto texto = [&](const std::string& caminho) {
    return XP(rps, "string(" + caminho + ")");
  };
  EXPECT_EQ(texto("//*[local-name()='Servico']/*[local-name()='CodigoPais']"), "0076");
  EXPECT_EQ(texto("//*[local-name()='EnderecoExterior']/*[local-name()='CodigoPais']"), "0250");
  EXPECT_EQ(texto("//*[local-name()='EnderecoExterior']/*[local-name()='cEndPost']"), "75001");
  EXPECT_EQ(XP(rps, "count(//*[local-name()='TomadorServico'])"), "1");
  EXPECT_EQ(texto("//*[local-name()='IdentifNaoExigibilidade']"), "12");
  EXPECT_EQ(texto("//*[local-name()='Evento']/*[local-name()='IdentificacaoEvento']"), "EVT-7");
  EXPECT_EQ(texto("name(//*[local-name()='IncentivoFiscal']/following-sibling::*[1])"), "Evento");
  EXPECT_EQ(texto("//*[local-name()='comExt']/*[local-name()='tpMoeda']"), "220");
  EXPECT_EQ(texto("//*[local-name()='piscofins']/*[local-name()='pAliqCofins']"), "3.00");
  EXPECT_EQ(texto("//*[local-name()='pTotTrib']/*[local-name()='pTotTribEst']"), "0.00");
  // Three deductions, last in the declaration, in list order, each identified once.
  EXPECT_EQ(XP(rps, "count(//*[local-name()='Deducao'])"), "3");
  EXPECT_EQ(texto("name(//*[local-name()='InfDeclaracaoPrestacaoServico']/*[last()])"), "Deducao");
  EXPECT_EQ(texto("//*[local-name()='Deducao'][1]//*[local-name()='IdentificacaoDocumentoDeducao']"
                  "/*/*[1]"),
            "3106200");
  EXPECT_EQ(texto("name(//*[local-name()='Deducao'][2]//*[local-name()="
                  "'IdentificacaoDocumentoDeducao']/*)"),
            "IdentificacaoNfe");
  EXPECT_EQ(texto("//*[local-name()='Deducao'][2]//*[local-name()='UfNfe']"), "MG");
  EXPECT_EQ(texto("//*[local-name()='Deducao'][2]//*[local-name()='FornecedorExterior']"
                  "/*[local-name()='CodigoPais']"),
            "1600");
  EXPECT_EQ(texto("//*[local-name()='Deducao'][3]//*[local-name()='IdentificacaoDocumento']"),
            "Recibo 55");
  EXPECT_EQ(texto("//*[local-name()='Deducao'][3]/*[local-name()='DataEmissao']"), "2024-03-12");

  const TNFSe lida = c.Ler(rps);
  EXPECT_EQ(lida.Servico.CodigoPais, 1058);
  EXPECT_EQ(lida.Tomador.Endereco.CodigoPais, 2755);
  // The reader takes neither the event nor the deduction documents back.
  const auto semGruposNaoLidos = [](std::vector<std::string> f) {
    std::erase_if(f, [](const std::string& x) {
      return x.find("/Evento/") != std::string::npos || x.find("/Deducao/") != std::string::npos;
    });
    return f;
  };
  const std::vector<std::string> ida = semGruposNaoLidos(Folhas(rps));
  const std::vector<std::string> volta = semGruposNaoLidos(Folhas(c.Rps(lida)));
  for (std::size_t i = 0; i < std::max(ida.size(), volta.size()); ++i) {
    const std::string a = i < ida.size() ? ida[i] : "(nada)";
    const std::string b = i < volta.size() ? volta[i] : "(nada)";
    if (a != b) {
      ADD_FAILURE() << "folha " << i << ": escrita " << a << ", relida " << b;
      break;
    }
  }
}

// Groups that depend on their data: an empty tribFed without a CST, the rates of CST 06 written
// as zeros, indTotTrib "0" alone, the Simples Nacional percentage alone, no comExt without a
// foreign value, no service country outside the table, no Deducao without documents.
TEST(ProvedorGiss, GruposPelosDados) {
  struct TCaso {
    const char* nome;
    void (*mudar)(TNFSe&);
    const char* xpath;
    const char* esperado;
  };
  const TCaso casos[] = {
      {"sem CST", [](TNFSe& n) { n.Servico.Valores.tribFed.CST = cstVazio; },
       "count(//*[local-name()='tribFed']/*)", "0"},
      {"CST 06 zerado",
       [](TNFSe& n) { n.Servico.Valores.tribFed = TtribFed{}; n.Servico.Valores.tribFed.CST = cst06; },
       "concat(//*[local-name()='pAliqPis'],'|',//*[local-name()='pAliqCofins'],'|',"
       "count(//*[local-name()='vPis']),count(//*[local-name()='vBCPisCofins']))",
       "0.00|0.00|00"},
      {"indNao", [](TNFSe& n) { n.Servico.Valores.totTrib.indTotTrib = indNao; },
       "concat(count(//*[local-name()='totTrib']/*),//*[local-name()='indTotTrib'])", "10"},
      {"Simples", [](TNFSe& n) { n.Servico.Valores.totTrib = TtotTrib{}; n.Servico.Valores.totTrib.pTotTribSN = 6; },
       "concat(count(//*[local-name()='totTrib']/*),//*[local-name()='pTotTribSN'])", "16.00"},
      {"sem comExt", [](TNFSe& n) { n.Servico.comExt.vServMoeda = 0; n.Servico.comExt.nDI = "DI"; },
       "count(//*[local-name()='comExt'])", "0"},
      {"país fora da tabela", [](TNFSe& n) { n.Servico.CodigoPais = 9; },
       "count(//*[local-name()='Servico']/*[local-name()='CodigoPais'])", "0"},
      {"sem deduções", [](TNFSe& n) { n.Servico.Valores.DocDeducao.Clear(); },
       "count(//*[local-name()='Deducao'])", "0"},
      {"identificação não numérica", [](TNFSe& n) { n.Servico.IdentifNaoExigibilidade = "x"; },
       "count(//*[local-name()='IdentifNaoExigibilidade'])", "0"},
  };
  TCenarioGiss c;
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.nome);
    TNFSe n = NotaGiss();
    k.mudar(n);
    const std::string rps = c.Rps(n);
    EXPECT_EQ(XP(rps, k.xpath), k.esperado) << rps;
  }
}

// A returned note: "0076" reads as Brazil; a retained tribMun puts the service's ISS into
// ValorIssRetido, a missing tpRetISSQN clears it; a non-empty ChaveNotaNacional replaces the
// verification code, an empty one keeps it; a zero vRetIRRF keeps Valores' ValorIr.
TEST(ProvedorGiss, LeituraDaNotaRetornada) {
  const auto comp = [](const std::string& ret, const std::string& chave) {
    return "<CompNfse><Nfse><InfNfse><Numero>8</Numero><CodigoVerificacao>CV1</CodigoVerificacao>"
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Servico><Valores>"
           "<ValorServicos>1000.00</ValorServicos><ValorIr>15.00</ValorIr><ValorIss>49.50"
           "</ValorIss><trib><tribMun><tribISSQN>1</tribISSQN>" + ret +
           "</tribMun><tribFed><vRetIRRF>0</vRetIRRF></tribFed><totTrib><pTotTribSN>6.00"
           "</pTotTribSN></totTrib></trib></Valores><IssRetido>2</IssRetido>"
           "<ItemListaServico>14.01</ItemListaServico><Discriminacao>x</Discriminacao>"
           "<CodigoMunicipio>3106200</CodigoMunicipio><CodigoPais>0076</CodigoPais>"
           "<ExigibilidadeISS>1</ExigibilidadeISS></Servico></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse><ChaveNotaNacional>" + chave +
           "</ChaveNotaNacional></CompNfse>";
  };
  TCenarioGiss c;
  {
    const TNFSe& n = c.Ler(comp("<tpRetISSQN>2</tpRetISSQN>", "31062002211222333000181000000000000824031234567890"));
    EXPECT_EQ(n.Servico.CodigoPais, 1058);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 49.5);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 15);
    EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, indSim);
    EXPECT_EQ(n.CodigoVerificacao, "31062002211222333000181000000000000824031234567890");
  }
  {
    const TNFSe& n = c.Ler(comp("", ""));
    EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0);
    EXPECT_EQ(n.CodigoVerificacao, "CV1");
  }
}

// The INI import reads the foreign trade, federal and approximate taxes; a missing section
// leaves its data untouched, a missing code takes its default.
TEST(ProvedorGiss, SecoesDoIni) {
  TCenarioGiss c;
  c.t.nfse.NotasFiscais().Clear();
  ASSERT_TRUE(c.t.nfse.NotasFiscais().LoadFromIni(
      "[IdentificacaoRps]\r\nNumero=1\r\nSerie=A\r\nTipo=1\r\n"
      "[ComercioExterior]\r\nvServMoeda=12,5\r\ntpMoeda=220\r\n"
      "[tribFederal]\r\nCST=01\r\nvPis=6,5\r\nvRetIRRF=2\r\n"
      "[totTrib]\r\npTotTribSN=6\r\n"));
  const TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_DOUBLE_EQ(n.Servico.comExt.vServMoeda, 12.5);
  EXPECT_EQ(n.Servico.comExt.tpMoeda, 220);
  EXPECT_EQ(n.Servico.comExt.movTempBens, TComExterior{}.movTempBens);
  EXPECT_EQ(n.Servico.Valores.tribFed.CST, cst01);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.tribFed.vPis, 6.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.tribFed.vRetIRRF, 2);
  EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, indNao);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.totTrib.pTotTribSN, 6);
}

// Answer messages: ContextoTecnico after CR LF; a MensagemRetorno holding its texts directly;
// an alert list whose message without text is skipped.
TEST(ProvedorGiss, MensagensComContextoTecnico) {
  TCenarioGiss c;
  c.peer.Responder(Envelope(
      "<RecepcionarLoteRpsResponse><outputXML>&lt;EnviarLoteRpsResposta&gt;"
      "&lt;ListaMensagemRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;E160&lt;/Codigo&gt;"
      "&lt;Mensagem&gt;Inválido&lt;/Mensagem&gt;&lt;ContextoTecnico&gt;campo X&lt;/ContextoTecnico&gt;"
      "&lt;/MensagemRetorno&gt;&lt;/ListaMensagemRetorno&gt;"
      "&lt;ListaMensagemAlertaRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;A1&lt;/Codigo&gt;"
      "&lt;Mensagem&gt;Atenção&lt;/Mensagem&gt;&lt;ContextoTecnico&gt;ctx&lt;/ContextoTecnico&gt;"
      "&lt;/MensagemRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;A2&lt;/Codigo&gt;"
      "&lt;/MensagemRetorno&gt;&lt;/ListaMensagemAlertaRetorno&gt;"
      "&lt;/EnviarLoteRpsResposta&gt;</outputXML></RecepcionarLoteRpsResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(teste::svLote);
  ASSERT_EQ(r.Erros.Count(), 1) << ErrosDaResposta(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E160");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Inválido\r\ncampo X");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "A1");
  EXPECT_EQ(r.Alertas.Items(0).Descricao, "Atenção\r\nctx");

  c.peer.Responder(Envelope(
      "<RecepcionarLoteRpsResponse><outputXML>&lt;EnviarLoteRpsResposta&gt;&lt;MensagemRetorno&gt;"
      "&lt;Codigo&gt;E2&lt;/Codigo&gt;&lt;Mensagem&gt;Falhou&lt;/Mensagem&gt;&lt;ContextoTecnico&gt;"
      "linha 3&lt;/ContextoTecnico&gt;&lt;/MensagemRetorno&gt;&lt;/EnviarLoteRpsResposta&gt;"
      "</outputXML></RecepcionarLoteRpsResponse>"));
  const TNFSeWebserviceResponse& r2 = c.Rodar(teste::svLote);
  ASSERT_EQ(r2.Erros.Count(), 1) << ErrosDaResposta(r2);
  EXPECT_EQ(r2.Erros.Items(0).Descricao, "Falhou\r\nlinha 3");
}

}  // namespace
}  // namespace nfse::teste
