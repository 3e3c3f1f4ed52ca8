// The readers of the ABRASF families with the common head and tail of an NFS-e: the recorded
// NFS-e of each version (judged by its official schema) read for several providers, the RPS
// written by each writer read back and written again leaf for leaf, the list of an answer
// read with a fresh reader per NFS-e, and a reader used twice that never mixes documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_w.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using rtl::Currency;
using teste::Ler;

std::string FixtureRAbrasf(const char* nome) { return qvtest::ReadFile(teste::Fixture(nome)); }

// The text with the first `de` replaced by `para`.
std::string Trocar(std::string s, const std::string& de, const std::string& para) {
  const std::size_t p = s.find(de);
  if (p != std::string::npos) s.replace(p, de.size(), para);
  return s;
}

TEST(LeitorNFSe, RecordedNFSeValidaNosSchemas) {
  QV_REQUIRE_SCHEMAS();
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  qvtest::TTempDir dir;
  teste::TResultado r =
      teste::ValidarSchema(FixtureRAbrasf("compnfse_abrasf_v1.xml"), "1.00/nfse.xsd", dir);
  EXPECT_TRUE(r.ok) << r.saida;
  r = teste::ValidarSchema(FixtureRAbrasf("compnfse_abrasf_v2.xml"), "2.02/nfse_v2_02.xsd", dir);
  EXPECT_TRUE(r.ok) << r.saida;
}

TEST(LeitorNFSeV1, NotaRecebida) {
  TNFSe n;
  n.Status = srCancelado;
  TNFSeR r(n);
  r.Provedor = proABRASFv1;
  r.Producao = snNao;
  r.Leitor().SetArquivo(FixtureRAbrasf("compnfse_abrasf_v1.xml"));
  ASSERT_TRUE(r.LerXml());

  // The head.
  EXPECT_EQ(n.InfID.ID, "nfse123");
  EXPECT_EQ(n.Numero, "2024000000123");
  EXPECT_EQ(n.CodigoVerificacao, "AB12CD34");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 5, 10, 11, 2, 3, 0));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2024, 5, 10));
  EXPECT_EQ(n.NaturezaOperacao, no51);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.IncentivadorCultural, snNao);
  EXPECT_EQ(n.Competencia, "2024-05-01T00:00:00");
  EXPECT_EQ(n.OutrasInformacoes, "Nota de teste & conferência");
  EXPECT_EQ(n.ValorCredito, Currency(12.34));
  EXPECT_EQ(n.Producao, snNao);
  EXPECT_EQ(n.Status, srNormal);
  EXPECT_EQ(n.Cancelada, snNao);

  // The body.
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Servico.xItemListaServico, CodItemServicoToDescricao("0107"));
  EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "010701");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte técnico <mensal>");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(1000));
  EXPECT_EQ(v.ValorPis, Currency(6.5));
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(v.ValorIssRetido, Currency(50));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(943.5));  // computed: no element
  EXPECT_EQ(v.BaseCalculo, Currency(1000));
  EXPECT_DOUBLE_EQ(v.Aliquota, 0.05);
  const TDadosPrestador& ps = n.PrestadorServico;
  EXPECT_EQ(ps.RazaoSocial, "PRESTADOR EXEMPLO LTDA");
  EXPECT_EQ(ps.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(ps.IdentificacaoPrestador.InscricaoMunicipal, "1234");
  EXPECT_EQ(ps.Endereco.Endereco, "Av. Paulista");
  EXPECT_EQ(ps.Endereco.CodigoMunicipio, "3505030");  // six characters widened
  EXPECT_EQ(ps.Contato.Email, "prestador@example.com");
  const TDadosTomador& t = n.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoMunicipal, "5678");
  EXPECT_EQ(t.Endereco.UF, "SP");  // the provider's, when absent
  EXPECT_EQ(t.Endereco.xMunicipio, CodIBGEToCidade(3106200));
  EXPECT_EQ(t.Contato.Email, "tomador@example.com");
  EXPECT_EQ(n.OrgaoGerador.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.OrgaoGerador.Uf, "SP");
}

