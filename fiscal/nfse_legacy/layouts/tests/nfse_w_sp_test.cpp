// The São Paulo layout (SP and NotaBlu): the aliquot and amount texts, the empty signature,
// the provider's own element; the RPS signature the note collection makes, judged by
// openssl with the test PKI's public key; the readers' aliquots and letters, the writer and
// reader as a pair, and a recorded SP answer through the reader of returned lists.
#include "fiscal/nfse_legacy/layouts/nfse_w_sp.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {
namespace {

bool ContemSP(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarSP(TNFSe& n, TnfseProvedor provedor, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, provedor, teste::ConfigPropria(provedor));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorSP, Aliquotas) {
  struct Caso {
    double aliquota;
    TnfseProvedor provedor;
    const char* texto;
  } casos[] = {
      {5, proSP, "0.05"},      {5, proNotaBlu, "5.00"},  {2.125, proNotaBlu, "2.125"},
      {0, proSP, "0"},         {-1, proNotaBlu, "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(TNFSeW_SP::TextoAliquota(c.aliquota, c.provedor), c.texto);
  }
}

TEST(EscritorSP, ValoresSemDecimaisInteiros) {
  TNFSe n;
  teste::NotaPropria(n);
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.ValorDeducoes = 0;
  v.ValorPis = 0;
  std::string xml = GerarSP(n, proSP);
  EXPECT_TRUE(ContemSP(xml, "<ValorServicos>1500</ValorServicos><ValorDeducoes>0</ValorDeducoes>"
                            "<ValorCOFINS>30</ValorCOFINS>"))
      << xml;
  v.ValorServicos = rtl::Currency(1500.5);
  xml = GerarSP(n, proSP);
  EXPECT_TRUE(ContemSP(xml, "<ValorServicos>1500.50</ValorServicos>")) << xml;
  // Only the body goes without decimals.
  TNFSeW w(n);
  teste::Gerar(w, proSP, teste::ConfigPropria(proSP));
  EXPECT_FALSE(w.NFSeWClass().Gerador().Opcoes().SuprimirDecimais);
}

TEST(EscritorSP, AssinaturaVaziaEMunicipioPrestacao) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Assinatura.clear();
  std::string alertas;
  const std::string xml = GerarSP(n, proSP, &alertas);
  EXPECT_EQ(xml.rfind("<RPS><Assinatura/>", 0), 0u) << xml;
  EXPECT_TRUE(ContemSP(alertas, "Assinatura() - Nenhum valor informado")) << alertas;
  // Outside the municipality SP names where the service was rendered; NotaBlu never does.
  n.TipoTributacaoRPS = ttTribforaMun;
  EXPECT_TRUE(ContemSP(GerarSP(n, proSP), "<MunicipioPrestacao>3509502</MunicipioPrestacao></RPS>"));
  EXPECT_FALSE(ContemSP(GerarSP(n, proNotaBlu), "MunicipioPrestacao"));
  n.TipoTributacaoRPS = ttTribnoMun;
  EXPECT_FALSE(ContemSP(GerarSP(n, proSP), "MunicipioPrestacao"));
  // The date of the RPS is the note's date of issue.
  n.DataEmissaoRps = rtl::EncodeDate(2020, 1, 1);
  EXPECT_TRUE(ContemSP(GerarSP(n, proSP), "<DataEmissao>2024-05-10</DataEmissao>"));
}

// A note of the component for São Paulo: the collection signs its key text before the RPS
// is written, and openssl verifies that signature with the certificate's public key.
TEST(EscritorSP, AssinaturaDaColecaoVerificadaPeloOpenssl) {
  if (!teste::TemComando("openssl")) GTEST_SKIP() << "openssl not installed";
  qvtest::TTempDir dir;
  TRUViNFSe c;
  teste::Configurar(c, dir.Path());
  c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  NotaFiscal& nota = c.NotasFiscais().Add();
  TNFSe& s = nota.NFSe();
  s.Prestador.Cnpj = teste::kCNPJCertificado;
  s.Prestador.InscricaoMunicipal = "1234";
  s.IdentificacaoRps = {"15", "A", trRPS};
  s.DataEmissao = rtl::EncodeDate(2024, 5, 10);
  s.TipoTributacaoRPS = ttTribnoMun;
  s.Status = srNormal;
  s.Servico.Valores.IssRetido = stNormal;
  s.Servico.Valores.ValorServicos = 1500;
  s.Servico.Valores.Aliquota = 5;
  s.Servico.ItemListaServico = "7.02";
  s.Servico.Discriminacao = "Servicos & <pecas>";
  s.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
  c.NotasFiscais().Assinar(false);

  const std::string xml = nota.XMLOriginal();
  const std::size_t ini = xml.find("<Assinatura>"), fim = xml.find("</Assinatura>");
  ASSERT_NE(ini, std::string::npos) << xml;
  const std::string assinatura = xml.substr(ini + 12, fim - ini - 12);
  EXPECT_FALSE(assinatura.empty());
  EXPECT_TRUE(ContemSP(xml, "<AliquotaServicos>0.05</AliquotaServicos>")) << xml;
  EXPECT_TRUE(ContemSP(xml, "<Discriminacao>Servicos &amp; &lt;pecas&gt;</Discriminacao>"));

  qvtest::WriteFile(dir.File("texto"), "00001234" "A    " "000000000015" "20240510" "T" "N" "N"
                                       "000000000150000" "000000000000000" "00702" "2"
                                       "11222333000181");
  qvtest::WriteFile(dir.File("assinatura.b64"), assinatura + "\n");
  const teste::TResultado r = teste::Executar(
      "cd '" + dir.Path() + "' && openssl base64 -d -in assinatura.b64 -out assinatura && "
      "openssl x509 -pubkey -noout -in '" + qvtest::PkiFile("client.pem") + "' > pub.pem && "
      "openssl dgst -sha1 -verify pub.pem -signature assinatura texto");
  EXPECT_TRUE(r.ok) << r.saida;
  // The RPS written was read back into the note.
  EXPECT_EQ(s.Servico.Valores.Aliquota, 5);
  EXPECT_EQ(s.InfID.ID, "15");
}

// --- Readers ----------------------------------------------------------------------------

std::string RpsSP(const std::string& campos) {
  return "<RPS><ChaveRPS><InscricaoPrestador>1234</InscricaoPrestador><SerieRPS>A</SerieRPS>"
         "<NumeroRPS>12-3</NumeroRPS></ChaveRPS>" + campos + "</RPS>";
}

TEST(LeitorSP, AliquotasELetras) {
  struct Caso {
    TnfseProvedor provedor;
    const char *aliquota, *status, *retido, *tributacao;
    double esperada;
    TnfseStatusRPS statusLido;
    TnfseSituacaoTributaria retidoLido;
    TnfseTTributacaoRPS tributacaoLida;
  } casos[] = {
      {proSP, "0.05", "N", "false", "F", 5, srNormal, stNormal, ttTribforaMun},
      {proNotaBlu, "5.00", "c", "TRUE", "P", 5, srCancelado, stRetencao, ttExpServicos},
      {proSP, "0.025", "C", "true", "Z", 2.5, srCancelado, stRetencao, ttTribnoMun},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aliquota);
    TNFSe n;
    ASSERT_TRUE(teste::Ler(n, RpsSP(std::string("<AliquotaServicos>") + c.aliquota +
                                    "</AliquotaServicos><StatusRPS>" + c.status +
                                    "</StatusRPS><ISSRetido>" + c.retido +
                                    "</ISSRetido><TributacaoRPS>" + c.tributacao +
                                    "</TributacaoRPS>"),
                           c.provedor));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, c.esperada);
    EXPECT_EQ(n.Status, c.statusLido);
    EXPECT_EQ(n.Servico.Valores.IssRetido, c.retidoLido);
    EXPECT_EQ(n.TipoTributacaoRPS, c.tributacaoLida);
    EXPECT_EQ(n.InfID.ID, "123");
    EXPECT_EQ(n.IdentificacaoRps.Tipo, trRPS);
  }
}

