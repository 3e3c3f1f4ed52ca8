#include "fiscal/core/ws_textos.h"

#include "fiscal/core/xml_document.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe::ws {

std::string VersaoComPonto(double versao) {
  return rtl::FloatToStrF(versao, rtl::ffFixed, 18, 2, rtl::TFormatSettings::Invariant());
}

std::string DataHoraLog(rtl::TDateTime dataHora) {
  return dataHora == 0 ? ""
                       : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHora,
                                             rtl::TFormatSettings::Brazil());
}

std::string Linhas(std::initializer_list<std::string> linhas) {
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + kCRLF;
  return texto;
}

namespace {

const TRUViXmlNode* BuscarElemento(const TRUViXmlNode& no, const std::string& nome) {
  if (no.NodeType() != ntElement) return nullptr;
  if (no.LocalName() == nome) return &no;
  for (const TRUViXmlNode& filho : no.Childrens())
    if (const TRUViXmlNode* achado = BuscarElemento(filho, nome)) return achado;
  return nullptr;
}

bool TemElementoFilho(const TRUViXmlNode& no) {
  for (const TRUViXmlNode& filho : no.Childrens())
    if (filho.NodeType() == ntElement) return true;
  return false;
}

size_t InicioElemento(const std::string& xml, const std::string& tag) {
  for (size_t p = xml.find("<" + tag); p != std::string::npos; p = xml.find("<" + tag, p + 1)) {
    const char seguinte = p + tag.size() + 1 < xml.size() ? xml[p + tag.size() + 1] : '\0';
    if (seguinte == '>' || seguinte == ' ' || seguinte == '/') return p;
  }
  return std::string::npos;
}

}  // namespace

std::string ConteudoRetorno(const std::string& xml, std::initializer_list<const char*> nomes) {
  if (rtl::Trim(xml).empty()) return "";
  TRUViXmlDocument doc;
  try {
    doc.LoadFromXml(xml);
  } catch (const rtl::Exception&) {
    // An answer that is not XML carries nothing to read: the caller reports it as such.
    return "";
  }
  if (doc.Root() == nullptr) return "";
  for (const char* nome : nomes) {
    const TRUViXmlNode* elemento = BuscarElemento(*doc.Root(), nome);
    if (elemento == nullptr) continue;
    const std::string conteudo =
        rtl::Trim(TemElementoFilho(*elemento) ? elemento->InnerXml() : elemento->Content());
    if (!conteudo.empty()) return conteudo;
  }
  return "";
}

std::string SemDeclaracao(const std::string& xml) {
  const size_t inicio = xml.find("<?");
  if (inicio == std::string::npos) return xml;
  const size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return xml;
  return xml.substr(0, inicio) + xml.substr(fim + 2);
}

bool DeclaraUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  const size_t encoding = inicio.find("encoding");
  return encoding != std::string::npos && inicio.find("utf-8", encoding) != std::string::npos;
}

std::string ConteudoElemento(const std::string& xml, const std::string& tag) {
  const size_t inicio = InicioElemento(xml, tag);
  if (inicio == std::string::npos) return "";
  const size_t fimAbertura = xml.find('>', inicio);
  if (fimAbertura == std::string::npos) return "";
  const size_t fechamento = xml.find("</" + tag + ">", fimAbertura);
  if (fechamento == std::string::npos) return "";
  return xml.substr(fimAbertura + 1, fechamento - fimAbertura - 1);
}

std::string ElementoComTags(const std::string& xml, const std::string& tag) {
  const size_t inicio = InicioElemento(xml, tag);
  if (inicio == std::string::npos) return "";
  const std::string fim = "</" + tag + ">";
  const size_t fechamento = xml.find(fim, inicio);
  if (fechamento == std::string::npos) return "";
  return xml.substr(inicio, fechamento + fim.size() - inicio);
}

std::string PrimeiroAtributo(const std::string& xml, const std::string& atributo) {
  const std::string marca = " " + atributo + "=\"";
  const size_t inicio = xml.find(marca);
  if (inicio == std::string::npos) return "";
  const size_t de = inicio + marca.size();
  const size_t fim = xml.find('"', de);
  return fim == std::string::npos ? "" : xml.substr(de, fim - de);
}

std::string NomeSeguro(const std::string& texto) { return rtl::OnlyAlphaNum(texto); }

std::string GZipFixo(const std::string& texto) {
  std::string gz = rtl::GZipCompress(texto);
  if (gz.size() >= 10) {
    gz[3] = '\0';
    gz[4] = gz[5] = gz[6] = gz[7] = '\0';
    gz[8] = '\0';
    gz[9] = '\xFF';
  }
  return gz;
}

}  // namespace dfe::ws
