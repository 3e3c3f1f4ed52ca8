#include "fiscal/cte/proc_cte.h"

#include <string_view>
#include <variant>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

constexpr std::string_view kPrefixoId = "CTe";

// The five XML characters escaped and both ends trimmed, as the legacy writer's fields.
std::string Escapar(const std::string& texto) {
  return dfe::PrepararTextoXmlEscapado(false, texto, false, "", false);
}

std::string Elemento(const std::string& tag, const std::string& conteudoEscapado) {
  return "<" + tag + ">" + conteudoEscapado + "</" + tag + ">";
}

bool EhElemento(const dfe::TRUViXmlNode& no) { return no.NodeType() == dfe::ntElement; }

// The first element named `nome` (local name) at or below `no`, in document order, and its
// parent; null when there is none.
const dfe::TRUViXmlNode* Procurar(const dfe::TRUViXmlNode& no, const std::string& nome,
                                  const dfe::TRUViXmlNode** pai = nullptr) {
  for (const dfe::TRUViXmlNode& filho : no.Childrens()) {
    if (!EhElemento(filho)) continue;
    if (filho.LocalName() == nome) {
      if (pai != nullptr) *pai = &no;
      return &filho;
    }
    if (const dfe::TRUViXmlNode* achado = Procurar(filho, nome, pai)) return achado;
  }
  return nullptr;
}

std::string ConteudoDe(const dfe::TRUViXmlNode* no, const std::string& nome) {
  if (no == nullptr) return "";
  const dfe::TRUViXmlNode* filho = Procurar(*no, nome);
  return filho ? filho->Content() : "";
}

// The key of the first Id attribute beginning with "CTe", in document order; "" when none.
std::string ChaveDoDocumento(const dfe::TRUViXmlNode& no) {
  if (const dfe::TRUViXmlAttribute* id = no.Attributes().Items("Id")) {
    const std::string valor = rtl::Trim(id->Content());
    if (valor.starts_with(kPrefixoId)) return valor.substr(kPrefixoId.size());
  }
  for (const dfe::TRUViXmlNode& filho : no.Childrens()) {
    if (!EhElemento(filho)) continue;
    const std::string chave = ChaveDoDocumento(filho);
    if (!chave.empty()) return chave;
  }
  return "";
}

// An element that carries the CT-e namespace on its own: unprefixed and declaring it as its
// default namespace, so its serialisation stands alone. Elements of other namespaces that
// happen to share the name (and any text that merely looks like the element) do not count.
bool DocumentoCTe(const dfe::TRUViXmlNode& no, const std::string& tag, std::string& xml) {
  if (no.LocalName() != tag) return false;
  bool declara = false;
  for (const dfe::TRUViXmlNamespace& ns : no.Namespaces())
    declara = declara || (ns.Prefixo().empty() && ns.Content() == kNamespaceCTe);
  if (!declara) return false;
  std::string texto = no.OuterXml();
  const char depois = texto.size() > tag.size() + 1 ? texto[tag.size() + 1] : '\0';
  if (!texto.starts_with("<" + tag) || (depois != ' ' && depois != '>' && depois != '/'))
    return false;
  xml = std::move(texto);
  return true;
}

// The serialisation of the first CT-e document element named `tag` at or below `no`.
std::string ElementoDoDocumento(const dfe::TRUViXmlNode& no, const std::string& tag) {
  std::string xml;
  if (DocumentoCTe(no, tag, xml)) return xml;
  for (const dfe::TRUViXmlNode& filho : no.Childrens()) {
    if (!EhElemento(filho)) continue;
    xml = ElementoDoDocumento(filho, tag);
    if (!xml.empty()) return xml;
  }
  return "";
}

// A text field of the reader's current group.
std::string LerTexto(dfe::TLeitor& leitor, const char* tag) {
  return std::get<std::string>(leitor.rCampo(dfe::tcStr, tag));
}

}  // namespace

TProcCTe::TProcCTe() : gerador_(std::make_unique<dfe::TGerador>()) {}

TProcCTe::~TProcCTe() = default;

TProcCTe::TProcCTe(const TProcCTe& origem) : gerador_(std::make_unique<dfe::TGerador>()) {
  Copiar(origem);
}

TProcCTe& TProcCTe::operator=(const TProcCTe& origem) {
  if (this != &origem) Copiar(origem);
  return *this;
}

void TProcCTe::Copiar(const TProcCTe& origem) {
  PathCTe = origem.PathCTe;
  PathRetConsReciCTe = origem.PathRetConsReciCTe;
  PathRetConsSitCTe = origem.PathRetConsSitCTe;
  tpAmb = origem.tpAmb;
  verAplic = origem.verAplic;
  chCTe = origem.chCTe;
  dhRecbto = origem.dhRecbto;
  dhRecbtoFuso = origem.dhRecbtoFuso;
  nProt = origem.nProt;
  digVal = origem.digVal;
  cStat = origem.cStat;
  xMotivo = origem.xMotivo;
  Id = origem.Id;
  Versao = origem.Versao;
  cMsg = origem.cMsg;
  xMsg = origem.xMsg;
  XML_CTe = origem.XML_CTe;
  XML_prot = origem.XML_prot;
  gerador_->Opcoes() = origem.gerador_->Opcoes();
  gerador_->SetArquivoFormatoXML(origem.gerador_->ArquivoFormatoXML());
  gerador_->ListaDeAlertas().Assign(origem.gerador_->ListaDeAlertas());
}

