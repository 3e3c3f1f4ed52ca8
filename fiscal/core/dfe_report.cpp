#include "fiscal/core/dfe_report.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

const rtl::TFormatSettings& BrasilDfeReport() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return fs;
}

// Folder part (with its trailing separator) and name of a path; a Windows path's
// backslashes count as separators.
void Separar(const std::string& valor, std::string& pasta, std::string& nome) {
  const std::string p = rtl::NormalizePathDelimiters(valor);
  pasta = rtl::ExtractFilePath(p);
  nome = rtl::ExtractFileName(p);
}

}  // namespace

void TCasasDecimais::SetqCom(int v) { qCom_ = std::clamp(v, 0, 4); }
void TCasasDecimais::SetvUnCom(int v) { vUnCom_ = std::clamp(v, 0, 10); }
void TCasasDecimais::SetAliquota(int v) { aliquota_ = std::clamp(v, 0, 4); }

std::string FormatarNumero(const std::string& mascara, double valor) {
  return rtl::FormatFloat(mascara.empty() ? ",0.00" : mascara, valor, BrasilDfeReport());
}

std::string MascaraPadrao(int casas) {
  if (casas <= 0) return "0";
  return ",0." + std::string(static_cast<std::size_t>(casas), '0');
}

namespace {

std::string Mascarar(const std::string& digitos, const std::string& mascara) {
  // Digits fill the places from the right; places left over print "0".
  std::string out = mascara;
  int d = static_cast<int>(digitos.size()) - 1;
  for (int i = static_cast<int>(out.size()) - 1; i >= 0; --i)
    if (out[static_cast<std::size_t>(i)] == '*')
      out[static_cast<std::size_t>(i)] = d >= 0 ? digitos[static_cast<std::size_t>(d--)] : '0';
  return out;
}

std::string SemZerosEsquerda(const std::string& s) {
  const std::size_t i = s.find_first_not_of('0');
  if (i == std::string::npos) return s.empty() ? s : "0";
  return s.substr(i);
}

}  // namespace

std::string FormatarCNPJ(const std::string& cnpj) {
  std::string v = rtl::OnlyAlphaNum(cnpj);
  v = v.size() >= 14 ? v.substr(0, 14) : std::string(14 - v.size(), '0') + v;
  return v.substr(0, 2) + "." + v.substr(2, 3) + "." + v.substr(5, 3) + "/" + v.substr(8, 4) +
         "-" + v.substr(12, 2);
}

std::string FormatarCPF(const std::string& cpf) {
  std::string v = rtl::OnlyNumber(cpf);
  v = v.size() >= 11 ? v.substr(0, 11) : std::string(11 - v.size(), '0') + v;
  return v.substr(0, 3) + "." + v.substr(3, 3) + "." + v.substr(6, 3) + "-" + v.substr(9, 2);
}

std::string FormatarCNPJouCPF(const std::string& documento) {
  const std::string v = rtl::OnlyAlphaNum(documento);
  if (v.size() == 11) return FormatarCPF(v);
  if (v.size() == 14) return FormatarCNPJ(v);
  return documento;
}

std::string FormatarCEP(int cep) {
  if (cep <= 0) return "";
  const std::string v = rtl::IntToStrZero(cep, 8);
  return v.substr(0, 5) + "-" + v.substr(5, 3);
}

std::string FormatarFone(const std::string& fone) {
  std::string d = rtl::OnlyNumber(fone);
  const bool comZero = !d.empty() && d[0] == '0';
  d = SemZerosEsquerda(d);
  if (d.empty() || d == "0") return "";
  if (d.size() > 12) d = d.substr(0, 2) + SemZerosEsquerda(d.substr(2));
  switch (d.size()) {
    case 9: return Mascarar(d, "*****-****");
    case 10:
      if (comZero && d.substr(1, 2) == "00") return Mascarar(d, "****-***-****");
      return Mascarar(d, "(**)****-****");
    case 11: return Mascarar(d, "(**)*****-****");
    case 12: return Mascarar(d, "+**(**)****-****");
    default:
      return d.size() > 12 ? Mascarar(d, "+**(**)*****-****") : Mascarar(d, "****-****");
  }
}

TRUViDFeReport::TRUViDFeReport() = default;
TRUViDFeReport::~TRUViDFeReport() = default;

void TRUViDFeReport::SetNomeDocumento(const std::string& valor) {
  if (valor == nomeDocumento_) return;
  std::string pasta, nome;
  Separar(rtl::Trim(valor), pasta, nome);
  if (!pasta.empty()) pathPDF_ = rtl::IncludeTrailingPathDelimiter(pasta);
  if (nome.empty()) return;
  if (rtl::ExtractFileExt(nome).empty()) nome += ".pdf";
  nomeDocumento_ = nome;
}

void TRUViDFeReport::SetNumCopias(int valor) {
  if (valor >= 0) numCopias_ = valor;
}

std::string TRUViDFeReport::PathPDF() {
  std::string pasta = rtl::Trim(pathPDF_);
  if (pasta.empty()) pasta = rtl::ProgramPath() + "pdf/";
  if (UsaSeparadorPathPDF) pasta = rtl::IncludeTrailingPathDelimiter(MontarCaminhoPDF(pasta));
  return pasta;
}

void TRUViDFeReport::SetPathPDF(const std::string& valor) {
  if (valor == pathPDF_) return;
  const std::string v = rtl::NormalizePathDelimiters(rtl::Trim(valor));
  std::string pasta = v, nome;
  // A dot in the last component makes it a file name.
  if (rtl::ExtractFileName(v).find('.') != std::string::npos) Separar(v, pasta, nome);
  if (!pasta.empty()) pathPDF_ = rtl::IncludeTrailingPathDelimiter(pasta);
  if (!nome.empty()) SetNomeDocumento(nome);
}

std::string TRUViDFeReport::MontarCaminhoPDF(const std::string& pasta) { return pasta; }

std::string TRUViDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) const {
  const double inteira = std::trunc(dValor);
  if (!(dValor - inteira > 0) && !dForcarDecimais)
    return rtl::FloatToStr(dValor, BrasilDfeReport());
  if (casasDecimais_.Formato == tdetMascara) return FormatarNumero(casasDecimais_.MaskqCom, dValor);
  return FormatarNumero(MascaraPadrao(casasDecimais_.qCom()), dValor);
}

std::string TRUViDFeReport::FormatarValorUnitario(double dValor) const {
  if (casasDecimais_.Formato == tdetMascara)
    return FormatarNumero(casasDecimais_.MaskvUnCom, dValor);
  return FormatarNumero(MascaraPadrao(casasDecimais_.vUnCom()), dValor);
}

std::string TRUViDFeReport::FormatarAliquota(double dValor) const {
  if (casasDecimais_.Formato == tdetMascara)
    return FormatarNumero(casasDecimais_.MaskAliquota, dValor);
  return FormatarNumero(MascaraPadrao(casasDecimais_.Aliquota()), dValor);
}

std::string TRUViDFeReport::EnvolverPalavraComTag(const std::string& texto,
                                                  const std::string& palavra,
                                                  const std::string& tag) const {
  if (palavra.empty()) return texto;
  const std::string fecha = rtl::StringReplace(tag, "<", "</", rtl::rfReplaceAll);
  return rtl::StringReplace(texto, palavra, tag + palavra + fecha, rtl::rfReplaceAll);
}

}  // namespace dfe
