// Infisc's own layout on the local peer (client certificate required): the NFS-e document of
// both versions written and read back, the five hand-built requests in their wrappers under
// the vendor's default namespace (1.01's signed and checked by xmlsec1), and the recorded
// answers' messages filed by their own sit.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/infisc_proprio.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsInfisc = "http://ws.infisc.exemplo/";

struct TCenarioInfisc : TCenarioSoap {
  explicit TCenarioInfisc(const std::string& versao = "1.01", bool comNameSpace = true)
      : TCenarioSoap("Infisc", versao,
                     comNameSpace ? std::string("ProNameSpace=") + kNsInfisc +
                                        "\r\nHomNameSpace=" + kNsInfisc + "\r\n"
                                  : "") {
    // The vendor's schema is not at hand: one file taking the five requests, any content.
    std::string raizes;
    for (const char* r : {"envioLote", "pedidoStatusLote", "pedidoLoteNFSe", "pedidoNFSe",
                          "pedCancelaNFSe"})
      raizes += std::string("<xs:element name=\"") + r +
                "\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
                "minOccurs=\"0\" maxOccurs=\"unbounded\" namespace=\"##any\"/></xs:sequence>"
                "<xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element>";
    qvtest::WriteFile(t.pasta.File("xsd/nfse.xsd"),
                      "<?xml version=\"1.0\"?><xs:schema "
                      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" +
                          raizes + "</xs:schema>");
  }
};

std::string RespostaInfisc(const std::string& doc) { return Envelope(doc); }

// An SP issuer's note of two items, with expenses, instalments and a carrier.
TNFSe NotaInfisc() {
  TNFSe n = NotaRps();
  n.Numero = "123";
  n.cNFSe = 4567;
  n.ModeloNFSe = "55";
  n.SeriePrestacao = "s1";
  n.Prestador.RazaoSocial = "Prestadora Exemplo";
  n.Prestador.Endereco.Endereco = "Rua Um";
  n.Prestador.Endereco.Numero = "10";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Prestador.Endereco.xMunicipio = "Sao Paulo";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CEP = "01001000";
  n.Prestador.Endereco.CodigoPais = 1058;
  n.Prestador.Endereco.xPais = "Brasil";
  n.Prestador.Contato.Telefone = "1130000000";
  n.RegimeEspecialTributacao = retLucroReal;
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.Valores.ValorPis = 0;
  n.Servico.Valores.ValorCofins = 0;
  n.Servico.Valores.ValorIr = 15;
  n.Servico.Valores.ValorServicos = 150;
  n.Servico.Valores.ValorLiquidoNfse = 135;
  n.Tomador.Endereco.CEP = "01310100";
  n.OutrasInformacoes = "Obs & <nota>";
  for (const double valor : {100.0, 50.0}) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.CodServ = "01";
    it.CodLCServ = "14";
    it.Descricao = "Servico";
    it.Quantidade = 1;
    it.ValorUnitario = valor;
    it.ValorTotal = valor;
    it.BaseCalculo = valor;
    it.Aliquota = 2;
    it.ValorISS = valor * 0.02;
  }
  n.Servico.ItemServico.Items(0).ValorPIS = 1.5;
  n.Servico.ItemServico.Items(0).ValorBCPIS = 100;
  n.Servico.ItemServico.Items(0).AliqRetPIS = 1.5;
  TDespesaCollectionItem& d = n.Despesa.New();
  d.nItemDesp = "1";
  d.xDesp = "Frete";
  d.dDesp = rtl::EncodeDate(2024, 3, 10);
  d.vDesp = 12.5;
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    p.DataVencimento = rtl::EncodeDate(2024, 4, 10 * i);
    p.Valor = 75;
  }
  n.Transportadora.xNomeTrans = "Transportes Exemplo";
  n.Transportadora.xCpfCnpjTrans = "34028316000103";
  n.Transportadora.cMunTrans = 3550308;
  n.Transportadora.vTipoFreteTrans = tfTomador;
  return n;
}