void TProcCTe::Alertar(const std::string& id, const std::string& tag,
                       const std::string& descricao, const std::string& mensagem) {
  gerador_->wAlerta(id, tag, mensagem, descricao);
}

bool TProcCTe::GerarXML() {
  rtl::TStringList& alertas = gerador_->ListaDeAlertas();
  alertas.Clear();

  if (XML_CTe.empty() && XML_prot.empty()) MontarTextos();
  if (alertas.Count() > 0) return false;

  if (XML_CTe.empty()) {
    Alertar("XR01", "CTe", "CTe", "Nenhum valor informado");
    return false;
  }
  if (XML_prot.empty()) {
    Alertar("XR01", "protCTe", "Protocolo do CTe", "Nenhum valor informado");
    return false;
  }

  dfe::TRUViXmlDocument documento;
  try {
    documento.LoadFromXml(XML_CTe);
  } catch (const dfe::ERUViXmlException& e) {
    Alertar("XR02", "CTe", "CTe", "XML inválido: " + e.Message);
    return false;
  }
  const dfe::TRUViXmlNode& raiz = *documento.Root();
  chCTe = ChaveDoDocumento(raiz);
  const int modelo = rtl::StrToIntDef(dfe::ModeloDaChave(chCTe), 57);

  std::string grupo, elemento;
  switch (modelo) {
    case 64:
      grupo = "GTVeProc";
      elemento = ElementoDoDocumento(raiz, "GTVe");
      break;
    case 67:
      grupo = "cteOSProc";
      elemento = ElementoDoDocumento(raiz, "CTeOS");
      break;
    default:
      grupo = "cteProc";
      elemento = ElementoDoDocumento(raiz, "CTe");
      if (elemento.empty()) {
        grupo = "cteSimpProc";
        elemento = ElementoDoDocumento(raiz, "CTeSimp");
      }
      break;
  }
  if (elemento.empty()) {
    Alertar("XR03", "CTe", "CTe", "Elemento do documento não encontrado");
    return false;
  }

  std::string saida = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  saida.reserve(saida.size() + elemento.size() + XML_prot.size() + 128);
  saida += "<" + grupo + " versao=\"" + Escapar(Versao) + "\" xmlns=\"" + kNamespaceCTe + "\">";
  saida += elemento;
  saida += XML_prot;
  saida += "</" + grupo + ">";
  gerador_->SetArquivoFormatoXML(std::move(saida));
  return true;
}

