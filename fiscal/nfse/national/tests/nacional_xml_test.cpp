#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"
#include "tests/support/folhas_xml.h"

namespace nfse::teste {
namespace {

// The DPS of a note through the provider, as the emission writes it.
std::string Dps(TCenarioNacional& t, TNFSe& n) {
  std::string xml, alertas;
  t.Provedor().GerarXml(n, xml, alertas);
  return xml;
}

TEST(NacionalDPS, Identificador) {
  struct TCaso {
    std::string documento, serie, numero, esperado;
  };
  const std::vector<TCaso> casos = {
      {"11222333000181", "1", "1", "DPS35503082112223330001810000100000000000000" "1"},
      // A CPF written with punctuation: kind "1", its eleven digits padded to 14.
      {"123.456.789-09", "A1", "42", "DPS3550308100012345678909000A1000000000000042"},
  };
  for (const TCaso& c : casos) {
    const std::string id = TNFSeW_PadraoNacional::MontarIdDPS(kSaoPaulo, c.documento, c.serie,
                                                              c.numero);
    EXPECT_EQ(id.size(), 45u) << id;
    EXPECT_EQ(id, c.esperado);
  }
}

// The check digit against the same rule written apart, in Python.
TEST(NacionalDPS, DigitoModulo11) {
  const std::vector<std::string> chaves = {
      "3550308221122233300018100000000000122501000000001",
      "3106200110000000000000000000000000000000000000000",
      "0000000000000000000000000000000000000000000000001",
      "5300108121234567800019900000000012342412000000007"};
  for (const std::string& c : chaves) {
    const TResultado py = Executar(
        "python3 -c 'import sys; d=sys.argv[1]; s=sum(int(x)*(2+i%8) for i,x in "
        "enumerate(reversed(d))); r=s%11; print(0 if r<2 else 11-r)' " + c);
    ASSERT_TRUE(py.ok) << py.saida;
    EXPECT_EQ(std::to_string(TNFSeW_PadraoNacional::DigitoModulo11(c)), rtl::Trim(py.saida)) << c;
  }
}

// A series with a letter stands in the identifier as given and in serie as 0; the DPS the
// provider writes validates against both layout versions.
TEST(NacionalDPS, ValidaNoSchema) {
  QV_REQUIRE_SCHEMAS();
  for (TVersaoNFSe v : {ve100, ve101}) {
    TCenarioNacional t("https://127.0.0.1:1/api", "PadraoNacional", "", v);
    TNFSe n = NotaNacional("42");
    if (v == ve101) {
      n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
      n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
      n.IBSCBS.cIndOp = "030101";
    }
    const std::string xml = Dps(t, n);
    const TResultado r = ValidarNacional(xml, VersaoNFSeToStr(v), "DPS_v" + VersaoNFSeToStr(v) + ".xsd");
    EXPECT_TRUE(r.ok) << VersaoNFSeToStr(v) << "\n" << r.saida << "\n" << xml;
    EXPECT_NE(xml.find("<infDPS Id=\"" + n.InfID.ID + "\">"), std::string::npos);
  }
  TCenarioNacional t;
  TNFSe n = NotaNacional();
  n.IdentificacaoRps.Serie = "A1";
  const std::string xml = Dps(t, n);
  EXPECT_EQ(n.InfID.ID.substr(25, 5), "000A1");
  EXPECT_NE(xml.find("<serie>0</serie>"), std::string::npos) << xml;
}

// Groups the writer leaves out or chooses between, by what the note holds.
TEST(NacionalDPS, GruposPorConteudo) {
  TCenarioNacional t;
  struct TCaso {
    const char* nome;
    void (*preparar)(TNFSe&);
    std::vector<std::string> presentes, ausentes;
  };
  const std::vector<TCaso> casos = {
      {"prestador emitente sem nome",
       [](TNFSe& n) { n.Prestador.RazaoSocial = "Prestadora"; n.Prestador.Endereco.Endereco = "Rua A"; },
       {}, {"<prest><CNPJ>11222333000181</CNPJ><IM>1234567</IM><xNome>"}},
      {"tomador sem nome", [](TNFSe& n) { n.Tomador.RazaoSocial.clear(); }, {}, {"<toma>"}},
      {"deducao por percentual",
       [](TNFSe& n) { n.Servico.Valores.AliquotaDeducoes = 10; n.Servico.Valores.ValorDeducoes = 50; },
       {"<vDedRed><pDR>10.00</pDR></vDedRed>"}, {"<vDR>"}},
      {"MEI sem tribFed",
       [](TNFSe& n) {
         n.OptanteSN = osnOptanteMEI;
         n.Servico.Valores.tribFed.CST = cst01;
         n.Servico.Valores.totTrib.indTotTrib = indNao;
       },
       {"<totTrib><indTotTrib>0</indTotTrib></totTrib>"}, {"<tribFed>"}},
      {"CST 08 sem valores",
       [](TNFSe& n) { n.Servico.Valores.tribFed.CST = cst08; },
       {"<piscofins><CST>08</CST>"}, {"<vBCPisCofins>"}},
      {"obra com codigo e CIB",
       [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra = "OB1"; n.ConstrucaoCivil.Cib = 12; },
       {"<obra><cObra>OB1</cObra></obra>"}, {"<cCIB>"}},
      {"obra so com CIB", [](TNFSe& n) { n.ConstrucaoCivil.Cib = 12; },
       {"<obra><cCIB>00000012</cCIB></obra>"}, {}},
      {"moeda zero sem comercio exterior",
       [](TNFSe& n) { n.Servico.comExt.nDI = "123"; }, {}, {"<comExt>"}},
  };
  for (const TCaso& c : casos) {
    TNFSe n = NotaNacional();
    c.preparar(n);
    const std::string xml = Dps(t, n);
    for (const std::string& p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << c.nome << "\n" << xml;
    for (const std::string& a : c.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << c.nome << "\n" << xml;
  }
}

// Written, read back and written again: the same leaves.
TEST(NacionalDPS, IdaEVolta) {
  TCenarioNacional t;
  TNFSe n = NotaNacional("7");
  n.Servico.Valores.DescontoIncondicionado = 10;
  n.Servico.infoCompl.xPed = "PED-1";
  n.Servico.infoCompl.gItemPed.New().xItemPed = "item 1";
  n.Servico.infoCompl.gItemPed.New().xItemPed = "item 2";
  const std::string xml = Dps(t, n);
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  t.Provedor().LerXML(xml, lida, tipo, tratado);
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.Servico.infoCompl.gItemPed.Count(), 2);
  EXPECT_EQ(Folhas(Dps(t, lida)), Folhas(xml));
}

// An NFS-e as the authority returns it: its own values, the DPS inside, the escaped tag as
// brackets once the provider has prepared it, the kind told by the elements.
TEST(NacionalNFSe, LeDocumentoEmitido) {
  QV_REQUIRE_SCHEMAS();
  {
    // The same document form is what layout 1.01 defines.
    TCenarioNacional t101("https://127.0.0.1:1/api", "PadraoNacional", "", ve101);
    const TResultado v101 = ValidarNacional(NFSeEmitida(t101, NotaNacional()), "1.01", "NFSe_v1.01.xsd");
    EXPECT_TRUE(v101.ok) << v101.saida;
  }
  TCenarioNacional t;
  TNFSe emitida = NotaNacional();
  emitida.Servico.Discriminacao = "Suporte <b>mensal</b>";
  emitida.infNFSe.nDFSe = "12";
  const std::string doc = NFSeEmitida(t, emitida);
  const TResultado v = ValidarNacional(doc, "1.00", "NFSe_v1.00.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << doc;
  const TResultado a = VerificarAssinatura(doc, "infNFSe");
  EXPECT_TRUE(a.ok) << a.saida;
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  t.Provedor().LerXML(TRUViNFSeProviderPadraoNacional::TrocarEntidadesPorColchetes(doc), n, tipo,
                      tratado);
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "1");
  EXPECT_EQ(n.infNFSe.nDFSe, "12");
  ASSERT_EQ(n.infNFSe.ID.size(), 50u);
  EXPECT_EQ(n.CodigoVerificacao, n.infNFSe.ID);
  EXPECT_EQ(n.infNFSe.ID.back() - '0', TNFSeW_PadraoNacional::DigitoModulo11(n.infNFSe.ID.substr(0, 49)));
  EXPECT_EQ(n.Prestador.RazaoSocial, n.infNFSe.emit.RazaoSocial);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "1");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte [b]mensal[/b]");
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1500);
  EXPECT_GT(n.DataEmissao, 0);