std::string GerarInfisc(TCenarioInfisc& c, TNFSe& n, std::string* alertas = nullptr) {
  std::string xml, a;
  c.t.nfse.Provider()->GerarXml(n, xml, a);
  if (alertas != nullptr) *alertas = a;
  return xml;
}

// The lot's transmission time made fixed, so that the golden pins the rest.
std::string SemHorario(const std::string& corpo) {
  static const std::regex dh("<dhTrans>[^<]*</dhTrans>");
  return std::regex_replace(corpo, dh, "<dhTrans>2024-03-14 10:30:00</dhTrans>");
}

TEST(Infisc, CriadoPelaLinhaDoMunicipioEmAmbasAsVersoes) {
  for (const auto& [versao, classe] :
       {std::pair<const char*, const std::type_info*>{"1.00", &typeid(TRUViNFSeProviderInfisc)},
        {"1.01", &typeid(TRUViNFSeProviderInfisc101)}}) {
    SCOPED_TRACE(versao);
    TCenarioInfisc c(versao);
    ASSERT_NE(c.t.nfse.Provider(), nullptr);
    EXPECT_EQ(typeid(*c.t.nfse.Provider()), *classe);
  }
}

// "35" + CNPJ (14) + model + series (3) + number (9) + cNFSe (9); the state code is the IBGE
// table's, read from the published list beside the checkout.
TEST(Infisc, ReferenciaDaNota) {
  const std::string schemas = qvtest::SchemasDir();
  const std::filesystem::path estados =
      std::filesystem::path(schemas).parent_path() / "data" / "municipios" / "estados_ibge.csv";
  if (schemas.empty() || !std::filesystem::exists(estados))
    GTEST_SKIP() << "IBGE table not found: " << estados
                 << " (set QUORVANTIX_SCHEMAS or provide ../shared beside the checkout)";
  std::string codigoSP;
  for (const std::string& linha : Linhas(qvtest::ReadFile(estados.string())))
    if (linha.find(",SP,") != std::string::npos) codigoSP = linha.substr(0, linha.find(','));
  ASSERT_EQ(codigoSP, "35");
  TNFSe n = NotaInfisc();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  EXPECT_EQ(TNFSeW_Infisc::MontarRefNF(n),
            codigoSP + "11222333000181" + "55" + "0S1" + "000000123" + "000004567");
  n.Prestador.Endereco.UF = "sp";
  n.SeriePrestacao = "ABCD";
  EXPECT_EQ(TNFSeW_Infisc::MontarRefNF(n).substr(0, 2), "-1");
  EXPECT_NE(TNFSeW_Infisc::MontarRefNF(n).find("55ABC000000123"), std::string::npos);
}

