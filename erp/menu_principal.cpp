#include "erp/menu_principal.h"

#include <map>

#include "common/dialogos.h"
#include "common/telas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/ui/menu.h"
#include "platform/ui/telas.h"

namespace erp {

namespace {

struct TArea {
  const char* Tela;  // the screen's name in upper case
  const char* Area;
  const char* Caption;
};

// Where the ERP's menu puts each screen; a screen not listed goes to "Outras telas" under its
// own name.
constexpr TArea kAreas[] = {
    {"FORM_USUARIO", "Cadastros", "Usuários"},
    {"FORM_EQUIPAMENTO", "Cadastros", "Equipamentos"},
    {"FORM_PLANOCONTA", "Cadastros", "Plano de contas"},
    {"FORM_TABELAGENERICA", "Cadastros", "Tabela genérica"},
    {"FORM_DIREITO", "Utilitários", "Direitos"},
    {"FORM_RESTRICOES", "Utilitários", "Restrições de acesso"},
    {"FORM_MANUAL", "Utilitários", "Manual do sistema"},
    {"FORM_EMAIL", "Utilitários", "E-mail"},
    {"FORM_EDITORRELATORIO", "Utilitários", "Editor de relatórios"},
    {"FORM_LISTACONTABIL", "Consultas", "Conta contábil"},
    {"FORM_LISTAPRODUTOCOMPRA", "Consultas", "Produtos para compra"},
    {"FORM_LISTAPRODUTOMULTEMPRESA", "Consultas", "Produtos multi-empresa"},
    {"FORM_LISTAPRODUTOLOTE", "Consultas", "Produtos por lote"},
    {"FORM_LISTAPRODUTODRAVIMO", "Consultas", "Produtos e serviços"},
};

ui::TMenuItem* emUso = nullptr;

// The menu in use for one option's click, put back after it whatever way it ends.
struct TMenuEmUso {
  explicit TMenuEmUso(ui::TMenuItem* m) : anterior(emUso) { emUso = m; }
  ~TMenuEmUso() { emUso = anterior; }
  TMenuEmUso(const TMenuEmUso&) = delete;
  TMenuEmUso& operator=(const TMenuEmUso&) = delete;
  ui::TMenuItem* anterior;
};

}  // namespace

ui::TMenuItem* MenuPrincipalEmUso() { return emUso; }

std::string NomeTela(const std::string& classe) {
  return classe.size() > 1 && (classe[0] == 'T' || classe[0] == 't') ? classe.substr(1) : classe;
}

void MontaMenuPrincipal(ui::TMenuItem& menu, const ui::TRegistroTelas& registro) {
  menu.Items.clear();
  if (menu.Name.empty()) menu.Name = "Menu_Principal";
  std::map<std::string, ui::TMenuItem*> areas;
  auto area = [&](const std::string& caption) -> ui::TMenuItem& {
    auto& a = areas[caption];
    if (!a) {
      a = &menu.Add();
      a->Caption = caption;
      a->Name = rtl::StringReplace(caption, " ", "", rtl::rfReplaceAll) + "1";
    }
    return *a;
  };
  for (const std::string& classe : registro.Classes()) {
    const std::string nome = NomeTela(classe);
    const std::string chave = rtl::UpperCase(nome);
    if (!rtl::StartsStr("FORM_", chave)) continue;
    std::string nomeArea = "Outras telas", caption = nome.substr(5);
    for (const TArea& a : kAreas)
      if (chave == a.Tela) {
        nomeArea = a.Area;
        caption = a.Caption;
      }
    ui::TMenuItem& item = area(nomeArea).Add();
    item.Name = nome + "1";
    item.Caption = caption;
    // A menu click is an event of its own: its failure is shown, not raised into the toolkit.
    item.OnClick = [nome, &menu](ui::TMenuItem&) {
      const TMenuEmUso uso(&menu);
      try {
        common::ChamaTela(nome, nullptr, false);
      } catch (const rtl::EAbort&) {
      } catch (const rtl::Exception& e) {
        common::MensagemFalha(e.what());
      }
    };
  }
}

}  // namespace erp
