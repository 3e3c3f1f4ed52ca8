// SpeedGov on a local peer: the services INI row makes the ABRASF 1 class or, with APIPropria,
// the own-API class; each ABRASF service goes out as its reviewed golden says (header and
// message in CDATA sections, empty SOAP action, the batch and the cancellation signed); the
// tax-reform groups as the writer makes them and the reader and the INI take them back; the
// own API's DPS as plain XML, its situation query and its error answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/speedgov_abrasf.h"
#include "fiscal/nfse/providers/speedgov_api.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsSpeedGov = "http://ws.speedgov.exemplo/";

std::string RespostaSpeedGov(const std::string& operacao, const std::string& resposta) {
  return Envelope("<ns1:" + operacao + "Response xmlns:ns1=\"http://www.abrasf.org.br/ABRASF/" +
                  "arquivos/nfse.xsd\"><return>" +
                  rtl::StringReplace(rtl::StringReplace(rtl::StringReplace(resposta, "&", "&amp;",
                                                                           rtl::rfReplaceAll),
                                                        "<", "&lt;", rtl::rfReplaceAll),
                                     ">", "&gt;", rtl::rfReplaceAll) +
                  "</return></ns1:" + operacao + "Response>");
}

struct TCenarioSpeedGov {
  TCenarioSpeedGov() {
    const std::string url = peer.Url();
    t.ServicosIni("[2304350]\r\nNome=Forquilha\r\nUF=CE\r\nProvedor=SpeedGov\r\nVersao=1.00\r\n"
                  "Params=*\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                      "\r\nProNameSpace=" + kNsSpeedGov + "\r\nHomNameSpace=" + kNsSpeedGov +
                      "\r\n",
                  2304350);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.WebServices().TimeZoneConf().SetModoDeteccao(dfe::tzPCN);
    // The vendor's schemas are not among the official ones.
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  std::string Rps(TNFSe& n) {
    auto w = Provedor().CriarGravadorXml(n);
    w->TimeZoneConf = t.nfse.Configuracoes().WebServices().TimeZoneConf();
    w->GerarXml();
    return w->Document().Root()->OuterXml();
  }

  TPeerABRASF peer{qvtest::TPeerTls::Plain};
  TCenarioPipeline t;
};

// The groups of the tax reform, all filled.
void ComReforma(TNFSe& n) {
  n.cLocEmi = "2304350";
  n.verAplic = "Quorvantix-1";
  n.tpEmit = tePrestador;
  n.Prestador.Endereco.UF = "CE";
  n.OptanteSN = osnOptanteMEEPP;
  n.RegimeApuracaoSN = raFederaisMunicipalpeloSN;
  n.Servico.CodigoServicoNacional = "140101";
  n.Servico.CodigoNBS = "114012000";
  n.Servico.Descricao = "Manutencao";
  n.Servico.Valores.tribMun.tribISSQN = tiOperacaoTributavel;
  n.Servico.Valores.tribMun.tpRetISSQN = trNaoRetido;
  n.Servico.Valores.CSTPis = cstPis01;
  n.Servico.Valores.tribFed.CST = cst01;
  n.Servico.Valores.AliquotaPis = 0.65;
  n.Servico.Valores.AliquotaCofins = 3;
  n.Servico.Valores.BaseCalculoPisCofins = 990;
  n.Servico.Valores.tpRetPisCofins = trpcRetido;
  n.Servico.Valores.ValorTotalNotaFiscal = 1000;
  TIBSCBSDPS& g = n.IBSCBS;
  g.cIndOp = "100301";
  g.tpEnteGov = dfe::tcgMunicipios;
  g.dest.CNPJCPF = "45997418000153";
  g.dest.xNome = "Destino & Filhos";
  g.dest.ender.xLgr = "Rua A";
  g.dest.ender.nro = "10";
  g.dest.ender.xBairro = "Centro";
  g.dest.ender.DescricaoMunicipio = "Fortaleza";
  g.dest.ender.UF = "CE";
  g.dest.ender.endNac.CEP = "60000000";
  g.dest.ender.endNac.cMun = 2304400;
  g.dest.email = "destino@exemplo.com.br";
  g.valores.IbsEstadual = 0.1;
  g.valores.ValorIbsEstadual = 1;
  g.valores.IbsMunicipal = 0.05;
  g.valores.ValorIbsMunicipal = 0.5;
  g.valores.Cbs = 0.9;
  g.valores.ValorCbs = 9;
  g.valores.trib.gIBSCBS.CST = dfe::cst000;
  g.valores.trib.gIBSCBS.cClassTrib = "000001";
  g.valores.trib.gIBSCBS.gDif.pDifUF = 10;
  TIBSCBSNfse& i = n.infNFSe.IBSCBS;
  i.cLocalidadeIncid = 2304400;
  i.xLocalidadeIncid = "Fortaleza";
  i.valores.vBC = 1000;
  i.valores.uf.pRedAliqUF = 20;
  i.totCIBS.gCBS.vDifCBS = 0.9;
  i.pRedutor = 5;
}

bool TemSG(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

TEST(ProvedorSpeedGov, LinhaDoIniEscolheAClasse) {
  struct TCaso {
    std::string params, versao;
    std::type_index classe;
  };
  const std::vector<TCaso> casos = {
      {"*", "1.00", typeid(TRUViNFSeProviderSpeedGov)},
      {"APIPropria:", "1.01", typeid(TRUViNFSeProviderSpeedGovAPIPropria)},
  };
  for (const TCaso& k : casos) {
    TCenarioPipeline t;
    t.ServicosIni("[2305233]\r\nNome=Horizonte\r\nUF=CE\r\nProvedor=SpeedGov\r\nVersao=" +
                      k.versao + "\r\nParams=" + k.params +
                      "\r\nProRecepcionar=http://127.0.0.1:1/horizonte/api/v1/nfse\r\n",
                  2305233);
    ASSERT_NE(t.nfse.Provider(), nullptr) << k.params;
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), k.classe) << k.params;
  }
}

