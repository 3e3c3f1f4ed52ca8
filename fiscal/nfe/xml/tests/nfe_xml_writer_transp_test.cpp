#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"

// Expected texts follow the layout's transport, billing and payment groups: element order,
// amounts with two decimals, weights with three, the codes of each enumeration; alerts in
// the writer's default format.

namespace nfe {
namespace {

using exemplos::Filhos;
using exemplos::XmlDe;
using testing::Contains;
using testing::Not;

TEST(NFeXmlWriterTransp, TransporteVazioSoTemModalidade) {
  TNFe n = exemplos::NotaUmItem();
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "transp"}), "<transp><modFrete>9</modFrete></transp>");
}

TEST(NFeXmlWriterTransp, Transportadora) {
  struct {
    const char* nome;
    TTransporta t;
    const char* esperado;
  } casos[] = {
      {"nada: ausente", {}, ""},
      {"so a UF", {"", "", "", "", "", "SP"}, "<transporta><UF>SP</UF></transporta>"},
      {"CNPJ e isenta",
       {exemplos::kCNPJDestinatario, "TRANSPORTES LTDA", "ISENTO", "RUA A, 1", "SAO PAULO", "SP"},
       "<transporta><CNPJ>11444777000161</CNPJ><xNome>TRANSPORTES LTDA</xNome><IE>ISENTO</IE>"
       "<xEnder>RUA A, 1</xEnder><xMun>SAO PAULO</xMun><UF>SP</UF></transporta>"},
      {"CPF com mascara e IE so com os digitos",
       {"123.456.789-09", "JOAO", "110.042.490.114", "", "", "SP"},
       "<transporta><CPF>12345678909</CPF><xNome>JOAO</xNome><IE>110042490114</IE><UF>SP</UF>"
       "</transporta>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    *n.Transp.Transporta = c.t;
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "transp", "transporta"}), c.esperado);
  }
}

TEST(NFeXmlWriterTransp, InscricaoEUFDaTransportadora) {
  const std::string alertaIE =
      "TAG:<transp><transporta> ID:X07/IE(Inscrição Estadual) - Conteúdo inválido.";
  const std::string alertaUF = "TAG:<transp><transporta> ID:X10/UF(Sigla da UF) - Conteúdo inválido.";
  struct {
    const char* nome;
    const char* ie;
    const char* uf;
    bool validar;
    bool comAlertaIE, comAlertaUF;
  } casos[] = {
      {"IE valida conferida", "110.042.490.114", "SP", true, false, false},
      {"IE com digito errado conferida", "110042490115", "SP", true, true, false},
      {"IE com digito errado sem conferir", "110042490115", "SP", false, false, false},
      {"isenta conferida", "ISENTO", "SP", true, false, false},
      {"UF que nao existe", "", "XX", false, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    n.Transp.Transporta->xNome = "TRANSPORTES LTDA";
    n.Transp.Transporta->IE = c.ie;
    n.Transp.Transporta->UF = c.uf;
    TNFeXmlWriter w(n);
    w.Opcoes().ValidarInscricoes = c.validar;
    w.GerarXml();
    const std::vector<std::string> alertas = exemplos::Alertas(w);
    EXPECT_EQ(std::count(alertas.begin(), alertas.end(), alertaIE), c.comAlertaIE ? 1 : 0);
    EXPECT_EQ(std::count(alertas.begin(), alertas.end(), alertaUF), c.comAlertaUF ? 1 : 0);
  }
}

TEST(NFeXmlWriterTransp, RetencaoDoICMSDoTransporte) {
  TNFe n = exemplos::NotaUmItem();
  n.Transp.retTransp->cMunFG = 3550308;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "transp", "retTransp"}),
            "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.0000</pICMSRet>"
            "<vICMSRet>0.00</vICMSRet><cMunFG>3550308</cMunFG></retTransp>");

  *n.Transp.retTransp = TretTransp{150, 150, 12, 18, "5.353", 1234567};
  TNFeXmlWriter completo(n);
  completo.GerarXml();
  EXPECT_EQ(XmlDe(completo, {"infNFe", "transp", "retTransp"}),
            "<retTransp><vServ>150.00</vServ><vBCRet>150.00</vBCRet><pICMSRet>12.0000</pICMSRet>"
            "<vICMSRet>18.00</vICMSRet><CFOP>5353</CFOP><cMunFG>1234567</cMunFG></retTransp>");
  EXPECT_THAT(exemplos::Alertas(completo), Contains("TAG:<transp><retTransp> ID:X17/cMunFG(Código do Município FG) - "
                                          "Conteúdo inválido."));
}