// The rate of an NFS-e: a fraction kept as written, or made a percentage.
TEST(LeitorNFSeV1, AliquotaPorProvedor) {
  struct Caso {
    TnfseProvedor provedor;
    double esperado;
  } casos[] = {{proGINFES, 0.05}, {proWebISS, 5}, {proBHISS, 5}, {proABRASFv1, 0.05}};
  for (const Caso& c : casos) {
    TNFSe n;
    ASSERT_TRUE(Ler(n, FixtureRAbrasf("compnfse_abrasf_v1.xml"), c.provedor));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, c.esperado) << ProvedorToStr(c.provedor);
  }
  // The RPS of GINFES holds the fraction; the model, the percentage.
  TNFSe n;
  ASSERT_TRUE(Ler(n, "<Rps><InfRps><DataEmissao>2020-05-04T10:11:12</DataEmissao><Servico>"
                     "<Valores><Aliquota>0.05</Aliquota></Valores></Servico></InfRps></Rps>",
                  proGINFES));
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2020, 5, 4, 10, 11, 12, 0));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2020, 5, 4));
}

TEST(LeitorNFSe, CancelamentoESubstituicao) {
  const std::string semData =
      Trocar(FixtureRAbrasf("compnfse_abrasf_v1.xml"), "</Nfse>",
             "</Nfse><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
             "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
             "</Confirmacao></NfseCancelamento><NfseSubstituicao><SubstituicaoNfse>"
             "<NfseSubstituidora>124</NfseSubstituidora></SubstituicaoNfse></NfseSubstituicao>");
  struct Caso {
    TnfseProvedor provedor;
    const char* data;  // DataHoraCancelamento, or nullptr
    TnfseSimNao cancelada;
  } casos[] = {
      {proBetha, nullptr, snNao},
      {proGINFES, nullptr, snSim},
      {proBetha, "2024-05-11T08:00:00", snSim},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(ProvedorToStr(c.provedor) + (c.data ? " com data" : " sem data"));
    const std::string xml =
        c.data ? Trocar(semData, "</Pedido>",
                        std::string("</Pedido><DataHoraCancelamento>") + c.data +
                            "</DataHoraCancelamento>")
               : semData;
    TNFSe n;
    ASSERT_TRUE(Ler(n, xml, c.provedor));
    EXPECT_EQ(n.Cancelada, c.cancelada);
    EXPECT_EQ(n.Status, c.cancelada == snSim ? srCancelado : srNormal);
    EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2");
    EXPECT_EQ(n.NfseCancelamento.DataHora,
              c.data ? rtl::EncodeDateTime(2024, 5, 11, 8, 0, 0, 0) : 0.0);
    EXPECT_EQ(n.NfseSubstituidora, "124");
  }
  // ABase's status stands in the document itself.
  TNFSe n;
  ASSERT_TRUE(Ler(n, Trocar(FixtureRAbrasf("compnfse_abrasf_v2.xml"), "<Status>1</Status>",
                            "<Status>2</Status>"),
                  proABase));
  EXPECT_EQ(n.Cancelada, snSim);
  EXPECT_EQ(n.Status, srCancelado);
}

