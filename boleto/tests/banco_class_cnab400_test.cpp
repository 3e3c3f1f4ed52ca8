// The generic CNAB 400 records and reader of the layout base, and the remittance helpers it
// gives the layouts (own number of a record, message record, day counts, movement codes), on a
// layout of the test that keeps every base form.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "boleto/banco_class.h"
#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace boleto {
namespace {

using testes::Mensagem;

constexpr TOcorrenciaBanco kOcorrenciasBaseTeste[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "Entrada"),
    Ocorrencia(6, toRetornoLiquidado, "Liquidação"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "Protesto"),
    Ocorrencia(28, toRetornoDebitoTarifas, "Tarifas"),
};
constexpr TTabelaOcorrencias kTabelaBaseTeste{.Comum = kOcorrenciasBaseTeste,
                                              .TipoNaoListado = toRetornoOutrasOcorrencias};
constexpr TDadosBanco kDadosBaseTeste{
    .Nome = "Banco Teste", .Numero = 999, .TamanhoMaximoNossoNum = 15, .TamanhoConta = 7,
    .TamanhoCarteira = 2, .CodParametroMovimento = "7", .Ocorrencias = &kTabelaBaseTeste};

// Every CNAB 400 form of the base; the motive texts say which table form was asked. The
// titles and issuer of the test's component take their sizes from its bank (Caixa): the own
// number has the same 15 digits here.
class TLayoutBaseTeste : public TRUViBancoClass {
public:
  explicit TLayoutBaseTeste(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBaseTeste) {}
  std::string MontarCampoNossoNumero(TRUViTitulo& t) override { return t.NossoNumero(); }
  std::string MontarCampoCodigoCedente(TRUViTitulo&) override { return ""; }
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo&) override { return std::string(25, '0'); }
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia, int m) override { return "n" + std::to_string(m); }
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia, const std::string& m) override { return "t" + m; }
  int Tipo4 = 0;

protected:
  void LerRetorno400Transacao4(std::string_view, TRUViTitulo* t) override { Tipo4 += t ? 1 : 100; }
};

struct TBaseTeste {
  TBaseTeste() : layout(b.Banco()) {
    b.Banco().SetTipoCobranca(cobCaixaEconomica);  // the owner's setters need a bank
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 0, 0);
    b.Cedente().NomeCedente = "Distribuidora Exemplo";
    b.Cedente().CodigoCedente = "12345";
  }
  TRUViBoleto b;
  TLayoutBaseTeste layout;
};

