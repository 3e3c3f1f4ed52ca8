// The reader's groups: identification, parties and places, items and their taxes, totals,
// transport, billing, payments and the closing groups, each on the layout's edge cases.
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/xml/tests/nfe_xml_reader_notas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using notas::Det;
using notas::Erro;
using notas::Ide;
using notas::Ler;
using notas::NFe;
using notas::Onde;

std::string Trocar(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// The ICMS00 and PIS of an ordinary item, for items whose test is about something else.
const std::string kImpostoSimples =
    "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1.00</vBC>"
    "<pICMS>18.00</pICMS><vICMS>0.18</vICMS></ICMS00></ICMS>";

// ---- Identification ------------------------------------------------------------------------

TEST(NFeXmlReaderIde, NumericCodeAndDatesByLayout) {
  EXPECT_EQ(Ler(NFe(Ide())).Ide.cNF, 12345678);
  EXPECT_EQ(Ler(NFe(Trocar(Ide(), "12345678", "00000000"))).Ide.cNF, -2);

  TNFe v400;
  v400.Ide.hSaiEnt = 0.5;
  notas::LerEm(v400, NFe(Ide()));
  EXPECT_EQ(v400.Ide.dEmi, rtl::EncodeDateTime(2023, 10, 5, 14, 20, 0, 0));
  EXPECT_EQ(v400.Ide.hSaiEnt, 0.5);

  // Before 3.00 the date and the exit time are separate and dhEmi is not read.
  const TNFe v200 =
      Ler(NFe(Ide("<dEmi>2010-03-01</dEmi><dSaiEnt>2010-03-02</dSaiEnt><hSaiEnt>08:15:30"
                  "</hSaiEnt>"),
              "2.00"));
  EXPECT_EQ(v200.Ide.dEmi, rtl::EncodeDate(2010, 3, 1));
  EXPECT_EQ(v200.Ide.dSaiEnt, rtl::EncodeDate(2010, 3, 2));
  EXPECT_EQ(v200.Ide.hSaiEnt, rtl::EncodeTime(8, 15, 30, 0));

  EXPECT_THROW(Ler(NFe(Trocar(Ide(), "2023-10-05T14", "2023-13-45T14"))), rtl::EConvertError);
}

TEST(NFeXmlReaderIde, ExactCodesOfTheIdentification) {
  const TNFe semCodigos = Ler(NFe(Ide()));
  EXPECT_EQ(semCodigos.Ide.tpNFDebito, dfe::tdNenhum);
  EXPECT_EQ(semCodigos.Ide.tpNFCredito, tcNenhum);
  EXPECT_EQ(semCodigos.Ide.indPag, ipNenhum);
  EXPECT_EQ(Ler(NFe(Ide("<indPag>0</indPag>"), "3.10")).Ide.indPag, ipVista);
  EXPECT_EQ(Ler(NFe(Ide("<tpNFCredito>01</tpNFCredito>"))).Ide.tpNFCredito, tcMultaJuros);

  struct Caso {
    const char* nome;
    std::string ide;
    std::string mensagem;
  };
  // Each message names the element and the note.
  const Caso casos[] = {
      {"tpNFCredito sem zero", Ide("<tpNFCredito>1</tpNFCredito>"),
       "Valor string inválido para TtpNFCredito: 1" + Onde("ide/tpNFCredito")},
      {"sem tpAmb", Trocar(Ide(), "<tpAmb>2</tpAmb>", ""),
       "Valor string inválido para TRUViTipoAmbiente: " + Onde("ide/tpAmb")},
      {"sem tpNF", Trocar(Ide(), "<tpNF>1</tpNF>", ""),
       "Valor string inválido para TTipoNFe: " + Onde("ide/tpNF")},
      {"procEmi 9", Trocar(Ide(), "<procEmi>0</procEmi>", "<procEmi>9</procEmi>"),
       "Valor string inválido para TRUViProcessoEmissao: 9" + Onde("ide/procEmi")},
      {"indPag 5", Ide("<indPag>5</indPag>"),
       "Valor string inválido para TpcnIndicadorPagamento: 5" + Onde("ide/indPag")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Erro(NFe(c.ide)), c.mensagem);
  }
}

TEST(NFeXmlReaderIde, ReferencedDocuments) {
  const TNFe n = Ler(NFe(Ide(
      "<NFref><refNFe>35231011222333000181550010000000091123456780</refNFe></NFref>"
      "<NFref/>"
      "<NFref><refNFP><cUF>35</cUF><AAMM>2309</AAMM><CNPJ></CNPJ><CPF>12345678909</CPF>"
      "<IE>ISENTO</IE><mod>04</mod><serie>0</serie><nNF>77</nNF></refNFP></NFref>")));
  ASSERT_EQ(n.Ide.NFref.Count(), 3);
  const TNFrefCollectionItem& chave = n.Ide.NFref[0];
  EXPECT_EQ(chave.refNFe, "35231011222333000181550010000000091123456780");
  EXPECT_EQ(chave.RefNF.modelo, 0);
  EXPECT_TRUE(chave.RefNFP.modelo.empty());
  EXPECT_EQ(chave.RefECF.modelo, ECFModRefVazio);
  EXPECT_TRUE(n.Ide.NFref[1].refNFe.empty());
  const TRefNFP& nfp = n.Ide.NFref[2].RefNFP;
  EXPECT_EQ(nfp.modelo, "4");
  EXPECT_EQ(nfp.CNPJCPF, "12345678909");
  EXPECT_EQ(nfp.AAMM, "2309");
  EXPECT_EQ(nfp.nNF, 77);
}

// ---- Parties and places --------------------------------------------------------------------

TEST(NFeXmlReaderParticipantes, RecipientAndPlaces) {
  const std::string endereco =
      "<xLgr>RUA A</xLgr><nro>1</nro><xBairro>B</xBairro><cMun>3550308</cMun>"
      "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01310100</CEP>";
  const TNFe n = Ler(NFe(
      Ide() + "<dest><CNPJ> </CNPJ><CPF>12345678909</CPF><xNome>FULANO</xNome><enderDest>" +
      endereco + "</enderDest><indIEDest>9</indIEDest><email>f@x.com</email></dest>"
      "<retirada><CNPJ>11222333000181</CNPJ><xNome>DEP</xNome>" + endereco + "</retirada>"
      "<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF></autXML>"));
  EXPECT_EQ(n.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(n.Dest.indIEDest, dfe::inNaoContribuinte);
  EXPECT_EQ(n.Dest.Email, "f@x.com");
  // Eight digits with a leading zero become a seven-digit number.
  EXPECT_EQ(n.Dest.EnderDest.CEP, 1310100);
  EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(n.Retirada->CNPJCPF, "11222333000181");
  EXPECT_EQ(n.Retirada->cPais, 0);
  EXPECT_TRUE(n.Retirada->xPais.empty());
  ASSERT_EQ(n.autXML.Count(), 2);
  EXPECT_EQ(n.autXML[0].CNPJCPF, "11222333000181");
  EXPECT_EQ(n.autXML[1].CNPJCPF, "12345678909");

  // Without dest the recipient pays no ICMS; from 3.00 a dest must say so itself.
  TNFe semDest;
  semDest.Dest.indIEDest = dfe::inContribuinte;
  notas::LerEm(semDest, NFe(Ide()));
  EXPECT_EQ(semDest.Dest.indIEDest, dfe::inNaoContribuinte);
  EXPECT_EQ(Erro(NFe(Ide() + "<dest><CPF>12345678909</CPF></dest>", "3.10")),
            "Valor string inválido para TindIEDest: " + Onde("dest/indIEDest"));
  EXPECT_EQ(Ler(NFe(Ide() + "<dest><CPF>12345678909</CPF></dest>", "2.00")).Dest.indIEDest,
            dfe::inContribuinte);
}

TEST(NFeXmlReaderParticipantes, NamesOfRecipientPlacesAndCarrierAreDecodedOnceMore) {
  struct Caso {
    const char* xml;  // as written inside xNome
    const char* nome;
  };
  const Caso casos[] = {
      {"A &amp;amp; B", "A & B"},
      {"&amp;#65;&amp;#x42;&amp;#X43;", "ABC"},
      {"JO&amp;Atilde;O &amp;amp; FILHOS &amp;nbsp;LTDA", "JOÃO & FILHOS  LTDA"},
      {"A&amp;ccedil;&amp;eacute;&amp;euro;&amp;Uuml;", "Açé€Ü"},
      {"&amp;foo; &amp;#xZZ; &amp;#0; &amp;amp", "&foo; &#xZZ; &#0; &amp"},
      {"&amp;x &amp;lt;", "&x <"},
      {"R&amp;D", "R&D"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    const std::string nome = std::string("<xNome>") + c.xml + "</xNome>";
    const TNFe n = Ler(NFe(Ide() + "<emit><CNPJ>1</CNPJ>" + nome + "</emit><dest>" + nome +
                           "<indIEDest>9</indIEDest></dest><entrega>" + nome +
                           "</entrega><transp><modFrete>0</modFrete><transporta>" + nome +
                           "</transporta></transp>"));
    EXPECT_EQ(n.Dest.xNome, c.nome);
    EXPECT_EQ(n.Entrega->xNome, c.nome);
    EXPECT_EQ(n.Transp.Transporta->xNome, c.nome);
  }
  // The issuer's name is taken as the parser gives it.
  EXPECT_EQ(Ler(NFe(Ide() + "<emit><xNome>A &amp;amp; B</xNome></emit>")).Emit.xNome, "A &amp; B");
}

TEST(NFeXmlReaderParticipantes, AgriculturalGroup) {
  const TNFe n = Ler(NFe(
      Ide() + "<agropecuario><defensivo><nReceituario>R1</nReceituario><CPFRespTec>12345678909"
              "</CPFRespTec></defensivo><defensivo><nReceituario>R2</nReceituario></defensivo>"
              "<guiaTransito><UFGuia>MT</UFGuia><tpGuia>1</tpGuia><serieGuia>A</serieGuia>"
              "<nGuia>123</nGuia></guiaTransito></agropecuario>"));
  ASSERT_EQ(n.agropecuario->defensivo.Count(), 2);
  EXPECT_EQ(n.agropecuario->defensivo[0].CPFRespTec, "12345678909");
  EXPECT_EQ(n.agropecuario->defensivo[1].nReceituario, "R2");
  EXPECT_EQ(n.agropecuario->guiaTransito.tpGuia, tpgGTA);
  EXPECT_EQ(n.agropecuario->guiaTransito.nGuia, "123");
  EXPECT_EQ(Erro(NFe(Ide() + "<agropecuario><guiaTransito><tpGuia>9</tpGuia></guiaTransito>"
                             "</agropecuario>")),
            "Valor string inválido para TtpGuia: 9" + Onde("agropecuario/guiaTransito/tpGuia"));
}

// ---- Items ---------------------------------------------------------------------------------

TEST(NFeXmlReaderItens, NumberingQuantitiesAndPrices) {
  const std::string det = Det(kImpostoSimples);
  std::string itens;
  for (const char* numero : {"5", "7", "9"})
    itens += Trocar(det, "nItem=\"1\"", std::string("nItem=\"") + numero + "\"");
  itens = Trocar(itens, "<qCom>1</qCom>", "<qCom>2.71828</qCom>");
  itens = Trocar(itens, "<vUnCom>1</vUnCom>", "<vUnCom>1.1234567891</vUnCom>");
  itens = Trocar(itens, "<CFOP>5102</CFOP>", "<CFOP> 5102 </CFOP>");
  const TNFe n = Ler(NFe(Ide() + itens));
  ASSERT_EQ(n.Det.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TProd& p = n.Det[static_cast<std::size_t>(i)].Prod;
    EXPECT_EQ(p.nItem, i + 1);
    EXPECT_EQ(p.qCom, rtl::Currency::FromRaw(27183));
    EXPECT_DOUBLE_EQ(p.vUnCom, 1.1234567891);
    EXPECT_EQ(p.CFOP, "5102");
  }
}

TEST(NFeXmlReaderItens, IcmsSituationComesFromItsCodeAndGroup) {
  struct Caso {
    const char* grupo;
    const char* codigo;  // CST, or CSOSN for the Simples Nacional groups
    dfe::TCSTIcms cst;
    dfe::TCSOSNIcms csosn;
  };
  const Caso casos[] = {
      {"ICMS40", "<CST>41</CST>", dfe::cst41, dfe::csosnVazio},
      {"ICMSST", "<CST>41</CST>", dfe::cstRep41, dfe::csosnVazio},
      {"ICMSST", "<CST>60</CST>", dfe::cstRep60, dfe::csosnVazio},
      {"ICMSPart", "<CST>90</CST>", dfe::cstPart90, dfe::csosnVazio},
      {"ICMSPart", "<CST>10</CST>", dfe::cstPart10, dfe::csosnVazio},
      {"ICMSPart", "<CST>20</CST>", dfe::cst20, dfe::csosnVazio},
      {"ICMS00", "<CST>00</CST>", dfe::cst00, dfe::csosnVazio},
      {"ICMSSN102", "<CSOSN>400</CSOSN>", dfe::cstVazio, dfe::csosn400},
      {"ICMS99", "<CST>00</CST>", dfe::cstVazio, dfe::csosnVazio},  // not a group name
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.grupo) + " " + c.codigo);
    const std::string icms = std::string("<ICMS><") + c.grupo + "><orig>2</orig>" + c.codigo +
                             "</" + c.grupo + "></ICMS>";
    const TICMS& i = Ler(NFe(Ide() + Det(icms))).Det[0].Imposto.ICMS;
    EXPECT_EQ(i.CST, c.cst);
    EXPECT_EQ(i.CSOSN, c.csosn);
  }

  const TICMS dois = Ler(NFe(Ide() + Det(
      "<ICMS><ICMS90><orig>0</orig><CST>90</CST><vBC>90.00</vBC></ICMS90><ICMS00><orig>1</orig>"
      "<CST>00</CST><vBC>10.00</vBC><pICMS>18</pICMS></ICMS00></ICMS>"))).Det[0].Imposto.ICMS;
  EXPECT_EQ(dois.CST, dfe::cst90);
  EXPECT_EQ(dois.vBC, rtl::Currency(90));
  // Every field is read from the last group: ICMS90 has no pICMS.
  EXPECT_EQ(dois.pICMS, rtl::Currency());
  EXPECT_EQ(dois.orig, dfe::oeNacional);
  EXPECT_EQ(dois.modBCST, dbisNaoInformado);
  EXPECT_EQ(dois.motDesICMS, mdiNaoInformado);

  EXPECT_EQ(Erro(NFe(Ide() + Det("<ICMS><ICMS00><orig>X</orig></ICMS00></ICMS>"))),
            "Valor string inválido para TOrigemMercadoria: X" +
                Onde("det[1]/imposto/ICMS/ICMS00/orig"));
}

TEST(NFeXmlReaderItens, ReducedRateReasonAndDeductionFlag) {
  auto ler = [](const std::string& campos) {
    return Ler(NFe(Ide() + Det("<ICMS><ICMS61><orig>0</orig><CST>61</CST>" + campos +
                               "</ICMS61></ICMS>"))).Det[0].Imposto.ICMS;
  };
  EXPECT_EQ(ler("<pRedAdRem>0</pRedAdRem><motRedAdRem>9</motRedAdRem>").motRedAdRem,
            motTranspColetivo);
  EXPECT_EQ(ler("<pRedAdRem>10.00</pRedAdRem><motRedAdRem>9</motRedAdRem>").motRedAdRem,
            motOutros);
  struct Caso {
    const char* xml;
    dfe::TIndicadorEx esperado;
  };
  const Caso casos[] = {
      {"<indDeduzDeson>1</indDeduzDeson>", dfe::tieSim},
      {"<indDeduzDeson>0</indDeduzDeson>", dfe::tieNao},
      {"<indDeduzDeson>2</indDeduzDeson>", dfe::tieNenhum},
      {"", dfe::tieNenhum},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(ler(c.xml).indDeduzDeson, c.esperado);
  }
}

TEST(NFeXmlReaderItens, IpiPisAndCofins) {
  const std::string entrada = Trocar(Ide(), "<tpNF>1</tpNF>", "<tpNF>0</tpNF>");
  auto ipi = [&entrada](const std::string& grupo) -> TIPI {
    return Ler(NFe(entrada + Det(kImpostoSimples + "<IPI><cEnq>999</cEnq>" + grupo + "</IPI>")))
        .Det[0].Imposto.IPI;
  };
  EXPECT_EQ(ipi("").CST, ipi53);
  EXPECT_EQ(ipi("").cEnq, "999");
  EXPECT_EQ(ipi("<IPINT><CST>02</CST></IPINT>").CST, ipi02);
  const TIPI trib = ipi("<IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>5.00</pIPI>"
                        "<vIPI>5.00</vIPI></IPITrib>");
  EXPECT_EQ(trib.CST, ipi50);
  EXPECT_EQ(trib.vIPI, rtl::Currency(5));
  EXPECT_EQ(Ler(NFe(Ide() + Det(kImpostoSimples + "<IPI><cEnq>999</cEnq></IPI>")))
                .Det[0].Imposto.IPI->CST,
            ipi03);

  const TImposto imp = Ler(NFe(Ide() + Det(
      kImpostoSimples +
      "<PIS><PISOutr><CST>99</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.17</vPIS>"
      "</PISOutr></PIS><COFINS><COFINSQtde><CST>03</CST><qBCProd>2.5000</qBCProd>"
      "<vAliqProd>0.1000</vAliqProd><vCOFINS>0.25</vCOFINS></COFINSQtde></COFINS>")))
                           .Det[0].Imposto;
  EXPECT_EQ(imp.PIS.CST, dfe::pis99);
  EXPECT_EQ(imp.PIS.vPIS, rtl::Currency(0.17));
  EXPECT_EQ(imp.COFINS.CST, dfe::cof03);
  EXPECT_EQ(imp.COFINS.qBCProd, rtl::Currency(2.5));

  struct Caso {
    const char* grupo;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"<PIS><PISNT/></PIS>",
       "Valor string inválido para TCSTPIS: " + Onde("det[1]/imposto/PIS/PISNT/CST")},
      {"<COFINS><COFINSAliq><vBC>1</vBC></COFINSAliq></COFINS>",
       "Valor string inválido para TCSTCofins: " + Onde("det[1]/imposto/COFINS/COFINSAliq/CST")},
      {"<ISSQN><vBC>1</vBC></ISSQN>",
       "Valor string inválido para TindIncentivo: " + Onde("det[1]/imposto/ISSQN/indIncentivo")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.grupo);
    EXPECT_EQ(Erro(NFe(Ide() + Det(c.grupo))), c.mensagem);
  }
}

