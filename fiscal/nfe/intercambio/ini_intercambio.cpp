#include "fiscal/nfe/intercambio/ini_intercambio.h"

#include <cstddef>
#include <limits>
#include <string_view>

#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "fiscal/nfe/notas_fiscais_owner.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfe::intercambio {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

// The value of the first name of the chain that the section holds, `padrao` when none.
std::string TextoDaCadeia(const rtl::TMemIniFile& ini, const std::string& secao,
                          std::initializer_list<const char*> chaves, const std::string& padrao) {
  for (const char* chave : chaves)
    if (const std::string* valor = ini.FindValue(secao, chave)) return *valor;
  return padrao;
}

std::string SemEscapes(std::string_view s) {
  return s.find("\\x") == std::string_view::npos ? std::string(s)
                                                  : TrocarEscapesHex(std::string(s));
}

}  // namespace

const rtl::TFormatSettings& Regional() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return fs;
}

std::string Numerada(const std::string& nome, int n, int digitos) {
  return nome + rtl::IntToStrZero(n, digitos);
}

std::string NomeDoisIndices(const std::string& palavra, int idx1, int idx2) {
  if (idx1 == -1) return palavra;
  if (idx2 == -1) return Numerada(palavra, idx1, 3);
  return Numerada(palavra, idx1, 2) + rtl::IntToStrZero(idx2, 3);
}

std::string NomeUmIndice(const std::string& palavra, int idx) {
  return idx == -1 ? palavra : Numerada(palavra, idx, 3);
}

void ExigirNumeracao(int quantidade, int digitos, const std::string& grupo) {
  const int maximo = digitos == 1 ? 9 : digitos == 2 ? 99 : 999;
  if (quantidade > maximo)
    throw ERUViNFeException("NFe Inconsistente para gerar INI. " + grupo + " com mais de " +
                            rtl::IntToStr(maximo) + " itens.");
}

void CarregarIni(const std::string& argumento, rtl::TMemIniFile& ini) {
  std::string texto;
  if (PareceIni(argumento)) {
    texto = rtl::DecodeAnsiFallback(argumento);
  } else {
    if (!PodeSerArquivo(argumento)) throw rtl::Exception("String INI informada não é válida.");
    if (!rtl::FileExists(argumento))
      throw rtl::Exception("Arquivo: " + argumento + " não encontrado.");
    texto = LerArquivoTexto(argumento);
  }
  ini.Clear();
  std::string secao;
  bool emSecao = false;
  const std::string_view todo(texto);
  std::size_t inicio = 0;
  while (inicio <= todo.size()) {
    std::size_t fim = inicio;
    while (fim < todo.size() && todo[fim] != '\r' && todo[fim] != '\n') ++fim;
    const std::string_view linha = rtl::TrimView(todo.substr(inicio, fim - inicio));
    inicio = fim + (todo.compare(fim, 2, "\r\n") == 0 ? 2 : 1);
    if (linha.empty() || linha[0] == ';') continue;
    if (linha[0] == '[' && linha.back() == ']') {
      secao = SemEscapes(rtl::TrimView(linha.substr(1, linha.size() - 2)));
      emSecao = true;
      continue;
    }
    const std::size_t igual = linha.find('=');
    if (!emSecao || igual == std::string_view::npos) continue;
    // Writing again replaces the value in place: the later line of a key counts.
    ini.WriteString(secao, SemEscapes(rtl::TrimView(linha.substr(0, igual))),
                    SemEscapes(rtl::TrimView(linha.substr(igual + 1))));
  }
}

std::string TextoIni(const rtl::TMemIniFile& ini) {
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto;
  for (const std::string& linha : linhas) {
    // GetStrings ends each section with an empty line; no other line is empty.
    if (linha.empty()) continue;
    texto += linha;
    texto += "\r\n";
  }
  return texto;
}

bool TryLerInteiro(const std::string& texto, int64_t& valor) {
  if (texto.size() > 2 && texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X')) {
    uint64_t v = 0;
    for (std::size_t i = 2; i < texto.size(); ++i) {
      const int h = ValorHex(texto[i]);
      if (h < 0 || v > (std::numeric_limits<uint64_t>::max() >> 4)) return false;
      v = v << 4 | static_cast<uint64_t>(h);
    }
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    valor = static_cast<int64_t>(v);
    return true;
  }
  // The runtime's own reading also takes "$" for hexadecimal, which this rule does not.
  if (texto.empty() || texto[0] == '$' || texto[0] == ' ') return false;
  return rtl::TryStrToInt64(texto, valor);
}