  // A DPS whose text says "NFSe " is still a DPS.
  TNFSe d = NotaNacional();
  d.Servico.Discriminacao = "Emissao de NFSe mensal";
  TNFSe lida;
  t.Provedor().LerXML(Dps(t, d), lida, tipo, tratado);
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.Servico.Discriminacao, "Emissao de NFSe mensal");
}

// ---- Outside documents read and written back -------------------------------------------------

struct TDocumentoNacional {
  const char* arquivo;  // under tests/fixtures/nfse/
  TVersaoNFSe versao;
  bool nfse;  // an issued NFS-e (NFSe root), else a DPS
};

// Every DPS group between them (header, subst, prest as emitter and not, toma national, foreign
// and with its lines alone, interm, locPrest by municipality and by country, cServ, comExt,
// lsadppu, obra, atvEvento, explRod, infoCompl, every value and tax group, every totTrib form,
// IBS/CBS), in both layouts, the three regimes, pretty-printed (a root breaking its line before
// its attributes, a tab and a line break inside values) and on one line; two issued NFS-e.
const TDocumentoNacional kDocumentosNacionais[] = {
    {"nacional/dps_101_regular.xml", ve101, false},
    {"nacional/dps_101_mei_exterior.xml", ve101, false},
    {"nacional/dps_101_meepp_tomador.xml", ve101, false},
    {"nacional/dps_100_regular.xml", ve100, false},
    {"nacional/nfse_101_emitida.xml", ve101, true},
    {"x_nacional_nfse.xml", ve100, true},
};

