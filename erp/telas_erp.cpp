#include "erp/telas_erp.h"

#include "common/form_email.h"
#include "common/liberacao.h"
#include "common/parcelas.h"
#include "common/regras_cliente_produto.h"
#include "erp/base/aform_view.h"
#include "erp/base/dialogos_pequenos.h"
#include "erp/base/form_aguarde.h"
#include "erp/base/form_desconto_itens.h"
#include "erp/base/form_direito.h"
#include "erp/base/form_documentos_link.h"
#include "erp/base/form_equipamento.h"
#include "erp/base/form_infcpf.h"
#include "erp/base/form_informacoes_cliente.h"
#include "erp/base/form_liberacao_view.h"
#include "erp/base/form_lista_contabil.h"
#include "erp/base/form_lista_multipla_escolha.h"
#include "erp/base/form_manual.h"
#include "erp/base/form_navegador.h"
#include "erp/base/form_plano_conta.h"
#include "erp/base/form_restricoes.h"
#include "erp/base/form_tabela_generica.h"
#include "erp/base/form_tef.h"
#include "erp/base/form_usuario.h"
#include "erp/base/lista_pesquisa_view.h"
#include "erp/base/lista_produto.h"
#include "erp/editor_relatorio.h"
#include "erp/form_email_view.h"
#include "platform/ui/telas.h"

namespace erp {

namespace {

// A base screen shown through its Qt dialog.
template <class T>
std::unique_ptr<ui::TTela> ComView() {
  auto t = std::make_unique<T>();
  UsaViewQt(*t);
  return t;
}

}  // namespace

void RegistraTelasErp(ui::TRegistroTelas& registro) {
  registro.Registra("Tform_email", typeid(common::TForm_email), [] {
    auto f = std::make_unique<common::TForm_email>();
    f->OnExibe = [](common::TForm_email& form) { return TFormEmailView(form).Executa(); };
    return std::unique_ptr<ui::TTela>(std::move(f));
  });
  registro.Registra<TForm_EditorRelatorio>("TForm_EditorRelatorio");
  registro.Registra("TForm_Usuario", typeid(TForm_Usuario), [] { return ComView<TForm_Usuario>(); });
  registro.Registra("TForm_direito", typeid(TForm_direito), TForm_direito::NovaComVista);
  registro.Registra("TForm_Restricoes", typeid(TForm_Restricoes), TForm_Restricoes::NovaComVista);
  registro.Registra("TForm_Equipamento", typeid(TForm_Equipamento),
                    [] { return ComView<TForm_Equipamento>(); });
  registro.Registra("TForm_PlanoConta", typeid(TForm_PlanoConta),
                    [] { return ComView<TForm_PlanoConta>(); });
  registro.Registra("TForm_TabelaGenerica", typeid(TForm_TabelaGenerica), [] { return ComView<TForm_TabelaGenerica>(); });
  registro.Registra("TForm_manual", typeid(TForm_manual), [] { return ComView<TForm_manual>(); });
  registro.Registra("TForm_ListaContabil", typeid(TForm_ListaContabil),
                    [] { return ComView<TForm_ListaContabil>(); });
  registro.Registra("TForm_ListaProdutoCompra", typeid(TForm_ListaProdutoCompra),
                    [] { return ComView<TForm_ListaProdutoCompra>(); });
  registro.Registra("TForm_ListaProdutomultempresa", typeid(TForm_ListaProdutomultempresa),
                    [] { return ComView<TForm_ListaProdutomultempresa>(); });
  registro.Registra("TForm_ListaProdutoLote", typeid(TForm_ListaProdutoLote),
                    [] { return ComView<TForm_ListaProdutoLote>(); });
  registro.Registra("TForm_ListaProdutoDravimo", typeid(TForm_ListaProdutoDravimo),
                    [] { return ComView<TForm_ListaProdutoDravimo>(); });
  registro.Registra<TForm_aguarde>("TForm_aguarde");
  registro.Registra("TForm_liberacaogeral", typeid(common::TForm_liberacaogeral), NovaLiberacaoGeral);
  registro.Registra("TForm_liberacaosupervisor", typeid(common::TForm_liberacaosupervisor), NovaLiberacaoSupervisor);
  registro.Registra("TForm_Infcpf", typeid(TForm_Infcpf), TForm_Infcpf::NovaComVista);
  registro.Registra("TForm_listaMultiplaescolha", typeid(TForm_listaMultiplaescolha), TForm_listaMultiplaescolha::NovaComVista);
  registro.Registra("TForm_descontoitens", typeid(TForm_descontoitens), TForm_descontoitens::NovaComVista);
  registro.Registra("TForm_ListaCodigoAjuste", typeid(TForm_ListaCodigoAjuste), TForm_ListaCodigoAjuste::NovaComVista);
  registro.Registra("TForm_Listamensagempadrao", typeid(TForm_Listamensagempadrao), TForm_Listamensagempadrao::NovaComVista);
  registro.Registra("TForm_Mudatiponota", typeid(TForm_Mudatiponota), TForm_Mudatiponota::NovaComVista);
  registro.Registra("TForm_JurosSobreJuros", typeid(TForm_JurosSobreJuros), TForm_JurosSobreJuros::NovaComVista);
  common::DialogoJurosSobreJuros = TForm_JurosSobreJuros::PeloNome;
  registro.Registra("Tform_informacoescliente", typeid(Tform_informacoescliente), Tform_informacoescliente::NovaComVista);
  common::JanelaInformacoesCliente = Tform_informacoescliente::Mostra;
  registro.Registra("TForm_TEF", typeid(TForm_TEF), TForm_TEF::NovaComVista);
  registro.Registra("TForm_NavegadorChrome", typeid(TForm_NavegadorChrome), TForm_NavegadorChrome::NovaComVista);
  registro.Registra("TForm_Documentosporlink", typeid(TForm_Documentosporlink), TForm_Documentosporlink::NovaComVista);
}

}  // namespace erp