TEST(ProvedorSpeedGov, CadaServicoNoPar) {
  TCenarioSpeedGov c;
  for (const auto s : kV1) {
    const std::string nome = std::string("speedgov-") + kNomesServico[s];
    SCOPED_TRACE(nome);
    if (s == svLote) {
      c.t.nfse.NotasFiscais().Clear();
      c.t.Notas(1);
      ComReforma(c.t.nfse.NotasFiscais().Items(0).NFSe());
    }
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    ConferirFixture(nome + ".xml",
                    std::regex_replace(PedidoGolden(q), std::regex(R"(127\.0\.0\.1:[0-9]+)"),
                                       "127.0.0.1:PORTA"));
    EXPECT_EQ(q.Header("SOAPAction"), "");
    EXPECT_TRUE(BemFormado(q.Body).ok) << q.Body;
    // The fixed header whatever the service, and the message as it was built and signed.
    EXPECT_EQ(CargaMembro(q.Body, "header"),
              std::string("<cabecalho xmlns=\"http://ws.speedgov.exemplo/cabecalho_v1.xsd\" "
                          "versao=\"1\"><versaoDados xmlns=\"\">1</versaoDados></cabecalho>"));
    EXPECT_EQ(CargaMembro(q.Body, "parameters"), r.ArquivoEnvio);
    const TResultado bem = BemFormado(r.ArquivoEnvio);
    EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
    const bool assinado = s == svLote || s == svCancelamento;
    EXPECT_EQ(TemSG(r.ArquivoEnvio, "<Signature"), assinado) << r.ArquivoEnvio;
    if (assinado) {
      const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, {"LoteRps", "InfPedidoCancelamento"});
      EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
    }
  }
  // Only queries by number and period: the others are X001 and send nothing.
  for (const auto s : {svFaixa, svPrestado, svTomado}) {
    SCOPED_TRACE(kNomesServico[s]);
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
    EXPECT_EQ(c.peer.Pedidos().size(), antes);
    EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X001"});
    EXPECT_EQ(ErrosDaResposta(r), "X001 Serviço não implementado pelo Provedor.\n");
  }
}