TEST(NFeXmlReaderItens, ProductDetailsFuelAndReturnedTax) {
  const TNFe n = Ler(NFe(Ide() + Det(
      kImpostoSimples,
      "<DI><nDI>123</nDI><dDI>2024-01-02</dDI><tpViaTransp>04</tpViaTransp>"
      "<tpIntermedio>2</tpIntermedio><CPF>12345678909</CPF><adi><nAdicao>1</nAdicao>"
      "<nSeqAdic>2</nSeqAdic></adi></DI>"
      "<comb><cProdANP>210203001</cProdANP><pMixGN>0.5000</pMixGN><descANP>GLP</descANP>"
      "<UFcons>RJ</UFcons><ICMSCons><vBCICMSSTCons>1.00</vBCICMSSTCons><vICMSSTCons>0.10"
      "</vICMSSTCons><UFCons>SP</UFCons></ICMSCons></comb>",
      "<impostoDevol><pDevol>50.00</pDevol></impostoDevol>")));
  const TDetCollectionItem& d = n.Det[0];
  ASSERT_EQ(d.Prod.DI.Count(), 1);
  const TDICollectionItem& di = d.Prod.DI[0];
  EXPECT_EQ(di.dDi, rtl::EncodeDate(2024, 1, 2));
  EXPECT_EQ(di.tpViaTransp, tvAerea);
  EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
  EXPECT_EQ(di.CNPJ, "12345678909");
  ASSERT_EQ(di.adi.Count(), 1);
  EXPECT_EQ(di.adi[0].nSeqAdi, 2);
  EXPECT_EQ(d.Prod.comb->pMixGN, rtl::Currency(0.5));
  EXPECT_EQ(d.Prod.comb->ICMSCons.UFcons, "SP");
  EXPECT_EQ(d.pDevol, rtl::Currency(50));
  EXPECT_EQ(d.vIPIDevol, rtl::Currency());
}