TEST(LeitorNFSe, CabecalhoAusenteOuParcial) {
  // No note group: the head leaves what the caller filled.
  TNFSe n;
  n.Numero = "antes";
  n.Status = srCancelado;
  ASSERT_TRUE(Ler(n, "<Nota><Numero>9</Numero></Nota>", proABRASFv1));
  EXPECT_EQ(n.Numero, "antes");
  EXPECT_EQ(n.Status, srNormal);

  // A prefixed note with the 2.01 marker: an empty identifier and nothing else.
  TNFSe p;
  p.InfID.ID = "antes";
  p.Numero = "antes";
  ASSERT_TRUE(Ler(p, "<CompNfse><ns2:Nfse versao=\"2.01\"><ns2:InfNfse Id=\"x\"><ns2:Numero>9"
                     "</ns2:Numero></ns2:InfNfse></ns2:Nfse></CompNfse>",
                  proWebISSv2));
  EXPECT_EQ(p.InfID.ID, "");
  EXPECT_EQ(p.Numero, "antes");

  // The first information group wins; an emission date of zeros leaves the RPS date.
  TNFSe d;
  d.DataEmissaoRps = rtl::EncodeDate(2020, 1, 2);
  ASSERT_TRUE(Ler(d, "<ListaNfse><Nfse><InfNfse><Numero>1</Numero><DataEmissaoRps>0000-00-00"
                     "</DataEmissaoRps></InfNfse></Nfse><Nfse><InfNfse><Numero>2</Numero>"
                     "</InfNfse></Nfse></ListaNfse>",
                  proABRASFv1));
  EXPECT_EQ(d.Numero, "1");
  EXPECT_EQ(d.DataEmissaoRps, rtl::EncodeDate(2020, 1, 2));
  EXPECT_EQ(d.OptanteSimplesNacional, snSim);  // absent: the first value
}

// The recorded 2.02 NFS-e (retained ISS, no ValorIssRetido) read for several providers.
TEST(LeitorNFSeV2, IssRetidoPorProvedor) {
  struct Caso {
    TnfseProvedor provedor;
    double retido, iss;
  } casos[] = {
      {proGoiania, 50, 0},   // the service value times the rate
      {proWebISSv2, 50, 0},  // the former ISS value
      {proVirtual, 0, 0},
      {proFiorilli, 50, 50},  // the ISS value of a retained note
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(ProvedorToStr(c.provedor));
    TNFSe n;
    ASSERT_TRUE(Ler(n, FixtureRAbrasf("compnfse_abrasf_v2.xml"), c.provedor));
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(v.IssRetido, stRetencao);
    EXPECT_EQ(v.ValorIssRetido, Currency(c.retido));
    EXPECT_EQ(v.ValorIss, Currency(c.iss));
    EXPECT_EQ(v.ValorLiquidoNfse,
              c.provedor == proWebISSv2 ? Currency(1000) : Currency(1000 - c.retido));
  }
  TNFSe n;
  ASSERT_TRUE(Ler(n, Trocar(FixtureRAbrasf("compnfse_abrasf_v2.xml"), "<IssRetido>1</IssRetido>",
                            "<IssRetido>2</IssRetido>"),
                  proFiorilli));
  EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Currency());
}

// The 1.00 schema spells the construction group "ContrucaoCivil"; documents of other systems
// also carry "ConstrucaoCivil". Both are read, in the NFS-e and in the RPS.
TEST(LeitorNFSeV1, ConstrucaoCivilNasDuasGrafias) {
  const std::string grupo = "<CodigoObra>OB-7</CodigoObra><Art>ART-3</Art>";
  const std::string nfse = FixtureRAbrasf("compnfse_abrasf_v1.xml");
  const std::string rps = FixtureRAbrasf("rps_abrasf_v1.xml");
  for (const std::string nome : {"ContrucaoCivil", "ConstrucaoCivil"}) {
    SCOPED_TRACE(nome);
    const std::string elemento = "<" + nome + ">" + grupo + "</" + nome + ">";
    const std::string comNfse = Trocar(nfse, "</OrgaoGerador>", "</OrgaoGerador>" + elemento);
    const std::string comRps = Trocar(rps, "</Tomador>", "</Tomador>" + elemento);
    if (nome == "ContrucaoCivil" && teste::TemComando("xmllint") &&
        !qvtest::SchemasDir().empty()) {
      qvtest::TTempDir dir;
      const teste::TResultado r = teste::ValidarSchema(comNfse, "1.00/nfse.xsd", dir);
      EXPECT_TRUE(r.ok) << r.saida;
    }
    for (const std::string* texto : {&comNfse, &comRps}) {
      TNFSe n;
      ASSERT_TRUE(Ler(n, *texto, proABRASFv1)) << *texto;
      EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, "OB-7");
      EXPECT_EQ(n.ConstrucaoCivil.Art, "ART-3");
    }
  }
}

