// Bocom BBM and the layouts on Bradesco: the rules of their records and returns that the golden
// files do not show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;
using testes::LinhasCrLf;
using testes::DiaDoMes;

struct TBocom {
  TRUViBoleto b;
  qvtest::TTempDir dir;

  explicit TBocom(TRUViTipoCobranca tipo = cobBancoBocomBBM) {
    b.Banco().SetTipoCobranca(tipo);
    b.LayoutRemessa = c400;
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("0012345");
    c.ContaDigito = "6";
    c.CodigoCedente = "1234567";
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "remessa.rem";
  }
  TRUViTitulo& Titulo(rtl::Currency valor) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira("09");
    t.SetNossoNumero("1");
    t.NumeroDocumento = "123";
    t.EspecieDoc = "DM";
    t.DataDocumento = DiaDoMes(10, 6, 2024);
    t.SetVencimento(DiaDoMes(20, 6, 2024));
    t.SetValorDocumento(valor);
    t.Sacado.Pessoa = pFisica;
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.NomeSacado = "Jose da Silva";
    return t;
  }
  std::vector<std::string> Remessa() { return LinhasCrLf(qvtest::ReadFile(b.GerarRemessa(1))); }
};

std::string ColunasBocom(const std::string& linha, int de, int ate) {
  return linha.substr(static_cast<std::size_t>(de - 1), static_cast<std::size_t>(ate - de + 1));
}

std::string LinhaBocom(std::initializer_list<std::pair<int, std::string>> partes) {
  std::string l(400, ' ');
  for (const auto& [coluna, texto] : partes) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

TEST(BocomBBM400, MultaFixaComoPercentualControleDoDocumentoE240Recusado) {
  TBocom s;
  TRUViTitulo& t = s.Titulo(rtl::Currency(500));
  t.PercentualMulta = 10;
  t.MultaValorFixo = true;
  TRUViTitulo& percentual = s.Titulo(rtl::Currency(500));
  percentual.PercentualMulta = 2;
  std::vector<std::string> l = s.Remessa();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColunasBocom(l[1], 66, 70), "20200");
  EXPECT_EQ(ColunasBocom(l[2], 66, 70), "20200");
  EXPECT_EQ(ColunasBocom(l[1], 38, 62), rtl::PadRight("123", 25));  // no SeuNumero: the document
  EXPECT_EQ(ColunasBocom(l[1], 111, 120), rtl::PadRight("123", 10));
  EXPECT_EQ(ColunasBocom(l[1], 80, 82), "011");  // own number 1 of carteira 09, digit 1
  EXPECT_EQ(l[1].size(), 400u);
  EXPECT_EQ(t.PercentualMulta, 10);

  s.b.LayoutRemessa = c240;
  s.b.NomeArqRemessa = "r240.rem";
  EXPECT_EQ(Mensagem([&] { s.b.GerarRemessa(1); }), "Não permitido para o layout deste banco.");
  EXPECT_FALSE(std::filesystem::exists(s.dir.File("r240.rem")));
}

