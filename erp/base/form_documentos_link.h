// TForm_Documentosporlink ("Documentos / Fotos  por LINK (DRIVE)"): the named links (rows of
// fotos with a url) of one owner (client, product, consortium group, equipment, service
// order, subgroup, attribute, production or sales order; a code of 0 is any), added,
// deleted and shown in the window's web view. The toolkit-free model; the desktop view is
// registered with it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/telas.h"

namespace erp {

class TForm_Documentosporlink : public ui::TTela {
public:
  struct TLink {
    int codigo = 0;
    std::string nome, url;
  };

  TForm_Documentosporlink();
  int cliente = 0, produto = 0, combo = 0, equipamento = 0, ordem_servico = 0, subgrupo = 0,
      atributo1 = 0, producao = 0, pedido = 0;
  std::string edtNome, edtLink;  // "Nome/Título" (upper case) and "Link do arquivo"
  std::vector<TLink> linhas;     // by nome
  int atual = -1;                // the current row; -1 none

  // Lists the owner's links. db::EDatabaseError on a failed query.
  void FormShow();
  // "Adicionar": false (warned) without a title or a link.
  bool Button1Click();
  // "Excluír": the current row, without a question; nothing on an empty list.
  void Exclur1Click();
  // "Visualizar arquivo": the current row's link to the web view.
  void Visualizararquivo1Click();

  std::function<void(const std::string& url)> OnVisualiza;
  std::function<int(TForm_Documentosporlink&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();
};

}  // namespace erp