// ---- Totals, transport, billing, payment and closing groups --------------------------------

TEST(NFeXmlReaderTotais, ServiceTotalsAndTotalWithTheNewTaxes) {
  const std::string iss = "<ISSQNtot><vServ>10.00</vServ><dCompet>2024-05-01</dCompet>%</ISSQNtot>";
  auto total = [&iss](const std::string& regime, const char* versao) {
    return Ler(NFe(Ide() + "<total>" + Trocar(iss, "%", regime) + "</total>", versao)).Total;
  };
  EXPECT_EQ(total("", "4.00").ISSQNtot->cRegTrib, dfe::RTISSNenhum);
  EXPECT_EQ(total("", "4.00").ISSQNtot->dCompet, rtl::EncodeDate(2024, 5, 1));
  EXPECT_EQ(total("<cRegTrib>5</cRegTrib>", "4.00").ISSQNtot->cRegTrib, dfe::RTISSMEI);
  const TTotal antigo = total("<cRegTrib>5</cRegTrib>", "2.00");
  EXPECT_EQ(antigo.ISSQNtot->cRegTrib, dfe::RTISSMicroempresaMunicipal);
  EXPECT_EQ(antigo.ISSQNtot->dCompet, 0);
  EXPECT_EQ(antigo.ISSQNtot->vServ, rtl::Currency(10));
  EXPECT_EQ(Erro(NFe(Ide() + "<total>" + Trocar(iss, "%", "<cRegTrib>7</cRegTrib>") + "</total>")),
            "Valor string inválido para TRegTribISSQN: 7" + Onde("total/ISSQNtot/cRegTrib"));

  TNFe n;
  n.Total.vNFTot = 99;
  notas::LerEm(n, NFe(Ide() + "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>"));
  EXPECT_EQ(n.Total.vNFTot, 0);
  EXPECT_EQ(n.Total.ICMSTot.vNF, rtl::Currency(10));
}