// A line of `largura` blanks with each text at its column (1-based).
std::string LinhaBase400(std::initializer_list<std::pair<int, std::string>> campos) {
  std::string l(400, ' ');
  for (const auto& [coluna, texto] : campos) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

TEST(BaseCnab400, HeaderETrailerGenericos) {
  TBaseTeste t;
  rtl::TStringList remessa;
  t.layout.GerarRegistroHeader400(42, remessa);
  t.layout.GerarRegistroTrailler400(remessa);
  ASSERT_EQ(remessa.Count(), 2);
  const std::string h = remessa[0];
  ASSERT_EQ(h.size(), 400u);
  EXPECT_EQ(h.substr(0, 26), "01REMESSA01COBRANCA       ");
  EXPECT_EQ(h.substr(26, 20), "00000000000000012345");
  EXPECT_EQ(h.substr(46, 30), "DISTRIBUIDORA EXEMPLO         ");
  EXPECT_EQ(h.substr(76, 18), "999BANCO TESTE    ");
  EXPECT_EQ(h.substr(94, 6), "120624");  // no DataArquivo: the remittance's day
  EXPECT_EQ(h.substr(107, 10), "  70000042");
  EXPECT_EQ(h.substr(394), "000001");
  EXPECT_EQ(remessa[1], "9" + std::string(393, ' ') + "000002");
  t.b.DataArquivo = rtl::EncodeDate(2024, 5, 31);
  t.layout.GerarRegistroHeader400(42, remessa);
  EXPECT_EQ(remessa[2].substr(94, 6), "310524");
}

TEST(BaseCnab400, NossoNumeroDaRemessaEMensagens) {
  TBaseTeste t;
  TRUViCedente& c = t.b.Cedente();
  c.SetAgencia("123");
  c.SetConta("4567");
  c.ContaDigito = "8";
  TRUViTitulo& titulo = t.b.CriarTituloNaLista();
  titulo.SetCarteira("9");
  std::string numero, digito;
  t.layout.MontarNossoNumeroRemessa(titulo, numero, digito);
  EXPECT_EQ(numero + "|" + digito, "|0");  // no own number yet: digit "0"
  titulo.SetNossoNumero("123");
  t.layout.MontarNossoNumeroRemessa(titulo, numero, digito);
  // Module 11, weights 2 to 9 from the right over the own number: 3×2 + 2×3 + 1×4 = 16, 11 − 5.
  EXPECT_EQ(numero + "|" + digito, "000000000000123|6");
  c.ResponEmissao = tbBancoEmite;
  t.layout.MontarNossoNumeroRemessa(titulo, numero, digito);
  EXPECT_EQ(numero + "|" + digito, "000000000000000|0");
  c.ResponEmissao = tbCliEmite;

  titulo.Mensagem.Add("Primeira linha, que vai no detalhe");
  EXPECT_EQ(t.layout.MontaInstrucoesCNAB400(titulo, 3), "");
  titulo.Mensagem.Add("Não receber após o vencimento");
  titulo.Mensagem.Add(std::string(90, 'x'));
  const std::string r = t.layout.MontaInstrucoesCNAB400(titulo, 3);
  ASSERT_EQ(r.size(), 404u);  // 400 for an own number of 11 digits and its digit
  EXPECT_EQ(r.substr(0, 1), "2");
  EXPECT_EQ(r.substr(1, 80), "Nao receber apos o vencimento" + std::string(51, ' '));
  EXPECT_EQ(r.substr(81, 80), std::string(80, 'x'));
  EXPECT_EQ(r.substr(161, 160), std::string(160, ' '));
  EXPECT_EQ(r.substr(321, 38), std::string(38, '0'));
  EXPECT_EQ(r.substr(359, 7), std::string(7, ' '));
  EXPECT_EQ(r.substr(366), "009" "00123" "0004567" "8" "000000000000123" "6" "000004");
  titulo.SetCarteira("");
  EXPECT_ANY_THROW(t.layout.MontaInstrucoesCNAB400(titulo, 3));  // a carteira that is no number
}

TEST(BaseCnab400, DiasQueNaoCabemEMovimentoSemCodigo) {
  TBaseTeste t;
  TRUViTitulo& titulo = t.b.CriarTituloNaLista();
  titulo.NumeroDocumento = "NF7";
  titulo.SetNossoNumero("5");
  EXPECT_EQ(DiasCnab(titulo, 7, 2, "DiasDeProtesto"), "07");
  EXPECT_EQ(DiasCnab(titulo, 120, 3, "DiasDeProtesto"), "120");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { DiasCnab(titulo, 120, 2, "DiasDeProtesto"); }),
            "Remessa do título NF7 (nosso número 000000000000005): 120 dias de DiasDeProtesto não cabem nos 2 "
            "dígitos do campo");
  EXPECT_ANY_THROW(DiasCnab(titulo, -1, 2, "DataBaixa"));
  EXPECT_EQ(MovimentoDoTitulo(titulo, "01", "Banco Teste"), "01");
  titulo.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  EXPECT_EQ(MovimentoDoTitulo(titulo, "02", "Banco Teste"), "02");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { MovimentoDoTitulo(titulo, "01", "Banco Teste"); }),
            "Remessa do título NF7 (nosso número 000000000000005): a ocorrência 1 não tem código de movimento no "
            "Banco Teste e não é uma entrada de título");
}

