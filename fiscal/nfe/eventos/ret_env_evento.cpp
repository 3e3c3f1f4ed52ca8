#include "fiscal/nfe/eventos/ret_env_evento.h"

#include <variant>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using namespace dfe;

namespace {

constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kNamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";

const TRUViXmlNode* Filho(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string Atributo(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? std::string() : ObterConteudoAtributo(no->Attributes().Items(nome));
}

std::string Texto(const TRUViXmlNode* no) {
  return std::get<std::string>(LerConteudoNode(no, tcStr));
}
std::string Texto(const TRUViXmlNode* pai, const char* nome) { return Texto(Filho(pai, nome)); }

int Inteiro(const TRUViXmlNode* pai, const char* nome) {
  return std::get<int>(LerConteudoNode(Filho(pai, nome), tcInt));
}

// Decimal kinds (tcDe2...) and date kinds (tcDat, tcDatHor: a TDateTime; a bad date raises).
double Numero(const TRUViXmlNode* pai, const char* nome, TRUViTipoCampo tipo) {
  return std::get<double>(LerConteudoNode(Filho(pai, nome), tipo));
}

rtl::Currency Moeda(const TRUViXmlNode* pai, const char* nome, TRUViTipoCampo tipo) {
  return rtl::Currency(Numero(pai, nome, tipo));
}

// The CNPJ child, or the CPF child when that is empty (any prefix).
std::string CNPJouCPF(const TRUViXmlNode* no, const char* cnpj, const char* cpf) {
  std::string doc = Texto(no, cnpj);
  return doc.empty() ? Texto(no, cpf) : doc;
}

// Each element `nome` of the detail appends one item to `lista`, numbered by its position.
template <class Lista, class Ler>
void Grupos(const TRUViXmlNode* det, const char* nome, Lista& lista, Ler ler) {
  int n = 0;
  for (const TRUViXmlNode* no : det->Childrens().FindAllAnyNs(nome)) {
    auto& item = lista.New();
    item.nItem = ++n;
    ler(no, item);
  }
}

void LerDetalheReforma(const TRUViXmlNode* det, RODAdUzodOrurov tipo, TDetEvento& d) {
  switch (tipo) {
    case teImporALCZFM:
      Grupos(det, "gConsumo", d.gConsumoZFM, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qtde = Numero(e, "qtde", tcDe4);
          i.gControleEstoque.unidade = Texto(e, "unidade");
        }
      });
      break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
      Grupos(det, "gPerecimento", d.gPerecimentoForn, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qPerecimento = Numero(e, "qPerecimento", tcDe4);
          i.gControleEstoque.uPerecimento = Texto(e, "uPerecimento");
          i.gControleEstoque.vIBS = Numero(e, "vIBS", tcDe2);
          i.gControleEstoque.vCBS = Numero(e, "vCBS", tcDe2);
        }
      });
      break;
    case teFornecNaoRealizPagAntec:
      Grupos(det, "gItemNaoFornecido", d.gItemNaoFornecido, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qNaoFornecida = Numero(e, "qNaoFornecida", tcDe4);
          i.gControleEstoque.uNaoFornecida = Texto(e, "uNaoFornecida");
        }
      });
      break;
    case teSolicApropCredPres:
      Grupos(det, "gCredPresOper", d.gCredPres, [](const TRUViXmlNode* no, auto& i) {
        i.vBCCredPres = Numero(no, "vBCCredPres", tcDe2);
        i.cCredPres = StrToCCredPres(Texto(no, "cCredPres"));
        if (const TRUViXmlNode* c = Filho(no, "gIBSCredPres")) {
          i.gIBSCredPres.pCredPres = Numero(c, "pCredPres", tcDe2);
          i.gIBSCredPres.vCredPres = Numero(c, "vCredPres", tcDe2);
        }
        if (const TRUViXmlNode* c = Filho(no, "gCBSCredPres")) {
          i.gCBSCredPres.pCredPres = Numero(c, "pCredPres", tcDe2);
          i.gCBSCredPres.vCredPres = Numero(c, "vCredPres", tcDe2);
        }
      });
      break;
    case teDestItemConsPessoal:
      Grupos(det, "gConsumo", d.gConsumo, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qConsumo = Numero(e, "qConsumo", tcDe4);
          i.gControleEstoque.uConsumo = Texto(e, "uConsumo");
        }
        if (const TRUViXmlNode* r = Filho(no, "DFeReferenciado")) {
          i.DFeReferenciado.nItem = Inteiro(r, "nItem");
          i.DFeReferenciado.chaveAcesso = Texto(r, "chaveAcesso");
        }
      });
      break;
    case tePerecPerdaRouboFurtoTranspContratAqu:
      Grupos(det, "gPerecimento", d.gPerecimento, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qPerecimento = Numero(e, "qPerecimento", tcDe4);
          i.gControleEstoque.uPerecimento = Texto(e, "uPerecimento");
        }
      });
      break;
    case teAceiteDebitoApuracaoNotaCredito:
    case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      d.indAceitacao = StrToIndAceitacao(Texto(det, "indAceitacao"));
      break;
    case teImobilizacaoItem:
      Grupos(det, "gImobilizacao", d.gImobilizacao, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qImobilizado = Numero(e, "qImobilizado", tcDe4);
          i.gControleEstoque.uImobilizado = Texto(e, "uImobilizado");
        }
      });
      break;
    case teSolicApropCredCombustivel:
      Grupos(det, "gConsumoComb", d.gConsumoComb, [](const TRUViXmlNode* no, auto& i) {
        i.vIBS = Numero(no, "vIBS", tcDe2);
        i.vCBS = Numero(no, "vCBS", tcDe2);
        if (const TRUViXmlNode* e = Filho(no, "gControleEstoque")) {
          i.gControleEstoque.qComb = Numero(e, "qComb", tcDe4);
          i.gControleEstoque.uComb = Texto(e, "uComb");
        }
      });
      break;
    case teSolicApropCredBensServicos:
      Grupos(det, "gCredito", d.gCredito, [](const TRUViXmlNode* no, auto& i) {
        i.vCredIBS = Numero(no, "vCredIBS", tcDe2);
        i.vCredCBS = Numero(no, "vCredCBS", tcDe2);
      });
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      d.dPrevEntrega = Numero(det, "dPrevEntrega", tcDat);
      break;
    default:
      break;
  }
}