TEST(NFeXmlReaderTotais, PaymentsByLayout) {
  const std::string detPag = "<detPag><tPag>01</tPag><vPag>10.00</vPag></detPag>";
  const TNFe v400 = Ler(NFe(Ide() + "<pag>" + detPag +
                            "<detPag><indPag>1</indPag><tPag>03</tPag><vPag>5.00</vPag><card>"
                            "<tpIntegra>2</tpIntegra><cAut>A1</cAut></card></detPag>"
                            "<vTroco>5.00</vTroco></pag>"));
  ASSERT_EQ(v400.pag.Count(), 2);
  EXPECT_EQ(v400.pag.vTroco, rtl::Currency(5));
  EXPECT_EQ(v400.pag[0].indPag, ipNenhum);
  EXPECT_EQ(v400.pag[0].tPag, fpDinheiro);
  EXPECT_EQ(v400.pag[0].tpIntegra, dfe::tiNaoInformado);
  EXPECT_EQ(v400.pag[0].tBand, bcNaoInformado);
  EXPECT_EQ(v400.pag[1].indPag, ipPrazo);
  EXPECT_EQ(v400.pag[1].tPag, fpCartaoCredito);
  EXPECT_EQ(v400.pag[1].tpIntegra, dfe::tiPagNaoIntegrado);
  EXPECT_EQ(v400.pag[1].tBand, bcNaoInformado);
  EXPECT_EQ(v400.pag[1].cAut, "A1");

  const std::string pag310 = "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>";
  EXPECT_EQ(Ler(NFe(Ide() + pag310 + pag310, "3.10")).pag.Count(), 2);
  TNFe v200;
  v200.pag.New();
  notas::LerEm(v200, NFe(Ide() + pag310, "2.00"));
  EXPECT_EQ(v200.pag.Count(), 1);

  EXPECT_EQ(Erro(NFe(Ide() + "<pag><detPag><card><tpIntegra>3</tpIntegra></card></detPag></pag>")),
            "Valor string inválido para TtpIntegra: 3" + Onde("pag/detPag/card/tpIntegra"));
}