TEST(BaseCnab400, ChaveASBACEAgrupadaERecusada) {
  brasil::TRUViCalcDigito modulo;
  // Banrisul's worked example: own number 00000016 gives the digits 78.
  EXPECT_EQ(DigitosASBACE(modulo, "00000016"), "78");
  EXPECT_EQ(ASBACEAgrupado("0000000100000123456402177"), "0000 0001 0000 0123 4564 0217 7");
  EXPECT_EQ(ASBACEAgrupado(""), "      ");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { ChaveASBACE(modulo, "123", "Banco Teste"); }),
            "Chave ASBACE do Banco Teste com 3 caracteres antes dos dígitos, e não 23: \"123\"");
  EXPECT_THROW(ChaveASBACE(modulo, "0000000100000123456A021", "Banco Teste"), rtl::EConvertError);
}

// The generic reader: the issuer of the header and first detail, then one title per detail.
TEST(BaseCnab400, RetornoGenerico) {
  TBaseTeste t;
  t.b.Cedente().SetAgencia("1234");
  t.b.Cedente().SetConta("0012345");
  const std::string header = LinhaBase400({{1, "02RETORNO01COBRANCA"}, {27, "00000000000000012345"},
                                          {47, "DISTRIBUIDORA EXEMPLO"}, {77, "999"}, {95, "120624"},
                                          {109, "00042"}, {380, "130624"}});
  const std::string d1 = LinhaBase400(
      {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "1234"}, {30, "0012345"}, {37, "6"}, {38, "PED-1"},
       {71, "000000000000123"}, {109, "06"}, {111, "200624"}, {117, "NF1001"}, {147, "200624"},
       {153, "0000000015000"}, {166, "341"}, {169, "0501"}, {176, "0000000000250"}, {189, "0000000000010"},
       {215, "0000000000001"}, {228, "0000000000002"}, {241, "0000000000003"}, {254, "0000000014800"},
       {267, "0000000000050"}, {280, "0000000000004"}, {296, "210624"}, {319, "  0512"}});
  const std::string d4 = LinhaBase400({{1, "4"}});
  const std::string d2 = LinhaBase400({{1, "102"}, {109, "19"}, {295, "A"}});
  const std::string d3 = LinhaBase400({{1, "102"}, {109, "03"}, {319, "  AB"}});
  const std::string trailer = LinhaBase400({{1, "9"}});
  t.b.Cedente().SetConta("7654321");
  TLinhasRetorno r1(header + "\r\n" + d1 + "\r\n" + trailer);
  EXPECT_EQ(Mensagem([&] { t.layout.LerRetorno400(r1); }),
            "Agencia: 1234 \\ Conta: 0012345 do arquivo não correspondem aos dados do Cedente!");
  t.b.Cedente().SetConta("12345");
  TLinhasRetorno r2(header + "\r\n" + d1 + "\r\n" + d4 + "\r\n" + d2 + "\r\n" + d3 + "\r\n" + trailer);
  t.b.LayoutRemessa = c400;
  t.layout.LerRetorno400(r2);
  EXPECT_EQ(t.layout.Tipo4, 1);
  EXPECT_EQ(t.b.NumeroArquivo, 42);
  EXPECT_EQ(t.b.DataArquivo, rtl::EncodeDate(2024, 6, 12));
  EXPECT_EQ(t.b.DataCreditoLanc, rtl::EncodeDate(2024, 6, 13));
  EXPECT_EQ(t.b.Cedente().TipoInscricao, pJuridica);
  ASSERT_EQ(t.b.ListadeBoletos().Count(), 3);
  TRUViTitulo& a = t.b.ListadeBoletos()[0];
  EXPECT_EQ(rtl::Trim(a.SeuNumero), "PED-1");
  EXPECT_EQ(rtl::Trim(a.NumeroDocumento), "NF1001");
  EXPECT_EQ(a.NossoNumero(), "000000000000123");
  EXPECT_EQ(a.Carteira(), "09");  // the component's bank zero-fills it to 2
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
  EXPECT_EQ(a.Vencimento(), rtl::EncodeDate(2024, 6, 20));
  EXPECT_EQ(a.ValorDocumento(), rtl::Currency(150));
  EXPECT_EQ(a.ValorRecebido, rtl::Currency(148));
  EXPECT_EQ(a.ValorPago, rtl::Currency(148));
  EXPECT_EQ(a.ValorDespesaCobranca, rtl::Currency(2.5));
  EXPECT_EQ(a.ValorOutrasDespesas, rtl::Currency(0.1));
  EXPECT_EQ(a.ValorIOF, rtl::Currency(0.01));
  EXPECT_EQ(a.ValorAbatimento, rtl::Currency(0.02));
  EXPECT_EQ(a.ValorDesconto, rtl::Currency(0.03));
  EXPECT_EQ(a.ValorMoraJuros, 0.5);
  EXPECT_EQ(a.ValorOutrosCreditos, rtl::Currency(0.04));
  EXPECT_EQ(a.Liquidacao.Banco, 341);
  EXPECT_EQ(a.Liquidacao.Agencia, "0501");
  EXPECT_EQ(a.DataCredito, rtl::EncodeDate(2024, 6, 21));
  // Occurrence 06 lists its first motive though blank ("00"), then the others not zero.
  EXPECT_EQ(a.MotivoRejeicaoComando.CommaText(), "00,05,12");
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando.CommaText(), "n0,n5,n12");
  EXPECT_EQ(a.ValorPago, a.ValorRecebido);
  TRUViTitulo& b = t.b.ListadeBoletos()[1];
  EXPECT_EQ(b.MotivoRejeicaoComando.CommaText(), "A");
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando[0], "A - Aceito");
  EXPECT_EQ(b.Liquidacao.Banco, -1);
  TRUViTitulo& c = t.b.ListadeBoletos()[2];
  EXPECT_EQ(c.MotivoRejeicaoComando.CommaText(), "00,AB");
  ASSERT_EQ(c.DescricaoMotivoRejeicaoComando.Count(), 2);
  EXPECT_EQ(c.DescricaoMotivoRejeicaoComando[0], "Sem Motivo");
  EXPECT_EQ(c.DescricaoMotivoRejeicaoComando[1], "tAB");
}

