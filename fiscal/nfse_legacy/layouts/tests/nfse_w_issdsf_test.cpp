// The DSF format (ISSDSF and CTA, Siat): the key text and its digest judged by sha1sum over
// the Windows-1252 bytes, the SIAFI codes by the municipality list, the rows where the
// providers differ, the telephone split; the readers' letters and values, the items of the
// RPS read, and the writer and reader as a pair; a recorded ISSDSF answer through the
// reader of returned lists.
#include "fiscal/nfse_legacy/layouts/nfse_w_issdsf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {
namespace {

bool ContemDsf(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

// The note of the layout's worked example.
void NotaDoExemploDsf(TNFSe& n) {
  n.Prestador.InscricaoMunicipal = "12345";
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "";
  n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 15);
  n.Servico.Tributacao = ttTributavel;
  n.Status = srNormal;
  n.Servico.Valores.IssRetido = stNormal;
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.CodigoCnae = "6201501";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.Endereco.CodigoMunicipio = "3509502";
  n.Servico.CodigoMunicipio = "3509502";
  n.PrestadorServico.RazaoSocial = "PRESTADOR";
}

std::string GerarDsf(TNFSe& n, TnfseProvedor provedor, const std::string& identificador = "Id") {
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(provedor);
  c.Identificador = identificador;
  teste::Gerar(w, provedor, c);
  return teste::Xml(w) + "\n<!--alertas\n" + teste::Alertas(w) + "-->";
}

// The SIAFI code the official municipality list gives an IBGE code.
std::string SiafiDaLista(const std::string& ibge) {
  const std::string schemas = qvtest::SchemasDir();
  std::ifstream csv(schemas.substr(0, schemas.find_last_of('/')) +
                    "/data/municipios/municipios_ibge_siafi.csv");
  std::string linha;
  while (std::getline(csv, linha)) {
    if (linha.rfind(ibge + ",", 0) != 0) continue;
    std::vector<std::string> campos;
    std::size_t ini = 0;
    for (std::size_t p; (p = linha.find(',', ini)) != std::string::npos; ini = p + 1)
      campos.push_back(linha.substr(ini, p - ini));
    return campos.size() > 6 ? campos[6] : "";
  }
  return "";
}

TEST(EscritorDsf, AssinaturaDoExemplo) {
  TNFSe n;
  NotaDoExemploDsf(n);
  const std::string chave = TNFSeW_FormatoDSF::TextoAssinatura(n, "N");
  EXPECT_EQ(rtl::UTF8Length(chave), 94);
  const std::string xml = GerarDsf(n, proIssDSF);
  EXPECT_TRUE(ContemDsf(xml, "<RPS Id=\"rps:123\"><Assinatura>4fa3dea760c109fbf1036323c9274441739329b4"
                             "</Assinatura>"))
      << xml;
  EXPECT_TRUE(ContemDsf(xml, "<SerieRPS>NF</SerieRPS>"));
  if (teste::TemComando("sha1sum") && teste::TemComando("iconv")) {
    const teste::TResultado r =
        teste::Executar("printf %s '" + chave + "' | iconv -t CP1252 | sha1sum");
    ASSERT_TRUE(r.ok) << r.saida;
    EXPECT_EQ(r.saida.substr(0, 40), "4fa3dea760c109fbf1036323c9274441739329b4");
  }
  // Siat signs the same text; a taker's name does not enter it, the service value does.
  EXPECT_TRUE(ContemDsf(GerarDsf(n, proSiat), "4fa3dea760c109fbf1036323c9274441739329b4"));
  n.Tomador.RazaoSocial = "OUTRO";
  EXPECT_TRUE(ContemDsf(GerarDsf(n, proIssDSF), "4fa3dea760c109fbf1036323c9274441739329b4"));
  n.Servico.Valores.ValorServicos = 1501;
  EXPECT_FALSE(ContemDsf(GerarDsf(n, proIssDSF), "4fa3dea760c109fbf1036323c9274441739329b4"));
}

// A key text with accents and the characters XML escapes digests the Windows-1252 bytes.
TEST(EscritorDsf, AssinaturaEmCp1252) {
  if (!teste::TemComando("sha1sum") || !teste::TemComando("iconv")) GTEST_SKIP();
  TNFSe n;
  NotaDoExemploDsf(n);
  n.IdentificacaoRps.Serie = "Ç&<";
  const std::string chave = TNFSeW_FormatoDSF::TextoAssinatura(n, "N");
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("chave"), chave);
  const teste::TResultado r =
      teste::Executar("iconv -f UTF-8 -t CP1252 '" + dir.File("chave") + "' | sha1sum");
  ASSERT_TRUE(r.ok) << r.saida;
  const std::string xml = GerarDsf(n, proIssDSF);
  EXPECT_TRUE(ContemDsf(xml, "<Assinatura>" + r.saida.substr(0, 40) + "</Assinatura>")) << xml;
  EXPECT_TRUE(ContemDsf(xml, "<SerieRPS>C&amp;&lt;</SerieRPS>")) << xml;
}

