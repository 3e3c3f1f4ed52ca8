// Helpers of the text-based writer and reader (gerador.h, leitor.h): IBGE state codes, the
// escaping text cleaning of the legacy writer, zero-padded integers, the machine's UTC offset
// text and the time-zone setting that decides the offset written after local date-times.
// Everything here is stateless except TTimeZoneConf and TFusoLido, plain values owned by their
// holder
// (one per configuration; there is no process-wide instance: the owner passes it along).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace dfe {

// The two-letter state of an IBGE state code (90 and 91 are DF); "" for any other number.
std::string ObterUFPorCodigo(int codigo);

// The text cleaned for the content of a legacy field, in this order: accents removed (when
// retirarAcentos), the five XML characters escaped ("&" first, the apostrophe as "&#39;"),
// double blanks collapsed (when retirarEspacos), line breaks turned into quebraLinha (when
// substituirQuebras: CR LF and CR become LF, then each LF becomes quebraLinha), both ends
// trimmed.
std::string PrepararTextoXmlEscapado(bool retirarEspacos, const std::string& texto,
                                     bool retirarAcentos, const std::string& quebraLinha,
                                     bool substituirQuebras);

template <class T>
T IfThenVariant(bool condicao, const T& seVerdadeiro, const T& seFalso) {
  return condicao ? seVerdadeiro : seFalso;
}

// The decimal digits of valor left-padded with "0" to largura characters; a longer text
// keeps its rightmost largura characters.
std::string FormatarInteiroComZeros(int64_t valor, int largura);

// 1-based position of subStr in s searching from offset; 0 when absent.
int PosDesde(const std::string& subStr, const std::string& s, int offset = 1);

// The machine's current UTC offset as "-03:00" (sign, hours, colon, minutes; "+00:00" at UTC).
std::string FusoHorarioSistema();

enum TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// The mode and the offset text of the dates written in documents. Outside tzManual the text
// is always empty; in tzManual it is never empty (an empty one becomes FusoHorarioSistema()).
// Not thread-safe; copy it to hand it to another thread.
class TTimeZoneConf {
public:
  TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
  const std::string& TimeZoneStr() const { return timeZoneStr_; }

  // Leaving tzManual empties the text; entering it with an empty text takes the machine's
  // offset.
  void SetModoDeteccao(TTimeZoneModoDeteccao modo);
  // Ignored outside tzManual. In tzManual a blank value takes the machine's offset; any other
  // value must be "+hh:mm" or "-hh:mm" with hours -11..14 and minutes 0..59, otherwise
  // rtl::Exception with the first failed check's message ("Tamanho de TimeZone deve ser 6.
  // Ex: -03:00", ...) and the text stays as it was.
  void SetTimeZoneStr(const std::string& valor);

  void Assign(const TTimeZoneConf& origem) { *this = origem; }

private:
  TTimeZoneModoDeteccao modo_ = tzSistema;
  std::string timeZoneStr_;
};

// The UTC offset ("-03:00") a date-time carried when a document was read, kept beside the
// value so that writing the value back states the instant that was read, whatever rule the
// time-zone setting would apply to that date today. It holds only while the value is the
// one read: a value set since then gets the configured offset again.
struct TFusoLido {
  double valor = 0;  // the TDateTime read
  std::string fuso;  // "" when the text had none

  void Guardar(double lido, std::string offset) {
    valor = lido;
    fuso = std::move(offset);
  }
  // `fuso` while `atual` is still the value read, "" otherwise.
  std::string Para(double atual) const { return atual == valor ? fuso : std::string(); }
};

}  // namespace dfe
