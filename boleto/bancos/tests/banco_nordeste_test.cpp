// Banco do Nordeste's rules beyond its fixture: the own-number digit and operation types of its
// manual, the remittance's protest days and fine, and its tables' telling rows.
#include <gtest/gtest.h>

#include <string>

#include "boleto/bancos/banco_nordeste.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct TBoletoNordeste {
  TBoletoNordeste() {
    b.Banco().SetTipoCobranca(cobBancoDoNordeste);
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 0, 0, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Loja Modelo Ltda";
    c.SetAgencia("1234");
    c.AgenciaDigito = "0";
    c.SetConta("12345");
    c.ContaDigito = "6";
  }
  TRUViTitulo& Titulo(const std::string& carteira, const std::string& numero) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero(numero);
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(100));
    t.NumeroDocumento = "NF" + numero;
    return t;
  }
  std::string Detalhe() {
    qvtest::TTempDir dir;
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "nordeste.rem";
    return qvtest::ReadFile(b.GerarRemessa(1)).substr(402, 400);
  }
  TRUViBoleto b;
};

TEST(Nordeste, DigitoCarteiraEOperacao) {
  TBoletoNordeste n;
  TRUViBanco& banco = n.b.Banco();
  TRUViTitulo& t = n.Titulo("1", "1");
  EXPECT_EQ(t.Carteira(), "01");
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), "0000001-9");
  EXPECT_EQ(banco.MontarCampoCarteira(t), "21");
  EXPECT_EQ(banco.MontarCodigoBarras(t).substr(39, 5), "21000");
  EXPECT_EQ(banco.MontarCampoNossoNumero(n.Titulo("03", "7654321")), "7654321-8");
  const struct {
    const char* Carteira;
    const char* Operacao;
  } kCasos[] = {{"02", "41"}, {"04", "21"}, {"05", "41"}, {"06", "31"}, {"I", "51"}, {"03", "03"}};
  for (const auto& c : kCasos) EXPECT_EQ(TRUViBancoNordeste::CarteiraToTipoOperacao(c.Carteira), c.Operacao);
}

TEST(Nordeste, DiasDeProtestoEMultaNoDetalhe) {
  const struct {
    int Dias;
    const char* Escrito;  // nullptr: refused
  } kCasos[] = {{0, "99"}, {5, "05"}, {99, "99"}, {100, nullptr}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Dias);
    TBoletoNordeste n;
    n.Titulo("1", "1").DiasDeProtesto = c.Dias;
    if (c.Escrito) {
      const std::string d = n.Detalhe();
      ASSERT_EQ(d.size(), 400u);
      EXPECT_EQ(d.substr(391, 2), c.Escrito);
    } else {
      EXPECT_EQ(Mensagem<ERUViBoleto>([&] { n.Detalhe(); }),
                "Remessa do título NF1 (nosso número 0000001): 100 dias de DiasDeProtesto não cabem nos 2 dígitos do "
                "campo");
    }
  }
  TBoletoNordeste fixa;
  TRUViTitulo& t = fixa.Titulo("1", "1");
  t.MultaValorFixo = true;
  t.PercentualMulta = 2.5;
  EXPECT_EQ(fixa.Detalhe().substr(31, 2), "02");
  TBoletoNordeste cheia;
  cheia.Titulo("1", "1").PercentualMulta = 100;
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { cheia.Detalhe(); }).find("multa de 100% não cabe"), std::string::npos);
}

TEST(Nordeste, TabelasEColunasDeRejeicao) {
  TBoletoNordeste n;
  TRUViBanco& banco = n.b.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(5), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoBaixaSimples), "09-Baixa Simples");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
  EXPECT_EQ(TRUViBancoNordeste::MotivoRejeicaoColuna(279), "");
  EXPECT_EQ(TRUViBancoNordeste::MotivoRejeicaoColuna(357), "");
  EXPECT_EQ(TRUViBancoNordeste::MotivoRejeicaoColuna(320), "41-Dígito Nosso Número com Erro.");
  EXPECT_EQ(TRUViBancoNordeste::MotivoRejeicaoColuna(355), "76-Nosso número/ dígito com erro.");
  const struct {
    TRUViTipoOcorrencia Tipo;
    int Motivo;
    const char* Texto;
  } kMotivos[] = {
      {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
      {toRetornoDebitoTarifas, 99, "99-TR Tít. Baixado por decurso prazo"},
      {toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
      {toRetornoDebitoTarifas, 33, "33-Tarifa reg/pgto – guichê caixa"},
      {toRetornoDebitoTarifas, 85, "85-Sem uso"},
      {toRetornoDebitoTarifas, 9, "09 - Outros Motivos"},
  };
  for (const auto& m : kMotivos) EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(m.Tipo, m.Motivo), m.Texto);
}

}  // namespace
}  // namespace boleto