TEST(ProvedorSpeedGov, MensagensDoFornecedor) {
  TCenarioSpeedGov c;
  const std::string tipos = "xmlns:tipos=\"http://ws.speedgov.exemplo/tipos_v1.xsd\"";
  c.t.nfse.ConsultarSituacao("P1", "5");
  EXPECT_TRUE(TemSG(c.t.nfse.WebService().ConsultaSituacao.ArquivoEnvio, tipos));
  c.t.nfse.ConsultarLoteRps("P1", "5");
  EXPECT_TRUE(TemSG(c.t.nfse.WebService().ConsultaLoteRps.ArquivoEnvio, tipos));
  c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
  EXPECT_FALSE(TemSG(c.t.nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio, "tipos"));

  // The digits of the number, then the period, each with the empty namespace.
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "NF-12a";
  i.DataInicial = rtl::EncodeDate(2025, 3, 1);
  i.DataFinal = rtl::EncodeDate(2025, 3, 31);
  i.CNPJInter = "45997418000153";
  i.RazaoInter = " Inter & Cia 2 ";
  c.t.nfse.WebService().ConsultaNFSe.InfConsultaNFSe = i;
  c.t.nfse.ConsultarNFSe();
  const std::string q = c.t.nfse.WebService().ConsultaNFSe.ArquivoEnvio;
  EXPECT_TRUE(TemSG(q, "</Prestador><NumeroNfse xmlns=\"\">12</NumeroNfse><PeriodoEmissao "
                     "xmlns=\"\"><DataInicial>2025-03-01</DataInicial><DataFinal>2025-03-31"
                     "</DataFinal></PeriodoEmissao><IntermediarioServico xmlns=\"\"><RazaoSocial>"
                     "Inter &amp; Cia 2</RazaoSocial><CpfCnpj><Cnpj>45997418000153</Cnpj>"))
      << q;
  EXPECT_TRUE(TemSG(q, tipos)) << q;

  // The configured municipality, not the note's.
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 3550308;
  c.t.nfse.CancelarNFSe(inf);
  const std::string canc = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_TRUE(TemSG(canc, "<CodigoMunicipio>2304350</CodigoMunicipio>")) << canc;
  EXPECT_TRUE(TemSG(canc, "<Pedido xmlns=\"\"><InfPedidoCancelamento")) << canc;

  // Without the vendor's namespace in the INI nothing goes out.
  qvtest::WriteFile(c.t.pasta.File("servicos.ini"),
                    "[2304350]\r\nNome=Forquilha\r\nUF=CE\r\nProvedor=SpeedGov\r\nVersao=1.00"
                    "\r\nProRecepcionar=" + c.peer.Url() + "\r\n");
  c.t.nfse.Configuracoes().WebServices().LerParams();
  c.t.nfse.Configuracoes().Geral().SetCodigoMunicipio(2304350);
  c.Provedor().ConfigSchemas().Validar = false;
  const std::size_t antes = c.peer.Pedidos().size();
  c.t.nfse.ConsultarSituacao("P1", "5");
  const std::string erro = ErrosDaResposta(c.t.nfse.WebService().ConsultaSituacao);
  EXPECT_TRUE(TemSG(erro, "NameSpace do INI")) << erro;
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

TEST(EscritorSpeedGov, GruposDaReforma) {
  TCenarioSpeedGov c;
  {
    TNFSe n = NotaRps();
    n.Servico.ItemListaServico = "1.01";
    const std::string x = c.Rps(n);
    // A plain note: the ABRASF 1 InfRps with only the competence date added.
    for (const char* g : {"DadosDPS", "Destinatario", "ControleIBSCBS", "<IBSCBS", "CSTPisCofins",
                          "pTotTrib"})
      EXPECT_FALSE(TemSG(x, g)) << g << " " << x;
    EXPECT_TRUE(TemSG(x, "</Tomador><DataCompetencia>2024-03-01</DataCompetencia></InfRps>") ||
                TemSG(x, "<DataCompetencia>2024-03-01</DataCompetencia></InfRps>"))
        << x;
    EXPECT_TRUE(TemSG(x, "<ItemListaServico>1.01</ItemListaServico>")) << x;
  }
  {
    TNFSe n = NotaRps();
    ComReforma(n);
    const std::string x = c.Rps(n);
    EXPECT_TRUE(TemSG(x, "<DhEmi>2024-03-14T10:30:00-03:00</DhEmi>")) << x;
    EXPECT_TRUE(TemSG(x, "<RegEspTrib>0</RegEspTrib><RegApTribSN>1</RegApTribSN>")) << x;
    EXPECT_TRUE(TemSG(x, "<Destinatario><CnpjCpf>45997418000153</CnpjCpf><Nome>Destino &amp; "
                       "Filhos</Nome><Logradouro>Rua A</Logradouro>"))
        << x;
    EXPECT_TRUE(TemSG(x, "<CodPais>0</CodPais>")) << x;
    EXPECT_TRUE(TemSG(x, "<ControleIBSCBS><finNFSe>0</finNFSe><indFinal>")) << x;
    EXPECT_TRUE(TemSG(x, "<tpEnteGov>4</tpEnteGov>")) << x;
    EXPECT_TRUE(TemSG(x, "<CSTPisCofins>01</CSTPisCofins><BaseCalculoPisCofins>990.00"
                       "</BaseCalculoPisCofins><TipoRetencaoPisCofins>1</TipoRetencaoPisCofins>"))
        << x;
    EXPECT_TRUE(TemSG(x, "<pTotTribFed>9.00</pTotTribFed><pTotTribEst>1.00</pTotTribEst>")) << x;
    EXPECT_TRUE(TemSG(x, "<LocalidadeIncidenciaCod>2304400</LocalidadeIncidenciaCod>"
                       "<LocalidadeIncidenciaNome>Fortaleza</LocalidadeIncidenciaNome>"))
        << x;
    EXPECT_TRUE(TemSG(x, "<IBSValorTotal>1.50</IBSValorTotal>")) << x;
    EXPECT_TRUE(TemSG(x, "<cNBS>114012000</cNBS><xDescServ>Manutencao</xDescServ>")) << x;
  }
  struct TCaso {
    const char* nome;
    void (*mudar)(TNFSe&);
    const char* tem;
    const char* naoTem;
  };
  const TCaso casos[] = {
      {"regime federal: código da tabela",
       [](TNFSe& n) { n.RegimeApuracaoSN = raFederaisSN; }, "<RegEspTrib>1</RegEspTrib>",
       "<RegApTribSN>1"},
      {"regime fora da tabela: sem RegEspTrib",
       [](TNFSe& n) {
         n.OptanteSN = osnNaoOptante;
         n.RegimeEspecialTributacao = retLucroReal;
       },
       "<OpSimpNac>", "RegEspTrib"},
      {"destinatário sem nome: nada",
       [](TNFSe& n) { n.IBSCBS.dest.xNome.clear(); }, "<ControleIBSCBS>", "<Destinatario"},
      {"tomador sem documento: sem CnpjCpf",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
       "<Destinatario><Nome>", "<CnpjCpf>"},
      {"sem cidade nem país: sem endereço",
       [](TNFSe& n) { n.IBSCBS.dest.ender.DescricaoMunicipio.clear(); },
       "</Nome><Email>destino@exemplo.com.br</Email>", "<Logradouro>"},
      {"base PIS/COFINS igual: a do ISS",
       [](TNFSe& n) { n.Servico.Valores.BaseCalculoPisCofins = 0; },
       "<BaseCalculoPisCofins>990.00</BaseCalculoPisCofins>", "<BaseCalculoPisCofins>0"},
      {"sem PIS/COFINS: só os totais",
       [](TNFSe& n) {
         n.Servico.Valores.CSTPis = cstPisVazio;
         n.Servico.Valores.AliquotaPis = n.Servico.Valores.AliquotaCofins = 0;
       },
       "<pTotTribFed>", "CSTPisCofins"},
      {"localidade com código 0",
       [](TNFSe& n) { n.infNFSe.IBSCBS.cLocalidadeIncid = 0; },
       "<LocalidadeIncidenciaCod>0</LocalidadeIncidenciaCod>", "<LocalidadeIncidenciaCod/>"},
  };
  for (const TCaso& k : casos) {
    TNFSe n = NotaRps();
    ComReforma(n);
    k.mudar(n);
    const std::string x = c.Rps(n);
    EXPECT_TRUE(TemSG(x, k.tem)) << k.nome << "\n" << x;
    EXPECT_FALSE(TemSG(x, k.naoTem)) << k.nome << "\n" << x;
  }
}

// The RPS the writer makes reads back into a note that writes the same RPS again.
TEST(LeitorSpeedGov, RpsLidoEReescrito) {
  TCenarioSpeedGov c;
  TNFSe n = NotaRps();
  ComReforma(n);
  n.Servico.ItemListaServico = "14.01";
  const std::string primeiro = c.Rps(n);
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromString(primeiro));
  TNFSe& lida = notas.Items(0).NFSe();
  EXPECT_EQ(lida.IBSCBS.dest.xNome, "Destino & Filhos");
  EXPECT_EQ(lida.infNFSe.IBSCBS.xLocalidadeIncid, "Fortaleza");
  const std::vector<std::string> a = Folhas(primeiro), b = Folhas(c.Rps(lida));
  std::string faltam;
  for (const std::string& f : a)
    if (std::find(b.begin(), b.end(), f) == b.end()) faltam += f + "\n";
  for (const std::string& f : b)
    if (std::find(a.begin(), a.end(), f) == a.end()) faltam += "+" + f + "\n";
  EXPECT_EQ(faltam, "");
}