TEST(LeitorNFSeV2, NotaRecebida) {
  TNFSe n;
  ASSERT_TRUE(Ler(n, FixtureRAbrasf("compnfse_abrasf_v2.xml"), proGoiania));
  EXPECT_EQ(n.InfID.ID, "nfse456");
  EXPECT_EQ(n.Numero, "456");
  EXPECT_EQ(n.CodigoVerificacao, "XY98ZW76");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2020, 6, 2, 9, 15, 0, 0));
  EXPECT_EQ(n.OutrasInformacoes, "Emitida a partir do RPS 12 & 13");
  EXPECT_EQ(n.Competencia, "2020-05-31");
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, Currency(1000));
  EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 5);
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2020, 5, 31));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.Servico.ItemListaServico, "07.02");
  EXPECT_EQ(n.Servico.Discriminacao, "Reforma da fachada & pintura");
  EXPECT_EQ(n.Servico.ResponsavelRetencao, ptTomador);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 5208707);
  EXPECT_EQ(n.PrestadorServico.NomeFantasia, "EXEMPLO");
  EXPECT_EQ(n.PrestadorServico.Endereco.xMunicipio, CodIBGEToCidade(5208707));
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(n.Prestador.Cnpj, "12345678000195");  // Goiania: from CpfCnpj
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "5200087");  // five characters widened
  EXPECT_EQ(n.Tomador.Endereco.UF, "GO");
  EXPECT_EQ(n.OrgaoGerador.Uf, "GO");
  EXPECT_EQ(n.ConstrucaoCivil.Art, "ART-9");
  EXPECT_EQ(n.Cancelada, snNao);
}

TEST(LeitorNFSeV2, VariantesDeProvedor) {
  const std::string v2 = FixtureRAbrasf("compnfse_abrasf_v2.xml");
  // Adm writes its emission as "2020-06-02 - 09:15:00".
  const std::string adm = Trocar(v2, "<DataEmissao>2020-06-02T09:15:00</DataEmissao>",
                                 "<DataEmissao>2020-06-02 - 09:15:00</DataEmissao>");
  {
    TNFSe n;  // the month written out, and this provider's own retention coding
    ASSERT_TRUE(Ler(n, adm, proAdm));
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2020, 6, 2, 9, 15, 0, 0));
    EXPECT_EQ(n.Competencia, "maio/2020");
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(n.Servico.ResponsavelRetencao, ptTomador);
  }
  {
    TNFSe n;
    ASSERT_TRUE(Ler(n, Trocar(adm, "<Competencia>2020-05-31</Competencia>",
                              "<Competencia>quinto mes</Competencia>"),
                    proAdm));
    EXPECT_EQ(n.Competencia, "quinto mes");
  }
  {
    TNFSe n;
    ASSERT_TRUE(Ler(n, Trocar(v2, "<Competencia>2020-05-31</Competencia>",
                              "<Competencia>20205</Competencia>"),
                    proSigCorp));
    EXPECT_EQ(n.Competencia, "2020/05");
    EXPECT_EQ(n.IdentificacaoRps.Tipo, trRPS);
  }
  {
    TNFSe n;
    ASSERT_TRUE(Ler(n, Trocar(v2, "<Aliquota>5.00</Aliquota></Valores>",
                              "<Aliquota>0.05</Aliquota></Valores>"),
                    proActconv202));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  }
  {
    // Centi's own coding; the responsibility from the service group.
    TNFSe n;
    ASSERT_TRUE(Ler(n, Trocar(v2, "<IssRetido>1</IssRetido>", "<IssRetido>0</IssRetido>"),
                    proCenti));
    EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(n.Servico.ResponsavelRetencao, ptTomador);
  }
  {
    // No declaration: the RPS groups right below the information group.
    TNFSe n;
    ASSERT_TRUE(Ler(n, "<CompNfse><Nfse><InfNfse><Numero>1</Numero><IdentificacaoRps><Numero>7"
                       "</Numero><Serie>B</Serie></IdentificacaoRps></InfNfse></Nfse></CompNfse>",
                    proWebISSv2));
    EXPECT_EQ(n.IdentificacaoRps.Numero, "7");
    EXPECT_EQ(n.InfID.ID, "7B");
  }
}

