#include "common/parametrizacao.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/controls.h"

namespace common {

namespace {

std::string ArquivoLayout(const std::string& tela) {
  // The screen name becomes part of a file name.
  if (tela.find_first_of("/\\") != std::string::npos || tela.find("..") != std::string::npos)
    throw rtl::Exception("Nome de tela inválido para o layout: \"" + tela + "\"");
  return Cad().PastaLayout + "layout" + tela + ".ini";
}

void ApagaLinhas(const std::string& tela) {
  ExecutaSQL("delete from layout_grids where tela = :tela and usuario = :usuario", "E",
             {{"tela", tela}, {"usuario", Cad()._usuario}});
}

void AbreLayout(const std::string& tela) {
  db::TQuery& q = Cad().qlayout;
  q.Close();
  q.ParamByName("tela").SetAsString(tela);
  q.ParamByName("usuario").SetAsInteger(Cad()._usuario);
  q.Open();
}

}  // namespace

std::string LeParametrizacao(const std::string& campo, int empresa) {
  return ExecutaSQL("select valor from parametrizacao where campo = :campo and empresa = :empresa",
                    "C", {{"campo", campo}, {"empresa", empresa == 0 ? Cad()._empresa : empresa}});
}

bool DescricaoProdutoProducao(int empresa) {
  return rtl::UpperCase(rtl::Trim(LeParametrizacao("DESCRICAO_PRODUTO_IMPRESSO_PRODUCAO",
                                                   empresa))) == "S";
}

void SalvaLayoutGrid(ui::IGridView& grade, const std::string& tela) {
  db::TQuery& q = Cad().qlayout;
  try {
    const std::string arquivo = ArquivoLayout(tela);
    grade.SaveLayoutToIniFile(arquivo);
    ApagaLinhas(tela);
    AbreLayout(tela);
    q.Append();
    q.FieldByName("tela").SetAsString(tela);
    q.FieldByName("usuario").SetAsInteger(Cad()._usuario);
    q.FieldByName("layout").SetAsBytes(rtl::ReadFileBytes(arquivo));
    q.Post();
    q.Close();
  } catch (const rtl::Exception& e) {
    q.Close();
    MensagemFalha("Erro: " + e.Message);
    return;
  }
  MensagemInformacao("Layout salvo com sucesso!");
}

void ExcluiLayoutGrid(ui::IGridView&, const std::string& tela) {
  try {
    ApagaLinhas(tela);
  } catch (const rtl::Exception& e) {
    MensagemFalha("Erro: " + e.Message);
    return;
  }
  MensagemInformacao("Layout excluído com sucesso!");
}

void CarregaLayoutGrid(ui::IGridView& grade, const std::string& tela) {
  db::TQuery& q = Cad().qlayout;
  try {
    AbreLayout(tela);
    if (!q.IsEmpty()) {
      const std::string arquivo = ArquivoLayout(tela);
      rtl::WriteFileBytes(arquivo, q.FieldByName("layout").AsBytes());
      grade.RestoreLayoutFromIniFile(arquivo);
    }
    q.Close();
  } catch (const rtl::Exception& e) {
    q.Close();
    MensagemFalha("Erro: " + e.Message);
  }
}

}  // namespace common
