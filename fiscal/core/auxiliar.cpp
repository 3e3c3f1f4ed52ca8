#include "fiscal/core/auxiliar.h"

#include "platform/brasil/ufs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

std::string ReplaceAll(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

}  // namespace

std::string ObterUFPorCodigo(int codigo) {
  // 90 and 91 (special regimes) belong to DF.
  return codigo == 90 || codigo == 91 ? "DF" : brasil::UFDoCodigo(codigo);
}

std::string PrepararTextoXmlEscapado(bool retirarEspacos, const std::string& texto,
                                     bool retirarAcentos, const std::string& quebraLinha,
                                     bool substituirQuebras) {
  std::string s = retirarAcentos ? rtl::RemoveAccents(texto) : texto;
  s = ReplaceAll(s, "&", "&amp;");
  s = ReplaceAll(s, "<", "&lt;");
  s = ReplaceAll(s, ">", "&gt;");
  s = ReplaceAll(s, "\"", "&quot;");
  s = ReplaceAll(s, "'", "&#39;");
  if (retirarEspacos)
    while (s.find("  ") != std::string::npos) s = ReplaceAll(s, "  ", " ");
  if (substituirQuebras) s = rtl::ChangeLineBreak(s, quebraLinha);
  return rtl::Trim(s);
}

std::string FormatarInteiroComZeros(int64_t valor, int largura) {
  const std::string digitos = rtl::IntToStr(valor);
  if (static_cast<int>(digitos.size()) > largura) return rtl::RightStr(digitos, largura);
  return rtl::PadLeft(digitos, largura, '0');
}

int PosDesde(const std::string& subStr, const std::string& s, int offset) {
  return rtl::Pos(subStr, s, offset);
}

std::string FusoHorarioSistema() {
  const rtl::TDateTime agora = rtl::Now();
  // The ISO text ends with the offset written as "+hh:mm" / "-hh:mm".
  return rtl::RightStr(rtl::DateTimeToISO8601(agora, rtl::LocalUTCOffsetMinutes(agora)), 6);
}

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo) {
  if (modo == modo_) return;
  modo_ = modo;
  if (modo_ != tzManual)
    timeZoneStr_.clear();
  else if (timeZoneStr_.empty())
    timeZoneStr_ = FusoHorarioSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& valor) {
  if (valor == timeZoneStr_) return;
  if (modo_ != tzManual) {
    timeZoneStr_.clear();
    return;
  }
  if (rtl::Trim(valor).empty()) {
    timeZoneStr_ = FusoHorarioSistema();
    return;
  }
  if (valor.size() != 6) throw rtl::Exception("Tamanho de TimeZone deve ser 6. Ex: -03:00");
  if (valor[0] != '+' && valor[0] != '-')
    throw rtl::Exception("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
  if (valor[3] != ':') throw rtl::Exception("Quarto caractere deve ser \":\". Ex: -03:00");
  int hora = 0;
  if (!rtl::TryStrToInt(valor.substr(1, 2), hora) || hora < -11 || hora > 14)
    throw rtl::Exception("Hora deve estar entre -11 a +14. Ex: -03:00");
  int minuto = 0;
  if (!rtl::TryStrToInt(valor.substr(4, 2), minuto) || minuto < 0 || minuto > 59)
    throw rtl::Exception("Minuto deve estar entre 0 a 59. Ex: -03:00");
  timeZoneStr_ = valor;
}

}  // namespace dfe
