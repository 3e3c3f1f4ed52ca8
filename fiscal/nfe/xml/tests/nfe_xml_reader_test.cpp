// The reader's frame: the envelope (bare, nfeProc, procNFe, other roots), infNFe's
// attributes, the protocol, the NFC-e supplement, the PAA group, the signature, one note
// per element of a text that holds several, and the round trip through the writer.
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "fiscal/nfe/xml/tests/nfe_xml_reader_notas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using notas::Erro;
using notas::Ide;
using notas::Ler;

constexpr const char* kNs = "http://www.portalfiscal.inf.br/nfe";

const std::string kProtocolo =
    "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb>"
    "<verAplic>SP_NFE_PL009</verAplic><chNFe>35231011222333000181550010000000101123456787"
    "</chNFe><dhRecbto>2024-05-01T10:30:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
    "<digVal>q5XN0u1JH0Yl3h0ePbKyyKt2JpE=</digVal><cStat>100</cStat>"
    "<xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg>7</cMsg><xMsg>Aviso</xMsg>"
    "</infProt></protNFe>";

std::string Envelope(const std::string& raiz, const std::string& conteudo) {
  return "<" + raiz + " xmlns=\"" + kNs + "\" versao=\"4.00\">" + conteudo + "</" + raiz + ">";
}

TEST(NFeXmlReaderEnvelope, WrappedNoteReadsLikeTheBareOneAndFillsTheProtocol) {
  const std::string nota = notas::NFe(Ide());
  const TNFe bare = Ler(nota);
  EXPECT_EQ(bare.infNFe.ID, std::string("NFe") + notas::kChave);
  EXPECT_DOUBLE_EQ(bare.infNFe.Versao, 4.0);
  EXPECT_EQ(bare.Ide.nNF, 10);
  EXPECT_TRUE(bare.procNFe.nProt.empty());

  for (const char* raiz : {"nfeProc", "procNFe"}) {
    SCOPED_TRACE(raiz);
    const TNFe w = Ler(Envelope(raiz, nota + kProtocolo));
    EXPECT_EQ(w.infNFe.ID, bare.infNFe.ID);
    EXPECT_EQ(w.Ide.nNF, bare.Ide.nNF);
    EXPECT_EQ(w.Ide.dEmi, bare.Ide.dEmi);
    const TProtocoloDFe& p = w.procNFe;
    EXPECT_EQ(p.tpAmb, dfe::taHomologacao);
    EXPECT_EQ(p.verAplic, "SP_NFE_PL009");
    EXPECT_EQ(p.chDFe, notas::kChave);
    // The offset is not applied: it is kept beside the clock time, for writing back.
    EXPECT_EQ(p.dhRecbto, rtl::EncodeDateTime(2024, 5, 1, 10, 30, 0, 0));
    EXPECT_EQ(p.dhRecbtoFuso.Para(p.dhRecbto), "-03:00");
    EXPECT_EQ(p.nProt, "135240000000001");
    EXPECT_EQ(p.digVal, "q5XN0u1JH0Yl3h0ePbKyyKt2JpE=");
    EXPECT_EQ(p.cStat, 100);
    EXPECT_EQ(p.xMotivo, "Autorizado o uso da NF-e");
    EXPECT_EQ(p.cMsg, 7);
    EXPECT_EQ(p.xMsg, "Aviso");
    EXPECT_EQ(p.Id, "ID135240000000001");
  }
}

TEST(NFeXmlReaderEnvelope, WrapperWithoutNoteOrWithoutProtocol) {
  const TNFe soProtocolo = Ler(Envelope("nfeProc", kProtocolo));
  EXPECT_EQ(soProtocolo.procNFe.nProt, "135240000000001");
  EXPECT_TRUE(soProtocolo.infNFe.ID.empty());

  TNFe semProtocolo;
  semProtocolo.procNFe.nProt = "anterior";
  notas::LerEm(semProtocolo, Envelope("nfeProc", notas::NFe(Ide())));
  EXPECT_EQ(semProtocolo.procNFe.nProt, "anterior");
  EXPECT_EQ(semProtocolo.Ide.nNF, 10);
}