// Write, read back, write again: the leaves both sides carry are the same.
TEST(LeitorSP, RpsEscritoELido) {
  for (TnfseProvedor provedor : {proSP, proNotaBlu}) {
    SCOPED_TRACE(ProvedorToStr(provedor));
    TNFSe n;
    teste::NotaPropria(n);
    n.TipoTributacaoRPS = ttTribnoMunIsento;
    n.Servico.Valores.IssRetido = stRetencao;
    n.Servico.Valores.ValorServicos = rtl::Currency(1500.5);
    const std::string escrito = GerarSP(n, provedor);

    TNFSe lida;
    ASSERT_TRUE(teste::Ler(lida, escrito, provedor));
    EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDate(2024, 5, 10));
    EXPECT_EQ(lida.Servico.ItemListaServico, "07.02");
    EXPECT_EQ(lida.Tomador.Endereco.Complemento, "Sala 2");
    EXPECT_EQ(lida.Servico.Valores.Aliquota, 5);
    EXPECT_EQ(lida.OutrasInformacoes, n.Servico.Discriminacao);
    lida.DataEmissao = lida.DataEmissaoRps;
    lida.Assinatura = n.Assinatura;
    // Not read from an RPS: the intermediary, the street's type, the place of service.
    const std::initializer_list<const char*> fora = {
        "CPFCNPJIntermediario", "InscricaoMunicipalIntermediario", "ISSRetidoIntermediario",
        "TipoLogradouro", "MunicipioPrestacao"};
    EXPECT_EQ(teste::FolhasSem(GerarSP(lida, provedor), fora), teste::FolhasSem(escrito, fora));
  }
}