TEST(NFeXmlWriterTransp, VeiculoReboquesEVolumesNaOrdemDoLeiaute) {
  TNFe n = exemplos::NotaUmItem();
  TTransp& t = n.Transp;
  t.modFrete = mfContaEmitente;
  t.Transporta->xNome = "TRANSPORTES LTDA";
  t.veicTransp->placa = "ABC1D23";
  t.veicTransp->UF = "ZZ";
  t.veicTransp->RNTC = "12345678";
  for (int i = 0; i < 6; ++i) {
    TReboqueCollectionItem& r = t.Reboque.New();
    r.placa = "REB000" + std::to_string(i);
    r.UF = "PR";
  }
  t.vagao = "VAGAO-1";
  t.balsa = "BALSA-1";
  t.Vol.New();  // a volume with nothing but its count, zero
  TVolCollectionItem& v = t.Vol.New();
  v.qVol = 2;
  v.esp = "CAIXA";
  v.marca = "MARCA";
  v.nVol = "1-2";
  v.pesoL = 10.5;
  v.pesoB = 11.25;
  v.Lacres.New().nLacre = "L1";
  v.Lacres.New().nLacre = "L2";
  TNFeXmlWriter w(n);
  w.GerarXml();

  EXPECT_EQ(Filhos(exemplos::Caminho(w, {"infNFe", "transp"})),
            (std::vector<std::string>{"modFrete", "transporta", "veicTransp", "reboque", "reboque",
                                      "reboque", "reboque", "reboque", "reboque", "vagao", "balsa",
                                      "vol", "vol"}));
  EXPECT_EQ(XmlDe(w, {"infNFe", "transp", "veicTransp"}),
            "<veicTransp><placa>ABC1D23</placa><UF>ZZ</UF><RNTC>12345678</RNTC></veicTransp>");
  EXPECT_EQ(XmlDe(w, {"infNFe", "transp", "reboque"}),
            "<reboque><placa>REB0000</placa><UF>PR</UF></reboque>");
  const dfe::TRUViXmlNodeArray volumes =
      exemplos::Caminho(w, {"infNFe", "transp"})->Childrens().FindAll("vol");
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0]->OuterXml(), "<vol><qVol>0</qVol></vol>");
  EXPECT_EQ(volumes[1]->OuterXml(),
            "<vol><qVol>2</qVol><esp>CAIXA</esp><marca>MARCA</marca><nVol>1-2</nVol>"
            "<pesoL>10.500</pesoL><pesoB>11.250</pesoB><lacres><nLacre>L1</nLacre></lacres>"
            "<lacres><nLacre>L2</nLacre></lacres></vol>");
  const std::vector<std::string> alertas = exemplos::Alertas(w);
  EXPECT_THAT(alertas, Contains("TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências "
                                "maior que o máximo permitido - Máximo 5."));
  EXPECT_THAT(alertas, Contains("TAG:<transp><veicTransp> ID:X20/UF(Sigla da UF) - Conteúdo inválido."));
  EXPECT_THAT(alertas, Not(Contains("TAG:<transp><reboque> ID:X24/UF(Sigla da UF) - Conteúdo inválido.")));
}

TEST(NFeXmlWriterCobr, FaturaPelaOpcaoEPelaVersao) {
  struct {
    const char* nome;
    double versao;
    bool obrigatorios;
    const char* esperado;
  } casos[] = {
      {"4.00 com campos obrigatorios", 4.00, true,
       "<cobr><fat><nFat>001</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq>"
       "</fat></cobr>"},
      {"4.00 sem campos obrigatorios", 4.00, false, "<cobr><fat><nFat>001</nFat></fat></cobr>"},
      {"3.10 com a opcao ligada", 3.10, true, "<cobr><fat><nFat>001</nFat></fat></cobr>"},
      // nFat is optional: without a number there is no element, and no alert.
      {"4.00 com valores sem numero", 4.00, true,
       "<cobr><fat><vOrig>100.00</vOrig><vDesc>0.00</vDesc><vLiq>100.00</vLiq></fat></cobr>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem(c.versao);
    const bool semNumero = std::string(c.nome).find("sem numero") != std::string::npos;
    n.Cobr.Fat.nFat = semNumero ? "" : "001";
    if (semNumero) n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = 100;
    TNFeXmlWriter w(n);
    w.Opcoes().CamposFatObrigatorios = c.obrigatorios;
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "cobr"}), c.esperado);
    EXPECT_EQ(exemplos::Alertas(w), std::vector<std::string>{});
  }
}

TEST(NFeXmlWriterCobr, Duplicatas) {
  struct {
    const char* nome;
    double versao;
    TDupCollectionItem dup;
    const char* esperado;
  } casos[] = {
      {"4.00", 4.00, {"001", rtl::EncodeDate(2024, 6, 10), 10.5},
       "<cobr><dup><nDup>001</nDup><dVenc>2024-06-10</dVenc><vDup>10.50</vDup></dup></cobr>"},
      // Required by the writer from 4.00: their alerts, and no empty element.
      {"4.00 sem numero nem vencimento", 4.00, {"", 0, 10.5},
       "<cobr><dup><vDup>10.50</vDup></dup></cobr>"},
      {"3.10 sem numero nem vencimento", 3.10, {"", 0, 10.5},
       "<cobr><dup><vDup>10.50</vDup></dup></cobr>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem(c.versao);
    n.Cobr.Dup.Add(c.dup);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "cobr"}), c.esperado);
  }

  TNFe n = exemplos::NotaUmItem();
  for (int i = 0; i < 121; ++i) n.Cobr.Dup.Add({std::to_string(i + 1), exemplos::DataEmissao(), 1});
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(exemplos::Caminho(w, {"infNFe", "cobr"})->Childrens().FindAll("dup").size(), 121u);
  EXPECT_THAT(exemplos::Alertas(w), Contains("TAG:<cobr> ID:Y07/dup(Numero do item) - Número de "
                                   "ocorrências maior que o máximo permitido - Máximo 120."));
}