std::string NotaRetornadaSG(const std::string& controle) {
  return "<CompNfse><Nfse><InfNfse><Numero>77</Numero><CodigoVerificacao>AB12</CodigoVerificacao>"
         "<DataEmissao>2025-03-01T10:00:00</DataEmissao><IdentificacaoRps><Numero>1</Numero>"
         "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>100"
         "</ValorServicos><BaseCalculo>100</BaseCalculo></Valores><CodigoMunicipio>2304350"
         "</CodigoMunicipio></Servico><DadosDPS><TpEmit>1</TpEmit><DhEmi>2025-03-01T10:20:30-03:00"
         "</DhEmi><CLocEmi>2304350</CLocEmi><OpSimpNac>3</OpSimpNac><RegEspTrib>6</RegEspTrib>"
         "<RegApTribSN>2</RegApTribSN><serie>B</serie></DadosDPS>" +
         controle +
         "<IBSCBS><IBSCBSBaseCalculo>90.00</IBSCBSBaseCalculo><CBSValor>0.81</CBSValor>"
         "<ValorTotalComTributos>101.50</ValorTotalComTributos><LocalidadeIncidenciaCod>2304400"
         "</LocalidadeIncidenciaCod><LocalidadeIncidenciaNome>Fortaleza"
         "</LocalidadeIncidenciaNome></IBSCBS></InfNfse></Nfse></CompNfse>";
}