void LerDetEvento(const TRUViXmlNode* det, RODAdUzodOrurov tipo, TDetEvento& d) {
  if (det == nullptr) return;
  bool ok = false;
  d.versao = Atributo(det, "versao");
  d.descEvento = Texto(det, "descEvento");
  d.xCorrecao = Texto(det, "xCorrecao");
  d.SetxCondUso(Texto(det, "xCondUso"));
  d.nProt = Texto(det, "nProt");
  d.xJust = Texto(det, "xJust");
  d.cOrgaoAutor = Inteiro(det, "cOrgaoAutor");
  if (const std::string s = Texto(det, "tpAutor"); !s.empty()) d.tpAutor = StrToTipoAutor(ok, s);
  d.verAplic = Texto(det, "verAplic");
  d.dhEmi = Numero(det, "dhEmi", tcDatHor);
  if (const std::string s = Texto(det, "tpNF"); !s.empty()) d.tpNF = StrToTipoNFe(s);
  d.IE = Texto(det, "IE");
  d.dhEntrega = Numero(det, "dhEntrega", tcDatHor);
  d.nDoc = Texto(det, "nDoc");
  d.xNome = Texto(det, "xNome");
  d.latGPS = Numero(det, "latGPS", tcDe6);
  d.longGPS = Numero(det, "longGPS", tcDe6);
  d.hashComprovante = Texto(det, "hashComprovante");
  d.dhHashComprovante = Numero(det, "dhHashComprovante", tcDatHor);
  d.nProtEvento = Texto(det, "nProtEvento");
  d.idPedidoCancelado = Texto(det, "idPedidoCancelado");
  if (const std::string s = Texto(det, "tpAutorizacao"); !s.empty())
    d.tpAutorizacao = StrToAutorizacao(ok, s);
  d.dhTentativaEntrega = Numero(det, "dhTentativaEntrega", tcDatHor);
  d.nTentativa = Inteiro(det, "nTentativa");
  d.tpMotivo = StrToTpMotivo(ok, Texto(det, "tpMotivo"));
  d.xJustMotivo = Texto(det, "xJustMotivo");
  d.hashTentativaEntrega = Texto(det, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = Numero(det, "dhHashTentativaEntrega", tcDatHor);

  if (const TRUViXmlNode* dest = Filho(det, "dest")) {
    d.dest.UF = Texto(dest, "UF");
    d.dest.CNPJCPF = CNPJouCPF(dest, "CNPJ", "CPF");
    d.dest.idEstrangeiro = Texto(dest, "idEstrangeiro");
    d.dest.IE = Texto(dest, "IE");
    d.vNF = Moeda(dest, "vNF", tcDe2);
    d.vICMS = Moeda(dest, "vICMS", tcDe2);
    d.vST = Moeda(dest, "vST", tcDe2);
  }
  if (const TRUViXmlNode* aut = Filho(det, "autXML"))
    d.autXML.New().CNPJCPF = CNPJouCPF(aut, "CNPJ", "CPF");
  for (const TRUViXmlNode* no : det->Childrens().FindAllAnyNs("itemPedido")) {
    TitemPedidoCollectionItem& i = d.itemPedido.New();
    i.numItem = rtl::StrToIntDef(rtl::OnlyNumber(Atributo(no, "numItem")), 0);
    i.qtdeItem = Moeda(no, "qtdeItem", tcDe4);
  }
  for (const TRUViXmlNode* no : det->Childrens().FindAllAnyNs("detPag")) {
    TdetPagCollectionItem& p = d.detPag.New();
    p.indPag = StrToIndicadorPagamentoEx(Texto(no, "indPag"));
    if (const std::string s = Texto(no, "tPag"); !s.empty()) p.tPag = StrToFormaPagamento(ok, s);
    p.xPag = Texto(no, "xPag");
    p.vPag = Moeda(no, "vPag", tcDe2);
    p.dPag = Numero(no, "dPag", tcDat);
    p.CNPJPag = Texto(no, "CNPJPag");
    p.UFPag = Texto(no, "UFPag");
    p.CNPJIF = Texto(no, "CNPJIF");
    if (const std::string s = Texto(no, "tBand"); !s.empty()) p.tBand = StrToBandeiraCartao(ok, s);
    p.cAut = Texto(no, "cAut");
    p.CNPJReceb = Texto(no, "CNPJReceb");
    p.UFReceb = Texto(no, "UFReceb");
  }

  switch (tipo) {
    case teCancSubst:
      d.chNFeRef = Texto(det, "chNFeRef");
      break;
    case teCancGenerico:
      d.tpEventoAut = Texto(det, "tpEventoAut");
      d.nProtEvento = Texto(det, "nProtEvento");
      break;
    default:
      LerDetalheReforma(det, tipo, d);
      break;
  }
}

void LerInfEvento(const TRUViXmlNode* no, TInfEvento& e) {
  if (no == nullptr) return;
  bool ok = false;
  e.id = Atributo(no, "Id");
  e.SetcOrgao(Inteiro(no, "cOrgao"));
  e.tpAmb = StrToTipoAmbiente(Texto(no, "tpAmb"));
  e.CNPJ = CNPJouCPF(no, "CNPJ", "CPF");
  e.chNFe = Texto(no, "chNFe");
  e.dhEvento = Numero(no, "dhEvento", tcDatHor);
  e.tpEvento = StrToTipoEventoNFe(ok, Texto(no, "tpEvento"));
  e.nSeqEvento = Inteiro(no, "nSeqEvento");
  e.versaoEvento = Texto(no, "verEvento");
  LerDetEvento(Filho(no, "detEvento"), e.tpEvento, e.detEvento);
}

void LerRetorno(const TRUViXmlNode* inf, TRetInfEventoCollection& lista) {
  TRetInfEvento& r = lista.New().RetInfEvento;
  bool ok = false;
  r.XML = inf->OuterXml();
  r.Id = Atributo(inf, "Id");
  r.tpAmb = StrToTipoAmbiente(Texto(inf, "tpAmb"));
  r.verAplic = Texto(inf, "verAplic");
  r.cOrgao = Inteiro(inf, "cOrgao");
  r.cStat = Inteiro(inf, "cStat");
  r.xMotivo = Texto(inf, "xMotivo");
  r.chNFe = Texto(inf, "chNFe");
  r.tpEvento = StrToTipoEventoNFe(ok, Texto(inf, "tpEvento"));
  r.xEvento = Texto(inf, "xEvento");
  r.nSeqEvento = Inteiro(inf, "nSeqEvento");
  r.CNPJDest = CNPJouCPF(inf, "CNPJDest", "CPFDest");
  r.emailDest = Texto(inf, "emailDest");
  r.cOrgaoAutor = Inteiro(inf, "cOrgaoAutor");
  r.dhRegEvento = Numero(inf, "dhRegEvento", tcDatHor);
  r.nProt = Texto(inf, "nProt");
  for (const TRUViXmlNode* p : inf->Childrens().FindAllAnyNs("chNFePend"))
    r.chNFePend.New().ChavePend = Texto(p);
}

// The lot part: the root's own fields and one answer per retEvento with an infEvento.
void LerLote(const TRUViXmlNode& no, TRetEventoNFe& r) {
  r.versao = Atributo(&no, "versao");
  r.idLote = std::get<int64_t>(LerConteudoNode(Filho(&no, "idLote"), tcInt64));
  if (const std::string s = Texto(&no, "tpAmb"); !s.empty()) r.tpAmb = StrToTipoAmbiente(s);
  r.verAplic = Texto(&no, "verAplic");
  r.cOrgao = Inteiro(&no, "cOrgao");
  r.cStat = Inteiro(&no, "cStat");
  r.xMotivo = Texto(&no, "xMotivo");
  for (const TRUViXmlNode* ret : no.Childrens().FindAllAnyNs("retEvento"))
    if (const TRUViXmlNode* inf = Filho(ret, "infEvento")) LerRetorno(inf, r.retEvento);
}

std::string EscaparAtributo(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

}  // namespace

bool TRetEventoNFe::LerXml() {
  MsgErro.clear();
  if (XmlRetorno.empty()) {
    MsgErro = "XML do evento vazio.";
    return false;
  }
  try {
    TRUViXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    // The protocol query's wrapper: a processed note, then its processed events.
    if (raiz->LocalName() == "NFeDFe") {
      raiz = Filho(raiz, "procEventoNFe");
      if (raiz == nullptr) {
        MsgErro = "Elemento \"procEventoNFe\" não encontrado em \"NFeDFe\".";
        return false;
      }
    }
    const std::string nome = raiz->LocalName();
    const TRUViXmlNode* evento = nullptr;
    if (nome == "procEventoNFe" || nome == "envEvento") {
      versao = Atributo(raiz, "versao");
      evento = Filho(raiz, "evento");
      if (evento == nullptr) {
        MsgErro = "Elemento \"evento\" não encontrado em \"" + nome + "\".";
        return false;
      }
      LerInfEvento(Filho(evento, "infEvento"), InfEvento);
      LerLote(*raiz, *this);
    } else if (nome == "retEnvEvento") {
      LerLote(*raiz, *this);
    } else if (nome == "evento") {
      evento = raiz;
      LerInfEvento(Filho(evento, "infEvento"), InfEvento);
    }
    // A processed event keeps its signature inside evento.
    const TRUViXmlNode* assinatura = raiz->Childrens().Find("Signature");
    if (assinatura == nullptr && evento != nullptr)
      assinatura = evento->Childrens().Find("Signature");
    LerAssinatura(assinatura, signature);
    return true;
  } catch (const rtl::Exception& e) {
    MsgErro = e.Message;
    return false;
  }
}

const TRetInfEvento* TRetEventoNFe::BuscarRetorno(const std::string& chNFe,
                                                  RODAdUzodOrurov tpEvento,
                                                  int nSeqEvento) const {
  const std::string chave = ChaveSemPrefixo(chNFe);
  if (chave.empty()) return nullptr;
  for (const TRetInfEventoCollectionItem& item : retEvento) {
    const TRetInfEvento& r = item.RetInfEvento;
    if (r.tpEvento == tpEvento && r.nSeqEvento == nSeqEvento && ChaveSemPrefixo(r.chNFe) == chave)
      return &r;
  }
  return nullptr;
}

std::string GerarProcEventoNFe(const std::string& eventoAssinado, const TRetInfEvento& retorno,
                               const std::string& versao) {
  TRUViXmlDocument evento;
  TRUViXmlDocument resposta;
  try {
    evento.LoadFromXml(eventoAssinado);
  } catch (const rtl::Exception& e) {
    throw EventoException("Evento assinado inválido: " + e.Message);
  }
  const TRUViXmlNode* raiz = evento.Root();
  if (raiz->LocalName() != "evento") raiz = Filho(raiz, "evento");
  const TRUViXmlNode* infEvento = Filho(raiz, "infEvento");
  const TRUViXmlNode* assinatura = Filho(raiz, "Signature");
  if (infEvento == nullptr || assinatura == nullptr)
    throw EventoException("Evento assinado sem \"infEvento\" ou \"Signature\".");
  try {
    resposta.LoadFromXml(retorno.XML);
  } catch (const rtl::Exception& e) {
    throw EventoException("Retorno do evento inválido: " + e.Message);
  }
  if (resposta.Root()->LocalName() != "infEvento")
    throw EventoException("Retorno do evento sem \"infEvento\".");

  const std::string v = EscaparAtributo(versao);
  // The signed parts are copied as they were signed: inside procEventoNFe they keep the NF-e
  // namespace they had inside evento, so their digests still hold.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<procEventoNFe versao=\"" + v + "\" xmlns=\"" + kNamespaceNFe + "\">"
         "<evento versao=\"" + v + "\">" + infEvento->OuterXml() +
         "<Signature xmlns=\"" + kNamespaceDSig + "\">" + assinatura->InnerXml() +
         "</Signature></evento>"
         "<retEvento versao=\"" + v + "\">" + resposta.Root()->OuterXml() +
         "</retEvento></procEventoNFe>";
}

std::string NomeArquivoProcEventoNFe(const std::string& idEvento) {
  const std::string digitos = rtl::OnlyAlphaNum(ChaveSemPrefixo(idEvento));
  if (digitos.empty())
    throw EventoException("Id de evento inválido para nome de arquivo: \"" + idEvento + "\"");
  return digitos + "-procEventoNFe.xml";
}

}  // namespace nfe