const char* kSystemPro =
    "<CompNfse><Nfse><InfNfse><Numero>3</Numero><DeclaracaoPrestacaoServico>"
    "<InfDeclaracaoPrestacaoServico Id=\"dec3\"><Servico><Valores><ValorServicos>100.00"
    "</ValorServicos><ValorPis>1.00</ValorPis><ValorDeducoes>2.00</ValorDeducoes></Valores>"
    "<IssRetido>2</IssRetido><Discriminacao>Diaria</Discriminacao></Servico><Servico><Valores>"
    "<ValorServicos>50.00</ValorServicos><ValorPis>0.50</ValorPis></Valores><Discriminacao>Taxa"
    "</Discriminacao></Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
    "</InfNfse></Nfse></CompNfse>";

// Each service group an item; the note's totals are their sums, read after read.
TEST(LeitorNFSeV2, ServicosDoSystemPro) {
  TNFSe n;
  n.Servico.Valores.ValorPis = 99;
  n.Servico.ItemServico.New();
  for (int leitura = 0; leitura < 2; ++leitura) {
    ASSERT_TRUE(Ler(n, kSystemPro, proSystemPro));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(n.Servico.ItemServico.Items(0).Quantidade, Currency(1));
    EXPECT_EQ(n.Servico.ItemServico.Items(0).ValorTotal, Currency(100));
    EXPECT_EQ(n.Servico.ItemServico.Items(1).Descricao, "Taxa");
    EXPECT_EQ(n.Servico.Valores.ValorPis, Currency(1.5));
    EXPECT_EQ(n.Servico.Valores.ValorDeducoes, Currency(2));
    EXPECT_EQ(n.InfID.ID, "dec3");
  }
}

const char* kIPM =
    "<nfse><nf><numero_nfse>77</numero_nfse><serie_nfse>1</serie_nfse><valor_total>950.00"
    "</valor_total><valor_pis>1.00</valor_pis><valor_contribuicao_social>2.00"
    "</valor_contribuicao_social><valor_desconto>5.00</valor_desconto></nf><prestador>"
    "<cpfcnpj>12345678000195</cpfcnpj><cidade>8091</cidade></prestador><tomador>"
    "<nome_razao_social>TOMADOR IPM</nome_razao_social><cpfcnpj>11222333000181</cpfcnpj>"
    "<logradouro>Rua A</logradouro><numero_residencia>5</numero_residencia><cidade>8091"
    "</cidade><estado>SC</estado><ddd_fone_residencial></ddd_fone_residencial>"
    "<fone_residencial>0</fone_residencial><ddd_fone_comercial>49</ddd_fone_comercial>"
    "<fone_comercial>33334444</fone_comercial></tomador></nfse>";

TEST(LeitorNFSeV2, DocumentoMinusculoDoIPM) {
  TNFSe n;
  TNFSeR r(n);
  r.PathIniCidades = teste::Fixture("");
  r.Leitor().SetArquivo(kIPM);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.Provedor, proIPM);
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR IPM");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "4204707");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, CodIBGEToCidade(4204707));
  EXPECT_EQ(n.Tomador.Contato.Telefone, "4933334444");
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, Currency(950));
  EXPECT_EQ(n.Servico.Valores.ValorCsll, Currency(2));
  EXPECT_EQ(n.Servico.Valores.DescontoCondicionado, Currency(5));
}

