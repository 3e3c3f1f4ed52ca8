#include "app/qt/telas_monitor.h"

#include <QDialog>
#include <memory>

#include "app/qt/enviar_dfe_view.h"
#include "app/qt/enviar_nota_eletronica_view.h"
#include "app/qt/enviar_nota_servico_view.h"
#include "app/qt/importador_notas_view.h"
#include "emission/importador_notas.h"
#include "platform/rtl/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/tela_qt.h"
#include "platform/ui/telas.h"

namespace monitor {

namespace {

class TTelaEnviarDFe : public ui::qt::TTelaQt {
public:
  TTelaEnviarDFe() { Caption = form_.Caption; }
  int ShowModal() override {
    if (!Campo("acao").empty()) form_.acao = Campo("acao");
    if (!Campo("ModeloNota").empty()) form_.ModeloNota = Campo("ModeloNota");
    form_.enviardireto = Campo("enviardireto") == "S";
    view_.reset();  // the modal run brings its own view
    SetVisible(true);
    form_.ShowModal();
    SetVisible(false);
    SetCampo("retCod", form_.resposta.retCod);
    SetCampo("retMsg", form_.resposta.retMsg);
    return ui::mrOk;
  }

protected:
  QWidget& Janela() override {
    if (!view_) view_ = std::make_unique<TEnviarDFeView>(form_);
    return view_->Janela();
  }

private:
  TComplementosEnviarDFeQt complementos_;
  emission::TForm_EnviarDFe form_{&complementos_};
  std::unique_ptr<TEnviarDFeView> view_;
};

class TTelaEnviarNotaEletronica : public ui::qt::TTelaQt {
public:
  int ShowModal() override {
    form_.Tag = Tag;
    view_.reset();  // the modal run brings its own view
    SetVisible(true);
    form_.ShowModal();
    SetVisible(false);
    return ui::mrOk;
  }

protected:
  QWidget& Janela() override {
    if (!view_) view_ = std::make_unique<TEnviarNotaEletronicaView>(form_);
    return view_->Janela();
  }

private:
  TComplementosConsoleQt complementos_;
  emission::TForm_EnviarNotaEletronica form_{&complementos_};
  std::unique_ptr<TEnviarNotaEletronicaView> view_;
};

class TTelaEnviarNotaServico : public ui::qt::TTelaQt {
public:
  int ShowModal() override {
    form_.notas_receber = Campo("notas_receber");
    form_.movimento = CampoInteiro("movimento");
    form_.enviardireto = Campo("enviardireto") == "S";
    view_.reset();  // the modal run brings its own view
    SetVisible(true);
    form_.ShowModal();
    SetVisible(false);
    return ui::mrOk;
  }

protected:
  QWidget& Janela() override {
    if (!view_) view_ = std::make_unique<TEnviarNotaServicoView>(form_);
    return view_->Janela();
  }

private:
  TComplementosNotaServicoQt complementos_;
  emission::TForm_EnviarNotaServico form_{rtl::ProgramPath(), &complementos_};
  std::unique_ptr<TEnviarNotaServicoView> view_;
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

}  // namespace

void RegistraTelasMonitor(ui::TRegistroTelas& registro) {
  registro.Registra<TTelaEnviarDFe>("TForm_EnviarDFe");
  registro.Registra<TTelaEnviarNotaEletronica>("TForm_EnviarNotaEletronica");
  registro.Registra<TTelaEnviarNotaServico>("TForm_EnviarNotaServico");
  registro.Registra<TTelaImportadorNotas>("TForm_importadornotas");
  // "TForm_AssistenteVirtual" is registered here by the assistant window's module when it
  // lands, with the same kind of adapter over its view.
}

}  // namespace monitor
