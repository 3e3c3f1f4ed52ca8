#include "platform/tef/terminal_tef.h"

#include "platform/rtl/exceptions.h"

namespace tef {

namespace {

TFabricaTerminal& Fabrica() {
  static TFabricaTerminal fabrica;
  return fabrica;
}

}  // namespace

const std::vector<std::string>& Gerenciadores() {
  static const std::vector<std::string> nomes = {
      "Nenhum", "PayGo Web", "CliSiTEF", "Elgin", "Stone AutoTEF", "Aditum", "Scope",
      "Destaxa", "TPag", "Equals", "DirectPin", "TXT", "Auttar"};
  return nomes;
}

TQrCode QrCodeDoParametro(int valor) {
  switch (valor) {
    case 0: return TQrCode::NaoSuportado;
    case 2: return TQrCode::PinPad;
    case 3:
    case 4: return TQrCode::Aplicacao;
    default: return TQrCode::Automatico;
  }
}

std::unique_ptr<ITerminalTef> CriaTerminal(int gerenciador) {
  if (Fabrica()) return Fabrica()(gerenciador);
  const auto& nomes = Gerenciadores();
  const std::string nome = gerenciador >= 0 && gerenciador < static_cast<int>(nomes.size())
                               ? nomes[gerenciador]
                               : std::to_string(gerenciador);
  throw rtl::Exception("Gerenciador TEF " + nome + " não disponível");
}

TFabricaTerminal InstalaFabricaTerminal(TFabricaTerminal fabrica) {
  std::swap(Fabrica(), fabrica);
  return fabrica;
}

}  // namespace tef
