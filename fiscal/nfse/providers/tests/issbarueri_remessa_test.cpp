// ISSBarueri's remessa text: record positions and widths judged by an awk script of the
// municipality's layout, the amounts, the cancellation file, the description and the
// return-line test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/providers/issbarueri_proprio.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

TNFSe NotaBarueri() {
  TNFSe n;
  n.IdentificacaoRps.Numero = "12";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 0);
  n.DataEmissao = rtl::EncodeDate(2025, 3, 7);
  n.Numero = "345";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "Jose da Silva";
  n.Servico.CodigoTributacaoMunicipio = "1401";
  n.Servico.Discriminacao = "Manutenção;de equipamentos";
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.ValorIr = 0.29;
  v.RetidoIr = snSim;
  v.ValorPis = 9.75;
  v.RetidoPis = snNao;
  return n;
}

class Remessa : public ::testing::Test {
protected:
  Remessa() { nfse.SetProvedor(proPadraoNacional, ve100, false); }

  std::vector<std::string> Linhas(TNFSe n, const std::string& params = "",
                                  std::string* texto = nullptr) {
    nfse.Provider()->GetConfigGeral().Params.SetAsString(params);
    nfse.Provider()->GetConfigGeral().QuebradeLinha = "|";
    auto w = TNFSeWClass::Criar<TNFSeW_ISSBarueri>(*nfse.Provider());
    w->SetNFSe(n);
    EXPECT_TRUE(w->GerarXml());
    alertas = w->ListaDeAlertas().Text();
    const std::string t = w->ConteudoTxt();
    if (texto != nullptr) *texto = t;
    std::vector<std::string> linhas;
    std::size_t i = 0;
    for (std::size_t f; (f = t.find("\r\n", i)) != std::string::npos; i = f + 2)
      linhas.push_back(t.substr(i, f - i));
    EXPECT_EQ(i, t.size()) << "the last line must end with CR LF";
    return linhas;
  }

  static TResultado Awk(const std::string& texto) { return AwkRemessaISSBarueri(texto); }

  TRUViNFSeX nfse;
  std::string alertas;
};

TEST_F(Remessa, RegistroDoRpsEOutrosValores) {
  std::string texto;
  const std::vector<std::string> l = Linhas(NotaBarueri(), "", &texto);
  ASSERT_EQ(l.size(), 2u);  // record 2 and IR retained; PIS is not retained
  const TResultado awk = Awk(texto);
  EXPECT_TRUE(awk.ok) << awk.saida;
  const std::string& r = l[0];
  EXPECT_EQ(r.substr(0, 6), "2RPS  ");
  EXPECT_EQ(r.substr(6, 4), "A   ");
  EXPECT_EQ(r.substr(15, 10), "0000000012");
  EXPECT_EQ(r.substr(25, 8), "20250307");
  EXPECT_EQ(r.substr(33, 6), "000000");  // the time of day is not written
  EXPECT_EQ(r.substr(39, 1), "E");
  EXPECT_EQ(r.substr(40, 22), std::string(22, ' '));
  EXPECT_EQ(r.substr(457, 6), "000001");
  EXPECT_EQ(r.substr(463, 15), "000000000150000");
  EXPECT_EQ(r.substr(483, 15), "000000000001004");  // IR + PIS, retained or not
  EXPECT_EQ(r.substr(498, 6), "2   21");
  EXPECT_EQ(r.substr(504, 14), "   12345678909");
  const std::string descricao = "Manutenção de equipamentos";
  EXPECT_EQ(r.substr(970, descricao.size() + 2), descricao + "  ");
  EXPECT_EQ(l[1], "301000000000000029");
}