TEST(NFeXmlReaderEnvelope, FrameFailuresCarryTheirMessages) {
  const std::string semTpAmb = rtl::StringReplace(kProtocolo, "<tpAmb>2</tpAmb>", "", {});
  const std::string tpAmb3 =
      rtl::StringReplace(kProtocolo, "<tpAmb>2</tpAmb>", "<tpAmb>3</tpAmb>", {});
  struct Caso {
    const char* nome;
    std::string xml;
    std::string mensagem;
  };
  const Caso casos[] = {
      // A batch root is taken as the NFe element itself, which has no infNFe.
      {"outra raiz", Envelope("enviNFe", notas::NFe(Ide())), "Arquivo xml incorreto."},
      {"sem infNFe", Envelope("NFe", Ide()), "Arquivo xml incorreto."},
      {"sem Id",
       Envelope("NFe", "<infNFe versao=\"4.00\">" + Ide() + "</infNFe>"),
       "Não encontrei o atributo: Id"},
      {"sem versao",
       Envelope("NFe", "<infNFe Id=\"NFe1\">" + Ide() + "</infNFe>"),
       "Não encontrei o atributo: versao"},
      {"infProt sem tpAmb", Envelope("nfeProc", notas::NFe(Ide()) + semTpAmb),
       "A tag <tpAmb> está ausente no grupo <infProt> do XML carregado."},
      {"infProt com tpAmb 3", Envelope("nfeProc", notas::NFe(Ide()) + tpAmb3),
       "Valor string inválido para TRUViTipoAmbiente: 3 (elemento infProt/tpAmb)"},
      {"texto vazio", "", "Arquivo xml da Nfe não carregado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Erro(c.xml), c.mensagem);
  }

  EXPECT_THROW(Ler("<NFe><infNFe>"), dfe::ERUViXmlException);
  EXPECT_THROW(Ler(Envelope("NFe", "<infNFe Id=\"NFe1\" versao=\"quatro\"/>")),
               rtl::EConvertError);

  TNFeXmlReader semDestino(nullptr);
  semDestino.SetArquivo(notas::NFe(Ide()));
  try {
    semDestino.LerXml();
    ADD_FAILURE() << "leu sem destino";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Destino não informado, informe a classe [TNFe] de destino.");
  }
}

TEST(NFeXmlReaderEnvelope, IdAsWrittenAndVersionInEveryWriting) {
  const TNFe n =
      Ler(Envelope("NFe", "<infNFe Id=\" NFe123 \" versao=\"4.00\">" + Ide() + "</infNFe>"));
  EXPECT_EQ(n.infNFe.ID, " NFe123 ");
  for (const char* versao : {"4.00", "4,00", " 4.00 "}) {
    SCOPED_TRACE(versao);
    EXPECT_DOUBLE_EQ(Ler(notas::NFe(Ide(), versao)).infNFe.Versao, 4.0);
  }
  EXPECT_DOUBLE_EQ(Ler(notas::NFe(Ide(), "3.10")).infNFe.Versao, 3.1);
}

TEST(NFeXmlReaderEnvelope, QrCodeLosesTheFirstPairOfCDataMarkersOfItsText) {
  struct Caso {
    const char* xml;
    const char* esperado;
  };
  const Caso casos[] = {
      {"&lt;![CDATA[https://h?p=1|2]]&gt;", "https://h?p=1|2"},
      {"&lt;![CDATA[a]]&gt;&lt;![CDATA[b]]&gt;", "a<![CDATA[b]]>"},
      // A real CDATA section comes without its markers from the parser.
      {"<![CDATA[https://h?p=1&2]]>", "https://h?p=1&2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    const std::string supl = std::string("<infNFeSupl><qrCode>") + c.xml +
                             "</qrCode><urlChave>https://h/consulta</urlChave></infNFeSupl>";
    const TNFe n = Ler(notas::NFe(Ide(), "4.00", supl));
    EXPECT_EQ(n.infNFeSupl->qrCode, c.esperado);
    EXPECT_EQ(n.infNFeSupl->urlChave, "https://h/consulta");
  }
}

TEST(NFeXmlReaderEnvelope, SignatureOfTheNoteOnlyAndThePAAGroup) {
  const std::string assinatura =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference "
      "URI=\" #NFe1 \"><DigestValue>DIG=</DigestValue></Reference></SignedInfo>"
      "<SignatureValue>SIG=</SignatureValue><KeyInfo><X509Data><X509Certificate>CERT"
      "</X509Certificate></X509Data></KeyInfo></Signature>";
  const std::string paa =
      "<infPAA><CNPJPAA>11222333000181</CNPJPAA><PAASignature><SignatureValue>PSIG"
      "</SignatureValue><RSAKeyValue><Modulus>MOD</Modulus><Exponent>AQAB</Exponent>"
      "</RSAKeyValue></PAASignature></infPAA>";
  const TNFe n = Ler(notas::NFe(Ide(), "4.00", paa + assinatura));
  EXPECT_EQ(n.signature.URI, "#NFe1");
  EXPECT_EQ(n.signature.DigestValue, "DIG=");
  EXPECT_EQ(n.signature.SignatureValue, "SIG=");
  EXPECT_EQ(n.signature.X509Certificate, "CERT");
  EXPECT_EQ(n.infPAA->CNPJPAA, "11222333000181");
  EXPECT_EQ(n.infPAA->SignatureValue, "PSIG");
  EXPECT_EQ(n.infPAA->Modulus, "MOD");
  EXPECT_EQ(n.infPAA->Exponent, "AQAB");

  const TNFe dentro = Ler(notas::NFe(Ide() + assinatura));
  EXPECT_TRUE(dentro.signature.DigestValue.empty());
  EXPECT_TRUE(Ler(Envelope("nfeProc", notas::NFe(Ide()) + assinatura + kProtocolo))
                  .signature.SignatureValue.empty());
}

TEST(NFeXmlReaderEnvelope, EachNoteElementOfOneTextIsReadInDocumentOrder) {
  const std::string segunda = rtl::StringReplace(notas::NFe(Ide()), "<nNF>10</nNF>",
                                                 "<nNF>11</nNF>", {});
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml("<lote>" + notas::NFe(Ide()) + "<!-- x -->" +
                  Envelope("nfeProc", segunda + kProtocolo) + "</lote>");
  std::vector<TNFe> lidas;
  for (const dfe::TRUViXmlNode& no : doc.Root()->Childrens()) {
    if (no.NodeType() != dfe::ntElement) continue;
    TNFe& n = lidas.emplace_back();
    TNFeXmlReader leitor(&n);
    EXPECT_TRUE(leitor.LerElemento(no));
  }
  ASSERT_EQ(lidas.size(), 2u);
  EXPECT_EQ(lidas[0].Ide.nNF, 10);
  EXPECT_TRUE(lidas[0].procNFe.nProt.empty());
  EXPECT_EQ(lidas[1].Ide.nNF, 11);
  EXPECT_EQ(lidas[1].procNFe.nProt, "135240000000001");
}

// ---- Round trip: write, read, write again gives the same text --------------------------------

struct Forma {
  const char* nome;
  std::function<TNFe()> montar;
};

TNFe Autorizada() {
  TNFe n = exemplos::NotaRegimeNormal();
  exemplos::AssinaturaFicticia(n);
  n.procNFe.tpAmb = dfe::taHomologacao;
  n.procNFe.verAplic = "SP_NFE_PL009_V4";
  n.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  n.procNFe.nProt = "135240000000001";
  n.procNFe.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = "Autorizado o uso da NF-e";
  return n;
}

// Every group the reader knows that the fixtures leave empty: referenced documents, places,
// XML authorisations, product details (NVE, DI, export, batch, vehicle, medicine, weapon,
// fuel), IPI, II, ISSQN, returned IPI, item observations, transport, billing, payment by
// card, intermediary, additional information, export, purchase, sugar cane and the
// agricultural group.
TNFe Completa() {
  using exemplos::kCNPJDestinatario;
  using exemplos::kCPFDestinatario;
  TNFe n = exemplos::NotaRegimeNormal();
  const rtl::TDateTime dia = rtl::EncodeDate(2024, 5, 10);
  const std::string chave = "35240511222333000181550010000012341123456780";
  n.Ide.indIntermed = iiOperacaoComIntermediador;
  n.Ide.dhCont = rtl::EncodeDateTime(2024, 5, 9, 8, 0, 0, 0);
  n.Ide.xJust = "FALHA DE COMUNICACAO COM A SEFAZ AUTORIZADORA";
  n.Ide.NFref.New().refNFe = chave;
  TRefNFP& nfp = n.Ide.NFref.New().RefNFP;
  nfp.cUF = 35;
  nfp.AAMM = "2404";
  nfp.CNPJCPF = kCPFDestinatario;
  nfp.IE = "ISENTO";
  nfp.modelo = "4";
  nfp.serie = 1;
  nfp.nNF = 77;
  TRefECF& ecf = n.Ide.NFref.New().RefECF;
  ecf.modelo = ECFModRef2D;
  ecf.nECF = "001";
  ecf.nCOO = "000123";

  for (TLocalRetiradaEntrega* l : {static_cast<TLocalRetiradaEntrega*>(&*n.Retirada),
                                   static_cast<TLocalRetiradaEntrega*>(&*n.Entrega)}) {
    l->CNPJCPF = kCNPJDestinatario;
    l->xNome = "DEPOSITO CENTRAL";
    l->xLgr = "RUA DO PORTO";
    l->nro = "12";
    l->xCpl = "GALPAO 3";
    l->xBairro = "CAIS";
    l->cMun = 3548500;
    l->xMun = "SANTOS";
    l->UF = "SP";
    l->CEP = 11010000;
    l->cPais = 1058;
    l->xPais = "BRASIL";
    l->fone = "1332221111";
    l->Email = "deposito@example.com";
  }
  n.autXML.New().CNPJCPF = kCNPJDestinatario;
  n.autXML.New().CNPJCPF = kCPFDestinatario;

  TDetCollectionItem& d1 = n.Det.Items(0);
  d1.infAdProd = "LOTE ESPECIAL";
  d1.Prod.NVE.New().NVE = "AA0001";
  TDICollectionItem& di = d1.Prod.DI.New();
  di.nDi = "2412345678";
  di.dDi = dia;
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = dia;
  di.tpViaTransp = tvAerea;
  di.vAFRMM = 12.5;
  di.tpIntermedio = tiContaOrdem;
  di.CNPJ = kCNPJDestinatario;
  di.UFTerceiro = "RJ";
  di.cExportador = "EXP001";
  TAdiCollectionItem& adi = di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FAB01";
  adi.vDescDI = 1.5;
  TdetExportCollectionItem& exp = d1.Prod.detExport.New();
  exp.nDraw = "20240000001";
  exp.nRE = "240000000001";
  exp.chNFe = chave;
  exp.qExport = 1;
  TRastroCollectionItem& lote = d1.Prod.rastro.New();
  lote.nLote = "L2024";
  lote.qLote = 1.5;
  lote.dFab = dia;
  lote.dVal = rtl::EncodeDate(2025, 5, 10);
  lote.cAgreg = "12345678901234567890";
  TIPI& ipi = *d1.Imposto.IPI;
  ipi.cEnq = "999";
  ipi.CST = ipi50;
  ipi.vBC = 100;
  ipi.pIPI = 5;
  ipi.vIPI = 5;
  TII& ii = d1.Imposto.II;
  ii.vBc = 100;
  ii.vDespAdu = 1;
  ii.vII = 2;
  ii.vIOF = 0.5;
  d1.pDevol = 50;
  d1.vIPIDevol = 2.5;
  d1.obsCont->xCampo = "Pedido";
  d1.obsCont->xTexto = "PED-1";
  d1.obsFisco->xCampo = "Regime";
  d1.obsFisco->xTexto = "ESPECIAL";

  TveicProd& v = *n.Det.Items(1).Prod.veicProd;
  v.tpOP = toFaturamentoDireto;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "01";
  v.xCor = "BRANCO";
  v.pot = "110";
  v.Cilin = "1600";
  v.pesoL = "1100.0000";
  v.pesoB = "1200.0000";
  v.nSerie = "123456789";
  v.tpComb = "16";
  v.nMotor = "MOTOR123";
  v.CMT = "1500.0000";
  v.dist = "2500";
  v.anoMod = 2024;
  v.anoFab = 2024;
  v.tpPint = "S";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = cvAcabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "16";
  v.lota = 5;
  v.tpRest = 0;

  TMedCollectionItem& med = n.Det.Items(2).Prod.med.New();
  med.cProdANVISA = "1234567890123";
  med.vPMC = 19.9;
  TArmaCollectionItem& arma = n.Det.Items(3).Prod.arma.New();
  arma.tpArma = taUsoRestrito;
  arma.nSerie = "S123";
  arma.nCano = "C456";
  arma.descr = "PISTOLA CALIBRE 380";

  TComb& comb = *n.Det.Items(4).Prod.comb;
  comb.cProdANP = 320102001;
  comb.descANP = "GASOLINA C COMUM";
  comb.UFcons = "SP";
  comb.CODIF = "123";
  comb.qTemp = 10.5;
  comb.CIDE.qBCProd = 100;
  comb.CIDE.vAliqProd = 0.1;
  comb.CIDE.vCIDE = 10;
  comb.encerrante.nBico = 1;
  comb.encerrante.nBomba = 2;
  comb.encerrante.nTanque = 3;
  comb.encerrante.vEncIni = 1000.5;
  comb.encerrante.vEncFin = 1030.5;
  comb.pBio = 14;
  TorigCombCollectionItem& orig = comb.origComb.New();
  orig.indImport = iiImportado;
  orig.cUFOrig = 33;
  orig.pOrig = 100;

  TDetCollectionItem& servico = exemplos::NovoItem(n, 1, 200, "5933");
  TISSQN& iss = *servico.Imposto.ISSQN;
  iss.vBC = 200;
  iss.vAliq = 5;
  iss.vISSQN = 10;
  iss.cMunFG = 3550308;
  iss.cListServ = "14.01";
  iss.indISS = iiExigivel;
  iss.cServico = "1401";
  iss.indIncentivo = dfe::iiNao;
  TISSQNtot& isst = *n.Total.ISSQNtot;
  isst.vServ = 200;
  isst.vBC = 200;
  isst.vISS = 10;
  isst.dCompet = dia;
  isst.cRegTrib = dfe::RTISSMEEPP;
  TretTrib& ret = *n.Total.retTrib;
  ret.vRetPIS = 1.3;
  ret.vRetCOFINS = 6;
  ret.vRetCSLL = 2;
  ret.vBCIRRF = 200;
  ret.vIRRF = 3;

  TTransp& t = n.Transp;
  t.modFrete = mfContaDestinatario;
  t.Transporta->CNPJCPF = kCNPJDestinatario;
  t.Transporta->xNome = "TRANSPORTES E CIA";
  t.Transporta->xEnder = "RODOVIA DOS BANDEIRANTES KM 20";
  t.Transporta->xMun = "JUNDIAI";
  t.Transporta->UF = "SP";
  t.retTransp->vServ = 100;
  t.retTransp->vBCRet = 100;
  t.retTransp->pICMSRet = 12;
  t.retTransp->vICMSRet = 12;
  t.retTransp->CFOP = "5353";
  t.retTransp->cMunFG = 3550308;
  t.veicTransp->placa = "ABC1D23";
  t.veicTransp->UF = "SP";
  t.veicTransp->RNTC = "12345678";
  for (const char* placa : {"DEF4G56", "HIJ7K89"}) {
    TReboqueCollectionItem& r = t.Reboque.New();
    r.placa = placa;
    r.UF = "SP";
  }
  TVolCollectionItem& vol = t.Vol.New();
  vol.qVol = 2;
  vol.esp = "CAIXA";
  vol.marca = "QV";
  vol.nVol = "1/2";
  vol.pesoL = 10.5;
  vol.pesoB = 11.25;
  vol.Lacres.New().nLacre = "L1";
  vol.Lacres.New().nLacre = "L2";
  t.Vol.New().qVol = 1;

  n.Cobr.Fat.nFat = "1234";
  n.Cobr.Fat.vOrig = 300;
  n.Cobr.Fat.vLiq = 300;
  for (int i = 1; i <= 2; ++i) {
    TDupCollectionItem& dup = n.Cobr.Dup.New();
    dup.nDup = "00" + std::to_string(i);
    dup.dVenc = rtl::EncodeDate(2024, 5 + i, 10);
    dup.vDup = 150;
  }
  TpagCollectionItem& cartao = n.pag.New();
  cartao.indPag = ipPrazo;
  cartao.tPag = fpCartaoCredito;
  cartao.vPag = 1;
  cartao.tpIntegra = dfe::tiPagIntegrado;
  cartao.CNPJ = kCNPJDestinatario;
  cartao.tBand = bcMasterCard;
  cartao.cAut = "AUT123";

  n.infIntermed->CNPJ = kCNPJDestinatario;
  n.infIntermed->idCadIntTran = "LOJA-1";
  n.InfAdic.infAdFisco = "PROCESSO 123";
  n.InfAdic.infCpl = "ENTREGAR NO PORTAO 2";
  TobsContCollectionItem& oc = n.InfAdic.obsCont.New();
  oc.xCampo = "Vendedor";
  oc.xTexto = "JOAO";
  TobsFiscoCollectionItem& of = n.InfAdic.obsFisco.New();
  of.xCampo = "Regime";
  of.xTexto = "ESPECIAL";
  TprocRefCollectionItem& proc = n.InfAdic.procRef.New();
  proc.nProc = "0001234";
  proc.indProc = ipJusticaFederal;
  proc.tpAto = taTermoAcordo;
  n.exporta->UFSaidaPais = "SP";
  n.exporta->xLocExporta = "PORTO DE SANTOS";
  n.exporta->xLocDespacho = "RECINTO 1";
  n.compra->xNEmp = "EMP-1";
  n.compra->xPed = "PED-9";
  n.compra->xCont = "CT-3";
  Tcana& cana = *n.cana;
  cana.safra = "2024/2025";
  cana.ref = "05/2024";
  for (int i = 1; i <= 2; ++i) {
    TForDiaCollectionItem& f = cana.fordia.New();
    f.dia = i;
    f.qtde = 10.5 * i;
  }
  cana.qTotMes = 31.5;
  cana.qTotAnt = 100;
  cana.qTotGer = 131.5;
  TDeducCollectionItem& ded = cana.deduc.New();
  ded.xDed = "FRETE";
  ded.vDed = 5;
  cana.vFor = 1000;
  cana.vTotDed = 5;
  cana.vLiqFor = 995;
  TdefensivoCollectionItem& def = n.agropecuario->defensivo.New();
  def.nReceituario = "REC-1";
  def.CPFRespTec = kCPFDestinatario;
  return n;
}

// The tax-reform groups the fixture leaves empty: government purchase and advance payments
// of the identification, the selective tax, the referenced document, deferral, refund and
// regular-regime groups, single-phase fuel, credit transfer, competence adjustment, credit
// reversal, presumed credits and the totals of all of them.
TNFe ReformaCompleta() {
  TNFe n = exemplos::NotaIBSCBS();
  const std::string chave = "35240511222333000181550010000012341123456780";
  n.Ide.gCompraGov.tpEnteGov = dfe::tcgMunicipios;
  n.Ide.gCompraGov.pRedutor = 10;
  n.Ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  n.Ide.gPagAntecipado.refNFe.New().refDFEChave = chave;

  TDetCollectionItem& d1 = n.Det.Items(0);
  TgIS& is = *d1.Imposto.ISel;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  is.vBCIS = 100;
  is.pIS = 1.5;
  is.uTrib = "UN";
  is.qTrib = 10;
  is.vIS = 1.5;
  d1.DFeReferenciado->chaveAcesso = chave;
  d1.DFeReferenciado->nItem = 3;
  TgIBSCBS& g = d1.Imposto.IBSCBS->gIBSCBS;
  g.gIBSUF.gDif.pDif = 10;
  g.gIBSUF.gDif.vDif = 0.01;
  g.gCBS.gDevTrib.pDevTrib = 5;
  g.gCBS.gDevTrib.vDevTrib = 0.05;
  g.gTribRegular.CSTReg = dfe::cst000;
  g.gTribRegular.cClassTribReg = "000001";
  g.gTribRegular.pAliqEfetRegIBSUF = 0.1;
  g.gTribRegular.vTribRegIBSUF = 0.1;
  g.gTribRegular.pAliqEfetRegCBS = 0.9;
  g.gTribRegular.vTribRegCBS = 0.9;
  g.gTribCompraGov.pAliqIBSUF = 0.09;
  g.gTribCompraGov.vTribIBSUF = 0.09;
  g.gTribCompraGov.pAliqCBS = 0.81;
  g.gTribCompraGov.vTribCBS = 0.81;
  d1.Imposto.IBSCBS->gEstornoCred.vIBSEstCred = 0.1;
  d1.Imposto.IBSCBS->gEstornoCred.vCBSEstCred = 0.9;
  TgCredPresOper& cp = d1.Imposto.IBSCBS->gCredPresOper;
  cp.vBCCredPres = 100;
  cp.cCredPres = dfe::cp01;
  cp.gIBSCredPres.pCredPres = 1;
  cp.gIBSCredPres.vCredPres = 1;
  cp.gCBSCredPres.pCredPres = 2;
  cp.gCBSCredPres.vCredPresCondSus = 2;

  TCredPresIBSZFM& zfm = n.Det.Items(1).Imposto.IBSCBS->gCredPresIBSZFM;
  zfm.competApur = rtl::EncodeDate(2026, 3, 1);
  zfm.tpCredPresIBSZFM = dfe::tcpBensCapital;
  zfm.vCredPresIBSZFM = 4;

  auto item = [&n](dfe::TCSTIBSCBS cst, const char* classe) -> TIBSCBS& {
    TDetCollectionItem& d = exemplos::NovoItem(n, 1, 10);
    exemplos::ICMS00(d, 18);
    d.Imposto.IBSCBS->CST = cst;
    d.Imposto.IBSCBS->cClassTrib = classe;
    return *d.Imposto.IBSCBS;
  };
  TgIBSCBSMono& mono = item(dfe::cst620, "620001").gIBSCBSMono;
  mono.gIBSMonoAdRem.gMonoPadrao = {10, 1.1, 11};
  mono.gIBSMonoAdRem.gMonoReten = {5, 1.1, 5.5};
  mono.gIBSMonoAdRem.gMonoRet.vIBSMonoRet = 2;
  mono.gIBSMonoAdRem.gpBioDiferenca = {3, 0.3};
  mono.gCBSMonoAdRem.gMonoPadrao = {10, 0.9, 9};
  mono.gCBSMonoAdRem.gMonoReten = {5, 0.9, 4.5};
  mono.gCBSMonoAdRem.gMonoRet.vCBSMonoRet = 1;
  mono.gCBSMonoAdRem.gpBioDiferenca = {3, 0.2};
  mono.vTotIBSMonoItem = 11;
  mono.vTotCBSMonoItem = 9;
  TgTransfCred& transf = item(dfe::cst800, "800001").gTransfCred;
  transf.vIBS = 3;
  transf.vCBS = 4;
  TgAjusteCompet& ajuste = item(dfe::cst811, "811001").gAjusteCompet;
  ajuste.competApur = rtl::EncodeDate(2026, 3, 1);
  ajuste.vIBS = 5;
  ajuste.vCBS = 6;

  TTotal& tot = n.Total;
  tot.ISTot.vIS = 1.5;
  tot.IBSCBSTot->gIBS.gIBSUFTot.vDif = 0.01;
  tot.IBSCBSTot->gCBS.vDevTrib = 0.05;
  tot.IBSCBSTot->gIBS.vCredPres = 1;
  tot.IBSCBSTot->gCBS.vCredPresCondSus = 2;
  tot.IBSCBSTot->gMono = {11, 9, 5.5, 4.5, 2, 1};
  tot.IBSCBSTot->gEstornoCred = {0.1, 0.9};
  tot.vNFTot = tot.ICMSTot.vNF.ToDouble() + 10;
  return n;
}

const Forma kFormas[] = {
    {"UmItem", [] { return exemplos::NotaUmItem(); }},
    {"UmItemSimples", [] { return exemplos::NotaUmItem(4.00, crtSimplesNacional); }},
    {"UmItem310", [] { return exemplos::NotaUmItem(3.10); }},
    {"UmItem200", [] { return exemplos::NotaUmItem(2.00); }},
    {"RegimeNormal", exemplos::NotaRegimeNormal},
    {"SimplesNacional", exemplos::NotaSimplesNacional},
    {"NFCe", exemplos::NotaNFCe},
    {"InterestadualDifal", exemplos::NotaInterestadualDifal},
    {"IBSCBS", exemplos::NotaIBSCBS},
    {"Autorizada", Autorizada},
    {"Completa", Completa},
    {"ReformaCompleta", ReformaCompleta},
};

void PrintTo(const Forma& forma, std::ostream* os) { *os << forma.nome; }

// The first line (the writer indents, one element a line) where the texts differ, with both
// versions; "" when they are equal.
std::string PrimeiraDiferenca(const std::string& a, const std::string& b) {
  std::size_t ia = 0, ib = 0;
  for (int linha = 1;; ++linha) {
    const std::size_t fa = std::min(a.find('\n', ia), a.size());
    const std::size_t fb = std::min(b.find('\n', ib), b.size());
    const std::string la = a.substr(ia, fa - ia), lb = b.substr(ib, fb - ib);
    if (la != lb)
      return "linha " + std::to_string(linha) + ": escrita " + la + " / relida " + lb;
    if (fa == a.size() || fb == b.size())
      return fa == a.size() && fb == b.size() ? "" : "linha " + std::to_string(linha) + ": fim";
    ia = fa + 1;
    ib = fb + 1;
  }
}

std::string Escrever(TNFe& n) {
  TNFeXmlWriter w(n);
  w.SetModeloDF(n.Ide.modelo == 65 ? moNFCe : moNFe);
  w.GerarXml();
  return w.Document().Xml();
}

class NFeXmlReaderIdaEVolta : public ::testing::TestWithParam<Forma> {};

TEST_P(NFeXmlReaderIdaEVolta, WriteReadWriteGivesTheSameText) {
  TNFe original = GetParam().montar();
  const std::string primeira = Escrever(original);
  TNFe lida = Ler(primeira);
  EXPECT_EQ(PrimeiraDiferenca(primeira, Escrever(lida)), "");
}

INSTANTIATE_TEST_SUITE_P(Formas, NFeXmlReaderIdaEVolta, ::testing::ValuesIn(kFormas),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace nfe