TEST(LeitorSpeedGov, NotaRetornadaEIni) {
  TCenarioSpeedGov c;
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  // The vendor's capitalised names and the writer's lower-case ones alike.
  for (const std::string fin : {"FinNFSe", "finNFSe"}) {
    SCOPED_TRACE(fin);
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(NotaRetornadaSG(
        "<ControleIBSCBS><" + fin + ">0</" + fin + "><IndFinal>1</IndFinal><IndDest>0</IndDest>"
        "<CIndOp>100301</CIndOp><CST>000</CST><cClassTrib>000001</cClassTrib></ControleIBSCBS>")));
    const TNFSe& n = notas.Items(0).NFSe();
    EXPECT_EQ(n.Numero, "77");
    EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDateTime(2025, 3, 1, 10, 20, 30, 0));
    EXPECT_EQ(n.cLocEmi, "2304350");
    EXPECT_EQ(n.OptanteSN, osnOptanteMEEPP);
    EXPECT_EQ(n.RegimeEspecialTributacao, retMicroempresarioEmpresaPP);
    EXPECT_EQ(n.RegimeApuracaoSN, raFederaisSN);
    EXPECT_EQ(n.IdentificacaoRps.Serie, "B");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "1");
    EXPECT_EQ(n.IBSCBS.cIndOp, "100301");
    EXPECT_EQ(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "000001");
    EXPECT_EQ(n.Servico.Valores.BaseCalculo, 100);
    EXPECT_EQ(n.infNFSe.IBSCBS.valores.vBC, 90);
    EXPECT_DOUBLE_EQ(n.IBSCBS.valores.ValorCbs, 0.81);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 101.5);
    EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 2304400);
    EXPECT_EQ(n.infNFSe.IBSCBS.xLocalidadeIncid, "Fortaleza");
  }
  // A control group without its purpose, or with a code off its list, is refused.
  for (const std::string controle :
       {"<ControleIBSCBS><IndFinal>1</IndFinal><CIndOp>100301</CIndOp></ControleIBSCBS>",
        "<ControleIBSCBS><FinNFSe>0</FinNFSe><IndDest>9</IndDest></ControleIBSCBS>"}) {
    notas.Clear();
    EXPECT_THROW(notas.LoadFromString(NotaRetornadaSG(controle)), std::exception) << controle;
  }

  notas.Clear();
  ASSERT_TRUE(notas.LoadFromIni(
      "[IdentificacaoNFSe]\r\nNumero=5\r\ncLocEmi=2304350\r\nverAplic=App-2\r\n"
      "[IdentificacaoRps]\r\nNumero=1\r\nSerie=A\r\nTipo=1\r\n"
      "[Valores]\r\nValorServicos=100\r\nBaseCalculoPisCofins=x\r\nCSTPis=01\r\n"
      "tpRetPisCofins=1\r\ntribISSQN=2\r\n"
      "[IBSCBSDPS]\r\nfinNFSe=0\r\ncIndOp=100301\r\n[IBSCBSValores]\r\nIbsMunicipal=0,05\r\nValorCbs=0,9\r\n"
      "[gIBSCBS]\r\nCST=000\r\ncClassTrib=000001\r\n"));
  const TNFSe& n = notas.Items(0).NFSe();
  EXPECT_EQ(n.cLocEmi, "2304350");
  EXPECT_EQ(n.verAplic, "App-2");
  EXPECT_EQ(n.Servico.Valores.BaseCalculoPisCofins, 0);
  EXPECT_EQ(n.Servico.Valores.CSTPis, cstPis01);
  EXPECT_EQ(n.Servico.Valores.tribMun.tribISSQN, tiImunidade);
  EXPECT_DOUBLE_EQ(n.IBSCBS.valores.IbsMunicipal, 0.05);
  EXPECT_DOUBLE_EQ(n.IBSCBS.valores.ValorCbs, 0.9);
  EXPECT_EQ(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "000001");
}

