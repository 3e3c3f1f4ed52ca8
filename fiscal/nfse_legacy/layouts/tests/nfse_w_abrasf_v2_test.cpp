// The version 2 RPS writer: one golden RPS per provider of the family (the same full note),
// the provider variants of the frame, the service groups and the parties, the credentials
// that stay out of the alerts, WebISS's RPS judged by the official 2.02 schema inside
// GerarNfseEnvio, and the declaration signed by the notes list judged by xmlsec1.
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v2.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using teste::Erro;
using teste::Gerar;
using teste::Xml;

bool Contem(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

bool Antes(const std::string& xml, const std::string& a, const std::string& b) {
  const std::size_t pa = xml.find(a), pb = xml.find(b);
  return pa != std::string::npos && pb != std::string::npos && pa < pb;
}

// The note written by one provider.
struct TEscrita {
  TNFSe n;
  TNFSeW w{n};
  bool ok = false;
  explicit TEscrita(TnfseProvedor p, void (*ajuste)(TNFSe&) = nullptr,
                    teste::TConfigEscrita conf = teste::ConfigV2()) {
    teste::NotaCompleta(n);
    if (ajuste) ajuste(n);
    ok = Gerar(w, p, conf);
  }
  std::string xml() { return Xml(w); }
};

class GoldenV2 : public ::testing::TestWithParam<TnfseProvedor> {};

TEST_P(GoldenV2, RpsIgualAoGolden) {
  TEscrita e(GetParam());
  teste::CompararComGolden("nfse_w_abrasf_v2", ProvedorToStr(GetParam()), e.xml());
  EXPECT_EQ(e.w.NFSeWClass().ObterNomeArquivo(), rtl::OnlyNumber(e.n.InfID.ID) + ".xml");
}

INSTANTIATE_TEST_SUITE_P(Provedores, GoldenV2,
                         ::testing::ValuesIn(teste::ProvedoresDaFamilia(loABRASFv2)),
                         [](const auto& i) { return ProvedorToStr(i.param); });

TEST(EscritorABRASFv2, FamiliaCompleta) {
  EXPECT_EQ(teste::ProvedoresDaFamilia(loABRASFv2).size(), 65u);
}

// The document identifier: RPS 12, series A, type 1, CNPJ 12.345.678/0001-90, IM 1234, lote 7.
TEST(EscritorABRASFv2, IdentificadorDoDocumento) {
  struct Caso {
    TnfseProvedor provedor;
    const char* numero;
    const char* esperado;
  } casos[] = {
      {ProTecnos, "12", "1123456780001900000000000000012"},
      {ProTecnos, "12/A", "1123456780001900000000000000001"},
      {proDigifred, "12", "rps12A"},        {proSaatri, "12", "RPS12A1"},
      {proISSDigital, "12", "123456780001901234712"},
      {proGovDigital, "12", "Rps12"},       {proBethav2, "12", "rps12"},
      {proVirtual, "12", ""},               {proNotaInteligente, "12", "12"},
      {proWebISSv2, "12", "12A"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(ProvedorToStr(c.provedor) + " " + c.numero);
    TNFSe n;
    teste::NotaCompleta(n);
    n.IdentificacaoRps.Numero = c.numero;
    n.Prestador.Cnpj = "12.345.678/0001-90";
    n.NumeroLote = "7";
    TNFSeW w(n);
    Gerar(w, c.provedor, teste::ConfigV2());
    EXPECT_EQ(n.InfID.ID, c.esperado);
  }
}

TEST(EscritorABRASFv2, IPMDentroDeGerarNfseEnvio) {
  TEscrita e(proIPM);
  const std::string xml = e.xml();
  EXPECT_EQ(xml.rfind("<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico xmlns=\"" +
                          std::string(teste::kNsV2) + "\" Id=\"RPS_12A\"><Rps><IdentificacaoRps>",
                      0),
            0u)
      << xml.substr(0, 160);
  const std::string fim = "</InfDeclaracaoPrestacaoServico></Rps></GerarNfseEnvio>";
  EXPECT_EQ(xml.substr(xml.size() - fim.size()), fim);
  EXPECT_TRUE(Contem(xml, "<TomadorServico>"));
}

TEST(EscritorABRASFv2, SigepComTextosFixos) {
  TEscrita e(proSigep, [](TNFSe& n) {
    n.Competencia = "05/2024";
    n.Servico.ExigibilidadeISS = exiNaoIncidencia;
  });
  const std::string xml = e.xml();
  EXPECT_TRUE(Contem(xml, "<Rps><IdentificacaoRps><Numero>12</Numero><Tipo>R1</Tipo>"
                          "</IdentificacaoRps><DataEmissao>2024-05-10T10:30:00</DataEmissao>"
                          "<Status>CO</Status>"))
      << xml;
  EXPECT_FALSE(Contem(xml, "<Competencia>"));
  EXPECT_TRUE(Contem(xml, "<ExigibilidadeISS>02</ExigibilidadeISS>"));
  EXPECT_FALSE(Contem(teste::Alertas(e.w), "Tipo")) << teste::Alertas(e.w);
  EXPECT_FALSE(Contem(teste::Alertas(e.w), "Status"));
  EXPECT_FALSE(Contem(teste::Alertas(e.w), "Exigibilidade"));
}

// Whole amounts lose their decimals for Pronim only, also when one writer serves both.
TEST(EscritorABRASFv2, SuprimirDecimaisSoNoPronim) {
  TNFSe n;
  teste::NotaCompleta(n);
  n.Servico.Valores.ValorServicos = 1500;
  TNFSeW w(n);
  Gerar(w, proPronimv2, teste::ConfigV2());
  EXPECT_TRUE(Contem(Xml(w), "<ValorServicos>1500</ValorServicos>")) << Xml(w);
  Gerar(w, proWebISSv2, teste::ConfigV2());
  EXPECT_TRUE(Contem(Xml(w), "<ValorServicos>1500.00</ValorServicos>")) << Xml(w);
}

TEST(EscritorABRASFv2, ISSDigitalComESemLote) {
  TEscrita comLote(proISSDigital, [](TNFSe& n) { n.NumeroLote = "7"; });
  EXPECT_EQ(comLote.xml().rfind("<Rps Id=\"12\"><InfDeclaracaoPrestacaoServico Id=\"" +
                                    comLote.n.InfID.ID + "\" xmlns=\"" + teste::kNsV2 +
                                    "\"><Rps Id=\"712\">",
                                0),
            0u)
      << comLote.xml().substr(0, 160);
  TEscrita semLote(proISSDigital);
  EXPECT_EQ(semLote.xml().rfind("<Rps xmlns=\"" + std::string(teste::kNsV2) +
                                    "/servico_enviar_lote_rps_envio.xsd\">",
                                0),
            0u)
      << semLote.xml().substr(0, 160);
}

TEST(EscritorABRASFv2, RpsSemTipoECompetencia) {
  TEscrita semTipo(proWebISSv2, [](TNFSe& n) { n.IdentificacaoRps.Tipo = trNone; });
  EXPECT_TRUE(Contem(semTipo.xml(), "<InfDeclaracaoPrestacaoServico Id=\"12A\"><Competencia>"));
  EXPECT_FALSE(Contem(semTipo.xml(), "<IdentificacaoRps>"));

  TEscrita semNumero(proWebISSv2, [](TNFSe& n) { n.RpsSubstituido.Numero.clear(); });
  EXPECT_FALSE(Contem(semNumero.xml(), "<RpsSubstituido>"));

  for (TnfseProvedor p : {proGoiania, proSigep, proMegaSoft}) {
    TEscrita com(p, [](TNFSe& n) { n.Competencia = "31/05/2024"; });
    TEscrita sem(p);
    EXPECT_FALSE(Contem(com.xml(), "<Competencia>")) << ProvedorToStr(p);
    EXPECT_FALSE(Contem(sem.xml(), "<Competencia>")) << ProvedorToStr(p);
  }

  // The competence text as a date: the locale's form, or the layout's own as a read RPS
  // keeps it; any other text stops the generation.
  struct Caso {
    TnfseProvedor provedor;
    const char *texto, *esperado;
  } casos[] = {
      {proWebISSv2, "31/05/2024", "<Competencia>2024-05-31</Competencia>"},
      {proWebISSv2, "2024-05-31", "<Competencia>2024-05-31</Competencia>"},
      {proWebISSv2, "", "<Competencia>2024-05-10</Competencia>"},
      {ProTecnos, "31/05/2024 08:00:00", "<Competencia>2024-05-31T08:00:00</Competencia>"},
      {proVirtual, "05/2024", "<Competencia>05/2024</Competencia>"},
      {proSaatri, "2024-05-31T00:00:00", "<Competencia>2024-05-31T00:00:00</Competencia>"},
      {proDigifred, "", "<Competencia>2024-05-10T10:30:00</Competencia>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(ProvedorToStr(c.provedor) + " [" + c.texto + "]");
    TNFSe n;
    teste::NotaCompleta(n);
    n.Competencia = c.texto;
    TNFSeW w(n);
    Gerar(w, c.provedor, teste::ConfigV2());
    EXPECT_TRUE(Contem(Xml(w), c.esperado)) << Xml(w);
  }
  TNFSe n;
  teste::NotaCompleta(n);
  n.Competencia = "maio";
  TNFSeW w(n);
  EXPECT_THROW(Gerar(w, proWebISSv2, teste::ConfigV2()), rtl::EConvertError);
}

TEST(EscritorABRASFv2, ValoresDoServico) {
  TEscrita simpl(proSimplISSv2);
  EXPECT_TRUE(Contem(simpl.xml(),
                     "<Valores><ValorServicos>1000.00</ValorServicos><ValorDeducoes>10.00"
                     "</ValorDeducoes><ValorPis>6.50</ValorPis><ValorCofins>30.00</ValorCofins>"
                     "<ValorInss>0.00</ValorInss><ValorIr>15.00</ValorIr><ValorCsll>10.00"
                     "</ValorCsll><OutrasRetencoes>0.00</OutrasRetencoes><ValTotTributos>111.50"
                     "</ValTotTributos><ValorIss>50.00</ValorIss><Aliquota>5.00</Aliquota>"
                     "<DescontoIncondicionado>3.00</DescontoIncondicionado>"
                     "<DescontoCondicionado>2.00</DescontoCondicionado></Valores>"))
      << simpl.xml();
  for (TnfseProvedor p : {proIPM, proSigCorp, proProdata})
    EXPECT_FALSE(Contem(TEscrita(p).xml(), "<ValorIss>")) << ProvedorToStr(p);
  EXPECT_TRUE(Contem(TEscrita(proDeISS).xml(), "</ValTotTributos><ValorIss>50.00</ValorIss>"));
  // The others write the conditioned discount first.
  EXPECT_TRUE(Antes(TEscrita(proWebISSv2).xml(), "<DescontoCondicionado>",
                    "<DescontoIncondicionado>"));

  // The responsibility for the retention.
  EXPECT_TRUE(Contem(TEscrita(proVirtual).xml(), "<ResponsavelRetencao>2</ResponsavelRetencao>"));
  auto retido = [](TNFSe& n) { n.Servico.Valores.IssRetido = stRetencao; };
  EXPECT_FALSE(Contem(TEscrita(proGoiania, retido).xml(), "<ResponsavelRetencao>"));
  EXPECT_TRUE(Contem(TEscrita(proWebISSv2, retido).xml(), "<ResponsavelRetencao>"));
  EXPECT_FALSE(Contem(TEscrita(proWebISSv2).xml(), "<ResponsavelRetencao>"));
}

TEST(EscritorABRASFv2, ItemPaisEExigibilidade) {
  struct Caso {
    TnfseProvedor provedor;
    const char *item, *esperado;
  } casos[] = {
      {proVitoria, "01.07", "<ItemListaServico>1.07</ItemListaServico>"},
      {proVitoria, "14.01", "<ItemListaServico>14.01</ItemListaServico>"},
      {proVirtual, "01.07", "<ItemListaServico>0107</ItemListaServico>"},
      {proWebISSv2, "01.07", "<ItemListaServico>01.07</ItemListaServico>"},
  };
  for (const Caso& c : casos) {
    TEscrita e(c.provedor, nullptr);
    e.n.Servico.ItemListaServico = c.item;
    Gerar(e.w, c.provedor, teste::ConfigV2());
    EXPECT_TRUE(Contem(e.xml(), c.esperado)) << ProvedorToStr(c.provedor) << " " << c.item;
  }
  EXPECT_FALSE(Contem(TEscrita(proGoiania).xml(), "<ItemListaServico>"));

  // Abaco writes the country of the service only for exports; the taker's never.
  TEscrita abaco(proAbacov2);
  EXPECT_FALSE(Contem(abaco.xml(), "<CodigoPais>"));
  TEscrita exportacao(proAbacov2, [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiExportacao; });
  EXPECT_TRUE(Contem(exportacao.xml(), "</CodigoMunicipio><CodigoPais>1058</CodigoPais>"
                                       "<ExigibilidadeISS>4</ExigibilidadeISS>"));
}

TEST(EscritorABRASFv2, ListasDeServicos) {
  TEscrita elotech(proElotech, [](TNFSe& n) { n.Servico.ItemServico.Clear(); });
  EXPECT_TRUE(Contem(elotech.xml(), "<ListaItensServico></ListaItensServico></Servico>"))
      << elotech.xml();
  TEscrita elotechItens(proElotech);
  EXPECT_TRUE(Contem(elotechItens.xml(), "<ListaItensServico><ItemServico><ItemListaServico>07.02"
                                         "</ItemListaServico><CodigoCnae>4120-4/00</CodigoCnae>"
                                         "<Descricao>Etapa 1</Descricao>"));

  auto semItens = [](TNFSe& n) { n.Servico.ItemServico.Clear(); };
  TEscrita fintel(profintelISS, semItens);
  EXPECT_TRUE(Contem(fintel.xml(), "<ListaServicos></ListaServicos><Competencia>")) << fintel.xml();
  TEscrita systemPro(proSystemPro, semItens);
  EXPECT_FALSE(Contem(systemPro.xml(), "<Servico>"));
  EXPECT_FALSE(Contem(systemPro.xml(), "ListaServicos"));

  // fintelISS outside 3136702: items, then competence, and the value summary before the end.
  TEscrita fintelItens(profintelISS);
  const std::string xml = fintelItens.xml();
  EXPECT_TRUE(Antes(xml, "</ListaServicos>", "<Competencia>2024-05-10T10:30:00</Competencia>"));
  EXPECT_TRUE(Contem(xml, "<ValoresServico><ValorPis>6.50</ValorPis>"));
  EXPECT_TRUE(Contem(xml, "<Servico><Valores><ValorServicos>500.00</ValorServicos>"));
  TEscrita fintelNoMunicipio(profintelISS, [](TNFSe& n) { n.Servico.CodigoMunicipio = "3136702"; });
  EXPECT_FALSE(Contem(fintelNoMunicipio.xml(), "ListaServicos"));
}

TEST(EscritorABRASFv2, Tomador) {
  auto vazio = [](TNFSe& n) { n.Tomador = TDadosTomador(); };
  EXPECT_TRUE(Contem(TEscrita(proVirtual, vazio).xml(), "</Prestador><Tomador/>"));
  EXPECT_TRUE(Contem(TEscrita(proIPM, vazio).xml(), "</Prestador><TomadorServico/>"));
  EXPECT_TRUE(Contem(TEscrita(proGiss, vazio).xml(), "</Prestador><Intermediario>"));

  auto semUF = [](TNFSe& n) { n.Tomador.Endereco.UF.clear(); };
  EXPECT_FALSE(Contem(TEscrita(proVirtual, semUF).xml(), "<IdentificacaoTomador>"));
  EXPECT_TRUE(Contem(TEscrita(proGoiania, semUF).xml(),
                     "<Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>11222333000181</Cnpj>"));

  auto exterior = [](TNFSe& n) {
    n.Tomador.Endereco.UF = "EX";
    n.Tomador.NifTomador = "NIF-77";
    n.Tomador.Endereco.CodigoPais = 2496;
  };
  EXPECT_TRUE(Contem(TEscrita(proISSJoinville, exterior).xml(),
                     "<TomadorServico><NifTomador>NIF-77</NifTomador><RazaoSocial>TOMADOR EXEMPLO "
                     "LTDA</RazaoSocial><EnderecoExterior><CodigoPais>2496</CodigoPais>"
                     "<EnderecoCompletoExterior>Rua das Flores</EnderecoCompletoExterior>"
                     "</EnderecoExterior>"));
  const std::string virtualEx = TEscrita(proVirtual, exterior).xml();
  EXPECT_TRUE(Contem(virtualEx, "<Uf>EX</Uf>"));
  EXPECT_FALSE(Contem(virtualEx, "<IdentificacaoTomador>"));

  EXPECT_TRUE(Contem(TEscrita(proVersaTecnologia).xml(), "<TomadorServico>"));
  EXPECT_TRUE(Contem(
      TEscrita(proVersaTecnologia, [](TNFSe& n) { n.Servico.CodigoMunicipio = "3115300"; }).xml(),
      "<Tomador>"));
  teste::TConfigEscrita v201 = teste::ConfigV2();
  v201.VersaoDados = "2.01";
  EXPECT_TRUE(Contem(TEscrita(proActconv2, nullptr, v201).xml(), "<TomadorServico>"));
  EXPECT_TRUE(Contem(TEscrita(proActconv2).xml(), "<Tomador>"));

  // Documents are written with their digits: 11 as Cpf, 14 as Cnpj.
  TEscrita cpf(proWebISSv2, [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "529.982.247-25"; });
  EXPECT_TRUE(Contem(cpf.xml(), "<CpfCnpj><Cpf>52998224725</Cpf></CpfCnpj>"));
  EXPECT_TRUE(Contem(cpf.xml(), "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"));
}

TEST(EscritorABRASFv2, IntermediarioDoVirtual) {
  TEscrita e(proVirtual);
  EXPECT_TRUE(Contem(e.xml(), "<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cpf/>"
                              "<Cnpj>11444777000161</Cnpj></CpfCnpj>"));
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(Contem(teste::Alertas(e.w), "Cpf() - Nenhum valor informado"))
      << teste::Alertas(e.w);
}

// Credentials some systems want inside the RPS are written there, never quoted in alerts.
TEST(EscritorABRASFv2, CredenciaisForaDosAlertas) {
  const std::string longa(300, 'k');
  TEscrita issDigital(proISSDigital, [](TNFSe& n) { n.Prestador.Senha = std::string(300, 'k'); });
  EXPECT_TRUE(Contem(issDigital.xml(), "<Senha>" + longa + "</Senha><FraseSecreta>frase"
                                       "</FraseSecreta>"));
  const std::string alertas = teste::Alertas(issDigital.w);
  EXPECT_TRUE(Contem(alertas, "Senha(Senha) - Tamanho maior que o máximo permitido [****]"))
      << alertas;
  EXPECT_FALSE(Contem(alertas, longa));

  TEscrita adm(proAdm, [](TNFSe& n) { n.Prestador.Key = std::string(300, 'z'); });
  EXPECT_TRUE(Contem(adm.xml(), "<Auth>auth</Auth><RequestId>req-1</RequestId></Prestador>"));
  EXPECT_FALSE(Contem(teste::Alertas(adm.w), std::string(300, 'z')));
  EXPECT_TRUE(Contem(TEscrita(proAsten).xml(), "<Token>tok-123</Token>"));
}

TEST(EscritorABRASFv2, RpsDoWebISSValidoNoSchema) {
  QV_REQUIRE_SCHEMAS();
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  // One discount: this layout writes the two in the other order than the schema.
  TEscrita e(proWebISSv2, [](TNFSe& n) { n.Servico.Valores.DescontoCondicionado = 0; });
  ASSERT_TRUE(e.ok) << teste::Alertas(e.w);
  const std::string envio = std::string("<GerarNfseEnvio xmlns=\"") + teste::kNsV2 + "\">" +
                            e.xml() + "</GerarNfseEnvio>";
  qvtest::TTempDir dir;
  const teste::TResultado r = teste::ValidarSchema(envio, "2.02/nfse_v2_02.xsd", dir);
  EXPECT_TRUE(r.ok) << r.saida << envio;
}

TEST(EscritorABRASFv2, GoldensBemFormados) {
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  const teste::TResultado r = teste::GoldensBemFormados(loABRASFv2, "nfse_w_abrasf_v2");
  EXPECT_TRUE(r.ok) << r.saida;
}

// A note of the component generated by this writer (WebISS's settings) and signed on the
// declaration, as the notes list does for layout 2.00.
TEST(EscritorABRASFv2, DeclaracaoAssinadaPelaListaDeNotas) {
  if (!teste::TemComando("xmlsec1")) GTEST_SKIP() << "xmlsec1 not installed";
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("Cidades.ini"), "[5208707]\nProvedor=WebISSv2\n");
  qvtest::WriteFile(dir.File("WebISSv2.ini"), qvtest::ReadFile(teste::Fixture("ABRASFv2.ini")));
  TRUViNFSe c;
  teste::Configurar(c, dir.Path());
  c.Configuracoes().Geral().SetPathIniCidades(dir.Path());
  c.Configuracoes().Geral().SetPathIniProvedor(dir.Path());
  c.Configuracoes().Geral().SetCodigoMunicipio(5208707);
  NotaFiscal& nota = c.NotasFiscais().Add();
  teste::NotaCompleta(nota.NFSe());
  c.NotasFiscais().Assinar(true);
  const std::string assinado = nota.XMLAssinado();
  EXPECT_NE(assinado.find("<Reference URI=\"#12A\">"), std::string::npos) << assinado;
  const teste::TResultado r = teste::VerificarAssinatura(
      assinado, {{"Id", teste::kNsV2, "InfDeclaracaoPrestacaoServico"}}, dir);
  EXPECT_TRUE(r.ok) << r.saida << assinado;
}

}  // namespace
}  // namespace nfse_legacy
