// The tax-reform groups of the writer and reader bases, in XML and in their INI sections.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse {
namespace {

using teste::ErroDe;
using teste::Folhas;
using teste::TCenario;

// A declared group with every sub-group: a referenced note, a foreign recipient, a real
// estate by its address, one document of each kind and a deferred regular taxation.
TIBSCBSDPS GrupoCompleto() {
  TIBSCBSDPS g;
  g.finNFSe = fnfsRegular;
  g.indFinal = ifNao;
  g.cIndOp = "020101";
  g.tpOper = togFornecimento;
  g.gRefNFSe.New().refNFSe = std::string(50, '1');
  g.tpEnteGov = dfe::tcgUniao;
  g.indDest = idTomadorAdquirenteIguais;
  g.dest.NIF = "X-123";
  g.dest.xNome = "Importadora Xangai";
  g.dest.ender.endExt.cPais = 1600;
  g.dest.ender.endExt.cEndPost = "200000";
  g.dest.ender.endExt.xCidade = "Xangai";
  g.dest.ender.endExt.xEstProvReg = "Xangai";
  g.dest.ender.xLgr = "Nanjing Road";
  g.dest.ender.nro = "10";
  g.dest.ender.xBairro = "Huangpu";
  g.dest.email = "compras@xangai.exemplo";
  g.imovel.inscImobFisc = "IMOB-1";
  g.imovel.ender.CEP = "30130000";
  g.imovel.ender.xLgr = "Rua da Bahia";
  g.imovel.ender.nro = "1";
  g.imovel.ender.xBairro = "Centro";
  TdocumentosCollection& docs = g.valores.gReeRepRes.documentos;
  TdocumentosCollectionItem& d1 = docs.New();
  d1.dFeNacional.tipoChaveDFe = tcNFe;
  d1.dFeNacional.ChaveDFe = std::string(44, '3');
  d1.dtEmiDoc = rtl::EncodeDate(2024, 2, 1);
  d1.dtCompDoc = rtl::EncodeDate(2024, 2, 1);
  d1.tpReeRepRes = trrr02;
  d1.vlrReeRepRes = 12.34;
  TdocumentosCollectionItem& d2 = docs.New();
  d2.docFiscalOutro.cMunDocFiscal = 3106200;
  d2.docFiscalOutro.nDocFiscal = "55";
  d2.docFiscalOutro.xDocFiscal = "Nota municipal";
  d2.fornec.CNPJCPF = "11222333000181";
  d2.fornec.xNome = "Fornecedor";
  d2.dtEmiDoc = rtl::EncodeDate(2024, 2, 2);
  d2.dtCompDoc = rtl::EncodeDate(2024, 2, 2);
  d2.tpReeRepRes = trrr99;
  d2.xTpReeRepRes = "Outros";
  d2.vlrReeRepRes = 1;
  TdocumentosCollectionItem& d3 = docs.New();
  d3.docOutro.nDoc = "REC-7";
  d3.docOutro.xDoc = "Recibo";
  d3.dtEmiDoc = rtl::EncodeDate(2024, 2, 3);
  d3.dtCompDoc = rtl::EncodeDate(2024, 2, 3);
  d3.vlrReeRepRes = 2;
  TgIBSCBS& t = g.valores.trib.gIBSCBS;
  t.CST = dfe::cst000;
  t.cClassTrib = "000001";
  t.cCredPres = dfe::cp01;
  t.gTribRegular.CSTReg = dfe::cst200;
  t.gTribRegular.cClassTribReg = "200001";
  t.gDif.pDifUF = 10;
  t.gDif.pDifMun = 20;
  t.gDif.pDifCBS = 30;
  return g;
}

std::string XmlDoGrupo(TCenario& c, TNFSe& n) {
  auto w = c.Escritor<TNFSeWClass>(n);
  return w->GerarIBSCBS(n.IBSCBS)->OuterXml();
}

TEST(IBSCBSXml, NotaVaziaEscreveOsObrigatoriosComAlertas) {
  TCenario c;
  TNFSe n;
  auto w = c.Escritor<TNFSeWClass>(n);
  const std::string xml = w->GerarIBSCBS(n.IBSCBS)->OuterXml();
  EXPECT_EQ(xml,
            "<IBSCBS><finNFSe>0</finNFSe><indFinal>1</indFinal><cIndOp/><indDest>0</indDest>"
            "<valores><trib><gIBSCBS><CST/><cClassTrib/></gIBSCBS></trib></valores></IBSCBS>");
  const std::vector<std::string> alertas = teste::Alertas(*w);
  ASSERT_EQ(alertas.size(), 3u);
  for (const char* tag : {"cIndOp", "CST", "cClassTrib"})
    EXPECT_NE(xml.find(tag), std::string::npos);
  EXPECT_NE(alertas[0].find("ID:#1/cIndOp("), std::string::npos);
  EXPECT_NE(alertas[0].find("Nenhum valor informado"), std::string::npos);
}

TEST(IBSCBSXml, GrupoCompletoLidoDeVolta) {
  TCenario c;
  TNFSe n;
  n.IBSCBS = GrupoCompleto();
  const std::string xml = XmlDoGrupo(c, n);
  EXPECT_NE(xml.find("<endExt><cPais>CN</cPais>"), std::string::npos);
  EXPECT_NE(xml.find("<dtEmiDoc>2024-02-01</dtEmiDoc>"), std::string::npos);
  EXPECT_EQ(xml.find("<cNaoNIF>"), std::string::npos);

  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  r->LerIBSCBS(doc.Root(), lida.IBSCBS);
  EXPECT_EQ(lida.IBSCBS.dest.ender.endExt.cPais, 1600);
  EXPECT_EQ(lida.IBSCBS.valores.gReeRepRes.documentos.Count(), 3);
  // Writing the group read gives the same leaves.
  EXPECT_EQ(Folhas(XmlDoGrupo(c, lida)), Folhas(xml));
}

TEST(IBSCBSXml, DestinatarioImovelEListas) {
  TCenario c;
  TNFSe n;
  TDadosdaPessoa& d = n.IBSCBS.dest;
  d.CNPJCPF = "11222333000181";
  d.xNome = "Cliente";
  d.ender.endNac.cMun = 3106200;
  d.ender.endNac.CEP = "30130000";
  d.ender.xLgr = "Rua A";
  d.ender.nro = "1";
  d.ender.xBairro = "Centro";
  n.IBSCBS.imovel.ender.xLgr = "Rua B";  // passes the first test, makes no group
  for (int i = 0; i < 100; ++i) n.IBSCBS.gRefNFSe.New().refNFSe = std::string(50, '9');
  auto w = c.Escritor<TNFSeWClass>(n);
  const std::string xml = w->GerarIBSCBS(n.IBSCBS)->OuterXml();
  EXPECT_NE(xml.find("<dest><CNPJ>11222333000181</CNPJ><xNome>Cliente</xNome><end><endNac>"
                     "<cMun>3106200</cMun><CEP>30130000</CEP></endNac><xLgr>Rua A</xLgr>"),
            std::string::npos);
  EXPECT_EQ(xml.find("<imovel>"), std::string::npos);
  const std::vector<std::string> alertas = teste::Alertas(*w);
  int refs = 0;
  for (std::size_t p = xml.find("<refNFSe>"); p != std::string::npos; p = xml.find("<refNFSe>", p + 1))
    ++refs;
  EXPECT_EQ(refs, 100);
  bool bb02 = false;
  for (const std::string& a : alertas)
    bb02 |= a.find("ID:BB02/gRefNFSe(Chave da NFS-e referenciada) - Número de ocorrências maior "
                   "que o máximo permitido - Máximo 99") != std::string::npos;
  EXPECT_TRUE(bb02);

  // Read back, the municipality of the services INI names the address.
  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  r->LerIBSCBS(doc.Root(), lida.IBSCBS);
  EXPECT_EQ(lida.IBSCBS.dest.ender.DescricaoMunicipio, "Belo Horizonte");
  EXPECT_EQ(lida.IBSCBS.dest.ender.UF, "MG");
  EXPECT_EQ(lida.IBSCBS.gRefNFSe.Count(), 100);

  // Without a postal code the national group is left out; the street stays.
  TNFSe semCep;
  semCep.IBSCBS.dest = d;
  semCep.IBSCBS.dest.ender.endNac.CEP.clear();
  const std::string semGrupo = XmlDoGrupo(c, semCep);
  EXPECT_NE(semGrupo.find("<end><xLgr>Rua A</xLgr><nro>1</nro><xBairro>Centro</xBairro></end>"),
            std::string::npos);
}

TEST(IBSCBSXml, PrefixoENomesDosElementos) {
  TCenario c;
  TNFSe n;
  n.IBSCBS = GrupoCompleto();
  auto w = c.Escritor<TNFSeWClass>(n);
  w->SetPrefixoPadrao("nfse");
  w->TagIBSCBS = "gIBSCBSDPS";
  w->TagCST = "CSTIBSCBS";
  TNoXml raiz = w->Document().CreateElement("raiz", "http://exemplo/ns", "nfse");
  raiz->AppendChild(w->GerarIBSCBS(n.IBSCBS));
  const std::string xml = raiz->OuterXml();
  EXPECT_NE(xml.find("<nfse:gIBSCBSDPS><nfse:finNFSe>"), std::string::npos);
  EXPECT_NE(xml.find("<gRefNFSe><nfse:refNFSe>"), std::string::npos);
  EXPECT_NE(xml.find("<nfse:CSTIBSCBS>000</nfse:CSTIBSCBS>"), std::string::npos);

  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  r->LerIBSCBS(doc.Root()->Childrens().FindAnyNs("gIBSCBSDPS"), lida.IBSCBS);
  EXPECT_EQ(lida.IBSCBS.cIndOp, "020101");
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "000001");
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, dfe::cstNenhum);  // read from "CST" only
}

