#include "common/listas_selecao.h"

#include <cstdio>

#include "common/dados.h"
#include "common/dialogos.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/formulario.h"
#include "platform/ui/telas.h"

namespace common {

namespace {

// A list screen for one call, released however it ends.
class TLista {
public:
  explicit TLista(const std::string& classe) {
    ui::Telas().Purga();
    t_ = ui::Telas().Cria(classe);
    if (t_) t_->Name = classe.substr(1);
  }
  ~TLista() {
    if (t_) {
      t_->Release();
      ui::Telas().Purga();
    }
  }
  TLista(const TLista&) = delete;
  TLista& operator=(const TLista&) = delete;
  ui::TTela* operator->() const { return t_; }
  // Shown; the tag it closed with (0 when the list is not registered).
  int Escolha() {
    if (!t_) return 0;
    t_->ShowModal();
    return t_->Tag;
  }

private:
  ui::TTela* t_ = nullptr;
};

void Texto(ui::TControle* c, const std::string& v) {
  if (!c) return;
  c->Text = v;
  c->Changed();
}

void ValorListasSelecao(ui::TControle* c, double v) {
  if (!c) return;
  c->Valor = v;
  c->Changed();
}

// A field written "yyyy-mm-dd" into a date edit; empty or not a date clears it.
void Data(ui::TControle* c, const std::string& iso) {
  if (!c) return;
  int a = 0, m = 0, d = 0;
  rtl::TDateTime dt = 0;
  if (std::sscanf(iso.c_str(), "%d-%d-%d", &a, &m, &d) != 3 || !rtl::TryEncodeDate(a, m, d, dt)) dt = 0;
  c->SetData(dt);
  c->Changed();
}

std::string ParametroListasSelecao(const char* campo) {
  db::TQuery& p = Cad().parametros;
  if (!p.Active()) p.Open();
  return p.IsEmpty() ? "" : rtl::Trim(p.FieldByName(campo).AsString());
}

}  // namespace

void PesquisaProduto(int tabela, ui::TControle* codigo, ui::TControle* preco, double data,
                     ui::TControle* nome, int setor, int cliente, ui::TControle* lote,
                     ui::TControle* vencimento, int grupo, bool custo, ui::TControle* fabricacao,
                     ui::TControle* estoque, int marca, int modelo, int tipoMovimento, int* cor,
                     int* tamanho) {
  if (cor) *cor = 0;
  if (tamanho) *tamanho = 0;
  const std::string dataIso = rtl::FormatDateTime("yyyy-mm-dd", data);
  auto cancela = [&] {
    ValorListasSelecao(codigo, 0);
    ValorListasSelecao(preco, 0);
    Texto(nome, "");
  };
  if (ParametroListasSelecao("preconoproduto") == "S") {
    TLista l("TForm_ListaProduto2");
    if (l.Escolha() < 1) return cancela();
    ValorListasSelecao(codigo, l->CampoInteiro("query1codigo"));
    ValorListasSelecao(preco, l->CampoFloat("query1custo"));
    Texto(nome, l->Campo("query1nome"));
    return;
  }
  const bool multi = ParametroListasSelecao("multiempresa") == "1";
  const int setorLista = setor >= 1 && ParametroListasSelecao("listaestoquesetor") == "1" ? setor : 0;
  TLista l(multi ? "TForm_ListaProdutomultempresa" : "TForm_ListaProduto");
  if (l.operator->()) {
    l->SetCampo("tabela", tabela);
    l->SetCampo("data", dataIso);
    l->SetCampo("_cliente", cliente);
    l->SetCampo("setor", setorLista);
    if (!multi) {
      l->SetCampo("_grupo", grupo);
      l->SetCampo("marca", marca);
      l->SetCampo("modelo", modelo);
      l->SetCampo("_tipomovimento", tipoMovimento);
    }
  }
  if (l.Escolha() < 1) return cancela();
  ValorListasSelecao(codigo, l->CampoInteiro("query1codigo"));
  if (multi) {
    ValorListasSelecao(preco, l->CampoFloat(custo ? "qcustovalor" : "query1venda1"));
  } else {
    ValorListasSelecao(preco, l->CampoFloat(custo ? "query1custo_atual" : "query1venda"));
    Texto(lote, l->Campo("Query2lote"));
    Data(vencimento, l->Campo("Query2vencimento"));
    Data(fabricacao, l->Campo("Query2data_fabricacao"));
    ValorListasSelecao(estoque, l->CampoFloat("Query2estoque"));
    if (cor) *cor = l->CampoInteiro("_cor");
    if (tamanho) *tamanho = l->CampoInteiro("_tamanho");
  }
  Texto(nome, l->Campo("query1nome"));
}

void PesquisaProdutoCompra(int tabela, int fornecedor, const std::string& nomeFornecedor,
                           double data, ui::TControle* codigo, ui::TControle* preco,
                           ui::TControle* nome) {
  TLista l("TForm_ListaProdutoCompra");
  if (l.operator->()) {
    l->SetCampo("tabela", tabela);
    l->SetCampo("fornecedor", fornecedor);
    l->SetCampo("data", rtl::FormatDateTime("yyyy-mm-dd", data));
    l->SetCampo("nomeforne", nomeFornecedor);
  }
  const int tag = l.Escolha();
  if (tag <= 0) return;
  ValorListasSelecao(codigo, tag);
  ValorListasSelecao(preco, l->CampoFloat("valorselecionado"));
  Texto(nome, l->Campo("query1nome"));
}

int PesquisaProdutoSimples(int grupo, int subgrupo) {
  TLista l("TForm_ListaProdSimples");
  if (l.operator->()) {
    l->SetCampo("grupo", grupo);
    l->SetCampo("subgrupo", subgrupo);
  }
  const int tag = l.Escolha();
  return tag < 1 ? 0 : tag;
}

int EscolheMensagemPadrao(const std::string& tipo) {
  TLista l("TForm_Listamensagempadrao");
  if (l.operator->()) l->SetCampo("tipo", tipo);
  return l.Escolha();
}

void ChamaTabelaGenerica(const std::string& nome, db::TDataSet* dados, const std::string& campo,
                         bool comoTexto, int valor, const std::string& tipo, std::string& resultado) {
  const bool generica = nome == "Form_TabelaGenerica";
  if (generica && tipo.empty()) {
    MensagemFalha("Tipo da Tabela Genérica não informado.");
    rtl::Abort();
  }
  ui::Telas().Purga();
  if (ui::TTela* aberta = ui::Telas().Aberta(nome); aberta && !aberta->MdiChild()) {
    aberta->ShowModal();
    return;
  }
  ui::TTela* t = nullptr;
  try {
    t = ui::Telas().Cria("T" + nome);
    if (!t) return;
    t->Name = nome;
    t->Tag = valor;
    if (generica) t->SetCampo("_TIPO_TABELA", tipo);
    t->ShowModal();
    if (dados) {
      if (dados->State() != db::dsEdit && dados->State() != db::dsInsert) dados->Edit();
      if (comoTexto) dados->FieldByName(campo).SetAsString(t->Caption);
      else dados->FieldByName(campo).SetAsInteger(t->Tag);
    } else {
      resultado = comoTexto ? t->Caption : rtl::IntToStr(t->Tag);
    }
  } catch (const rtl::EAbort&) {
    if (t) ui::Telas().Libera(t);
    throw;
  } catch (const rtl::Exception& e) {
    MensagemFalha("erro: " + e.Message);
  }
  if (t) ui::Telas().Libera(t);
}

}  // namespace common