// What each version writes and leaves out.
TEST(Infisc, GruposDeCadaVersao) {
  struct Caso {
    const char* versao;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"1.00",
       {"<infNFSe versao=\"1.00\"><Id><cNFS-e>4567</cNFS-e><natOp>1</natOp><mod>55</mod>",
        "<cMunFG>3106200</cMunFG><refNF>3511222333000181550S1000000123000004567</refNF>",
        "<anulada>N</anulada></Id><emit><CNPJ>11222333000181</CNPJ>",
        "<regimeTrib>3</regimeTrib></emit>", "<Praca>",
        "<xRetLei10833-PIS-PASEP>Retencao PIS</xRetLei10833-PIS-PASEP>",
        "<total><vReemb>0.00</vReemb>", "<Ret><xRetIRF>Retencao IRRF</xRetIRF><vRetIR>15.00",
        "<cobr><dup><nDup>1</nDup><dVenc>2024-04-10</dVenc><vDup>75.00</vDup><bBol>2</bBol>",
        "<Observacoes><xinf>Obs &amp; &lt;nota&gt;</xinf></Observacoes>"},
       {"<prest>", "<despesas>", "<faturas>", "<infAdic", "<cancelada>", "<vBCPISPASEP>"}},
      {"1.01",
       {"<infNFSe versao=\"1.1\"><Id><cNFS-e>4567</cNFS-e><mod>55</mod>",
        "<tpEmis>N</tpEmis><cancelada>N</cancelada><canhoto>0</canhoto><ambienteEmi>1"
        "</ambienteEmi><formaEmi>2</formaEmi><empreitadaGlobal>2</empreitadaGlobal>",
        "<rps>15</rps><serierps>A</serierps><dataEmissaoRpsPapel>2024-03-14"
        "</dataEmissaoRpsPapel><enviarEmail>N</enviarEmail><cLocPrestacao>3550308",
        "<prest><CNPJ>", "<cLCServ>14</cLCServ>", "<localTributacao>3550308</localTributacao>",
        "<vUnit>100.0000</vUnit>",
        "<vBCPISPASEP>100.00</vBCPISPASEP><pRetPISPASEP>1.50</pRetPISPASEP><vRetPISPASEP>1.50",
        "<despesas><despesa><nItemDesp>1</nItemDesp><xDesp>Frete</xDesp><dDesp>2024-03-10",
        "<vtLiqFaturas>135.00</vtLiqFaturas><ISS><vBCISS>150.00</vBCISS><vISS>3.00</vISS>",
        "<faturas><fat><nItem>1</nItem><nFat>1</nFat>", "<transportadora><xNomeTrans>",
        "<vTipoFreteTrans>1</vTipoFreteTrans>",
        "<infAdicLT>3550308</infAdicLT><infAdic>Obs &amp; &lt;nota&gt;</infAdic><infAdicAT>1"},
       {"<emit>", "<natOp>", "<cMunFG>", "<anulada>", "<Praca>", "<cobr>", "<Observacoes>",
        "<xRetIRF>"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.versao);
    TCenarioInfisc c(k.versao);
    TNFSe n = NotaInfisc();
    const std::string xml = GerarInfisc(c, n);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    EXPECT_EQ(n.refNF, "3511222333000181550S1000000123000004567");
    for (const char* p : k.presentes) EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
    for (const char* a : k.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << a;
  }
}

// The additional information in pieces of 250; a note without a paper RPS date has none in
// 1.01, rather than 1899-12-30.
TEST(Infisc, InformacoesEmPedacosEDataDoRpsPapel) {
  TCenarioInfisc c;
  for (const auto& [tamanho, pedacos] :
       {std::pair<int, int>{600, 3}, {500, 2}, {1, 1}, {0, 0}}) {
    SCOPED_TRACE(tamanho);
    TNFSe n = NotaInfisc();
    n.OutrasInformacoes = std::string(tamanho, 'x');
    const std::string xml = GerarInfisc(c, n);
    EXPECT_EQ(XPath(xml, "count(//infAdic)"), std::to_string(pedacos));
    if (tamanho == 600) {
      EXPECT_EQ(XPath(xml, "string-length(//infAdic[3])"), "100");
    }
  }
  TNFSe n = NotaInfisc();
  n.DataEmissaoRps = 0;
  const std::string xml = GerarInfisc(c, n);
  EXPECT_EQ(xml.find("dataEmissaoRpsPapel"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("1899"), std::string::npos) << xml;
}

// Written, read back and written again: every leaf the same; a note read twice keeps one copy
// of its items, expenses and instalments.
TEST(Infisc, DocumentoLidoDeVolta) {
  TCenarioInfisc c;
  TNFSe n = NotaInfisc();
  n.RegimeEspecialTributacao = retSimplesNacional;
  n.OutrasInformacoes = std::string(260, 'y');
  const std::string xml = GerarInfisc(c, n);
  TNFSe lida;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(lida.Despesa.Count(), 1);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(lida.Servico.ItemServico.Items(0).Descricao, "01 - Servico");
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0).ValorPIS, 1.5);
  EXPECT_EQ(lida.RegimeEspecialTributacao, retSimplesNacional);
  EXPECT_EQ(lida.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(lida.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0));
  EXPECT_EQ(lida.Transportadora.vTipoFreteTrans, tfTomador);
  EXPECT_EQ(lida.OutrasInformacoes, n.OutrasInformacoes);

  // What the layout does not carry back is taken from the note written.
  lida.IdentificacaoRps = n.IdentificacaoRps;
  lida.DataEmissaoRps = n.DataEmissaoRps;
  lida.StatusRps = n.StatusRps;
  lida.Canhoto = n.Canhoto;
  lida.id_sis_legado = n.id_sis_legado;
  lida.OptanteSimplesNacional = n.OptanteSimplesNacional;
  lida.Servico.CodigoNBS = n.Servico.CodigoNBS;
  lida.Servico.Valores.tribFed = n.Servico.Valores.tribFed;
  lida.Servico.Valores.IssRetido = n.Servico.Valores.IssRetido;
  lida.Transportadora.cPaisTrans = n.Transportadora.cPaisTrans;
  for (int i = 0; i < 2; ++i) {
    TItemServicoCollectionItem& it = lida.Servico.ItemServico.Items(i);
    it.Descricao = n.Servico.ItemServico.Items(i).Descricao;
    it.Unidade = n.Servico.ItemServico.Items(i).Unidade;
  }
  lida.Tomador.Endereco.xMunicipio = n.Tomador.Endereco.xMunicipio;
  const std::string devolta = GerarInfisc(c, lida);
  EXPECT_EQ(Folhas(devolta), Folhas(xml));
}