TEST(IBSCBSXml, GrupoDaNFSe) {
  TCenario c;
  TNFSe n;
  TIBSCBSNfse& g = n.infNFSe.IBSCBS;
  g.cLocalidadeIncid = 3106200;
  g.xLocalidadeIncid = "Belo Horizonte";
  g.valores.vBC = 100;
  g.valores.uf.pIBSUF = 0.1;
  g.valores.uf.pAliqEfetUF = 0.1;
  g.totCIBS.vTotNF = 100;
  g.totCIBS.gIBS.vIBSTot = 0.2;
  g.totCIBS.gCBS.vCBS = 0.9;
  auto w = c.Escritor<TNFSeWClass>(n);
  const std::string xml = w->GerarXmlIBSCBSNFSe()->OuterXml();
  EXPECT_NE(xml.find("<uf><pIBSUF>0.10</pIBSUF><pAliqEfetUF>0.10</pAliqEfetUF></uf>"),
            std::string::npos);
  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  r->LerIBSCBSNFSe(doc.Root(), lida.infNFSe.IBSCBS);
  EXPECT_EQ(lida.infNFSe.IBSCBS.UFLocalidadeIncid, "MG");
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.totCIBS.gCBS.vCBS, 0.9);
  EXPECT_EQ(Folhas(c.Escritor<TNFSeWClass>(lida)->GerarXmlIBSCBSNFSe()->OuterXml()), Folhas(xml));
}