TEST(NFeXmlReaderTotais, BillingAndTransportLists) {
  TNFe semCobr;
  semCobr.Cobr.Dup.New().nDup = "antiga";
  notas::LerEm(semCobr, NFe(Ide()));
  EXPECT_EQ(semCobr.Cobr.Dup.Count(), 1);

  TNFe n;
  n.Cobr.Dup.New().nDup = "antiga";
  n.Transp.Vol.New().qVol = 99;
  notas::LerEm(n, NFe(Ide() +
                      "<transp><modFrete>9</modFrete><vol><qVol>2</qVol><pesoL>1.5</pesoL>"
                      "<lacres><nLacre>A</nLacre></lacres><lacres><nLacre>B</nLacre></lacres>"
                      "</vol><vol><qVol>1</qVol></vol></transp>"
                      "<cobr><fat><nFat>1</nFat><vLiq>9.90</vLiq></fat></cobr>"));
  EXPECT_EQ(n.Cobr.Dup.Count(), 0);
  EXPECT_EQ(n.Cobr.Fat.vLiq, rtl::Currency(9.9));
  EXPECT_EQ(n.Transp.modFrete, mfSemFrete);
  ASSERT_EQ(n.Transp.Vol.Count(), 2);
  EXPECT_EQ(n.Transp.Vol[0].qVol, 2);
  EXPECT_EQ(n.Transp.Vol[0].pesoL, rtl::Currency(1.5));
  ASSERT_EQ(n.Transp.Vol[0].Lacres.Count(), 2);
  EXPECT_EQ(n.Transp.Vol[0].Lacres[1].nLacre, "B");
  EXPECT_EQ(n.Transp.Vol[1].Lacres.Count(), 0);
}