// A lot query answer escaped in "return": the messages and the notes it carries.
TEST(ProvedorSpeedGov, RespostaDaConsultaDeLote) {
  TCenarioSpeedGov c;
  c.peer.Responder(RespostaSpeedGov(
      "ConsultarLoteRps",
      "<?xml version=\"1.0\"?><ConsultarLoteRpsResposta xmlns=\"http://ws.speedgov.exemplo/"
      "consultar_lote_rps_resposta_v1.xsd\"><ListaNfse>" +
          NotaRetornadaSG("") + "</ListaNfse></ConsultarLoteRpsResposta>"));
  c.t.nfse.ConsultarLoteRps("P1", "5");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  EXPECT_EQ(r.Erros.Count(), 0) << ErrosDaResposta(r);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "77");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().infNFSe.IBSCBS.xLocalidadeIncid, "Fortaleza");

  c.peer.Responder(RespostaSpeedGov(
      "ConsultarSituacaoLoteRps",
      "<ConsultarSituacaoLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4"
      "</Codigo><Mensagem>Lote inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
      "</ConsultarSituacaoLoteRpsResposta>"));
  c.t.nfse.ConsultarSituacao("P1", "5");
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().ConsultaSituacao), "E4 Lote inexistente\n");
}

// ---- Own API ------------------------------------------------------------------------------------