// Fields of the reader's table that the writer's notes do not reach.
TEST(Infisc, LeituraDeCamposSoltos) {
  struct Caso {
    const char* prest;
    TnfseRegimeEspecialTributacao regime;
  };
  const Caso casos[] = {{"<regimeTrib>3</regimeTrib>", retLucroReal},
                        {"", retSimplesNacional},
                        {"<regimeTrib>2</regimeTrib>", retMicroempresarioEmpresaPP},
                        {"<regimeTrib>x</regimeTrib>", retSimplesNacional}};
  TCenarioInfisc c;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.prest);
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
        std::string("<NFS-e><infNFSe><Id><nNFS-e>9</nNFS-e><hEmi>08:05</hEmi></Id><prest>") +
            k.prest + "</prest><TomS><CPF>39053344705</CPF></TomS>"
            "<det><serv><cServ>01</cServ><xServ>Consultoria</xServ><vRetPISPASEP>12.50"
            "</vRetPISPASEP><vRetLei10833-COFINS>3.00</vRetLei10833-COFINS><localTributacao>"
            "</localTributacao></serv><ISSST><vBCST>80.00</vBCST></ISSST></det>"
            "<det><serv><vBCISS>5</vBCISS><localTributacao>4106902</localTributacao></serv></det>"
            "<det><serv><localTributacao>3550308</localTributacao></serv></det>"
            "<infAdic>linha 1;linha 2</infAdic></infNFSe></NFS-e>",
        n, tipo, tratado));
    EXPECT_EQ(n.RegimeEspecialTributacao, k.regime);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "39053344705");
    ASSERT_EQ(n.Servico.ItemServico.Count(), 3);
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(0);
    EXPECT_EQ(it.Descricao, "01 - Consultoria");
    EXPECT_DOUBLE_EQ(it.ValorPIS, 12.5);
    EXPECT_DOUBLE_EQ(it.ValorCOFINS, 3);
    EXPECT_DOUBLE_EQ(it.BaseCalculo, 80);
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 4106902);
    EXPECT_EQ(n.Numero, "9");
    EXPECT_EQ(rtl::FormatDateTime("hh:nn:ss", n.DataEmissao), "08:05:00");
    EXPECT_EQ(n.OutrasInformacoes, "linha 1\r\nlinha 2");
  }
}

