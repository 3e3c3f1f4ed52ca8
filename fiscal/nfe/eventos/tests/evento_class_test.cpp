#include "fiscal/nfe/eventos/evento_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChaveEventoClass = "35240311222333000181550010000001231123456788";

TEST(EventoNFeModelo, CodigoDoOrgaoVemDaChaveQuandoNaoInformado) {
  struct Caso {
    int guardado;
    std::string chave;
    int esperado;
  } const casos[] = {
      {0, kChaveEventoClass, 35},
      {91, kChaveEventoClass, 91},
      {0, std::string("NFe") + kChaveEventoClass, 0},  // letters first: no state code
      {0, "", 0},
      {0, "3", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave + " / " + std::to_string(c.guardado));
    TInfEvento e;
    e.chNFe = c.chave;
    e.SetcOrgao(c.guardado);
    EXPECT_EQ(e.cOrgao(), c.esperado);
  }
}

TEST(EventoNFeModelo, TextosDosTiposDeEvento) {
  // The descEvento texts are the enumerations of the event schemas; the descriptions are
  // those of the printed forms.
  struct Caso {
    RODAdUzodOrurov tipo;
    const char* codigo;
    const char* descEvento;
    const char* descricao;
  } const casos[] = {
      {teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
      {teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DE NF-e"},
      {teManifDestOperNaoRealizada, "210240", "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
      {teEPEC, "110113", "EPEC", "EPEC"},
      {teEPECNFe, "110140", "EPEC", "EPEC"},
      {tePedProrrog1, "111500", "Pedido de Prorrogacao", "Pedido de Prorrogacao"},
      {tePedProrrog2, "111501", "Pedido de Prorrogacao", "Pedido de Prorrogacao"},
      {teCancConcFinanceira, "110751", "Cancelamento Conciliação Financeira",
       "Cancelamento Conciliação Financeira"},
      {teCancGenerico, "110001", "Cancelamento de Evento", "Evento de Cancelamento"},
      {teAtualizacaoDataPrevisaoEntrega, "112150", "Atualização da Data de Previsão de Entrega",
       "Não Definido"},
      {teNaoMapeado, "-99999", "", "Não Definido"},
      {teVinculoPgto, nullptr, "", "Não Definido"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descEvento);
    TInfEvento e;
    e.tpEvento = c.tipo;
    EXPECT_EQ(e.DescEvento(), c.descEvento);
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(c.tipo), c.descricao);
    if (c.codigo != nullptr) {
      EXPECT_EQ(e.TipoEvento(), c.codigo);
    }
  }
  // The description does not look at the event's own type.
  TInfEvento cce;
  cce.tpEvento = teCCe;
  EXPECT_EQ(cce.DescricaoTipoEvento(teCancelamento), "CANCELAMENTO DE NF-e");
}

TEST(EventoNFeModelo, CondicoesDeUsoDaCartaDeCorrecaoNuncaVazias) {
  const std::string fixo =
      "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 "
      "de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao "
      "de documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
      "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, "
      "quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
      "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";
  TDetEvento d;
  EXPECT_EQ(d.xCondUso(), fixo);
  d.SetxCondUso("x");
  EXPECT_EQ(d.xCondUso(), "x");
  d.SetxCondUso("");
  EXPECT_EQ(d.xCondUso(), fixo);
}

TEST(EventoNFeModelo, DetalheNovoVazioEItensForaDaListaRecusados) {
  TDetEvento d;
  EXPECT_EQ(d.itemPedido.Count() + d.autXML.Count() + d.detPag.Count() + d.gCredPres.Count() +
                d.gConsumo.Count() + d.gPerecimento.Count() + d.gImobilizacao.Count() +
                d.gConsumoComb.Count() + d.gCredito.Count() + d.gConsumoZFM.Count() +
                d.gPerecimentoForn.Count() + d.gItemNaoFornecido.Count(),
            0);
  EXPECT_EQ(d.dest.UF + d.dest.CNPJCPF + d.dest.idEstrangeiro + d.dest.IE, "");
  EXPECT_EQ(d.tpAutorizacao, taNaoInformar);
  EXPECT_EQ(d.detPag.New().tBand, bcNaoInformado);
  EXPECT_THROW(d.detPag.Items(1), rtl::EArgumentOutOfRangeException);
}

}  // namespace