TEST_F(Remessa, CancelamentoEArquivoCompleto) {
  TNFSe n = NotaBarueri();
  n.StatusRps = srCancelado;
  n.CodigoCancelamento = "2";
  n.MotivoCancelamento = "Dados incorretos";
  std::string texto;
  const std::vector<std::string> l = Linhas(n, "", &texto);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(Awk(texto).ok) << Awk(texto).saida;
  EXPECT_EQ(l[0].substr(0, 14), "112345  PMB004");
  EXPECT_EQ(l[0].size(), 25u);
  EXPECT_EQ(rtl::OnlyNumber(l[0].substr(14)).size(), 11u) << l[0];
  EXPECT_EQ(l[1].substr(15, 10), "0000000000");
  EXPECT_EQ(l[1].substr(39, 3), "C02");
  EXPECT_EQ(l[1].substr(42, 7), "0000345");
  EXPECT_EQ(l[1].substr(54, 8), "20250307");
  EXPECT_EQ(l[1].substr(62, 16), "Dados incorretos");
  EXPECT_EQ(l[3], "94      000000000150000000000000001004");

  n.CodigoCancelamento = "03";  // a substitution keeps the RPS number
  EXPECT_EQ(Linhas(n)[1].substr(15, 10), "0000000012");
}

TEST_F(Remessa, RegistrosDaReformaComPMB004) {
  TNFSe n = NotaBarueri();
  n.Servico.CodigoPais = 1;
  n.Servico.CodigoMunicipio = "3505708";
  n.Tomador.Endereco.CodigoMunicipio = "35057";
  n.IBSCBS.indDest = idTomadorAdquirenteDestinatarioIguais;
  std::string texto;
  const std::vector<std::string> l = Linhas(n, "PMB004:", &texto);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(Awk(texto).ok) << Awk(texto).saida;
  EXPECT_EQ(l[2].substr(0, 4), "41  ");
  EXPECT_EQ(l[2].substr(3, 17), "   35057080035057");
  EXPECT_NE(alertas.find("Tomador.Endereco.CodigoMunicipio"), std::string::npos) << alertas;
  EXPECT_EQ(l[3].substr(3, 2), "00");
  EXPECT_EQ(l[3].substr(218), std::string(697 - 218, ' '));
}

// What does not fit is fitted and reported, never widened or sent negative.
TEST_F(Remessa, ValoresForaDoCampoViramAlerta) {
  TNFSe n = NotaBarueri();
  n.Servico.Valores.ValorServicos = -10;
  n.Tomador.Endereco.CodigoPais = 1058;
  n.IdentificacaoRps.Numero = "123456789";
  std::string texto;
  const std::vector<std::string> l = Linhas(n, "", &texto);
  EXPECT_TRUE(Awk(texto).ok) << Awk(texto).saida;
  EXPECT_EQ(l[0].substr(463, 15), std::string(15, '0'));
  EXPECT_EQ(l[0].substr(499, 3), "058");
  EXPECT_EQ(l[0].substr(15, 10), "0001234567");
  EXPECT_NE(alertas.find("ValorServicos: Valor negativo"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("CodigoPais"), std::string::npos) << alertas;
  EXPECT_EQ(TNFSeW_ISSBarueri::Valor(10.006), "000000000001001");  // rounded, not cut
}

TEST(RemessaBarueri, DiscriminacaoELinhasComErro) {
  std::string trinta;
  for (int i = 1; i <= 30; ++i) trinta += "linha " + std::to_string(i) + "\r\n";
  const std::string treze = FormatarDiscriminacaoISSBarueri(trinta, 100);
  EXPECT_EQ(std::count(treze.begin(), treze.end(), '|'), 12) << treze;
  EXPECT_EQ(FormatarDiscriminacaoISSBarueri(std::string(250, 'x'), 100),
            std::string(100, 'x') + "|" + std::string(100, 'x') + "|" + std::string(50, 'x'));
  EXPECT_EQ(FormatarDiscriminacaoISSBarueri("", 100), "");

  EXPECT_FALSE(LinhaTemErrosISSBarueri("2" + std::string(1970, ' ')));
  EXPECT_TRUE(LinhaTemErrosISSBarueri("2" + std::string(1971, ' ')));
  EXPECT_FALSE(LinhaTemErrosISSBarueri("6" + std::string(1980, ' ')));
}

}  // namespace
}  // namespace nfse::teste
