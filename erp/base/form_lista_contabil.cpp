#include "erp/base/form_lista_contabil.h"

#include <cctype>

#include "common/filtro_consulta.h"
#include "common/telas.h"
#include "platform/rtl/exceptions.h"

namespace erp {

TForm_ListaContabil::TForm_ListaContabil() {
  Caption = "Conta Contábil";
  CampoCodigo = "reduzido";
  query1.SetSQL("select reduzido, conta, descricao, natureza from plano where movimento = 'S'");
  DBGrid1.AddColumn("natureza", "C/D", 30);
  DBGrid1.AddColumn("reduzido", "Reduzido", 60);
  DBGrid1.AddColumn("conta", "Conta", 120);
  DBGrid1.AddColumn("descricao", "Descrição", 300);
  AdicionaAcao("Button3", "Nova conta", [this] { Button3Click(); });
  AdicionaAcao("Button1", "Fechar (ESC)", [this] { Fecha(); });
}

void TForm_ListaContabil::FormCreate() {
  sql_ = query1.SQL().Text();
  Tag = 0;
  if (TIPO.empty()) TIPO = Campo("TIPO");
}

void TForm_ListaContabil::FormShow() { Button2Click(); }

void TForm_ListaContabil::Button2Click() {
  std::string base = sql_;
  if (!TIPO.empty()) {
    // Only a nature letter is put into the statement.
    if (TIPO.size() != 1 || !std::isalpha(static_cast<unsigned char>(TIPO[0])))
      throw rtl::Exception("Natureza de conta inválida: " + TIPO);
    base += " and natureza = '" + TIPO + "'";
  }
  common::TFiltroConsulta f;
  f.Tabela = "plano";
  f.SqlBase = base + " and ativo = 'S'";
  f.CondicaoPropria = "N";
  f.CampoChave = "reduzido";
  f.Chave = valcod.Valor != 0 ? std::to_string(static_cast<long long>(valcod.Valor)) : "";
  f.Pesquisa = Edit1.Text;
  f.Campo1 = "descricao";
  f.Campo2 = "conta";
  f.Campo3 = "reduzido";
  f.Ordem = "conta";
  common::FiltraConsulta(f, this, query1);
  Changed();
}

void TForm_ListaContabil::Button3Click() {
  const int reduzido = common::ChamaTelaModal("Form_PlanoConta", 2);
  Button2Click();
  if (reduzido > 0) query1.Locate("reduzido", {std::to_string(reduzido)});
  Foco = "DBGrid1";
  Changed();
}

}  // namespace erp
