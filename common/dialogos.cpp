#include "common/dialogos.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/xml_format.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

ui::TDialogRequest PedidoDialogos(const std::string& texto, const std::string& titulo, ui::TMsgDlgType tipo,
                          const ui::TMsgDlgButtons& botoes) {
  ui::TDialogRequest r;
  r.Type = tipo;
  r.Caption = titulo;
  r.Text = texto;
  r.Buttons = botoes;
  return r;
}

}  // namespace

int CaixaMensagem(const std::string& texto, const std::string& titulo, ui::TMsgDlgType tipo,
                  const ui::TMsgDlgButtons& botoes) {
  return ui::Ui().ShowDialog(PedidoDialogos(texto, titulo, tipo, botoes));
}

void MensagemInformacao(const std::string& texto) { CaixaMensagem(texto, "Informação", ui::mtInformation); }
void MensagemFalha(const std::string& texto) { CaixaMensagem(texto, "Importante - Falha", ui::mtError); }
void MensagemAlerta(const std::string& texto) { CaixaMensagem(texto, "Importante - Alerta", ui::mtWarning); }

int MensagemBotoes(const std::string& texto, ui::TMsgDlgType tipo, const ui::TMsgDlgButtons& botoes,
                   const std::vector<std::string>& legendas, const std::optional<ui::TFont>& fonte) {
  ui::TDialogRequest r = PedidoDialogos(texto, "", tipo, botoes);
  r.ButtonCaptions = legendas;
  r.Font = fonte;
  r.CenterOnScreen = true;
  return ui::Ui().ShowDialog(r);
}

int MensagemOpcoes(const std::string& texto, ui::TMsgDlgType tipo, const ui::TMsgDlgButtons& botoes,
                   const std::vector<std::string>& legendas) {
  ui::TDialogRequest r = PedidoDialogos(texto, "", tipo, botoes);
  r.ButtonCaptions = legendas;
  r.CenterOnScreen = false;
  return ui::Ui().ShowDialog(r);
}

void MostraAguarde(const std::string& texto) {
  ui::Ui().ShowWait(texto);
  ui::Ui().ProcessMessages();
}

void FechaAguarde() { ui::Ui().CloseWait(); }

void GravaLogMemo(ui::TMemo& memo, const std::string& texto, bool comData) {
  if (!comData) {
    memo.Add(texto);
    return;
  }
  std::string linha = "[";
  linha += rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now());
  linha += "] ";
  linha += texto;
  memo.Add(linha);
}

void FormataXML(const std::string& xml, ui::TMemo& memo) {
  memo.Clear();
  if (xml.empty()) return;
  try {
    memo.Add(rtl::FormatXmlIndented(xml));
  } catch (const rtl::Exception& e) {
    std::string linha = "Erro ao formatar XML: ";
    linha += e.Message;
    memo.Add(linha);
  }
}

void CentralizaPainel(int larguraCliente, int alturaCliente, ui::TPanelModel& painel,
                      bool visivel) {
  painel.Left = larguraCliente / 2 - painel.Width / 2;
  painel.Top = alturaCliente / 2 - painel.Height / 2;
  painel.Visible = visivel;
  painel.Changed();
}

}  // namespace common