TEST(EscritorDsf, MunicipiosEmSiafi) {
  QV_REQUIRE_SCHEMAS();
  TNFSe n;
  NotaDoExemploDsf(n);
  const std::string siafi = SiafiDaLista("3509502");
  ASSERT_EQ(siafi, "6291");
  const std::string xml = GerarDsf(n, proIssDSF);
  EXPECT_TRUE(ContemDsf(xml, "<CidadeTomador>" + siafi + "</CidadeTomador>")) << xml;
  EXPECT_TRUE(ContemDsf(xml, "<MunicipioPrestacao>" + siafi + "</MunicipioPrestacao>"));
  // A code that is no number stops the generation.
  n.Servico.CodigoMunicipio = "Campinas";
  TNFSeW w(n);
  EXPECT_THROW(teste::Gerar(w, proIssDSF, teste::ConfigPropria(proIssDSF)), rtl::EConvertError);
}

TEST(EscritorDsf, VariantesDaFamilia) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.ItemServico.Items(0).ValorUnitario = rtl::Currency(12.5);
  n.PrestadorServico.RazaoSocial = "";
  n.Prestador.RazaoSocial = "RAZAO DO PRESTADOR";
  const std::string dsf = GerarDsf(n, proIssDSF), cta = GerarDsf(n, proCTA),
                    siat = GerarDsf(n, proSiat);
  EXPECT_TRUE(ContemDsf(dsf, "<DocTomadorEstrangeiro/>"));
  EXPECT_FALSE(ContemDsf(dsf, "<CodigoServico>"));
  EXPECT_TRUE(ContemDsf(cta, "</CodigoAtividade><CodigoServico>0702</CodigoServico>")) << cta;
  EXPECT_FALSE(ContemDsf(cta, "DocTomadorEstrangeiro"));
  EXPECT_TRUE(ContemDsf(siat, "<DocTomadorEstrangeiro/>"));
  EXPECT_TRUE(ContemDsf(siat, "</CodigoAtividade><AliquotaAtividade>"));
  EXPECT_TRUE(ContemDsf(dsf, "<ValorUnitario>12.50</ValorUnitario>"));
  EXPECT_TRUE(ContemDsf(siat, "<ValorUnitario>12.5000</ValorUnitario>"));
  EXPECT_TRUE(ContemDsf(dsf, "<RazaoSocialPrestador>RAZAO DO PRESTADOR</RazaoSocialPrestador>"));
  EXPECT_TRUE(ContemDsf(siat, "<RazaoSocialPrestador/>"));
  EXPECT_TRUE(ContemDsf(siat, "RazaoSocialPrestador() - Nenhum valor informado"));
}

TEST(EscritorDsf, Telefones) {
  struct Caso {
    const char *telefone, *ddd, *numero;
    bool alerta;
  } casos[] = {
      {"(11) 98765-4321", "11", "987654321", true}, {"011 8765-4321", "11", "87654321", false},
      {"19 3232-3232", "19", "32323232", false},    {"3232-3232", "", "32323232", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.telefone);
    TNFSe n;
    NotaDoExemploDsf(n);
    n.Tomador.Contato.Telefone = c.telefone;
    const std::string xml = GerarDsf(n, proIssDSF);
    EXPECT_TRUE(ContemDsf(xml, std::string(*c.ddd ? "<DDDTomador>" : "<DDDTomador/") +
                                   (*c.ddd ? std::string(c.ddd) + "</DDDTomador>" : ">")))
        << xml;
    EXPECT_TRUE(ContemDsf(xml, "<TelefoneTomador>" + std::string(c.numero) + "</TelefoneTomador>"));
    EXPECT_EQ(ContemDsf(xml, "TelefoneTomador() - Tamanho maior"), c.alerta);
  }
}

TEST(EscritorDsf, IdentificadorVazioSemAtributo) {
  TNFSe n;
  NotaDoExemploDsf(n);
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proIssDSF);
  c.Identificador = "";
  EXPECT_FALSE(teste::Gerar(w, proIssDSF, c));
  EXPECT_EQ(teste::Xml(w).rfind("<RPS><Assinatura>", 0), 0u) << teste::Xml(w);
  EXPECT_TRUE(ContemDsf(teste::Alertas(w), "Identificador do RPS não configurado"));
  EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "123.xml");
}

// --- Readers ----------------------------------------------------------------------------