rtl::TDateTime LerDataIni(const std::string& texto) {
  std::string s = rtl::Trim(texto);
  if (s.empty() || s == "0") return 0;
  if (s.back() == 'Z' || s.back() == 'z') {
    s.pop_back();
  } else if (s.size() >= 6) {
    const std::string_view fuso = std::string_view(s).substr(s.size() - 6);
    if ((fuso[0] == '+' || fuso[0] == '-') && Digito(fuso[1]) && Digito(fuso[2]) &&
        fuso[3] == ':' && Digito(fuso[4]) && Digito(fuso[5]))
      s.resize(s.size() - 6);
  }
  for (char& c : s)
    if (c == '.' || c == '-' || c == '/') c = Regional().DateSeparator;
  rtl::TDateTime data = 0;
  if (!rtl::TryStrToDateTime(rtl::Trim(s), data, Regional()))
    throw rtl::EConvertError("'" + texto + "' is not a valid date and time");
  return data;
}

std::string TextoReal(double valor) { return rtl::FloatToStr(valor, Regional()); }
std::string TextoValor(rtl::Currency valor) { return rtl::CurrToStr(valor, Regional()); }
std::string TextoData(rtl::TDateTime valor) { return rtl::DateToStr(valor, Regional()); }
std::string TextoDataHora(rtl::TDateTime valor) { return rtl::DateTimeToStr(valor, Regional()); }

// ---- TLeitorIni ------------------------------------------------------------------------------

bool TLeitorIni::Existe(const std::string& secao) const { return ini_.SectionExists(secao); }

std::string TLeitorIni::Secao(const std::string& primeira, const std::string& segunda) const {
  return Existe(primeira) ? primeira : segunda;
}

std::string TLeitorIni::Ler(const std::string& secao, const char* chave,
                            const std::string& padrao) const {
  return ini_.ReadString(secao, chave, padrao);
}

std::string TLeitorIni::Texto(const std::string& secao, std::initializer_list<const char*> chaves,
                              const std::string& padrao) const {
  return TextoDaCadeia(ini_, secao, chaves, padrao);
}

int64_t TLeitorIni::Inteiro(const std::string& secao, std::initializer_list<const char*> chaves,
                            int64_t padrao) const {
  // The first name whose text is an integer counts.
  for (const char* chave : chaves) {
    const std::string* texto = ini_.FindValue(secao, chave);
    int64_t lido = 0;
    if (texto && TryLerInteiro(*texto, lido)) return lido;
  }
  return padrao;
}

rtl::Currency TLeitorIni::Valor(const std::string& secao,
                                std::initializer_list<const char*> chaves,
                                rtl::Currency padrao) const {
  rtl::Currency valor = padrao;
  TryLerMoeda(TextoDaCadeia(ini_, secao, chaves, std::string()), valor);
  return valor;
}

double TLeitorIni::Real(const std::string& secao, std::initializer_list<const char*> chaves,
                        double padrao) const {
  double valor = padrao;
  TryLerNumero(TextoDaCadeia(ini_, secao, chaves, std::string()), valor);
  return valor;
}

double TLeitorIni::RealRegional(const std::string& secao, const char* chave) const {
  double valor = 0;
  return rtl::TryStrToFloat(Ler(secao, chave), valor, Regional()) ? valor : 0;
}

rtl::TDateTime TLeitorIni::Data(const std::string& secao,
                                std::initializer_list<const char*> chaves,
                                const char* padrao) const {
  const std::string texto = TextoDaCadeia(ini_, secao, chaves, padrao);
  try {
    return LerDataIni(texto);
  } catch (const rtl::EConvertError& e) {
    throw rtl::EConvertError(std::string(e.what()) + " (seção [" + secao + "], chave " +
                             *chaves.begin() + ")");
  }
}

bool TLeitorIni::Preenchido(const std::string& secao, const char* chave) const {
  const std::string valor = Ler(secao, chave, kFim);
  return !valor.empty() && valor != kFim;
}

// ---- TEscritorIni ----------------------------------------------------------------------------

void TEscritorIni::Texto(const std::string& secao, const char* chave,
                         const std::string& valor) const {
  ini_.WriteString(secao, chave, EscaparHex(valor));
}

void TEscritorIni::Inteiro(const std::string& secao, const char* chave, int64_t valor) const {
  ini_.WriteString(secao, chave, rtl::IntToStr(valor));
}

void TEscritorIni::Valor(const std::string& secao, const char* chave, rtl::Currency valor) const {
  ini_.WriteString(secao, chave, TextoValor(valor));
}

void TEscritorIni::Real(const std::string& secao, const char* chave, double valor) const {
  ini_.WriteString(secao, chave, TextoReal(valor));
}

void TEscritorIni::Data(const std::string& secao, const char* chave, rtl::TDateTime valor) const {
  ini_.WriteString(secao, chave, TextoData(valor));
}

void TEscritorIni::DataHora(const std::string& secao, const char* chave,
                            rtl::TDateTime valor) const {
  ini_.WriteString(secao, chave, TextoDataHora(valor));
}

}  // namespace nfe::intercambio
