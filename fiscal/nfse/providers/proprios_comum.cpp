#include "fiscal/nfse/providers/proprios_comum.h"

#include <cstdio>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

bool CaractereDeNomeDeTag(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-' || c == '.' || c == ':';
}

// The position of the next tag (start or end, by `fecho`) whose local name is `nome` in any
// letter case, from `de`; `fimTag` after its ">". npos when none.
size_t ProximaTag(const std::string& s, const std::string& nome, bool fecho, size_t de,
                  size_t& fimTag) {
  for (size_t pos = s.find('<', de); pos != std::string::npos; pos = s.find('<', pos + 1)) {
    size_t ini = pos + 1;
    if (fecho != (ini < s.size() && s[ini] == '/')) continue;
    if (fecho) ++ini;
    size_t fim = ini;
    while (fim < s.size() && CaractereDeNomeDeTag(s[fim])) ++fim;
    std::string qual = s.substr(ini, fim - ini);
    const size_t p = qual.rfind(':');
    if (p != std::string::npos) qual = qual.substr(p + 1);
    if (!rtl::SameText(qual, nome)) continue;
    if (fim < s.size() && s[fim] != '>' && s[fim] != '/' && s[fim] != ' ' && s[fim] != '\t' &&
        s[fim] != '\r' && s[fim] != '\n')
      continue;
    fimTag = s.find('>', fim);
    if (fimTag == std::string::npos) return std::string::npos;
    ++fimTag;
    return pos;
  }
  return std::string::npos;
}

}  // namespace

TtpXML TipoPelaRaiz(const dfe::TRUViXmlNode& raiz, std::initializer_list<const char*> rps,
                    std::initializer_list<const char*> nfse, bool fallbackNFSe) {
  const std::string nome = raiz.LocalName();
  for (const char* r : rps)
    if (nome == r) return txmlRPS;
  for (const char* n : nfse)
    if (nome == n) return txmlNFSe;
  return fallbackNFSe ? txmlNFSe : txmlRPS;
}

std::string ConteudoDoElemento(const std::string& xml, const std::string& elemento) {
  size_t inicio = 0;
  const size_t abre = ProximaTag(xml, elemento, false, 0, inicio);
  if (abre == std::string::npos || xml[inicio - 2] == '/') return "";
  size_t fimFecho = 0;
  const size_t fecha = ProximaTag(xml, elemento, true, inicio, fimFecho);
  if (fecha == std::string::npos) return "";
  return xml.substr(inicio, fecha - inicio);
}

std::string LimparRetornoProprio(const std::string& texto, bool entreTags) {
  // Decoded text may carry a bare "&" from the service's own text; escaped again it parses.
  std::string s = rtl::StringReplace(DecodificarEntidadesXml(texto), "&", "&amp;",
                                     rtl::rfReplaceAll);
  s = RemoverDeclaracaoXML(s);
  if (entreTags) s = dfe::RemoverEspacosEntreTags(s);
  return dfe::NormalizarQuebrasLinha(s);
}

std::string ElementoEscapado(const std::string& nome, const std::string& valor) {
  return "<" + nome + ">" + EscaparValorXml(valor) + "</" + nome + ">";
}

std::string LetrasEDigitosMaiusculos(const std::string& texto) {
  std::string s;
  for (const char c : rtl::UpperCase(texto))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) s += c;
  return s;
}

void OcultarCredenciaisDosRps(TNotasFiscais& notas, const std::vector<std::string>& secretos) {
  for (int i = 0; i < notas.Count(); ++i)
    notas.Items(i).XmlRps = OcultarCredenciais(notas.Items(i).XmlRps, secretos);
}

rtl::TDateTime DataHoraBrasil(const std::string& texto) {
  rtl::TDateTime d = 0;
  const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return rtl::TryStrToDateTime(rtl::Trim(texto), d, fs) ? d : 0;
}

std::string ZerosAEsquerda(const std::string& texto, std::size_t n) {
  const std::string t = rtl::Trim(texto);
  return t.size() >= n ? t.substr(0, n) : std::string(n - t.size(), '0') + t;
}

std::string ValorDuasCasas(double valor) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", valor);
  return b;
}

std::string TotalDoLote(double valor) {
  std::string s = ValorDuasCasas(valor);
  const std::size_t p = s.find(".00");
  if (p != std::string::npos) s.erase(p, 3);
  return s;
}

bool ConferirQuantidadeRps(TNFSeWebserviceResponse& r, int quantidade, int maximo) {
  bool ok = true;
  if (quantidade == 0) {
    abrasf::AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
    ok = false;
  }
  if (quantidade > maximo) {
    abrasf::AdicionarErro(r, "X003", "Conjunto de RPS transmitidos (máximo de " +
                                         std::to_string(maximo) +
                                         " RPS) excedido. Quantidade atual: " +
                                         std::to_string(quantidade));
    ok = false;
  }
  return ok;
}

std::string NameSpaceDoIni(const TConfigWebServices& ws, bool homologacao,
                           const std::string& provedor) {
  const std::string ns = rtl::Trim(homologacao ? ws.Homologacao.NameSpace : ws.Producao.NameSpace);
  if (ns.empty())
    throw ERUViNFSeException("Namespace do serviço do provedor " + provedor +
                             " não informado: chave " +
                             (homologacao ? "HomNameSpace" : "ProNameSpace") +
                             " do INI de serviços");
  return ns;
}

}  // namespace nfse