std::string RpsDsf(const std::string& o, const std::string& t, const std::string& resto = "") {
  return "<ReqEnvioLoteRPS><Cabecalho><CodCidade>6291</CodCidade></Cabecalho><Lote><RPS Id=\"rps:1\">"
         "<NumeroRPS>1</NumeroRPS><Operacao>" + o + "</Operacao><Tributacao>" + t +
         "</Tributacao><CidadeTomador>6291</CidadeTomador><MunicipioPrestacao>6291"
         "</MunicipioPrestacao>" + resto + "</RPS></Lote></ReqEnvioLoteRPS>";
}

TEST(LeitorDsf, NaturezaDasLetras) {
  struct Caso {
    const char *o, *t;
    TnfseNaturezaOperacao natureza;
  } casos[] = {
      {"A", "N", no7}, {"B", "G", no2}, {"A", "T", no1}, {"C", "C", no3},
      {"C", "F", no4}, {"D", "T", no51}, {"A", "K", no5}, {"a", "n", no7},
  };
  for (TnfseProvedor provedor : {proIssDSF, proSiat})
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.o) + c.t + " " + ProvedorToStr(provedor));
      TNFSe n;
      n.NaturezaOperacao = no51;  // what "D" keeps
      ASSERT_TRUE(teste::Ler(n, RpsDsf(c.o, c.t), provedor));
      EXPECT_EQ(n.NaturezaOperacao, c.natureza);
      EXPECT_EQ(n.Servico.CodigoMunicipio, "3509502");
    }
}

TEST(LeitorDsf, SoOsItensDoRpsLido) {
  const std::string itens =
      "<Itens><Item><DiscriminacaoServico>A</DiscriminacaoServico><ValorTotal>10.00</ValorTotal>"
      "</Item></Itens>";
  const std::string lote = "<ReqEnvioLoteRPS><Lote><RPS><NumeroRPS>1</NumeroRPS>" + itens +
                           "</RPS><RPS><NumeroRPS>2</NumeroRPS>" + itens + itens +
                           "</RPS></Lote></ReqEnvioLoteRPS>";
  TNFSe n;
  n.Servico.Valores.ValorServicos = 99;  // the total starts from zero
  ASSERT_TRUE(teste::Ler(n, lote, proIssDSF));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "1");
  EXPECT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.Valores.ValorServicos, 10);
  // Empty municipalities read as none; a code that is no number fails the document.
  EXPECT_TRUE(n.Tomador.Endereco.CodigoMunicipio.empty());
  std::string errado = RpsDsf("A", "T");
  errado.replace(errado.find("<CidadeTomador>6291"), 19, "<CidadeTomador>Campinas");
  TNFSe m;
  EXPECT_THROW(teste::Ler(m, errado, proIssDSF), rtl::EConvertError);
}

std::string NotaDsf(const std::string& campos) {
  return "<ConsultaNFSe><Nota><NumeroNota>9</NumeroNota><AliquotaAtividade>5.0000"
         "</AliquotaAtividade><TipoRecolhimento>R</TipoRecolhimento>" + campos +
         "<Itens><Item><ValorTotal>600.00</ValorTotal></Item><Item><ValorTotal>400.00</ValorTotal>"
         "</Item></Itens></Nota></ConsultaNFSe>";
}

TEST(LeitorDsf, ValoresDaNFSe) {
  const std::string federais = "<ValorPIS>6.50</ValorPIS><ValorCOFINS>30.00</ValorCOFINS>";
  TNFSe dsf, siat;
  ASSERT_TRUE(teste::Ler(dsf, NotaDsf(federais), proIssDSF));
  ASSERT_TRUE(teste::Ler(siat, NotaDsf(federais), proSiat));
  const TValores& d = dsf.Servico.Valores;
  const TValores& s = siat.Servico.Valores;
  EXPECT_EQ(d.ValorServicos, 1000);
  EXPECT_EQ(d.ValorIss, 50);
  EXPECT_EQ(d.ValorIssRetido, 50);
  EXPECT_EQ(d.ValorLiquidoNfse, rtl::Currency(913.5));
  EXPECT_EQ(d.BaseCalculo, 1000);
  EXPECT_EQ(s.ValorIss, 0);
  EXPECT_EQ(s.ValorIssRetido, 0);
  EXPECT_EQ(s.ValorLiquidoNfse, rtl::Currency(963.5));
  EXPECT_EQ(s.BaseCalculo, s.ValorLiquidoNfse);
  EXPECT_EQ(dsf.Numero, "9");

  // Withheld "A": only the ISS itself.
  TNFSe normal;
  std::string texto = NotaDsf("");
  texto.replace(texto.find(">R<"), 3, ">A<");
  ASSERT_TRUE(teste::Ler(normal, texto, proIssDSF));
  EXPECT_EQ(normal.Servico.Valores.ValorIss, 50);
  EXPECT_EQ(normal.Servico.Valores.ValorIssRetido, 0);
}