TEST(NFeXmlWriterPag, NFCeComCartaoDinheiroETroco) {
  TNFe n = exemplos::NotaNFCe();
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "pag"}),
            "<pag><detPag><tPag>03</tPag><vPag>20.00</vPag><card><tpIntegra>2</tpIntegra>"
            "<tBand>01</tBand><cAut>123456</cAut></card></detPag><detPag><tPag>01</tPag>"
            "<vPag>10.00</vPag></detPag><vTroco>3.60</vTroco></pag>");
}

TEST(NFeXmlWriterPag, CamposDoPagamento) {
  struct {
    const char* nome;
    double versao;
    std::function<void(TpagCollection&)> pagamentos;
    const char* esperado;  // the first pag element
  } casos[] = {
      {"4.00 sem pagamentos", 4.00, [](TpagCollection& p) { p = TpagCollection{}; }, "<pag/>"},
      {"4.00 sem pagamentos com troco", 4.00,
       [](TpagCollection& p) {
         p = TpagCollection{};
         p.vTroco = 1;
       },
       "<pag><vTroco>1.00</vTroco></pag>"},
      {"4.00 todos os campos", 4.00,
       [](TpagCollection& p) {
         p = TpagCollection{};
         TpagCollectionItem& i = p.New();
         i.indPag = ipPrazo;
         i.tPag = fpOutro;
         i.xPag = "CREDIARIO";
         i.vPag = 50;
         i.dPag = rtl::EncodeDate(2024, 5, 11);
         i.CNPJPag = exemplos::kCNPJEmitente;
         i.UFPag = "SP";
         i.tpIntegra = dfe::tiPagIntegrado;
         i.CNPJ = exemplos::kCNPJDestinatario;
         i.tBand = bcElo;
         i.cAut = "A1";
         i.CNPJReceb = exemplos::kCNPJEmitente;
         i.idTermPag = "T1";
       },
       "<pag><detPag><indPag>1</indPag><tPag>99</tPag><xPag>CREDIARIO</xPag><vPag>50.00</vPag>"
       "<dPag>2024-05-11</dPag><CNPJPag>11222333000181</CNPJPag><UFPag>SP</UFPag><card>"
       "<tpIntegra>1</tpIntegra><CNPJ>11444777000161</CNPJ><tBand>06</tBand><cAut>A1</cAut>"
       "<CNPJReceb>11222333000181</CNPJReceb><idTermPag>T1</idTermPag></card></detPag></pag>"},
      {"cartao integrado sem bandeira", 4.00,
       [](TpagCollection& p) {
         p = TpagCollection{};
         TpagCollectionItem& i = p.New();
         i.tPag = fpCartaoDebito;
         i.vPag = 5;
         i.tpIntegra = dfe::tiPagIntegrado;
       },
       "<pag><detPag><tPag>04</tPag><vPag>5.00</vPag><card><tpIntegra>1</tpIntegra></card>"
       "</detPag></pag>"},
      {"3.10: pag por pagamento, sem indicador", 3.10,
       [](TpagCollection& p) {
         p = TpagCollection{};
         TpagCollectionItem& i = p.New();
         i.indPag = ipVista;
         i.tPag = fpDinheiro;
         i.vPag = 5;
       },
       "<pag><tPag>01</tPag><vPag>5.00</vPag></pag>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaNFCe();
    n.infNFe.Versao = c.versao;
    c.pagamentos(n.pag);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "pag"}), c.esperado);
  }
}

TEST(NFeXmlWriterPag, MaisDeCemPagamentosDaoUmAlertaETodosSaoEscritos) {
  TNFe n = exemplos::NotaUmItem();
  n.pag.Clear();
  for (int i = 0; i < 101; ++i) n.pag.New().vPag = 1;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(exemplos::Caminho(w, {"infNFe", "pag"})->Childrens().FindAll("detPag").size(), 101u);
  const std::vector<std::string> alertas = exemplos::Alertas(w);
  EXPECT_EQ(std::count(alertas.begin(), alertas.end(),
                       "TAG:<pag> ID:YA01/pag() - Número de ocorrências maior que o máximo "
                       "permitido - Máximo 100."),
            1);
}

}  // namespace
}  // namespace nfe