// The five requests of 1.01 signed (xmlsec1 on each), each in its wrapper under the default
// namespace with an empty SOAP action; 1.00 signs none. The bodies are pinned per class.
TEST(Infisc, CincoPedidosDeCadaVersao) {
  for (const char* versao : {"1.00", "1.01"}) {
    SCOPED_TRACE(versao);
    const bool v101 = std::string(versao) == "1.01";
    TCenarioInfisc c(versao);
    c.t.nfse.NotasFiscais().New().NFSe() = NotaInfisc();
    c.peer.Responder(RespostaInfisc(
        "<confirmaLote><cLote>45</cLote><dhRecbto>2024-03-14T10:31:00</dhRecbto><sit>100</sit>"
        "</confirmaLote>"));
    c.t.nfse.Emitir("45", meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroLote, "45");
    EXPECT_EQ(r.Situacao, "100");
    EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 3, 14, 10, 31, 0, 0));

    c.peer.Responder(RespostaInfisc("<resposta><sit>217</sit></resposta>"));
    c.t.nfse.ConsultarLoteRps("", "45");
    c.t.nfse.ConsultarNFSePorFaixa("10", "20");
    c.t.nfse.ConsultarNFSePorChave("CH&1");
    TInfCancelamento i;
    i.ChaveNFSe = "CH&1";
    i.CodCancelamento = "2";
    c.t.nfse.CancelarNFSe(i);

    struct Esperado {
      const char* envoltorio;
      const char* raiz;
      const char* servico;
      const char* trecho;
    };
    const Esperado esperados[] = {
        {"enviarLoteNotasRequest", "envioLote", "enviarlote",
         "<envioLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><dhTrans>"},
        {"obterCriticaLoteRequest", "pedidoStatusLote", "consultarlote",
         "<pedidoStatusLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><cLote>45</cLote>"},
        {"obterLoteNotaFiscalRequest", "pedidoLoteNFSe", "consultarfaixa",
         "<CNPJ>11222333000181</CNPJ><notaInicial>10</notaInicial><notaFinal>20</notaFinal>"},
        {"obterNotaFiscalRequest", "pedidoNFSe", "consultarchave",
         "<chvAcessoNFS-e>CH&amp;1</chvAcessoNFS-e>"},
        {"cancelarNotaFiscalRequest", "pedCancelaNFSe", "cancelar",
         "<chvAcessoNFS-e>CH&amp;1</chvAcessoNFS-e><motivo>2</motivo>"},
    };
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      const Esperado& e = esperados[k];
      const qvtest::TPeerRequest& q = pedidos[k];
      SCOPED_TRACE(e.raiz);
      EXPECT_EQ(q.Header("SOAPAction"), "");
      EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
      EXPECT_NE(q.Body.find(std::string("xmlns=\"") + kNsInfisc + "\""), std::string::npos);
      EXPECT_EQ(XPath(q.Body, "local-name(/*/*/*)"), e.envoltorio) << q.Body;
      EXPECT_EQ(XPath(q.Body, "namespace-uri(/*/*/*/*)"), kNsInfisc);
      EXPECT_EQ(XPath(q.Body, "local-name(/*/*/*/*)"), e.raiz);
      EXPECT_NE(q.Body.find(e.trecho), std::string::npos) << q.Body;
      const size_t a = q.Body.find("<" + std::string(e.raiz));
      const size_t f = q.Body.find("</" + std::string(e.raiz) + ">");
      ASSERT_NE(a, std::string::npos);
      const std::string doc = q.Body.substr(a, f + std::string(e.raiz).size() + 3 - a);
      if (v101) {
        const TResultado s = VerificarAssinaturaIds(doc, {});
        EXPECT_TRUE(s.ok) << s.saida << doc;
      } else {
        EXPECT_EQ(doc.find("Signature"), std::string::npos) << doc;
      }
      ConferirFixture(std::string(v101 ? "infisc101-" : "infisc-") + e.servico + ".xml",
                      SemHorario(q.Body), kGoldensProvedores);
    }
  }
}

