#include "fiscal/sat/cfe.h"

#include <cmath>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/leitor_arvore.h"
#include "fiscal/core/xml_entrada.h"
#include "fiscal/sat/cfe_r.h"
#include "fiscal/sat/cfe_r_internal.h"
#include "fiscal/sat/cfe_w.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace sat {

// --- TMomentoEmissao -------------------------------------------------------------------------

TDateTime TMomentoEmissao::dEmi() const { return std::trunc(momento_); }
TDateTime TMomentoEmissao::hEmi() const { return momento_ - std::trunc(momento_); }
void TMomentoEmissao::SetdEmi(TDateTime data) { momento_ = std::trunc(data) + hEmi(); }
void TMomentoEmissao::SethEmi(TDateTime hora) { momento_ = dEmi() + (hora - std::trunc(hora)); }

// --- Tide ------------------------------------------------------------------------------------

void Tide::Clear() {
  cUF = modelo = nserieSAT = numeroCaixa = 0;
  tpAmb = dfe::taHomologacao;
  CNPJ.clear();
  signAC.clear();
  ClearSessao();
}

void Tide::ClearSessao() {
  cNF = nCFe = cDV = 0;
  SetMomento(0);
  assinaturaQRCODE.clear();
}

// --- TCFe ------------------------------------------------------------------------------------

TCFe::TCFe() { Clear(); }
TCFe::~TCFe() = default;

void TCFe::Clear() {
  infCFe.Clear();
  ide.Clear();
  Emit.Clear();
  ClearSessao();
}

void TCFe::ClearSessao() {
  xmlOriginal_.clear();
  NomeArquivo.clear();
  ide.ClearSessao();
  Dest.Clear();
  Entrega.Clear();
  Total.Clear();
  Det.Clear();
  Pagto.Clear();
  InfAdic.Clear();
  obsFisco.Clear();
  signature.Clear();
}

std::string TCFe::AsXMLString() {
  if (!xmlOriginal_.empty()) return xmlOriginal_;
  return GerarXML(false);
}

std::string TCFe::GerarXML(bool apenasTagsAplicacao) {
  TCFeW w(*this);
  w.Gerador().Opcoes().RetirarAcentos = RetirarAcentos;
  w.Gerador().Opcoes().RetirarEspacos = RetirarEspacos;
  w.Gerador().Opcoes().IdentarXML = IdentarXML;
  w.Gerador().Opcoes().TamanhoIdentacao = TamanhoIdentacao;
  w.Opcoes().AjustarTagNro = AjustarTagNro;
  w.GerarXml(apenasTagsAplicacao);
  // The declaration says UTF-8, so the bytes must be: text that came in another code page
  // is converted here.
  std::string xml = TextoUTF8(w.Gerador().ArquivoFormatoXML());
  if (!DeclaraUTF8(xml))
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + RemoverDeclaracaoXML(xml);
  xmlOriginal_ = std::move(xml);
  return xmlOriginal_;
}

void TCFe::SetXMLString(const std::string& valor) {
  TCFeR r(*this);
  r.Leitor().SetArquivo(TextoDeDocumento(valor));
  detail::LerRestaurandoEmFalha(xmlOriginal_, NomeArquivo, [&] { r.LerXml(); });
  xmlOriginal_ = valor;
}

bool TCFe::LoadFromFile(const std::string& arquivo) {
  const std::string texto = LerArquivoDocumento(arquivo);
  SetXMLString(texto);
  NomeArquivo = arquivo;
  return true;
}

bool TCFe::SaveToFile(const std::string& arquivo) {
  rtl::WriteFileBytes(arquivo, AsXMLString());
  NomeArquivo = arquivo;
  return true;
}

// --- Shared text helpers ---------------------------------------------------------------------