TEST(NFeXmlReaderTotais, ObservationsAndSugarCane) {
  const TNFe n = Ler(NFe(Ide() +
                         "<infAdic><obsCont><xTexto>SEM CAMPO</xTexto></obsCont>"
                         "<obsCont xCampo=\" C \"><xTexto>T</xTexto></obsCont></infAdic>"
                         "<cana><safra>2024</safra><forDia dia=\"7\"><qtde>3.14159</qtde></forDia>"
                         "<qTotMes>3.14159</qTotMes></cana>"));
  ASSERT_EQ(n.InfAdic.obsCont.Count(), 2);
  EXPECT_TRUE(n.InfAdic.obsCont[0].xCampo.empty());
  EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, "SEM CAMPO");
  EXPECT_EQ(n.InfAdic.obsCont[1].xCampo, " C ");
  ASSERT_EQ(n.cana->fordia.Count(), 1);
  EXPECT_EQ(n.cana->fordia[0].dia, 7);
  EXPECT_DOUBLE_EQ(n.cana->fordia[0].qtde, 3.14159);
  EXPECT_DOUBLE_EQ(n.cana->qTotMes, 3.14159);

  EXPECT_THROW(Ler(NFe(Ide() + "<cana><forDia dia=\"sete\"><qtde>1</qtde></forDia></cana>")),
               rtl::EConvertError);
  EXPECT_EQ(Erro(NFe(Ide() + "<cana><forDia><qtde>1</qtde></forDia></cana>")),
            "Não encontrei o atributo: dia");
}