TEST(BaseCnab400, RetornoDeOutroBancoOuEmpresa) {
  TBaseTeste t;
  t.b.NomeArqRetorno = "r.ret";
  const std::string detalhe = LinhaBase400({{1, "1"}});
  const std::string trailer = LinhaBase400({{1, "9"}});
  TLinhasRetorno outro(LinhaBase400({{1, "02RETORNO"}, {77, "998"}}) + "\r\n" + detalhe + "\r\n" + trailer);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { t.layout.LerRetorno400(outro); }),
            "r.retnão é um arquivo de retorno do Banco Teste");
  TLinhasRetorno empresa(LinhaBase400({{1, "02RETORNO"}, {27, "00000000000000054321"}, {47, "OUTRA"}, {77, "999"}}) +
                         "\r\n" + detalhe + "\r\n" + trailer);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { t.layout.LerRetorno400(empresa); }), "Código da Empresa do arquivo inválido");
  t.b.LeCedenteRetorno = true;
  t.layout.LerRetorno400(empresa);
  EXPECT_EQ(t.b.Cedente().CodigoCedente, "00000000000000054321");
  EXPECT_EQ(t.b.Cedente().NomeCedente, "OUTRA");
  EXPECT_EQ(t.b.Cedente().AgenciaDigito, "0");
  EXPECT_EQ(t.b.ListadeBoletos().Count(), 1);
}

}  // namespace
}  // namespace boleto