std::string TextoUTF8(const std::string& texto) {
  if (rtl::IsValidUTF8(texto)) return texto;
  std::string r;
  r.reserve(texto.size() + 16);
  for (std::size_t i = 0; i < texto.size();) {
    const unsigned char b = static_cast<unsigned char>(texto[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3
                                                             : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n > 0 && i + n <= texto.size() && rtl::IsValidUTF8(std::string_view(texto).substr(i, n))) {
      r.append(texto, i, n);
      i += n;
    } else {
      r += rtl::Cp1252ToUtf8(texto.substr(i, 1));
      ++i;
    }
  }
  return r;
}

bool DeclaraUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  return inicio.find("encoding=\"utf-8\"") != std::string::npos ||
         inicio.find("encoding='utf-8'") != std::string::npos;
}

std::string RemoverDeclaracaoXML(const std::string& xml) {
  const std::size_t inicio = xml.find("<?xml");
  if (inicio == std::string::npos || !rtl::Trim(xml.substr(0, inicio)).empty()) return xml;
  const std::size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return xml;
  return xml.substr(0, inicio) + xml.substr(fim + 2);
}

std::string TextoParaLeitura(const std::string& xml) {
  std::string texto = rtl::DecodeAnsiFallback(xml);
  if (DeclaraUTF8(texto)) texto = RemoverDeclaracaoXML(texto);
  return texto;
}

namespace {

std::string_view SemMarcaDeOrdem(std::string_view texto) {
  if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
  return texto;
}

std::string LinhasJuntas(std::string_view bytes) {
  rtl::TStringList linhas;
  linhas.SetText(rtl::DecodeAnsiFallback(SemMarcaDeOrdem(bytes)));
  std::string texto;
  texto.reserve(bytes.size() + 2);
  for (int i = 0; i < linhas.Count(); ++i) {
    if (i > 0) texto += "\r\n";
    texto += linhas[i];
  }
  return texto;
}

}  // namespace

std::string TextoDeDocumento(const std::string& xml) {
  dfe::VerificarTextoXmlDeEntrada(xml);
  const std::string_view texto = SemMarcaDeOrdem(xml);
  if (!rtl::IsValidUTF8(texto)) return TextoParaLeitura(std::string(texto));
  // UTF-8 reads as it stands (as TextoParaLeitura reads it), copied once without the
  // declaration that names it.
  if (!DeclaraUTF8(std::string(texto.substr(0, 50)))) return std::string(texto);
  const std::size_t inicio = texto.find("<?xml");
  const std::size_t fim = inicio == std::string_view::npos ? inicio : texto.find("?>", inicio);
  if (fim == std::string_view::npos || !rtl::TrimView(texto.substr(0, inicio)).empty())
    return std::string(texto);
  std::string semDeclaracao;
  semDeclaracao.reserve(texto.size() - (fim + 2 - inicio));
  semDeclaracao.append(texto.substr(0, inicio)).append(texto.substr(fim + 2));
  return semDeclaracao;
}

std::string LerArquivoTexto(const std::string& arquivo) {
  return LinhasJuntas(rtl::ReadFileBytes(arquivo));
}

std::string LerArquivoDocumento(const std::string& arquivo) {
  // A file past the limit is never read into memory.
  const std::string bytes = dfe::BytesXmlDoArquivo(arquivo);
  dfe::VerificarTextoXmlDeEntrada(bytes);
  return LinhasJuntas(bytes);
}

std::string EscaparAtributo(const std::string& valor) {
  std::string r;
  r.reserve(valor.size());
  for (char c : valor) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

bool DeveGerarAssinatura(dfe::TRUViTagAssinatura regra, const std::string& digestValue,
                         const std::string& signatureValue, const std::string& certificado) {
  switch (regra) {
    case dfe::taNunca: return false;
    case dfe::taSempre: return true;
    case dfe::taSomenteSeAssinada:
      return !digestValue.empty() && !signatureValue.empty() && !certificado.empty();
    case dfe::taSomenteParaNaoAssinada:
      return digestValue.empty() && signatureValue.empty() && certificado.empty();
  }
  return false;
}

}  // namespace sat