struct TCenarioAPI {
  TCenarioAPI()
      : peer([this](const qvtest::TPeerRequest&) {
          std::lock_guard<std::mutex> l(m);
          return Json(resposta);
        }) {
    peer.Start();
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    const std::string url = peer.Url("/horizonte/api/v1/nfse");
    const std::string nacional = peer.Url("/nacional");
    const std::string ini = t.pasta.File("servicos-speedgov.ini");
    qvtest::WriteFile(
        ini, "[SpeedGov]\r\nVersao=1.01\r\nParams=APIPropria:|ServicosPadraoNacional:"
             "ConsultarNFSeRps,ConsultarNFSePorChave\r\n[2305233]\r\nNome=Horizonte\r\nUF=CE\r\n"
             "Provedor=SpeedGov\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
             "\r\nProEnviarEvento=" + url + "/evento\r\nHomEnviarEvento=" + url + "/evento\r\n[PadraoNacional]\r\nVersao=1.01\r\n"
             "ProRecepcionar=" + nacional + "\r\nHomRecepcionar=" + nacional +
             "\r\nProConsultarNFSePorChave=" + nacional + "\r\nHomConsultarNFSePorChave=" +
             nacional + "\r\n");
    c.Arquivos().SetIniServicos(ini);
    c.Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/nfse-nacional/1.01/");
    c.WebServices().LerParams();
    c.Geral().SetCodigoMunicipio(2305233);
    c.Geral().SetVersao(ve101);
  }
  void Responder(const std::string& r) {
    std::lock_guard<std::mutex> l(m);
    resposta = r;
  }
  std::mutex m;
  std::string resposta = "{}";
  qvtest::TTlsPeer peer;
  TCenarioNacional t{"https://127.0.0.1:1/x", "SpeedGov", "APIPropria:", ve101};
};

TEST(SpeedGovAPIPropria, DpsEmXmlSemQuebras) {
  QV_REQUIRE_SCHEMAS();
  TCenarioAPI c;
  ASSERT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSpeedGovAPIPropria));
  c.Responder("{\"dataHoraProcessamento\":\"2025-01-15T10:31:00-03:00\",\"idDps\":\"DPS1\","
              "\"chaveAcesso\":\"" + std::string(kChave) + "\"}");
  c.t.Notas(1);
  c.t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Link, kChave);
  const qvtest::TPeerRequest q = c.peer.Requests().back();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/horizonte/api/v1/nfse/v101");
  EXPECT_EQ(q.Header("Content-Type"), "application/xml; charset=utf-8");
  EXPECT_EQ(q.Body.find('\n'), std::string::npos);
  EXPECT_EQ(q.Body.find('\r'), std::string::npos);
  ConferirFixture("speedgovapipropria-dps.xml", q.Body, kGoldensProvedores);
  EXPECT_TRUE(ValidarNacional(q.Body, "1.01", "DPS_v1.01.xsd").ok);
  EXPECT_TRUE(VerificarAssinatura(q.Body, "infDPS").ok);

  // The vendor's errors, an array of three, and the one-member "Message" object.
  c.Responder("[{\"codigo_erro\":\"E1\",\"mensagem\":\"m1\",\"detalhes\":\"d1\"},"
              "{\"codigo_erro\":2,\"mensagem\":\"m2\"},{\"codigo_erro\":\"E3\",\"mensagem\":\"m3\"}]");
  c.t.nfse.Emitir("1", meUnitario, false);
  EXPECT_FALSE(c.t.nfse.WebService().Emite.Sucesso);
  EXPECT_EQ(Codigos(c.t.nfse.WebService().Emite), (std::vector<std::string>{"E1", "2", "E3"}));
  EXPECT_EQ(c.t.nfse.WebService().Emite.Erros.Items(0).Correcao, "d1");
  c.Responder("{\"Message\": \"Token \\\"expirado\\\"\"}");
  c.t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& m = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(m.Sucesso);
  ASSERT_EQ(m.Erros.Count(), 1);
  EXPECT_EQ(m.Erros.Items(0).Codigo, "E9999");
  EXPECT_EQ(m.Erros.Items(0).Descricao, "Token \"expirado\"");
}