// Range criteria by version: 1.00 the numbers only when both are given, else both dates
// (zero ones too); 1.01 both numbers always and the dates when set.
TEST(Infisc, CriteriosDaConsultaPorFaixa) {
  struct Caso {
    const char* versao;
    const char* inicial;
    const char* final;
    rtl::TDateTime de;
    const char* esperado;
  };
  const rtl::TDateTime d = rtl::EncodeDate(2024, 3, 1);
  const Caso casos[] = {
      {"1.00", "10", "", d,
       "<CNPJ>11222333000181</CNPJ><emissaoInicial>2024-03-01</emissaoInicial><emissaoFinal>"
       "1899-12-30</emissaoFinal><serieNotaFiscal>A1</serieNotaFiscal></pedidoLoteNFSe>"},
      {"1.00", "10", "20", d,
       "<CNPJ>11222333000181</CNPJ><notaInicial>10</notaInicial><notaFinal>20</notaFinal>"
       "<serieNotaFiscal>A1</serieNotaFiscal></pedidoLoteNFSe>"},
      {"1.01", "", "", d,
       "<CNPJ>11222333000181</CNPJ><notaInicial></notaInicial><notaFinal></notaFinal>"
       "<emissaoInicial>2024-03-01</emissaoInicial><serieNotaFiscal>A1</serieNotaFiscal>"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.versao) + " " + k.inicial + "-" + k.final);
    TCenarioInfisc c(k.versao);
    c.peer.Responder(RespostaInfisc("<resPedidoLoteNFSe/>"));
    TInfConsultaNFSe i;
    i.tpConsulta = tcPorFaixa;
    i.NumeroIniNFSe = k.inicial;
    i.NumeroFinNFSe = k.final;
    i.DataInicial = k.de;
    i.SerieNFSe = "A1";
    c.t.nfse.ConsultarNFSeGenerico(i);
    ASSERT_EQ(c.peer.Pedidos().size(), 1u);
    EXPECT_NE(c.peer.Ultimo().Body.find(k.esperado), std::string::npos) << c.peer.Ultimo().Body;
  }
}

// Messages are alerts only when the answer read has sit "100": a lot query's last note does
// not decide for the next emission. An answer without NFS-e is X203.
TEST(Infisc, MensagensSeguemOSitDaResposta) {
  TCenarioInfisc c;
  c.peer.Responder(RespostaInfisc(
      "<resultadoLote><cLote>45</cLote><sit>200</sit><NFS-e><chvAcessoNFSe>K1</chvAcessoNFSe>"
      "<sit>217</sit><motivos><mot>Rejeitada</mot></motivos></NFS-e><NFS-e><chvAcessoNFSe>K2"
      "</chvAcessoNFSe><sit>100</sit><motivos><mot><mot>Autorizada</mot></mot></motivos></NFS-e>"
      "</resultadoLote>"));
  c.t.nfse.ConsultarLoteRps("", "45");
  const TNFSeConsultaLoteRpsResponse& l = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Resumos.Count(), 2);
  EXPECT_EQ(l.Resumos.Items(0).ChaveDFe, "K1");
  EXPECT_EQ(l.Resumos.Items(1).Situacao, "100");
  ASSERT_EQ(l.Erros.Count(), 1);
  EXPECT_EQ(l.Erros.Items(0).Descricao, "Rejeitada");
  ASSERT_EQ(l.Alertas.Count(), 1);
  EXPECT_EQ(l.Alertas.Items(0).Descricao, "Autorizada");

  c.t.nfse.NotasFiscais().New().NFSe() = NotaInfisc();
  c.peer.Responder(RespostaInfisc(
      "<confirmaLote><cLote>46</cLote><sit>200</sit><motivos><mot>CNPJ invalido</mot></motivos>"
      "</confirmaLote>"));
  c.t.nfse.Emitir("46", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(r.Alertas.Count(), 0);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao, "CNPJ invalido");
  EXPECT_FALSE(r.Sucesso);

  c.peer.Responder(RespostaInfisc("<resultadoLote><cLote>45</cLote></resultadoLote>"));
  c.t.nfse.ConsultarLoteRps("", "45");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros),
            std::vector<std::string>{"X203"});
}

