#include "common/movimentos.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace common {

bool VerificaTipoMovimento(int codigo, int opcao, bool avisa) {
  static constexpr struct {
    int opcao;
    const char* coluna;
    const char* aviso;
  } kOpcoes[] = {
      {1, "geranota", "Este tipo de movimento não gera nota!"},
      {2, "geraestoque", nullptr},
      {3, "gerafinanceiro", nullptr},
      {4, "geraproducao", nullptr},
      {5, "geraboleto", nullptr},
      {6, "geracontabil", nullptr},
      {7, "podefaturar", "Atenção! este tipo de movimento não fatura."},
      {8, "geracomissaoavista", nullptr},
      {9, "geracomissaoaprazo", nullptr},
      {10, "controlaexpedicao", nullptr},
      {11, "gerafinanceirorepresentante", nullptr},
      {12, "geranotasomenteencerrados", nullptr},
      {13, "retornacustovalorvenda", nullptr},
      {15, "gerapedidofabrica", nullptr},
      {16, "gerafinanceirofrete", nullptr},
      {17, "geracredito", nullptr},
      {18, "geranotaservico", "Este tipo de movimento não gera nota de serviço!"},
      {19, "separacaoporlote", "Este tipo de movimento não controla separação por lote!"},
      {20, "naogeraestoquelinha", "Este tipo de movimento não gera estoque na linha de produção!"},
  };
  for (const auto& o : kOpcoes) {
    if (o.opcao != opcao) continue;
    const bool ligado = ExecutaSQLInteiro(std::string("select ") + o.coluna +
                                              " from tipomovimento where codigo = :codigo",
                                          "C", {{"codigo", codigo}}) == 1;
    if (!ligado && avisa && o.aviso) MensagemInformacao(o.aviso);
    return ligado;
  }
  return false;
}

void EstornaFatura(int fatura, const std::string& tipo) {
  db::TConnection& erp = Cad().erp;
  const bool propria = !erp.InTransaction();
  if (propria) erp.StartTransaction();
  try {
    const bool venda = tipo == "VENDA";
    const bool compra = tipo == "COMPRA";
    if (venda || compra) {
      db::TQuery linhas(&erp);
      linhas.SetSQL(
          "select pedido, compra, item, produto, quantidade from items_fatura\n"
          "where fatura = :fatura order by codigo");
      linhas.ParamByName("fatura").SetAsInteger(fatura);
      linhas.Open();
      const std::string mestre = venda ? "pedido" : "compra";
      db::TQuery baixa(&erp);
      baixa.SetSQL(
          "update " + std::string(venda ? "items_pedido" : "items_compra") +
          " set quant_faturada = round((coalesce(quant_faturada, 0) - :quantidade) * 100) / 100\n"
          "where " +
          mestre + " = :mestre and item = :item and produto = :produto");
      for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        baixa.ParamByName("quantidade").SetAsFloat(linhas.FieldByName("quantidade").AsFloat());
        baixa.ParamByName("mestre").SetAsInteger(linhas.FieldByName(mestre).AsInteger());
        baixa.ParamByName("item").SetAsInteger(linhas.FieldByName("item").AsInteger());
        baixa.ParamByName("produto").SetAsInteger(linhas.FieldByName("produto").AsInteger());
        baixa.ExecSQL();
      }
    }
    db::TQuery del(&erp);
    del.SetSQL("delete from items_fatura where fatura = :fatura");
    del.ParamByName("fatura").SetAsInteger(fatura);
    del.ExecSQL();
    if (propria) erp.Commit();
  } catch (const rtl::Exception&) {
    if (propria) erp.Rollback();
    throw;
  }
}

}  // namespace common
