// The group writers on the elements they return: the rules of each group (what is written,
// where, in which form per model and layout) and the alerts they leave.
#include "fiscal/cte/xml/cte_xml_writer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"

namespace cte {
namespace {

using exemplos::TEscritorTeste;

constexpr const char* kChaveWriter = "35250111222333000181570010000001231123456780";
constexpr const char* kChaveNFeWriter = "35250111444777000161550010000012341000012340";
constexpr const char* kMaximoWriter = "Número de ocorrências maior que o máximo permitido - Máximo ";

// The element's XML with empty elements as a start and an end tag, as the documents are saved.
std::string Xml(const TNoXml& no) {
  if (no == nullptr) return {};
  std::string s = no->OuterXml();
  for (std::size_t fim = s.find("/>"); fim != std::string::npos; fim = s.find("/>", fim)) {
    const std::size_t inicio = s.rfind('<', fim);
    const std::size_t nomeFim = s.find_first_of(" /", inicio + 1);
    const std::string nome = s.substr(inicio + 1, nomeFim - inicio - 1);
    s.replace(fim, 2, "></" + nome + ">");
  }
  return s;
}

// The names of the element's children, each followed by a blank.
std::string Filhos(const TNoXml& no) {
  std::string nomes;
  if (no != nullptr)
    for (const dfe::TRUViXmlNode& f : no->Childrens()) nomes += f.Name() + " ";
  return nomes;
}

std::string Xml(const TNosXml& nos) {
  std::string s;
  for (const TNoXml& n : nos) s += Xml(n);
  return s;
}

bool Contem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

int Ocorrencias(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

class EscritorCTe : public ::testing::Test {
protected:
  void SetUp() override {
    cte_.infCTe.Id = std::string("CTe") + kChaveWriter;
    cte_.infCTe.versao = 4;
    cte_.ide.cUF = 35;
    cte_.ide.modelo = 57;
    w_.SetVersaoDF(ve400);
    w_.SetModeloDF(moCTe);
    dfe::TTimeZoneConf fuso;
    fuso.SetModoDeteccao(dfe::tzPCN);
    w_.SetTimeZoneConf(fuso);
  }

  std::string Alertas() const { return w_.ListaDeAlertas().Text(); }

  TCTe cte_;
  TEscritorTeste w_{cte_};
};

// ---- Class, options, file name ---------------------------------------------------------------

TEST_F(EscritorCTe, OpcoesPadrao) {
  TCTeXmlWriter w(cte_);
  const TCTeXmlWriterOptions& o = w.Opcoes();
  EXPECT_FALSE(o.AjustarTagNro);
  EXPECT_TRUE(o.GerarTagIPIparaNaoTributado);
  EXPECT_FALSE(o.NormatizarMunicipios);
  EXPECT_EQ(o.GerarTagAssinatura, dfe::taSomenteSeAssinada);
  EXPECT_EQ(o.PathArquivoMunicipios, "");
  EXPECT_FALSE(o.ValidarInscricoes);
  EXPECT_FALSE(o.ValidarListaServicos);
}

TEST_F(EscritorCTe, NomeDoArquivoSoDeUmaChaveDe44Digitos) {
  EXPECT_EQ(w_.ObterNomeArquivo(), std::string(kChaveWriter) + "-cte.xml");
  for (const char* id : {"CTe3525/../../etc/passwd", "CTe123", "", "CTe352501112223330001815700100/0001231123456780"}) {
    SCOPED_TRACE(id);
    cte_.infCTe.Id = id;
    EXPECT_THROW(w_.ObterNomeArquivo(), dfe::ERUViDFeException);
  }
}

// ---- Shared rules ----------------------------------------------------------------------------

TEST_F(EscritorCTe, EnderecoNoExteriorEPaisZero) {
  TEndereco e;
  e.xLgr = "MAIN STREET";
  e.nro = "10";
  e.xBairro = "DOWNTOWN";
  e.cMun = 1234567;
  e.xMun = "MIAMI";
  e.UF = "FL";
  e.cPais = 5860;
  const std::string exterior = Xml(w_.GerarEndereco("enderDest", e));
  EXPECT_TRUE(Contem(exterior, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>00000000</CEP><UF>EX</UF>"))
      << exterior;
  EXPECT_FALSE(Contem(Alertas(), "cMun")) << Alertas();
  EXPECT_FALSE(Contem(Alertas(), "/UF(")) << Alertas();

  // A party whose address has country 0 is Brazilian: 1058 in the model and in the XML.
  cte_.rem.CNPJCPF = "11444777000161";
  cte_.rem.xNome = "REMETENTE";
  cte_.rem.enderReme = e;
  cte_.rem.enderReme.cPais = 0;
  cte_.rem.enderReme.cMun = 3550308;
  cte_.rem.enderReme.UF = "SP";
  const std::string rem = Xml(w_.GerarRem());
  EXPECT_EQ(cte_.rem.enderReme.cPais, 1058);
  EXPECT_TRUE(Contem(rem, "<cPais>1058</cPais>")) << rem;
  EXPECT_TRUE(Contem(rem, "<CNPJ>11444777000161</CNPJ>")) << rem;
}

TEST_F(EscritorCTe, MunicipiosCompletadosPelaTabela) {
  w_.Opcoes().NormatizarMunicipios = true;
  int cMun = 0;
  std::string xMun = "SAO PAULO";
  std::string UF = "SP";
  w_.AjustarMunicipioUF(cMun, xMun, UF, 1058);
  EXPECT_EQ(cMun, 3550308);

  cMun = 3304557;
  xMun.clear();
  UF.clear();
  w_.AjustarMunicipioUF(cMun, xMun, UF, 1058);
  EXPECT_EQ(UF, "RJ");
  EXPECT_FALSE(xMun.empty());
}

TEST_F(EscritorCTe, NumeroDoEnderecoAjustado) {
  w_.Opcoes().AjustarTagNro = true;
  const struct {
    const char* nro;
    const char* escrito;
  } kCasos[] = {{"1", "001"}, {"12", "012"}, {"123", "123"}, {"1A", "1A"}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.nro);
    TEndereco e;
    e.nro = c.nro;
    e.cPais = 1058;
    EXPECT_TRUE(Contem(Xml(w_.GerarEndereco("enderToma", e)), std::string("<nro>") + c.escrito + "</nro>"));
  }
}

TEST_F(EscritorCTe, InscricaoEstadual) {
  EXPECT_EQ(Xml(w_.GerarIE(" ISENTO ", "SP")), "<IE>ISENTO</IE>");
  EXPECT_EQ(Xml(w_.GerarIE("110.042.490-114", "SP")), "<IE>110042490114</IE>");
  EXPECT_EQ(Xml(w_.GerarIE("", "SP")), "");
  EXPECT_EQ(Alertas(), "");
  w_.Opcoes().ValidarInscricoes = true;
  w_.GerarIE("123", "SP");
  EXPECT_TRUE(Contem(Alertas(), "ID:#041/IE(Inscrição Estadual) - Conteúdo inválido")) << Alertas();
}

TEST_F(EscritorCTe, QuantidadeRateadaComCasasPorLayout) {
  TinfUnidCargaCollection unidades;
  unidades.New().qtdRat = 2.5;
  unidades.New().qtdRat = 0;
  TInfNFeCollection nfe;
  TInfNFeCollectionItem& n = nfe.New();
  n.chave = kChaveNFeWriter;
  n.infUnidCarga = unidades;
  w_.SetVersaoDF(ve300);
  const std::string v300 = Xml(w_.GerarInfNFe(nfe));
  EXPECT_TRUE(Contem(v300, "<qtdRat>2.50</qtdRat>")) << v300;
  EXPECT_EQ(Ocorrencias(v300, "<qtdRat>"), 1);
  w_.SetVersaoDF(ve400);
  EXPECT_TRUE(Contem(Xml(w_.GerarInfNFe(nfe)), "<qtdRat>2.500</qtdRat>"));
}

// ---- ide -------------------------------------------------------------------------------------

TEST_F(EscritorCTe, DataDeEmissaoComOFusoDaUFDoDocumento) {
  cte_.ide.dhEmi = rtl::EncodeDateTime(2025, 1, 15, 10, 20, 30, 0);
  cte_.ide.cUF = 13;  // AM
  const std::string ide = Xml(w_.GerarIde());
  const std::size_t p = ide.find("<dhEmi>");
  ASSERT_NE(p, std::string::npos);
  const std::string dhEmi = ide.substr(p + 7, ide.find("</dhEmi>") - p - 7);
  EXPECT_EQ(dhEmi.size(), 25u);
  // The offset as tzdata gives it for the state's capital.
  FILE* f = popen("TZ=America/Manaus date -d 2025-01-15 +%:z", "r");
  ASSERT_NE(f, nullptr);
  char fuso[16] = {};
  ASSERT_NE(std::fgets(fuso, sizeof fuso, f), nullptr);
  pclose(f);
  EXPECT_EQ(dhEmi, "2025-01-15T10:20:30" + std::string(fuso, 6));

  w_.SetVersaoDF(ve200);
  EXPECT_TRUE(Contem(Xml(w_.GerarIde()), "<dhEmi>2025-01-15T10:20:30</dhEmi>"));
}

TEST_F(EscritorCTe, IdentificacaoPorModeloELayout) {
  TIde& ide = cte_.ide;
  ide.indGlobalizado = dfe::tiSim;
  std::string x = Xml(w_.GerarIde());
  EXPECT_TRUE(Contem(x, "</verProc><indGlobalizado>1</indGlobalizado><cMunEnv>")) << x;
  // A CT-e with no start city: required, written as zeros and alerted.
  EXPECT_TRUE(Contem(x, "<cMunIni>0000000</cMunIni>")) << x;
  EXPECT_TRUE(Contem(Alertas(), "/cMunIni(")) << Alertas();

  w_.ListaDeAlertas().Clear();
  w_.SetModeloDF(moCTeOS);
  x = Xml(w_.GerarIde());
  EXPECT_FALSE(Contem(x, "cMunIni")) << x;
  EXPECT_FALSE(Contem(x, "xMunIni")) << x;
  EXPECT_FALSE(Contem(Alertas(), "cMunIni")) << Alertas();
  EXPECT_FALSE(Contem(x, "indGlobalizado"));
  EXPECT_TRUE(Contem(x, "</tpServ><indIEToma>1</indIEToma>")) << x;

  w_.SetModeloDF(moCTeSimp);
  ide.UFIni = "SP";
  ide.UFFim = "RJ";
  x = Xml(w_.GerarIde());
  EXPECT_TRUE(Contem(x, "</tpServ><UFIni>SP</UFIni><UFFim>RJ</UFFim><retira>")) << x;
  EXPECT_FALSE(Contem(x, "cMun" "Ini"));

  w_.SetModeloDF(moCTe);
  w_.SetVersaoDF(ve200);
  ide.refCTe = kChaveWriter;
  x = Xml(w_.GerarIde());
  EXPECT_TRUE(Contem(x, "</natOp><forPag>0</forPag><mod>")) << x;
  EXPECT_TRUE(Contem(x, std::string("<refCTE>") + kChaveWriter + "</refCTE>")) << x;
  EXPECT_TRUE(Contem(x, "<toma03>")) << x;
}

TEST_F(EscritorCTe, ContingenciaSoEmFSDA) {
  cte_.ide.tpEmis = dfe::teSVCRS;
  EXPECT_FALSE(Contem(Xml(w_.GerarIde()), "dhCont"));
  cte_.ide.tpEmis = dfe::teFSDA;
  cte_.ide.dhCont = rtl::EncodeDateTime(2025, 1, 15, 9, 0, 0, 0);
  const std::string x = Xml(w_.GerarIde());
  EXPECT_TRUE(Contem(x, "<dhCont>2025-01-15T09:00:00-03:00</dhCont><xJust></xJust>")) << x;
  EXPECT_TRUE(Contem(Alertas(), "ID:#058/xJust(Justificativa da entrada em contingência) - Nenhum valor informado"))
      << Alertas();
}

TEST_F(EscritorCTe, TomadorPorPapelOuOutroTomador) {
  TToma4& t = cte_.ide.toma4;
  EXPECT_TRUE(Contem(Xml(w_.GerarIde()), "<toma3><toma>0</toma></toma3>"));
  EXPECT_EQ(Xml(w_.GerarToma4()), "");

  t.toma = tmOutros;
  t.xNome = "SHIPPING INC";
  t.enderToma.cPais = 2496;
  t.CNPJCPF = "123";
  const std::string x = Xml(w_.GerarIde());
  EXPECT_FALSE(Contem(x, "toma3")) << x;
  EXPECT_TRUE(Contem(x, "<toma4><toma>4</toma><CNPJ>00000000000000</CNPJ><xNome>SHIPPING INC</xNome>")) << x;
  EXPECT_TRUE(Contem(x, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun>")) << x;

  w_.SetModeloDF(moGTVe);
  const std::string gtve = Xml(w_.GerarIde());
  EXPECT_TRUE(Contem(gtve, "<tomaTerceiro>")) << gtve;
  t.xNome.clear();
  EXPECT_TRUE(Contem(Xml(w_.GerarIde()), "<toma><toma>0</toma></toma>"));
}

TEST_F(EscritorCTe, PercursoAlemDoLimiteECompraGovernamental) {
  for (int i = 0; i < 11; ++i) cte_.ide.infPercurso.New().UFPer = "SP";
  EXPECT_EQ(w_.GerarInfPercurso().size(), 11u);
  EXPECT_EQ(Ocorrencias(Alertas(), kMaximoWriter + std::string("10")), 1) << Alertas();

  EXPECT_EQ(Xml(w_.GerarGCompraGov()), "");
  cte_.ide.gCompraGov.pRedutor = 12.5;
  cte_.ide.gCompraGov.tpEnteGov = dfe::tcgUniao;
  cte_.ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  cte_.ide.gCompraGov.refDFe.New().refDFeAnt = kChaveNFeWriter;
  cte_.ide.gCompraGov.refDFe.New().refDFeAnt = kChaveWriter;
  const std::string g = Xml(w_.GerarGCompraGov());
  EXPECT_TRUE(Contem(g, "<pRedutor>12.5000</pRedutor>")) << g;
  EXPECT_EQ(Ocorrencias(g, "<refDFeAnt>"), 2);
}

TEST_F(EscritorCTe, ProtocoloComoAutoridadeDevolveu) {
  cte_.procCTe.tpAmb = dfe::taHomologacao;
  cte_.procCTe.nProt = "135250000000001";
  cte_.procCTe.dhRecbto = rtl::EncodeDateTime(2025, 1, 15, 10, 21, 1, 0);
  cte_.procCTe.cStat = 100;
  cte_.procCTe.xMotivo = "Autorizado o uso do CT-e";
  // No digest and no message: the layout's optional digVal and infFisco are left out.
  EXPECT_EQ(Xml(w_.GerarProtCTe()),
            "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic></verAplic><chCTe></chCTe>"
            "<dhRecbto>2025-01-15T10:21:01-03:00</dhRecbto><nProt>135250000000001</nProt>"
            "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt>"
            "</protCTe>");
  EXPECT_EQ(Alertas(), "");
  // The authority's Id of the protocol and its message are kept.
  cte_.procCTe.Id = "CTe135250000000001";
  cte_.procCTe.digVal = "ZGln";
  cte_.procCTe.cMsg = 200;
  cte_.procCTe.xMsg = "MENSAGEM DO FISCO";
  const std::string comId = Xml(w_.GerarProtCTe());
  EXPECT_TRUE(Contem(comId, "<infProt Id=\"CTe135250000000001\"><tpAmb>")) << comId;
  EXPECT_TRUE(Contem(comId, "<digVal>ZGln</digVal>")) << comId;
  EXPECT_TRUE(Contem(comId, "</infProt><infFisco><cMsg>200</cMsg><xMsg>MENSAGEM DO FISCO</xMsg>"
                            "</infFisco></protCTe>"))
      << comId;
}

TEST_F(EscritorCTe, OrdemDeInfCtePorModelo) {
  // The assembly's groups appear as empty markers; the parties need a name to be written.
  cte_.rem.xNome = cte_.exped.xNome = cte_.receb.xNome = cte_.dest.xNome = cte_.toma.xNome = "X";
  const auto ordem = [&](TModeloCTe modelo, TpcteTipoCTe tipo) {
    w_.SetModeloDF(modelo);
    cte_.ide.tpCTe = tipo;
    return Filhos(w_.GerarInfCte());
  };
  EXPECT_EQ(ordem(moCTe, tcNormal),
            "ide compl emit rem exped receb dest vPrest imp infCTeNorm infRespTec ");
  // Only the CT-e has a delivery schedule, so only its compl is written for a fresh model.
  EXPECT_EQ(ordem(moCTeOS, tcNormal), "ide emit toma vPrest imp infCTeNorm infRespTec ");
  EXPECT_EQ(ordem(moGTVe, tcGTVe), "ide emit rem dest detGTV infRespTec ");
  EXPECT_EQ(ordem(moCTeSimp, tcCTeSimp),
            "ide emit toma infCarga infModal cobr infCteSub imp total infRespTec ");
  cte_.pgtoVinc.pgto.New();
  cte_.infCteComp10.New().chCTe = kChaveWriter;
  EXPECT_EQ(ordem(moCTe, tcComplemento),
            "ide compl emit rem exped receb dest vPrest imp pgtoVinc infCteComp infRespTec ");
}

// ---- compl -----------------------------------------------------------------------------------

TEST_F(EscritorCTe, ComplementoPorModelo) {
  TCompl& c = cte_.Compl;
  c.Entrega.TipoData = tdNaData;
  c.Entrega.TipoHora = thNaoInformado;
  EXPECT_EQ(Xml(w_.GerarCompl()), "");

  c.Entrega.TipoData = tdNoPeriodo;
  c.Entrega.TipoHora = thNoIntervalo;
  c.Entrega.noPeriodo.tpPer = tdNoPeriodo;
  c.Entrega.noPeriodo.dIni = rtl::EncodeDate(2025, 1, 20);
  c.Entrega.noPeriodo.dFim = rtl::EncodeDate(2025, 1, 22);
  c.Entrega.noInter.tpHor = thNoIntervalo;
  c.Entrega.noInter.hIni = rtl::EncodeTime(8, 0, 0, 0);
  c.Entrega.noInter.hFim = rtl::EncodeTime(17, 30, 15, 0);
  EXPECT_EQ(Xml(w_.GerarCompl()),
            "<compl><Entrega><noPeriodo><tpPer>4</tpPer><dIni>2025-01-20</dIni><dFim>2025-01-22</dFim>"
            "</noPeriodo><noInter><tpHor>4</tpHor><hIni>08:00:00</hIni><hFim>17:30:15</hFim></noInter>"
            "</Entrega></compl>");

  c.fluxo.pass.New().xPass = "CPQ";
  c.origCalc = "SAO PAULO";
  c.xEmi = "FULANO";
  c.xObs = std::string(2001, 'x');
  w_.SetModeloDF(moGTVe);
  const std::string gtve = Xml(w_.GerarCompl());
  EXPECT_EQ(gtve.find("fluxo"), std::string::npos) << gtve;
  EXPECT_EQ(gtve.find("Entrega"), std::string::npos) << gtve;
  EXPECT_EQ(gtve.find("origCalc"), std::string::npos) << gtve;
  EXPECT_TRUE(Contem(Alertas(), "ID:#063/xObs(")) << Alertas();

  w_.ListaDeAlertas().Clear();
  w_.SetModeloDF(moCTeSimp);
  const std::string simp = Xml(w_.GerarCompl());
  EXPECT_EQ(simp.find("xEmi"), std::string::npos) << simp;
  EXPECT_TRUE(Contem(simp, "<fluxo><pass><xPass>CPQ</xPass></pass></fluxo>")) << simp;

  w_.ListaDeAlertas().Clear();
  w_.SetModeloDF(moCTe);
  w_.GerarCompl();
  EXPECT_TRUE(Contem(Alertas(), "ID:#065/xObs(")) << Alertas();
}

TEST_F(EscritorCTe, ObservacoesDoContribuinte) {
  cte_.Compl.ObsCont.New().xTexto = "SEM CAMPO";
  TObsContCollectionItem& longo = cte_.Compl.ObsCont.New();
  longo.xCampo = std::string(25, 'C');
  longo.xTexto = "LONGO";
  const std::string x = Xml(w_.GerarObsCont());
  EXPECT_TRUE(Contem(x, "<ObsCont xCampo=\"\"><xTexto>SEM CAMPO</xTexto></ObsCont>")) << x;
  EXPECT_TRUE(Contem(x, "xCampo=\"" + std::string(25, 'C') + "\"")) << x;
  EXPECT_EQ(Ocorrencias(Alertas(), "ID:ZO5/xCampo(Identificação do Campo) - Nenhum valor informado"), 1);
  EXPECT_EQ(Ocorrencias(Alertas(), "ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior"), 1);

  w_.ListaDeAlertas().Clear();
  for (int i = 0; i < 9; ++i) {
    TObsContCollectionItem& o = cte_.Compl.ObsCont.New();
    o.xCampo = "C";
    o.xTexto = "T";
  }
  EXPECT_EQ(w_.GerarObsCont().size(), 11u);
  EXPECT_EQ(Ocorrencias(Alertas(), kMaximoWriter + std::string("10")), 1) << Alertas();
  EXPECT_TRUE(Contem(Alertas(), "ID:F01/ObsCont(Observações de interesse do Contribuite)")) << Alertas();
}

// ---- Parties ---------------------------------------------------------------------------------

TEST_F(EscritorCTe, NomesEmHomologacao) {
  cte_.ide.tpAmb = dfe::taHomologacao;
  cte_.rem.xNome = cte_.exped.xNome = cte_.receb.xNome = cte_.dest.xNome = "NOME REAL";
  cte_.toma.xNome = "TOMADOR REAL";
  const std::string v4 = "<xNome>CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>";
  const std::string v3 = "<xNome>CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>";
  for (auto gerar : {&TEscritorTeste::GerarRem, &TEscritorTeste::GerarExped,
                     &TEscritorTeste::GerarReceb, &TEscritorTeste::GerarDest}) {
    w_.SetVersaoDF(ve400);
    EXPECT_TRUE(Contem(Xml((w_.*gerar)()), v4));
    w_.SetVersaoDF(ve300);
    EXPECT_TRUE(Contem(Xml((w_.*gerar)()), v3));
  }
  w_.SetVersaoDF(ve400);
  w_.SetModeloDF(moCTeOS);
  EXPECT_TRUE(Contem(Xml(w_.GerarToma()), "<xNome>TOMADOR REAL</xNome>"));
  w_.SetModeloDF(moCTeSimp);
  EXPECT_TRUE(Contem(Xml(w_.GerarToma()), v4));
  cte_.ide.tpAmb = dfe::taProducao;
  EXPECT_TRUE(Contem(Xml(w_.GerarDest()), "<xNome>NOME REAL</xNome>"));
}

TEST_F(EscritorCTe, DocumentoDasPartes) {
  TDest& d = cte_.dest;
  d.CNPJCPF = "1234567890";
  d.xNome = "PESSOA";
  EXPECT_TRUE(Contem(Xml(w_.GerarDest()), "<CPF>01234567890</CPF>"));
  d.enderDest.cPais = 5860;
  const std::string exterior = Xml(w_.GerarDest());
  EXPECT_TRUE(Contem(exterior, "<CNPJ>00000000000000</CNPJ>")) << exterior;
  EXPECT_FALSE(Contem(exterior, "<CPF>")) << exterior;
  // A recipient abroad with a CPF of its own keeps it.
  d.CNPJCPF = "52998224725";
  const std::string comCPF = Xml(w_.GerarDest());
  EXPECT_TRUE(Contem(comCPF, "<CPF>52998224725</CPF>")) << comCPF;
  EXPECT_FALSE(Contem(comCPF, "<CNPJ>")) << comCPF;

  // A sender with neither document nor name is left out, whatever its address holds.
  cte_.rem.enderReme.xLgr = "RUA";
  EXPECT_EQ(Xml(w_.GerarRem()), "");
}

TEST_F(EscritorCTe, Emitente) {
  cte_.emit.CNPJ = "11222333000181";
  cte_.emit.IE = "ISENTO";
  cte_.emit.xNome = "EMITENTE";
  std::string x = Xml(w_.GerarEmit());
  EXPECT_TRUE(Contem(x, "<IE></IE>")) << x;
  EXPECT_TRUE(Contem(x, "<CRT></CRT>")) << x;
  EXPECT_TRUE(Contem(Alertas(), "ID:#099/IE(Inscrição Estadual) - Nenhum valor informado")) << Alertas();
  EXPECT_TRUE(Contem(Alertas(), "ID:#103/CRT(Código do Regime Tributário) - Nenhum valor informado"))
      << Alertas();
  w_.SetVersaoDF(ve300);
  EXPECT_FALSE(Contem(Xml(w_.GerarEmit()), "CRT"));

  // The GTV-e's origin needs a street; it never has country elements.
  w_.SetModeloDF(moGTVe);
  EXPECT_EQ(Xml(w_.GerarOrigem()), "");
  cte_.origem.xLgr = "RUA A";
  EXPECT_FALSE(Contem(Xml(w_.GerarOrigem()), "cPais"));
}

// ---- Values and taxes ------------------------------------------------------------------------

// A named component of value zero is data (a price component the document names); only an
// entry with neither name nor value is left out, and a value without a name says so.
TEST_F(EscritorCTe, SoComponenteSemNomeNemValorFicaFora) {
  cte_.vPrest.Comp.New().vComp = 10;
  cte_.vPrest.Comp.New().xNome = "ZERO";
  cte_.vPrest.Comp.New();
  TCompCollectionItem& c = cte_.vPrest.Comp.New();
  c.xNome = "FRETE";
  c.vComp = rtl::Currency(12.5);
  EXPECT_EQ(Xml(w_.GerarVPrest()),
            "<vPrest><vTPrest>0.00</vTPrest><vRec>0.00</vRec><Comp><xNome></xNome>"
            "<vComp>10.00</vComp></Comp><Comp><xNome>ZERO</xNome><vComp>0.00</vComp></Comp>"
            "<Comp><xNome>FRETE</xNome><vComp>12.50</vComp></Comp></vPrest>");
  EXPECT_TRUE(Contem(Alertas(), "ID:#212/xNome(Nome do Componente) - Nenhum valor informado"))
      << Alertas();
}

TEST_F(EscritorCTe, GrupoDoICMSPelaSituacao) {
  TICMS& icms = cte_.imp.ICMS;
  icms.SituTrib = dfe::cst41;
  icms.ICMS45.CST = dfe::cst41;
  EXPECT_TRUE(Contem(Xml(w_.GerarImp()), "<ICMS><ICMS45><CST>41</CST></ICMS45></ICMS>"));
  icms.SituTrib = dfe::cst10;
  EXPECT_TRUE(Contem(Xml(w_.GerarImp()), "<ICMS></ICMS>"));

  icms.SituTrib = dfe::cst90;
  icms.ICMS90.CST = dfe::cst90;
  icms.ICMS90.vCred = 3;
  std::string x = Xml(w_.GerarImp());
  EXPECT_TRUE(Contem(x, "<vCred>3.00</vCred></ICMS90>")) << x;
  icms.ICMS90.vICMSDeson = 5.5;
  x = Xml(w_.GerarImp());
  EXPECT_TRUE(Contem(x, "<vCred>3.00</vCred><vICMSDeson>5.50</vICMSDeson><cBenef></cBenef></ICMS90>")) << x;
  EXPECT_TRUE(Contem(Alertas(), "ID:#228/cBenef(Código do Benefício Fiscal) - Nenhum valor informado"))
      << Alertas();

  icms.SituTrib = dfe::cstICMSSN;
  icms.ICMSSN.indSN = 1;
  EXPECT_TRUE(Contem(Xml(w_.GerarImp()), "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"));
  w_.SetVersaoDF(ve200);
  EXPECT_TRUE(Contem(Xml(w_.GerarImp()), "<ICMSSN><indSN>1</indSN></ICMSSN>"));
}

TEST_F(EscritorCTe, PartilhaInterestadualParaNaoContribuinte) {
  cte_.ide.UFIni = "SP";
  cte_.ide.UFFim = "RJ";
  cte_.ide.indIEToma = dfe::inNaoContribuinte;
  const std::string x = Xml(w_.GerarImp());
  EXPECT_TRUE(Contem(x, "<ICMSUFFim><vBCUFFim>0.00</vBCUFFim>")) << x;
  EXPECT_EQ(Ocorrencias(x, "0.00<"), 7) << x;
  cte_.ide.UFFim = "SP";
  EXPECT_FALSE(Contem(Xml(w_.GerarImp()), "ICMSUFFim"));
  cte_.ide.UFFim = "RJ";
  cte_.ide.indIEToma = dfe::inContribuinte;
  EXPECT_FALSE(Contem(Xml(w_.GerarImp()), "ICMSUFFim"));
}

TEST_F(EscritorCTe, TributosFederaisDoTransporteDePessoas) {
  w_.SetModeloDF(moCTeOS);
  cte_.ide.tpServ = tsTranspPessoas;
  cte_.toma.CNPJCPF = "11444777000161";
  cte_.toma.enderToma.cPais = 1058;
  EXPECT_TRUE(Contem(Xml(w_.GerarImp()), "<infTribFed><vINSS>0.00</vINSS></infTribFed>"));
  cte_.toma.CNPJCPF = "12345678909";
  EXPECT_FALSE(Contem(Xml(w_.GerarImp()), "infTribFed"));
}

TEST_F(EscritorCTe, ReformaTributariaSoEm400ComCST) {
  cte_.imp.IBSCBS.cClassTrib = "000001";
  EXPECT_FALSE(Contem(Xml(w_.GerarImp()), "IBSCBS"));  // CST cstNenhum
  cte_.imp.IBSCBS.CST = dfe::cst000;
  cte_.imp.vTotDFe = 10;
  EXPECT_TRUE(Contem(Xml(w_.GerarImp()), "<IBSCBS></IBSCBS><vTotDFe>10.00</vTotDFe></imp>"));
  w_.SetVersaoDF(ve300);
  EXPECT_FALSE(Contem(Xml(w_.GerarImp()), "vTotDFe"));
}

// ---- infCTeNorm and carried documents -------------------------------------------------------

TEST_F(EscritorCTe, DadosDoCTeNormalPorTipo) {
  cte_.infCTeNorm.infDoc.infNFe.New().chave = kChaveNFeWriter;
  cte_.ide.tpCTe = tcComplemento;
  EXPECT_EQ(Xml(w_.GerarInfCTeNorm()), "");
  cte_.ide.tpCTe = tcNormal;
  EXPECT_TRUE(Contem(Xml(w_.GerarInfCTeNorm()), "<infDoc>"));
  cte_.ide.tpServ = tsIntermediario;
  EXPECT_FALSE(Contem(Xml(w_.GerarInfCTeNorm()), "infDoc"));
  cte_.ide.tpServ = tsNormal;
  cte_.infCTeNorm.infDoc.infNFe.Clear();
  EXPECT_EQ(Xml(w_.GerarInfDoc()), "");

  // Layout 2.00: insurance after the previous documents, dangerous goods after the modal.
  w_.SetVersaoDF(ve200);
  cte_.infCTeNorm.docAnt.emiDocAnt.New().xNome = "ANTERIOR";
  cte_.infCTeNorm.seg.New();
  cte_.infCTeNorm.peri.New().nONU = "1234";
  EXPECT_EQ(Filhos(w_.GerarInfCTeNorm()), "infCarga docAnt seg infModal peri cobr infCteSub ");
  w_.SetVersaoDF(ve300);
  EXPECT_EQ(Filhos(w_.GerarInfCTeNorm()), "infCarga docAnt infModal cobr infCteSub ");
}

TEST_F(EscritorCTe, CTeOSDeTransporteDeValores) {
  w_.SetModeloDF(moCTeOS);
  cte_.ide.tpServ = tsTranspValores;
  cte_.infCTeNorm.refCTeCanc = kChaveWriter;
  EXPECT_EQ(Filhos(w_.GerarInfCTeNorm()), "infServico infCteSub refCTeCanc cobr ");
  cte_.ide.tpServ = tsNormal;
  EXPECT_EQ(Filhos(w_.GerarInfCTeNorm()), "infServico infModal infCteSub cobr ");
}

TEST_F(EscritorCTe, DocumentoReferenciadoEChaveDoSimplificado) {
  w_.SetModeloDF(moCTeOS);
  TinfDocRefCollectionItem& bpe = cte_.infCTeNorm.infDocRef.New();
  bpe.chBPe = "35250111222333000181630010000009001112233440";
  bpe.nDoc = "123";
  TinfDocRefCollectionItem& papel = cte_.infCTeNorm.infDocRef.New();
  papel.nDoc = "N-45";
  papel.dEmi = rtl::EncodeDate(2025, 1, 10);
  const std::string x = Xml(w_.GerarInfCTeNorm());
  EXPECT_TRUE(Contem(x, "<infDocRef><chBPe>35250111222333000181630010000009001112233440</chBPe></infDocRef>"))
      << x;
  EXPECT_TRUE(Contem(x, "<infDocRef><nDoc>45</nDoc><dEmi>2025-01-10</dEmi></infDocRef>")) << x;

  TInfNFeCollection nfe;
  nfe.New().chave = kChaveNFeWriter;
  w_.SetModeloDF(moCTeSimp);
  EXPECT_TRUE(Contem(Xml(w_.GerarInfNFe(nfe)), "<chNFe>"));
  w_.SetModeloDF(moCTe);
  EXPECT_TRUE(Contem(Xml(w_.GerarInfNFe(nfe)), "<chave>"));
}

TEST_F(EscritorCTe, ListasAlemDoLimiteSaoTodasEscritas) {
  TInfNFCollection& nf = cte_.infCTeNorm.infDoc.infNF;
  for (int i = 0; i < 991; ++i) nf.New().nDoc = "1";
  TNoXml doc = w_.GerarInfDoc();
  EXPECT_EQ(doc->Childrens().Count(), 991);
  EXPECT_EQ(Ocorrencias(Alertas(), kMaximoWriter + std::string("990")), 1);
  EXPECT_TRUE(Contem(Alertas(), "ID:#262/infNF(Informações da Nota Fiscal)"));

  w_.ListaDeAlertas().Clear();
  TEmiDocAntCollectionItem& emi = cte_.infCTeNorm.docAnt.emiDocAnt.New();
  for (int i = 0; i < 3; ++i) emi.idDocAnt.New().idDocAntEle.New().chCTe = kChaveWriter;
  EXPECT_EQ(Ocorrencias(Xml(w_.GerarDocAnt()), "<idDocAnt>"), 3);
  EXPECT_EQ(Ocorrencias(Alertas(), kMaximoWriter + std::string("02")), 1) << Alertas();
}

// ---- Previous documents, complement and annulment --------------------------------------------

TEST_F(EscritorCTe, ChaveDoDocumentoAnteriorPorLayout) {
  TIdDocAntEleCollectionItem& ele = cte_.infCTeNorm.docAnt.emiDocAnt.New().idDocAnt.New().idDocAntEle.New();
  ele.chCTe = kChaveWriter;
  ele.chave = "35250111222333000181570010000001231123456789";  // bad check digit
  w_.SetVersaoDF(ve300);
  EXPECT_TRUE(Contem(Xml(w_.GerarDocAnt()), std::string("<chCTe>") + kChaveWriter + "</chCTe>"));
  EXPECT_FALSE(Contem(Alertas(), "#359")) << Alertas();
  w_.SetVersaoDF(ve200);
  EXPECT_TRUE(Contem(Xml(w_.GerarDocAnt()), "<chave>"));
  EXPECT_TRUE(Contem(Alertas(), "ID:#359/chave(Chave de acesso do CT-e referenciado) - Conteúdo inválido"))
      << Alertas();
}

TEST_F(EscritorCTe, ComplementoEAnulacao) {
  cte_.infCteComp10.New().chCTe = kChaveWriter;
  cte_.infCteComp10.New().chCTe = kChaveWriter;
  EXPECT_TRUE(w_.GerarInfCteComp10().empty());  // a normal CT-e
  cte_.ide.tpCTe = tcComplemento;
  EXPECT_EQ(Xml(w_.GerarInfCteComp10()), std::string("<infCteComp><chCTe>") + kChaveWriter +
                                            "</chCTe></infCteComp><infCteComp><chCTe>" + kChaveWriter +
                                            "</chCTe></infCteComp>");
  cte_.infCteComp.chave = kChaveWriter;
  w_.SetVersaoDF(ve300);
  EXPECT_EQ(Xml(w_.GerarInfCteComp()), std::string("<infCteComp><chCTe>") + kChaveWriter + "</chCTe></infCteComp>");
  w_.SetVersaoDF(ve200);
  EXPECT_TRUE(Contem(Xml(w_.GerarInfCteComp()), "<chave>"));
  EXPECT_EQ(Xml(w_.GerarInfCteAnu()), "");

  cte_.ide.tpCTe = tcAnulacao;
  cte_.infCteAnu.chCTe = kChaveWriter;
  cte_.infCteAnu.dEmi = rtl::EncodeDate(2025, 1, 16);
  w_.SetVersaoDF(ve300);
  EXPECT_EQ(Xml(w_.GerarInfCteAnu()),
            std::string("<infCteAnu><chCte>") + kChaveWriter + "</chCte><dEmi>2025-01-16</dEmi></infCteAnu>");
}

TEST_F(EscritorCTe, GTVeDoCTeOSEServicosVinculados) {
  TinfGTVeCollectionItem& g = cte_.infCTeNorm.infGTVe.New();
  g.chCTe = "CHAVE";
  g.Comp.New();
  EXPECT_EQ(Xml(w_.GerarInfGTVe()), "<infGTVe><chCTe>CHAVE</chCTe></infGTVe>");
  EXPECT_EQ(Xml(w_.GerarInfServVinc()), "");
}

// ---- GTV-e and simplified CT-e ---------------------------------------------------------------

TEST_F(EscritorCTe, DetalheDaGTVe) {
  EXPECT_EQ(Xml(w_.GerarDetGTV()), "<detGTV><qCarga>0.0000</qCarga></detGTV>");
  TinfEspecieCollectionItem& estrangeira = cte_.detGTV.infEspecie.New();
  estrangeira.tpNumerario = tnEstrangeiro;
  estrangeira.xMoedaEstr = "EURO";
  cte_.detGTV.infEspecie.New().vEspecie = 10;
  const std::string x = Xml(w_.GerarDetGTV());
  EXPECT_EQ(Ocorrencias(x, "<xMoedaEstr>"), 1) << x;
  EXPECT_TRUE(Contem(x, "<tpNumerario>2</tpNumerario><xMoedaEstr>EURO</xMoedaEstr>")) << x;
}

TEST_F(EscritorCTe, ServicosDoSimplificadoNumeradosEmOrdem) {
  w_.SetModeloDF(moCTeSimp);
  for (int i = 0; i < 3; ++i) cte_.det.New().xMunIni = "CIDADE " + std::to_string(i + 1);
  const TNosXml det = w_.GerarDet();
  ASSERT_EQ(det.size(), 3u);
  EXPECT_TRUE(Contem(Xml(det[0]), "<det nItem=\"1\"><cMunIni>0000000</cMunIni><xMunIni>CIDADE 1"));
  EXPECT_TRUE(Contem(Xml(det[2]), "<det nItem=\"3\">"));
  EXPECT_EQ(det[1]->Childrens().Count(), 6);

  w_.ListaDeAlertas().Clear();
  for (int i = 0; i < 991; ++i) cte_.det.Items(0).infdocAnt.New().chCTe = kChaveWriter;
  w_.GerarDet();
  EXPECT_EQ(Ocorrencias(Alertas(), kMaximoWriter + std::string("990")), 1) << Alertas();
}

}  // namespace
}  // namespace cte