// What the writer makes of a note read: the DPS, or the whole NFS-e, written for the same
// issuing municipality, environment and version as the document read.
std::string EscreverDeVolta(TCenarioNacional& t, TNFSe& n, const TDocumentoNacional& d) {
  auto w = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(t.Provedor());
  w->SetNFSe(n);
  w->CodMunEmit = rtl::StrToIntDef(n.cLocEmi, 0);
  w->VersaoNFSe = d.versao;
  w->Ambiente = n.Producao == snSim ? dfe::taProducao : dfe::taHomologacao;
  w->IniParams = &t.nfse.Configuracoes().Geral().PIniParams();
  w->TimeZoneConf = t.nfse.Configuracoes().WebServices().TimeZoneConf();
  // As the provider sets them, but keeping accents: the documents carry them.
  w->Opcoes().RetirarAcentos = false;
  w->Opcoes().QuebraLinha = t.nfse.Configuracoes().WebServices().QuebradeLinha();
  if (!d.nfse) {
    w->GerarXml();
    return w->Document().Xml();
  }
  w->Document().Clear();
  w->Document().SetRoot(w->GerarGrupoNFSe());
  return t.nfse.SSL().Assinar(w->Document().Xml(), "NFSe", "infNFSe", "", "", "", "Id", "");
}

TEST(NacionalDocumentos, LidosEEscritosDeVoltaFolhaAFolha) {
  QV_REQUIRE_SCHEMAS();
  for (const TDocumentoNacional& d : kDocumentosNacionais) {
    SCOPED_TRACE(d.arquivo);
    const std::string v = VersaoNFSeToStr(d.versao);
    const std::string xsd = (d.nfse ? "NFSe_v" : "DPS_v") + v + ".xsd";
    const std::string original = qvtest::ReadFile(qvtest::FixturePath(std::string("nfse/") + d.arquivo));
    // The document itself stands the official schema.
    const TResultado valido = ValidarNacional(original, v, xsd);
    ASSERT_TRUE(valido.ok) << valido.saida;

    TCenarioNacional t("https://127.0.0.1:1/api", "PadraoNacional", "", d.versao);
    TNFSe n;
    TtpXML tipo = d.nfse ? txmlRPS : txmlNFSe;
    std::string tratado;
    t.Provedor().LerXML(original, n, tipo, tratado);
    EXPECT_EQ(tipo, d.nfse ? txmlNFSe : txmlRPS);
    const std::string escrito = EscreverDeVolta(t, n, d);

    const std::string pasta = qvtest::SchemasDir() + "/nfse-nacional/" + v;
    const qvtest::TEsquemaXsd esquema(pasta, {"tiposComplexos_v" + v + ".xsd", xsd},
                                      {{"DPS", "TCDPS"}, {"NFSe", "TCNFSe"}});
    std::vector<std::string> perdas;
    for (const std::string& p : qvtest::PerdasDeFolhas(original, escrito, esquema))
      if (p.find("/Signature[") == std::string::npos) perdas.push_back(p);  // signed anew
    std::string lista;
    for (const std::string& p : perdas) lista += p + "\n";
    EXPECT_TRUE(perdas.empty()) << lista << escrito;
    const TResultado r = ValidarNacional(escrito, v, xsd);
    EXPECT_TRUE(r.ok) << r.saida << "\n" << escrito;
  }
}