TEST(IBSCBSXml, CodigoDesconhecidoInterrompeALeitura) {
  TCenario c;
  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml("<IBSCBS><finNFSe>9</finNFSe></IBSCBS>");
  EXPECT_EQ(ErroDe([&] { r->LerIBSCBS(doc.Root(), lida.IBSCBS); }),
            "Valor string inválido para TfinNFSe: 9");
}

// ---- INI sections ---------------------------------------------------------------------------

TEST(IBSCBSIni, EscritorBaseEscreveTodasAsChaves) {
  TCenario c;
  TNFSe n;
  rtl::TMemIniFile ini;
  auto w = c.Escritor<TNFSeWClass>(n);
  w->GerarIniIBSCBSDPS(ini, n.IBSCBS);
  rtl::TStringList chaves;
  ini.ReadSection("Destinatario", chaves);
  EXPECT_EQ(chaves.Count(), 19);
  EXPECT_EQ(chaves[4], "CodigoMunicipio");
  ini.ReadSection("IBSCBSDPS", chaves);
  EXPECT_EQ(chaves.Count(), 6);
  EXPECT_TRUE(ini.SectionExists("Imovel"));
  EXPECT_TRUE(ini.SectionExists("gDif"));
}

TEST(IBSCBSIni, GrupoCompletoLidoDeVolta) {
  TCenario c;
  TNFSe n;
  n.IBSCBS = GrupoCompleto();
  n.IBSCBS.dest.CNPJCPF = "11222333000181";
  // The INI form carries no postal code or region of a foreign addressee.
  n.IBSCBS.dest.ender.endExt.cEndPost.clear();
  n.IBSCBS.dest.ender.endExt.xEstProvReg.clear();
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3106200;
  n.infNFSe.IBSCBS.totCIBS.gTribCompraGov.vCBS = 4.5;
  rtl::TMemIniFile ini;
  auto w = c.Escritor<TNFSeWClass>(n);
  w->GerarIniIBSCBSDPS(ini, n.IBSCBS);
  w->GerarIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);

  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  r->LerIniIBSCBSDPS(ini, lida.IBSCBS);
  r->LerIniIBSCBSNFSe(ini, lida.infNFSe.IBSCBS);
  // The XML of both groups carries every field the sections hold.
  EXPECT_EQ(XmlDoGrupo(c, lida), XmlDoGrupo(c, n));
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.totCIBS.gTribCompraGov.vCBS, 4.5);
  EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3106200);
}