// A query answer's NFS-e go into the notes until one lacks its Id; the note found by number
// is read again, not appended to.
TEST(Infisc, NotasDaConsultaAteAPrimeiraSemId) {
  TCenarioInfisc c;
  TNFSe n = NotaInfisc();
  const std::string nfse = ConteudoDoElemento(GerarInfisc(c, n), "NFS-e");
  c.t.nfse.NotasFiscais().New().NFSe() = n;
  c.peer.Responder(RespostaInfisc("<resPedidoLoteNFSe><NFS-e>" + nfse + "</NFS-e><NFS-e>"
                                  "<infNFSe><total/></infNFSe></NFS-e><NFS-e>" +
                                  rtl::StringReplace(nfse, "<nNFS-e>123<", "<nNFS-e>124<",
                                                     rtl::rfReplaceAll) +
                                  "</NFS-e></resPedidoLoteNFSe>"));
  c.t.nfse.ConsultarNFSePorFaixa("123", "124");
  const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
  EXPECT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.Nota(0).Servico.ItemServico.Count(), 2);
  EXPECT_EQ(c.Nota(0).tpXML, txmlNFSe);
  // An answer in plain XML keeps its escaped text.
  EXPECT_EQ(c.Nota(0).OutrasInformacoes, "Obs & <nota>");

  c.peer.Responder(RespostaInfisc("<resPedidoNFSe><motivos><mot>Nao encontrada</mot></motivos>"
                                  "</resPedidoNFSe>"));
  c.t.nfse.ConsultarNFSePorChave("K9");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros),
            (std::vector<std::string>{"", "X203"}));
}

// sit "100" is "NFS-e Cancelada"; another sit leaves the description alone.
TEST(Infisc, RespostaDoCancelamento) {
  TCenarioInfisc c;
  TInfCancelamento i;
  i.ChaveNFSe = "K1";
  i.CodCancelamento = "1";
  c.peer.Responder(RespostaInfisc("<resCancelaNFSe><sit>100</sit><nProt>P77</nProt><dhRecbto>"
                                  "2024-03-20T09:00:00</dhRecbto><motivos><mot>Cancelada</mot>"
                                  "</motivos></resCancelaNFSe>"));
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  EXPECT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_EQ(r.DescSituacao, "NFS-e Cancelada");
  EXPECT_EQ(r.Protocolo, "P77");
  EXPECT_EQ(r.DataCanc, rtl::EncodeDateTime(2024, 3, 20, 9, 0, 0, 0));
  EXPECT_EQ(r.Alertas.Count(), 1);

  c.peer.Responder(RespostaInfisc("<resCancelaNFSe><sit>300</sit><motivos><mot>Prazo"
                                  "</mot></motivos></resCancelaNFSe>"));
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(c.t.nfse.WebService().CancelaNFSe.DescSituacao, "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{""});
}

// Refusals before anything goes out: missing lot number, key, cancellation code, and a
// services INI without the vendor's namespace.
TEST(Infisc, RecusasAntesDoEnvio) {
  TCenarioInfisc c;
  c.t.nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros),
            std::vector<std::string>{"X111"});
  c.t.nfse.ConsultarNFSePorChave("");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros),
            std::vector<std::string>{"X118"});
  TInfCancelamento i;
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X118"});
  i.ChaveNFSe = "K1";
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X109"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  TCenarioInfisc s("1.01", false);
  s.t.nfse.ConsultarNFSePorChave("K1");
  const TNFSeConsultaNFSeResponse& r = s.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_NE(r.Erros.Items(0).Descricao.find("ProNameSpace"), std::string::npos)
      << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(s.peer.Pedidos().empty());
}

}  // namespace
}  // namespace nfse::teste
