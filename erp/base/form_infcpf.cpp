#include "erp/base/form_infcpf.h"

#include "common/dialogos.h"
#include "common/texto.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace erp {

namespace {

const char* const kCpfInvalido = "CPF inválido! Favor informar novamente.";
const char* const kCnpjInvalido = "CNPJ inválido! Favor informar novamente.";
const char* const kQuantidade = "Quantidade de números inválidos para CPF. Verifique!";

// 14 characters as "XX.XXX.XXX/XXXX-XX": letters kept, as the alphanumeric CNPJ has them.
std::string FormataCnpjCaracteres(const std::string& c) {
  return c.substr(0, 2) + "." + c.substr(2, 3) + "." + c.substr(5, 3) + "/" + c.substr(8, 4) +
         "-" + c.substr(12, 2);
}

}  // namespace

TForm_Infcpf::TForm_Infcpf() {
  Caption = "Informar CPF / Observação";
  Name = "Form_Infcpf";
}

void TForm_Infcpf::Recusa(const std::string& mensagem) {
  common::CaixaMensagem(mensagem, "", ui::mtCustom);
  if (OnFocaNumero) OnFocaNumero();
}

bool TForm_Infcpf::Verifica(const std::string& limpo, bool confirmando) {
  if (limpo.size() == 11) {
    if (!common::ValidaCPF(limpo)) {
      Recusa(kCpfInvalido);
      return false;
    }
    cpfcnpj = common::FormataCPF(limpo);
    return true;
  }
  if (limpo.size() == 14) {
    if (!common::ValidaCNPJ(limpo)) {
      Recusa(kCnpjInvalido);
      return false;
    }
    cpfcnpj = FormataCnpjCaracteres(limpo);
    return true;
  }
  // Confirming a field left empty (or that held only punctuation) accepts no number.
  if (confirmando && rtl::Trim(cpfcnpj).empty()) return true;
  Recusa(kQuantidade);
  return false;
}

bool TForm_Infcpf::cpfcnpjExit() {
  if (rtl::Trim(cpfcnpj).empty()) return true;
  return Verifica(common::SomenteLetrasNumeros(cpfcnpj), false);
}

bool TForm_Infcpf::Button1Click() {
  if (!cpfcnpj.empty()) cpfcnpj = common::SomenteLetrasNumeros(cpfcnpj);
  return Verifica(cpfcnpj, true);
}

bool TForm_Infcpf::cpfcnpjKeyPressEnter() {
  return !observacaoHabilitada && Button1Click();
}

bool TForm_Infcpf::FormKeyPressEsc() {
  if (!pode_cancelar) return false;
  edtobservacao.clear();
  return true;
}

int TForm_Infcpf::ShowModal() {
  if (OnExibe) return OnExibe(*this);
  for (;;) {
    std::string numero = cpfcnpj;
    if (!ui::Ui().InputQuery(Caption, "CPF / CNPJ:", numero)) {
      cpfcnpj.clear();
      return ui::mrCancel;
    }
    cpfcnpj = numero;
    if (Button1Click()) return ui::mrOk;
  }
}

}  // namespace erp