TEST(LeitorSP, RespostaGravada) {
  TRetornoNFSe r;
  r.Provedor = proSP;
  r.PathIniCidades = teste::Fixture("");
  r.Leitor().SetArquivo(qvtest::ReadFile(teste::Fixture("nfse_sp.xml")));
  EXPECT_TRUE(r.LerXml());
  TListaNFSe& lista = r.ListaNFSe();
  ASSERT_EQ(lista.CompNFSe.Count(), 1);
  const TNFSe& a = lista.CompNFSe.Items(0).NFSe;
  EXPECT_EQ(a.Numero, "4105");
  EXPECT_EQ(a.CodigoVerificacao, "ABCD1234");
  EXPECT_EQ(a.InfID.ID, "000123A");
  EXPECT_EQ(a.IdentificacaoRps.Numero, "000123");
  EXPECT_EQ(a.DataEmissao, rtl::EncodeDateTime(2024, 5, 10, 14, 25, 36, 0));
  EXPECT_EQ(a.DataEmissaoRps, rtl::EncodeDate(2024, 5, 9));
  EXPECT_EQ(a.Servico.Valores.Aliquota, 5);
  EXPECT_EQ(a.Servico.Valores.ValorServicos, rtl::Currency(1500.5));
  EXPECT_EQ(a.Servico.Valores.ValorIss, rtl::Currency(75.03));
  EXPECT_EQ(a.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(a.OptanteSimplesNacional, snNao);
  EXPECT_EQ(a.Status, srNormal);
  EXPECT_EQ(a.Servico.ItemListaServico, "29.19");
  EXPECT_EQ(a.Servico.Discriminacao, "Consultoria & treinamento");
  EXPECT_EQ(a.PrestadorServico.RazaoSocial, "PRESTADOR & ASSOCIADOS LTDA");
  EXPECT_EQ(a.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(a.PrestadorServico.Endereco.xMunicipio, "Sao Paulo/SP");  // the table is unaccented
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(a.Tomador.RazaoSocial, "TOMADOR <PESSOA> \"FISICA\"");
  EXPECT_EQ(a.Tomador.Endereco.xMunicipio, "Campinas/SP");
  EXPECT_EQ(lista.Sucesso, "true");
}

}  // namespace
}  // namespace nfse_legacy