TEST(IBSCBSIni, SecoesAusentesEFimDasListas) {
  TCenario c;
  struct Caso {
    const char* nome;
    const char* ini;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso kCasos[] = {
      {"sem IBSCBSDPS nada do grupo",
       "[Destinatario]\r\nRazaoSocial=X\r\n[gIBSCBS]\r\ncClassTrib=000001\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.IBSCBS.dest.xNome, "");
         EXPECT_EQ(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "");
       }},
      {"referências 01 e 02, a 03 depois de uma falta não",
       "[IBSCBSDPS]\r\ncIndOp=1\r\n[gRefNFSe01]\r\nrefNFSe=a\r\n[gRefNFSe02]\r\nrefNFSe=\r\n"
       "[gRefNFSe04]\r\nrefNFSe=d\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.IBSCBS.gRefNFSe.Count(), 2); }},
      {"documento sem nenhum dos quatro textos encerra a lista",
       "[IBSCBSDPS]\r\ncIndOp=1\r\n[Documentos0001]\r\ntipoChaveDFe=1\r\ntpReeRepRes=01\r\n"
       "chaveDFe=K\r\n[Documentos0002]\r\ntipoChaveDFe=1\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.IBSCBS.valores.gReeRepRes.documentos.Count(), 1); }},
      {"TotgIBS sem TotCIBS não é lido",
       "[IBSCBSNFSE]\r\ncLocalidadeIncid=1\r\n[TotgIBS]\r\nvIBSTot=5\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.infNFSe.IBSCBS.totCIBS.gIBS.vIBSTot, 0); }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TNFSe n;
    rtl::TMemIniFile ini;
    ini.SetText(k.ini);
    auto r = c.Leitor<TNFSeRClass>(n, "");
    r->LerIniIBSCBSDPS(ini, n.IBSCBS);
    r->LerIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
    k.conferir(n);
  }

  TNFSe n;
  rtl::TMemIniFile ini;
  ini.SetText("[IBSCBSDPS]\r\ncIndOp=1\r\n[Documentos0001]\r\ntipoChaveDFe=1\r\nnDoc=7\r\n");
  auto r = c.Leitor<TNFSeRClass>(n, "");
  EXPECT_EQ(ErroDe([&] { r->LerIniIBSCBSDPS(ini, n.IBSCBS); }),
            "Valor string inválido para TtpReeRepRes: ");
  EXPECT_EQ(n.IBSCBS.cIndOp, "1");  // what was read before the error stays
}

}  // namespace
}  // namespace nfse
