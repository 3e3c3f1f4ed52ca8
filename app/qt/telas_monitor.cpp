#include "app/qt/telas_monitor.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

#include "app/qt/assistente_virtual_view.h"
#include "app/qt/enviar_dfe_view.h"
#include "app/qt/enviar_nota_eletronica_view.h"
#include "app/qt/enviar_nota_servico_view.h"
#include "app/qt/importador_notas_view.h"
#include "app/qt/importador_xml_view.h"
#include "app/qt/validacao_notas_importadas_view.h"
#include "emission/abre_tela.h"
#include "emission/importador_xml.h"
#include "emission/validacao_notas_importadas.h"
#include "emission/importador_notas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/tela_qt.h"
#include "platform/ui/telas.h"

namespace monitor {

namespace {

// The screen of a form and its Qt view: the view made on first show; a modal run goes
// through the form's own ShowModal, which brings its view (so none is kept beside it).
// `TComplementos` is built before the form, which keeps a pointer to it.
template <class TComplementos, class TForm, class TView>
class TTelaDoForm : public ui::qt::TTelaQt {
protected:
  template <class... A>
  explicit TTelaDoForm(A&&... argumentos)
      : form_(std::forward<A>(argumentos)..., &complementos_) {}
  QWidget& Janela() override {
    if (!view_) view_ = std::make_unique<TView>(form_);
    return view_->Janela();
  }
  void ExecutaForm() {
    view_.reset();
    SetVisible(true);
    form_.ShowModal();
    SetVisible(false);
  }

  TComplementos complementos_;
  TForm form_;
  std::unique_ptr<TView> view_;
};

class TTelaEnviarDFe
    : public TTelaDoForm<TComplementosEnviarDFeQt, emission::TForm_EnviarDFe, TEnviarDFeView> {
public:
  TTelaEnviarDFe() { Caption = form_.Caption; }
  int ShowModal() override {
    if (!Campo("acao").empty()) form_.acao = Campo("acao");
    if (!Campo("ModeloNota").empty()) form_.ModeloNota = Campo("ModeloNota");
    form_.enviardireto = Campo("enviardireto") == "S";
    ExecutaForm();
    SetCampo("retCod", form_.resposta.retCod);
    SetCampo("retMsg", form_.resposta.retMsg);
    return ui::mrOk;
  }
};

class TTelaEnviarNotaEletronica
    : public TTelaDoForm<TComplementosConsoleQt, emission::TForm_EnviarNotaEletronica,
                         TEnviarNotaEletronicaView> {
public:
  int ShowModal() override {
    form_.Tag = Tag;
    ExecutaForm();
    return ui::mrOk;
  }
};

class TTelaEnviarNotaServico
    : public TTelaDoForm<TComplementosNotaServicoQt, emission::TForm_EnviarNotaServico,
                         TEnviarNotaServicoView> {
public:
  TTelaEnviarNotaServico() : TTelaDoForm(rtl::ProgramPath()) {}
  int ShowModal() override {
    form_.notas_receber = Campo("notas_receber");
    form_.movimento = CampoInteiro("movimento");
    form_.enviardireto = Campo("enviardireto") == "S";
    ExecutaForm();
    return ui::mrOk;
  }
};

class TTelaImportadorNotas : public ui::qt::TTelaQt {
public:
  int ShowModal() override {
    SetVisible(true);
    Janela();
    view_->Executa();
    SetVisible(false);
    Tag = form_.Fechou ? form_.codigo : 0;
    return ui::mrOk;
  }

protected:
  QWidget& Janela() override {
    if (!view_) view_ = std::make_unique<TImportadorNotasView>(form_);
    return view_->Janela();
  }

private:
  emission::TForm_importadornotas form_;
  std::unique_ptr<TImportadorNotasView> view_;
};

// The entry screens' registers, opened modally by name through the process registry: the
// fields go in as the screen's fields and come back with what it set; a screen that closes
// with a code in its tag gives that code as "codigo".
bool AbreRegistrada(const std::string& nome, emission::TCamposTela& campos) {
  ui::TRegistroTelas& registro = ui::Telas();
  const bool classe = rtl::UpperCase(nome.substr(0, 5)) == "TFORM";
  ui::TTela* tela = registro.Cria(classe ? nome : "T" + nome);
  if (tela == nullptr) return false;
  tela->Name = classe ? nome.substr(1) : nome;
  for (const auto& [campo, valor] : campos) tela->SetCampo(campo, valor);
  const auto tag = campos.find("tag");
  tela->Tag = tag != campos.end() ? rtl::StrToIntDef(tag->second, 2) : 2;
  tela->ShowModal();
  for (auto& [campo, valor] : campos) valor = tela->Campo(campo);
  for (const char* saida : {"codigo", "xml", "descricao"})
    if (const std::string v = tela->Campo(saida); !v.empty()) campos[saida] = v;
  if (rtl::StrToIntDef(campos["codigo"], 0) <= 0 && tela->Tag > 0)
    campos["codigo"] = std::to_string(tela->Tag);
  registro.Libera(tela);
  return true;
}

// A screen over an entry form and its Qt view, run modally by the view.
template <class TForm, class TView>
class TTelaEntrada : public ui::qt::TTelaQt {
public:
  TTelaEntrada() { form_.AbreTela = AbreRegistrada; }
  int ShowModal() override {
    SetVisible(true);
    Janela();
    view_->Executa();
    SetVisible(false);
    return ui::mrOk;
  }

protected:
  QWidget& Janela() override {
    if (!view_) view_ = std::make_unique<TView>(form_);
    return view_->Janela();
  }

private:
  TForm form_;
  std::unique_ptr<TView> view_;
};

// The assistant button floats beside the other windows: opening it shows it without waiting,
// and a second opening brings back the same window while it lives (it deletes itself when
// closed).
class TTelaAssistenteVirtual : public ui::qt::TTelaQt {
public:
  ~TTelaAssistenteVirtual() override { delete janela_.data(); }
  int ShowModal() override {
    Show();
    return ui::mrOk;
  }

protected:
  QWidget& Janela() override {
    if (!janela_) janela_ = CriaTelaAssistenteVirtual();
    return *janela_;
  }

private:
  QPointer<QWidget> janela_;
};

}  // namespace

void RegistraTelasMonitor(ui::TRegistroTelas& registro) {
  registro.Registra<TTelaEnviarDFe>("TForm_EnviarDFe");
  registro.Registra<TTelaEnviarNotaEletronica>("TForm_EnviarNotaEletronica");
  registro.Registra<TTelaEnviarNotaServico>("TForm_EnviarNotaServico");
  registro.Registra<TTelaImportadorNotas>("TForm_importadornotas");
  registro.Registra<TTelaAssistenteVirtual>("TForm_AssistenteVirtual");
  registro.Registra<TTelaEntrada<emission::TForm_importaxml, TImportadorXmlView>>(
      "TForm_importaxml");
  registro.Registra<TTelaEntrada<emission::TForm_validacaonotasimportadas,
                                 TValidacaoNotasImportadasView>>("TForm_validacaonotasimportadas");
}

}  // namespace monitor