// Write, read back, write again: the leaves both sides carry are the same.
TEST(LeitorDsf, RpsEscritoELido) {
  for (TnfseProvedor provedor : {proIssDSF, proSiat}) {
    SCOPED_TRACE(ProvedorToStr(provedor));
    TNFSe n;
    teste::NotaPropria(n);
    n.IdentificacaoRps.Serie = "A&";
    n.OutrasInformacoes = "Texto com & < \" de exemplo";
    n.Servico.Valores.ValorDeducoes = 0;  // an RPS carries its deductions as a list, not read
    TNFSeW w(n);
    teste::Gerar(w, provedor, teste::ConfigPropria(provedor));
    const std::string escrito = teste::Xml(w);

    TNFSe lida;
    lida.PrestadorServico.RazaoSocial = n.PrestadorServico.RazaoSocial;
    lida.PrestadorServico.Endereco.CodigoMunicipio = n.PrestadorServico.Endereco.CodigoMunicipio;
    ASSERT_TRUE(teste::Ler(lida, escrito, provedor));
    EXPECT_EQ(lida.IdentificacaoRps.Serie, "A&");
    EXPECT_EQ(lida.Tomador.Contato.Telefone, "19987654321");
    EXPECT_EQ(lida.Servico.ItemServico.Count(), 2);
    TNFSeW w2(lida);
    teste::Gerar(w2, provedor, teste::ConfigPropria(provedor));
    // Not read from an RPS: the deductions, the replaced RPS and the service's description
    // derived from its code.
    const std::initializer_list<const char*> fora = {
        "SerieRPSSubstituido", "NumeroNFSeSubstituida", "NumeroRPSSubstituido",
        "Deducoes"};
    EXPECT_EQ(teste::FolhasSem(teste::Xml(w2), fora), teste::FolhasSem(escrito, fora));
  }
}

// A recorded ISSDSF answer of three notes, the second with a date that does not exist: the
// first and the third are read.
TEST(LeitorDsf, RespostaGravadaComTresNotas) {
  TRetornoNFSe r;
  r.Provedor = proIssDSF;
  r.PathIniCidades = teste::Fixture("");
  r.Leitor().SetArquivo(qvtest::ReadFile(teste::Fixture("nfse_issdsf.xml")));
  EXPECT_TRUE(r.LerXml());
  TListaNFSe& lista = r.ListaNFSe();
  ASSERT_EQ(lista.CompNFSe.Count(), 2);
  const TNFSe& a = lista.CompNFSe.Items(0).NFSe;
  EXPECT_EQ(a.Numero, "2024123");
  EXPECT_EQ(a.CodigoVerificacao, "AB12CD34");
  EXPECT_EQ(a.Competencia, "202403");
  EXPECT_EQ(a.DataEmissao, rtl::EncodeDateTime(2024, 3, 16, 8, 0, 0, 0));
  EXPECT_EQ(a.Tomador.RazaoSocial, "TOMADOR <EXEMPLO> \"LTDA\"");
  EXPECT_EQ(a.Tomador.Endereco.CodigoMunicipio, "3509502");
  EXPECT_EQ(a.Tomador.Endereco.UF, "SP");
  EXPECT_EQ(a.Status, srNormal);
  EXPECT_EQ(a.Servico.Discriminacao, "Desenvolvimento & suporte");
  EXPECT_EQ(a.Servico.ItemServico.Items(1).Descricao, "Suporte <mensal>");
  EXPECT_EQ(a.Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(a.Servico.Valores.ValorIssRetido, 50);
  EXPECT_EQ(a.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(a.Servico.CodigoCnae, "6201501");
  EXPECT_EQ(a.IdentificacaoRps.Numero, "123");
  const TNFSe& c = lista.CompNFSe.Items(1).NFSe;
  EXPECT_EQ(c.Numero, "2024125");
  EXPECT_EQ(c.Status, srCancelado);
  EXPECT_EQ(c.NaturezaOperacao, no7);
  EXPECT_TRUE(c.Tomador.Endereco.CodigoMunicipio.empty());
  EXPECT_TRUE(c.Servico.CodigoMunicipio.empty());
  EXPECT_EQ(c.Servico.Valores.ValorServicos, 250);
  EXPECT_EQ(c.Servico.Valores.ValorIss, 5);
  EXPECT_EQ(c.Servico.Valores.ValorIssRetido, 0);
  EXPECT_EQ(r.ListaNFSe().Sucesso, "true");
}

}  // namespace
}  // namespace nfse_legacy