TEST(BocomBBM400, RetornoSo107NomeadoBoComBBMEDepois237) {
  TBocom s;
  TRUViBanco& banco = s.b.Banco();
  const auto ler = [&](const std::string& numero, bool detalhe) {
    std::string bytes = LinhaBocom({{1, "02RETORNO01COBRANCA"}, {27, "00000000000001234567"}, {77, numero}}) + "\r\n";
    if (detalhe)
      bytes += LinhaBocom({{1, "102"}, {4, "11222333000181"}, {22, "009"}, {25, "01234"}, {30, "0012345"},
                           {37, "6"}, {71, "00000000001"}, {109, "02"}}) +
               "\r\n";
    bytes += LinhaBocom({{1, "9"}}) + "\r\n";
    qvtest::WriteFile(s.dir.File("r.ret"), bytes);
    s.b.NomeArqRetorno = s.dir.File("r.ret");
    s.b.LerRetorno();
  };
  ler("107", true);
  ASSERT_EQ(s.b.ListadeBoletos().Count(), 1);
  EXPECT_EQ(s.b.ListadeBoletos()[0].OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(s.b.ListadeBoletos()[0].DescricaoMotivoRejeicaoComando[0], "00-Ocorrencia aceita");
  EXPECT_EQ(banco.Numero(), 237);
  EXPECT_EQ(banco.Nome(), "BRADESCO");

  s.b.NomeArqRetorno = "r.ret";
  const TLinhasRetorno bradesco(LinhaBocom({{1, "02RETORNO01COBRANCA"}, {77, "237"}}) + "\r\n" +
                                LinhaBocom({{1, "1"}}) + "\r\n" + LinhaBocom({{1, "9"}}) + "\r\n");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { banco.Layout().LerRetorno400(bradesco); }),
            "r.retnão é um arquivo de retorno do BoComBBM");
  EXPECT_EQ(banco.Numero(), 237);
  EXPECT_EQ(banco.Nome(), "BRADESCO");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { ler("107", false); }).find("não tem registro de detalhe"), std::string::npos);
  EXPECT_EQ(banco.Numero(), 237);
  EXPECT_EQ(Mensagem([&] { banco.Layout().LerRetorno240(bradesco); }), "Não permitido para o layout deste banco.");

  // A 107 file read by a boleto of another bank, with LeCedenteRetorno, picks Bocom BBM.
  TBocom outro;
  outro.b.Banco().SetTipoCobranca(cobCaixaEconomica);
  outro.b.LeCedenteRetorno = true;
  outro.b.NomeArqRetorno = s.dir.File("r.ret");
  ler("107", true);
  outro.b.LerRetorno();
  EXPECT_EQ(outro.b.Banco().TipoCobranca(), cobBancoBocomBBM);
  EXPECT_EQ(outro.b.ListadeBoletos().Count(), 1);
}

TEST(BocomBBM, OrientacaoDoBoletoETabelas) {
  TBocom s;
  TRUViBanco& banco = s.b.Banco();
  ASSERT_EQ(banco.Layout().OrientacoesBanco().Count(), 1);
  EXPECT_EQ(banco.Layout().OrientacoesBanco()[0],
            "Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(11), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaAlterarValorTitulo), "20");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaAcertarRateioCredito), "01");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(68), toRemessaAcertarRateioCredito);
}

TEST(SobreBradesco400, AthenaSoORegistro1SemContaEOsNomesDosHeaders) {
  TBocom athena(cobBancoAthenaBradesco);
  TRUViTitulo& t = athena.Titulo(rtl::Currency(150));
  for (const char* m : {"Nao receber apos 30 dias", "Juros de R$ 0,50 ao dia", "Referente ao pedido 1"})
    t.Mensagem.Add(m);
  t.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  const std::vector<std::string> l = athena.Remessa();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(ColunasBocom(l[1], 21, 37), std::string(17, '0'));
  EXPECT_EQ(ColunasBocom(l[1], 1, 1) + ColunasBocom(l[1], 38, 42), "1123  ");
  EXPECT_EQ(ColunasBocom(l[2], 395, 400), "000003");
  EXPECT_EQ(t.Mensagem[1], "Juros de R$ 0,50 ao dia");

  const struct {
    TRUViTipoCobranca Tipo;
    const char* Nome;
  } kCasos[] = {{cobBancoMultiplicaBradesco, "MULTIPLICABANCO"}, {cobBancoPetraBradesco, "PETRABANCO     "}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Nome);
    TBocom s(c.Tipo);
    s.Titulo(rtl::Currency(150));
    EXPECT_EQ(ColunasBocom(s.Remessa().at(0), 77, 94), std::string("237") + c.Nome);
  }
}

TEST(SobreBradesco, QITechEUY3ComNumeroENomeProprios) {
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(329), cobBancoQITechSCD);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(457), cobBancoUY3);
  TBocom qi(cobBancoQITechSCD);
  EXPECT_EQ(qi.b.Banco().Layout().GetLocalPagamento(), "Pagável preferencialmente na QI SCD");
  qi.Titulo(rtl::Currency(150));
  EXPECT_EQ(ColunasBocom(qi.Remessa().at(0), 77, 94), "329QI SCD         ");
  TBocom uy3(cobBancoUY3);
  EXPECT_EQ(uy3.b.Banco().Layout().GetLocalPagamento(), "Pagar preferencialmente nas agencias do UY3");
  // Bradesco's own CNAB 240 is not built: refused, naming it.
  uy3.b.LayoutRemessa = c240;
  uy3.Titulo(rtl::Currency(150));
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { uy3.Remessa(); }).find("leiaute próprio do Bradesco"), std::string::npos);
}

}  // namespace
}  // namespace boleto