// What the pretty-printed documents carry inside their values arrives as it was; the DPS's own
// contact of the provider is not the issuer's.
TEST(NacionalDocumentos, ValoresComoVieram) {
  TCenarioNacional t("https://127.0.0.1:1/api", "PadraoNacional", "", ve101);
  TNFSe n;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  t.Provedor().LerXML(qvtest::ReadFile(qvtest::FixturePath("nfse/nacional/dps_101_regular.xml")),
                      n, tipo, tratado);
  EXPECT_EQ(n.Servico.Discriminacao,
            "Desenvolvimento de sistema sob encomenda\nSegunda linha da descrição");
  EXPECT_EQ(n.Tomador.Endereco.Complemento, "Sala 1201");
  EXPECT_EQ(n.Servico.infoCompl.gItemPed.Count(), 2);

  TNFSe e;
  t.Provedor().LerXML(qvtest::ReadFile(qvtest::FixturePath("nfse/nacional/nfse_101_emitida.xml")),
                      e, tipo, tratado);
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(e.infNFSe.emit.Contato.Email, "cadastro@prestadora.com.br");
  EXPECT_EQ(e.Prestador.Contato.Email, "notas@prestadora.com.br");
  EXPECT_EQ(e.Prestador.RazaoSocial, "Prestadora de Serviços Ltda");
  EXPECT_EQ(e.Numero, "77");
  EXPECT_EQ(e.infNFSe.xOutInf, "NFS-e gerada pelo emissor nacional");
}

// A document of another kind is refused by its root instead of being read as an empty DPS.
TEST(NacionalDocumentos, OutraRaizRecusada) {
  TCenarioNacional t;
  TNFSe n;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  try {
    t.Provedor().LerXML(
        "<pedRegEvento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\">"
        "<infPedReg Id=\"PRE1\"><tpAmb>2</tpAmb></infPedReg></pedRegEvento>",
        n, tipo, tratado);
    FAIL() << "read as a note";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "O documento não é uma DPS nem uma NFS-e: elemento raiz <pedRegEvento>.");
  }
}

TEST(NacionalIni, IdaEVolta) {
  TCenarioNacional t;
  TNFSe n = NotaNacional("9");
  for (int i = 0; i < 2; ++i) {
    TDocDeducaoCollectionItem& d = n.Servico.Valores.DocDeducao.New();
    d.nDoc = "DOC" + std::to_string(i + 1);
    d.dtEmiDoc = rtl::EncodeDate(2025, 1, 10);
    d.vDedutivelRedutivel = 10.5;
    d.fornec.RazaoSocial = "Fornecedor " + std::to_string(i + 1);
  }
  const std::string ini = t.Provedor().GerarIni(n);
  EXPECT_EQ(ini.find("\r\n\r\n"), std::string::npos);
  EXPECT_NE(ini.find("[IdentificacaoNFSe]\r\nTipoXML=RPS\r\n"), std::string::npos);
  const auto d1 = ini.find("[DocumentosDeducoes001]");
  const auto f1 = ini.find("[DocumentosDeducoesFornecedor001]");
  const auto d2 = ini.find("[DocumentosDeducoes002]");
  ASSERT_NE(d2, std::string::npos);
  EXPECT_TRUE(d1 < f1 && f1 < d2) << ini;
  TNFSe lida;
  t.Provedor().LerIni(ini, lida);
  EXPECT_EQ(lida.Servico.Valores.DocDeducao.Count(), 2);
  EXPECT_EQ(lida.Servico.Valores.DocDeducao.Items(1).fornec.RazaoSocial, "Fornecedor 2");
  EXPECT_EQ(Linhas(t.Provedor().GerarIni(lida)), Linhas(ini));

  // An NFS-e is written in its own form; an INI without verAplic takes the default.
  n.tpXML = txmlEspelho;
  EXPECT_NE(t.Provedor().GerarIni(n).find("TipoXML=NFSE"), std::string::npos);
  TNFSe padrao;
  t.Provedor().LerIni("[IdentificacaoRps]\r\nNumero=5\r\n", padrao);
  EXPECT_EQ(padrao.verAplic, "RUViNFSeX-1.00");
  EXPECT_EQ(padrao.tpEmit, tePrestador);
}

TEST(NacionalProvedor, RegimeEspecial) {
  TCenarioNacional t;
  bool ok = true;
  EXPECT_EQ(t.Provedor().StrToRegimeEspecialTributacao(ok, "7"), retNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(t.Provedor().StrToRegimeEspecialTributacao(ok, "9"), retOutros);
  EXPECT_TRUE(ok);
  EXPECT_EQ(t.Provedor().RegimeEspecialTributacaoDescricao(retNotarioRegistrador),
            "4 - Notário ou Registrador");
}

}  // namespace
}  // namespace nfse::teste