// One reader serves a note for all its readings: nothing of an earlier document is found
// in a later one.
TEST(LeitorNFSe, LeitorReusadoNaoMisturaDocumentos) {
  TNFSe a;
  TNFSeR r(a);
  r.Provedor = proIPM;
  r.Leitor().SetArquivo(FixtureRAbrasf("compnfse_abrasf_v2.xml"));
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(a.ValoresNfse.ValorLiquidoNfse, Currency(1000));

  TNFSe b;
  r.NFSe = &b;
  r.Leitor().SetArquivo(kIPM);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(b.ValoresNfse.ValorLiquidoNfse, Currency());
  EXPECT_EQ(b.PrestadorServico.RazaoSocial, "");
  EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, Currency(950));
}

// The answer of a lote query read as the reader of returned lists reads it: each NFS-e cut
// out and read by a fresh reader into a fresh note.
TEST(LeitorNFSe, ListaDeUmaResposta) {
  const std::string nota = FixtureRAbrasf("compnfse_abrasf_v2.xml");
  std::string resposta = "<ConsultarLoteRpsResposta><ListaNfse>";
  for (int i = 1; i <= 3; ++i)
    resposta += Trocar(Trocar(nota, "<Numero>456</Numero>", "<Numero>" + std::to_string(i) +
                                                                "</Numero>"),
                       " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"", "");
  resposta += "</ListaNfse></ConsultarLoteRpsResposta>";

  dfe::TLeitor l;
  l.SetArquivo(resposta);
  ASSERT_NE(l.rExtrai(1, "ConsultarLoteRpsResposta"), "");
  ASSERT_NE(l.rExtrai(2, "ListaNfse"), "");
  std::vector<std::string> numeros;
  for (int k = 1;; ++k) {
    const std::string grupo = l.rExtrai(3, "CompNfse", "", k);
    if (grupo.empty()) break;
    TNFSe n;
    ASSERT_TRUE(Ler(n, grupo, proWebISSv2));
    numeros.push_back(n.Numero);
    EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR EXEMPLO LTDA");
  }
  EXPECT_EQ(numeros, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(LeitorRpsV2, ValoresCalculadosERetido) {
  const std::string rps =
      "<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>5</Numero><Serie>B"
      "</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-05-10</DataEmissao><Status>1"
      "</Status></Rps><Servico><Valores><ValorServicos>1000.00</ValorServicos><ValorDeducoes>10.00"
      "</ValorDeducoes><ValorPis>6.50</ValorPis><ValorIss>50.00</ValorIss><ValorIssRetido>40.00"
      "</ValorIssRetido><DescontoIncondicionado>3.00</DescontoIncondicionado>"
      "<DescontoCondicionado>2.00</DescontoCondicionado></Valores><IssRetido>1</IssRetido>"
      "</Servico><Prestador><CpfCnpj><Cpf>52998224725</Cpf></CpfCnpj></Prestador><Tomador>"
      "<Endereco><Endereco>Rua B</Endereco><CodigoMunicipio>31062</CodigoMunicipio></Endereco>"
      "</Tomador></InfDeclaracaoPrestacaoServico></Rps>";
  struct Caso {
    TnfseProvedor provedor;
    double retido;
    const char* cnpj;
  } casos[] = {{proFiorilli, 50, ""}, {proVirtual, 40, ""}, {proIPM, 40, "52998224725"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(ProvedorToStr(c.provedor));
    TNFSe n;
    n.PrestadorServico.Endereco.UF = "MG";
    ASSERT_TRUE(Ler(n, rps, c.provedor));
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(v.ValorIssRetido, Currency(c.retido));
    EXPECT_EQ(v.ValorLiquidoNfse, Currency(1000 - 3 - 2 - 6.5) - Currency(c.retido));
    EXPECT_EQ(v.BaseCalculo, Currency(987));
    EXPECT_EQ(n.Prestador.Cnpj, c.cnpj);
    EXPECT_EQ(n.InfID.ID, "5B");
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua B");
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3100062");
    EXPECT_EQ(n.Tomador.Endereco.UF, "MG");
  }
  // Without a declaration nothing is read.
  TNFSe n;
  n.Numero = "antes";
  ASSERT_TRUE(Ler(n, "<Rps><Outro/></Rps>", proWebISSv2));
  EXPECT_EQ(n.Numero, "antes");
  EXPECT_EQ(n.InfID.ID, "");
}

// fintelISS's per-item services and value summary, read from the declaration.
TEST(LeitorRpsV2, ListaDeServicosEResumo) {
  TNFSe original;
  teste::NotaCompleta(original);
  original.Servico.Valores.IssRetido = stRetencao;
  TNFSeW w(original);
  teste::Gerar(w, profintelISS, teste::ConfigV2());

  TNFSe n;
  n.Servico.ItemServico.New();
  ASSERT_TRUE(Ler(n, teste::Xml(w), profintelISS));
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(1).Descricao, "Etapa 2 da reforma");
  EXPECT_EQ(n.Servico.ItemServico.Items(1).ValorServicos, Currency(500));
  EXPECT_EQ(n.Servico.ItemServico.Items(1).ValorIss, Currency(25));
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, Currency(933.5));
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.Servico.ItemListaServico, "07.02");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
}

// The RPS a writer wrote, read into a fresh note and written again: the same leaves.
struct TIda {
  TnfseProvedor provedor;
  void (*ajuste)(TNFSe&);  // what the family's reader does not read, left out
};

class IdaEVolta : public ::testing::TestWithParam<TIda> {};

TEST_P(IdaEVolta, RpsLidoEEscritoDeNovo) {
  const TIda& c = GetParam();
  const teste::TConfigEscrita conf =
      ProvedorToLayOutXML(c.provedor) == loABRASFv1 ? teste::ConfigV1() : teste::ConfigV2();
  TNFSe original;
  teste::NotaCompleta(original);
  if (c.ajuste) c.ajuste(original);
  TNFSeW w1(original);
  teste::Gerar(w1, c.provedor, conf);
  const std::string primeiro = teste::Xml(w1);

  TNFSe lida;
  ASSERT_TRUE(Ler(lida, primeiro, c.provedor));
  TNFSeW w2(lida);
  teste::Gerar(w2, c.provedor, conf);
  const std::vector<std::string> a = teste::Folhas(primeiro), b = teste::Folhas(teste::Xml(w2));
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
    ASSERT_LT(i, a.size()) << "a mais: " << b[i];
    ASSERT_LT(i, b.size()) << "faltou: " << a[i];
    ASSERT_EQ(a[i], b[i]);
  }
}

void SemGruposNaoLidosV2(TNFSe& n) {
  n.RpsSubstituido = TIdentificacaoRps();
  n.IntermediarioServico = TIdentificacaoIntermediarioServico();
  n.ConstrucaoCivil = TDadosConstrucaoCivil();
}

// The reader takes the RPS emission as a date: a writer of date and time keeps midnight.
void SemGruposNemHora(TNFSe& n) {
  SemGruposNaoLidosV2(n);
  n.DataEmissao = rtl::EncodeDate(2024, 5, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Familias, IdaEVolta,
    ::testing::Values(TIda{proABRASFv1, nullptr}, TIda{proGINFES, nullptr},
                      TIda{proBetha, [](TNFSe& n) { n.CondicaoPagamento = TCondicaoPagamento(); }},
                      TIda{proWebISSv2, SemGruposNaoLidosV2}, TIda{proABRASFv2, SemGruposNemHora},
                      TIda{proIPM, SemGruposNaoLidosV2}),
    [](const auto& i) { return ProvedorToStr(i.param.provedor); });

}  // namespace
}  // namespace nfse_legacy