TEST(NFeXmlReaderTotais, NumbersThatDoNotConvertReadAsZero) {
  const TNFe n = Ler(NFe(Ide() +
                         "<total><ICMSTot><vBC>abc</vBC><vICMS>1e400</vICMS><vProd>1.234,56</vProd>"
                         "<vNF>99999999999999999999</vNF></ICMSTot></total>"
                         "<infRespTec><CNPJ>1</CNPJ><idCSRT>-5</idCSRT></infRespTec>"));
  const TICMSTot& t = n.Total.ICMSTot;
  EXPECT_EQ(t.vBC, rtl::Currency());
  EXPECT_EQ(t.vICMS, rtl::Currency());
  // Only the last separator marks the decimals.
  EXPECT_EQ(t.vProd, rtl::Currency(1234.56));
  EXPECT_EQ(t.vNF, rtl::Currency());
  EXPECT_EQ(n.infRespTec.idCSRT, 5);
}

// Counts of up to 15 digits (volumes) and 12 (seals) are whole; an integer that does not fit
// its field is refused, naming the element, instead of becoming 0.
TEST(NFeXmlReaderTotais, IntegersTakeTheLayoutsDigits) {
  const TNFe n = Ler(NFe(Ide() +
                         Det("<IPI><qSelo>123456789012</qSelo><cEnq>999</cEnq><IPINT><CST>53</CST>"
                             "</IPINT></IPI>") +
                         "<transp><modFrete>9</modFrete><vol><qVol>123456789012345</qVol></vol>"
                         "</transp>"));
  EXPECT_EQ(n.Transp.Vol[0].qVol, 123456789012345);
  EXPECT_EQ(n.Det[0].Imposto.IPI->qSelo, 123456789012);

  struct Caso {
    std::string xml;
    std::string mensagem;
  };
  const Caso casos[] = {
      {NFe(Ide() + "<transp><modFrete>9</modFrete><vol><qVol>99999999999999999999</qVol></vol>"
                   "</transp>"),
       "Número fora do intervalo de um inteiro: 99999999999999999999" + Onde("transp/vol/qVol")},
      {NFe(Trocar(Ide(), "<nNF>10</nNF>", "<nNF>12345678901</nNF>")),
       "Número fora do intervalo de um inteiro: 12345678901" + Onde("ide/nNF")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    EXPECT_EQ(Erro(c.xml), c.mensagem);
    EXPECT_THROW(Ler(c.xml), rtl::EConvertError);
  }
}

}  // namespace
}  // namespace nfe