TEST(SpeedGovAPIPropria, SituacaoEventoEServicosNacionais) {
  TCenarioAPI c;
  c.Responder("{\"dataHoraProcessamento\":\"2025-01-15T10:31:00\",\"chaveAcesso\":\"CH1\"}");
  for (const auto& [protocolo, caminho] :
       std::vector<std::pair<std::string, std::string>>{{"123", "/v101/protocolo/123"},
                                                        {"1/2", "/v101/protocolo/1%2F2"}}) {
    c.t.nfse.ConsultarSituacao(protocolo, "");
    const TNFSeConsultaSituacaoResponse& r = c.t.nfse.WebService().ConsultaSituacao;
    const qvtest::TPeerRequest q = c.peer.Requests().back();
    EXPECT_EQ(q.Method, "GET");
    EXPECT_EQ(q.Path, "/horizonte/api/v1/nfse" + caminho);
    EXPECT_EQ(r.ArquivoEnvio, caminho);
    EXPECT_TRUE(r.Sucesso) << Codigos(r).size();
    EXPECT_EQ(r.idNota, "CH1");
    EXPECT_EQ(r.Data, rtl::EncodeDateTime(2025, 1, 15, 10, 31, 0, 0));
  }
  c.Responder("{\"codigo_erro\":\"E7\",\"mensagem\":\"Protocolo inexistente\"}");
  c.t.nfse.ConsultarSituacao("9", "");
  EXPECT_EQ(Codigos(c.t.nfse.WebService().ConsultaSituacao), std::vector<std::string>{"E7"});
  const std::size_t antes = c.peer.Requests().size();
  c.t.nfse.ConsultarSituacao("", "");
  EXPECT_EQ(Codigos(c.t.nfse.WebService().ConsultaSituacao), std::vector<std::string>{"X101"});
  EXPECT_EQ(c.peer.Requests().size(), antes);

  // The event to its own URL as XML without line breaks, declared as JSON.
  c.t.Provedor().ConfigSchemas().Validar = false;
  c.Responder("{}");
  c.t.nfse.EnviarEvento(EventoDe(teCancelamento));
  const qvtest::TPeerRequest ev = c.peer.Requests().back();
  EXPECT_EQ(ev.Method, "POST");
  EXPECT_EQ(ev.Path, "/horizonte/api/v1/nfse/evento");
  EXPECT_EQ(ev.Header("Content-Type"), "application/json");
  EXPECT_TRUE(TemSG(ev.Body, "<pedRegEvento")) << ev.Body;
  EXPECT_EQ(ev.Body.find('\n'), std::string::npos);

  // The query by key is one of the national services.
  c.t.nfse.ConsultarNFSePorChave(kChave);
  EXPECT_EQ(c.peer.Requests().back().Path.rfind("/nacional", 0), 0u)
      << c.peer.Requests().back().Path;
}

}  // namespace
}  // namespace nfse::teste