void TProcCTe::MontarTextos() {
  std::string documento;
  if (rtl::FileExists(PathCTe)) {
    try {
      documento = rtl::ReadFileBytes(PathCTe);
    } catch (const rtl::EInOutError& e) {
      Alertar("XR04", "CTe", "CTe", "Arquivo não pôde ser lido: " + e.Message);
    }
  } else {
    Alertar("XR04", "CTe", "CTe", "Arquivo não encontrado");
  }

  if (!documento.empty()) {
    dfe::TRUViXmlDocument doc;
    try {
      doc.LoadFromXml(documento);
      chCTe = ChaveDoDocumento(*doc.Root());
    } catch (const dfe::ERUViXmlException& e) {
      Alertar("XR02", "CTe", "CTe", "XML inválido: " + e.Message);
      chCTe.clear();
    }
  } else {
    chCTe.clear();
  }
  if (rtl::Trim(chCTe).empty())
    Alertar("XR01", "ID/CTe", "Numero da chave do CTe", "Nenhum valor informado");

  const bool porRecibo = !PathRetConsReciCTe.empty();
  const bool porSituacao = !PathRetConsSitCTe.empty();
  std::string protocolo;
  if (porRecibo && porSituacao) {
    Alertar("XR07", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO",
            "Informe apenas um arquivo de retorno");
  } else if (porRecibo) {
    protocolo = ProtocoloPorRecibo();
  } else if (porSituacao) {
    protocolo = ProtocoloPorSituacao();
  } else if (!chCTe.empty()) {
    protocolo = ProtocoloPorCampos();
  } else {
    Alertar("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
  }

  XML_CTe = std::move(documento);
  XML_prot = std::move(protocolo);
}

std::string TProcCTe::ProtocoloPorRecibo() {
  if (!rtl::FileExists(PathRetConsReciCTe)) {
    Alertar("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
    return "";
  }
  dfe::TLeitor leitor;
  try {
    leitor.CarregarArquivo(PathRetConsReciCTe);
  } catch (const rtl::EInOutError& e) {
    Alertar("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não pôde ser lido: " + e.Message);
    return "";
  }
  rtl::TStringList& alertas = gerador_->ListaDeAlertas();
  const int antes = alertas.Count();
  // One protCTe per CT-e of the batch: only the one of this key, and with a protocol
  // number, is this document's protocol.
  for (int item = 1;; ++item) {
    const std::string grupo = leitor.rExtrai(1, "protCTe", "", item);
    if (grupo.empty()) break;
    std::string numero;
    if (LerTexto(leitor, "chCTe") == chCTe) numero = LerTexto(leitor, "nProt");
    if (!rtl::Trim(numero).empty()) {
      while (alertas.Count() > antes) alertas.Delete(alertas.Count() - 1);
      nProt = numero;
      return grupo;
    }
    Alertar("XR01", "PROTOCOLO/CTe", "Numero do protocolo", "Nenhum valor informado");
  }
  return "";
}

std::string TProcCTe::ProtocoloPorSituacao() {
  if (!rtl::FileExists(PathRetConsSitCTe)) {
    Alertar("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
    return "";
  }
  dfe::TRUViXmlDocument resposta;
  try {
    resposta.LoadFromFile(PathRetConsSitCTe);
  } catch (const dfe::ERUViXmlException& e) {
    Alertar("XR02", "SITUAÇÃO", "SITUAÇÃO", "XML inválido: " + e.Message);
    return "";
  } catch (const rtl::EInOutError& e) {
    Alertar("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não pôde ser lido: " + e.Message);
    return "";
  }
  const dfe::TRUViXmlNode& raiz = *resposta.Root();
  // The answer's own status (its first cStat) tells a cancelled CT-e.
  const bool cancelado = rtl::Trim(ConteudoDe(&raiz, "cStat")) == "101";
  const dfe::TRUViXmlNode* pai = nullptr;
  const dfe::TRUViXmlNode* origem = cancelado ? Procurar(raiz, "infCanc", &pai) : nullptr;
  if (origem == nullptr) origem = Procurar(raiz, "infProt", &pai);
  if (origem == nullptr) return "";
  // Only this document's protocol may be joined to it.
  std::string chave = rtl::Trim(ConteudoDe(origem, "chCTe"));
  if (chave.empty()) chave = rtl::Trim(ConteudoDe(&raiz, "chCTe"));
  if (!chave.empty() && !chCTe.empty() && chave != chCTe) {
    Alertar("XR05", "chCTe", "Chave do CTe", "Protocolo de outra chave [" + chave + "]");
    return "";
  }

  const auto campo = [&](const char* tag) {
    return Elemento(tag, Escapar(ConteudoDe(origem, tag)));
  };
  const auto opcional = [&](const char* tag) {
    const std::string valor = Escapar(ConteudoDe(origem, tag));
    return valor.empty() ? std::string() : Elemento(tag, valor);
  };
  const dfe::TRUViXmlAttribute* atributoId = origem->Attributes().Items("Id");
  const std::string id = atributoId ? Escapar(atributoId->Content()) : "";

  std::string prot = "<protCTe versao=\"" + Escapar(Versao) + "\"><infProt";
  if (!id.empty()) prot += " Id=\"" + id + "\"";
  prot += ">" + campo("tpAmb") + campo("verAplic") + campo("chCTe") + campo("dhRecbto") +
          opcional("nProt") + opcional("digVal") + campo("cStat") + campo("xMotivo") +
          "</infProt>";
  // The authority's message sits beside the protocol group, in the same protCTe.
  const std::string msgCodigo = Escapar(ConteudoDe(pai, "cMsg"));
  const std::string msgTexto = Escapar(ConteudoDe(pai, "xMsg"));
  if (!msgCodigo.empty() || !msgTexto.empty())
    prot += "<infFisco>" + Elemento("cMsg", msgCodigo) + Elemento("xMsg", msgTexto) +
            "</infFisco>";
  prot += "</protCTe>";
  return prot;
}

std::string TProcCTe::ProtocoloPorCampos() const {
  std::string prot = "<protCTe versao=\"" + Escapar(Versao) + "\"><infProt";
  if (!rtl::Trim(Id).empty()) prot += " Id=\"" + Escapar(Id) + "\"";
  // The schema's date-time carries its offset: the standard one of the key's state.
  const int fuso = dfe::FusoDaUF(dfe::ObterUFPorCodigo(dfe::UFDaChave(chCTe)));
  prot += ">" + Elemento("tpAmb", dfe::TpAmbToStr(tpAmb)) +
          Elemento("verAplic", Escapar(verAplic)) + Elemento("chCTe", Escapar(chCTe)) +
          Elemento("dhRecbto", rtl::DateTimeToISO8601(dhRecbto, fuso));
  if (!rtl::Trim(nProt).empty()) prot += Elemento("nProt", Escapar(nProt));
  if (!rtl::Trim(digVal).empty()) prot += Elemento("digVal", Escapar(digVal));
  prot += Elemento("cStat", rtl::IntToStr(cStat)) + Elemento("xMotivo", Escapar(xMotivo)) +
          "</infProt>";
  if (cMsg > 0 || !xMsg.empty())
    prot += "<infFisco>" + Elemento("cMsg", rtl::IntToStr(cMsg)) +
            Elemento("xMsg", Escapar(xMsg)) + "</infFisco>";
  prot += "</protCTe>";
  return prot;
}

}  // namespace cte
