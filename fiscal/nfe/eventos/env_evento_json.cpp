// TEventoNFe::LerFromJSON: the lot from a JSON object that mirrors envEvento ({"envEvento":
// {"idLote": ..., "evento": [{"versao": ..., "infEvento": {..., "detEvento": {...}}}]}}).
// For each event type only the keys of its detail are read.
#include "fiscal/nfe/eventos/env_evento.h"

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/eventos/env_evento_internal.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using namespace dfe;
using rtl::TJson;

namespace {

std::string Texto(const TJson& o, const char* chave) { return o.GetString(chave); }
int Inteiro(const TJson& o, const char* chave) { return o.GetInteger(chave); }
double Numero(const TJson& o, const char* chave) { return o.GetFloat(chave); }

// A JSON number (or a string holding one) read exactly to four decimals; anything else 0.
rtl::Currency Moeda(const TJson& o, const char* chave) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  const TJson v = o[chave];
  rtl::Currency r;
  if ((v.IsNumber() || v.IsString()) && rtl::TryStrToCurr(rtl::Trim(v.AsString()), r, kPonto))
    return r;
  return {};
}

// An ISO 8601 date or date-time: the wall-clock time as written (its offset is not applied).
// Absent or empty: no date; any other text is refused.
rtl::TDateTime DataISO(const TJson& o, const char* chave) {
  const std::string s = rtl::Trim(o.GetString(chave));
  if (s.empty()) return 0;
  rtl::TDateTime dt = 0;
  if (!rtl::TryISO8601ToDate(s, dt))
    throw EventoException("Data inválida na chave \"" + std::string(chave) + "\": " + s);
  return dt;
}

void Autor(const TJson& o, TDetEvento& d) {
  bool ok = false;
  d.cOrgaoAutor = Inteiro(o, "cOrgaoAutor");
  d.tpAutor = StrToTipoAutor(ok, Texto(o, "tpAutor"));
  d.verAplic = Texto(o, "verAplic");
}

// Each object of the array `nome` appends one item read by `ler` (with the item's
// gControleEstoque object, null when absent).
template <class Lista, class Ler>
void Itens(const TJson& det, const char* nome, Lista& lista, Ler ler) {
  const TJson array = det[nome];
  for (int i = 0; i < array.Count() && array.IsArray(); ++i) {
    const TJson e = array[static_cast<std::size_t>(i)];
    if (!e.IsObject()) continue;
    auto& item = lista.New();
    ler(e, e["gControleEstoque"], item);
  }
}

void DetPag(const TJson& det, TDetEvento& d) {
  bool ok = false;
  Itens(det, "detPag", d.detPag, [&](const TJson& e, const TJson&, TdetPagCollectionItem& p) {
    p.indPag = StrToIndicadorPagamentoEx(Texto(e, "indPag"));
    p.tPag = StrToFormaPagamento(ok, Texto(e, "tPag"));
    p.xPag = Texto(e, "xPag");
    p.vPag = Moeda(e, "vPag");
    p.dPag = DataISO(e, "dPag");
    p.CNPJPag = Texto(e, "CNPJPag");
    p.UFPag = Texto(e, "UFPag");
    p.CNPJIF = Texto(e, "CNPJIF");
    p.tBand = StrToBandeiraCartao(ok, Texto(e, "tBand"));
    p.cAut = Texto(e, "cAut");
    p.CNPJReceb = Texto(e, "CNPJReceb");
    p.UFReceb = Texto(e, "UFReceb");
  });
}

void Epec(const TJson& det, TDetEvento& d) {
  Autor(det, d);
  d.dhEmi = DataISO(det, "dhEmi");
  d.tpNF = StrToTipoNFe(Texto(det, "tpNF"));
  d.IE = Texto(det, "IE");
  d.vNF = Moeda(det, "vNF");
  d.vICMS = Moeda(det, "vICMS");
  const TJson dest = det["dest"];
  if (!dest.IsObject()) return;
  d.dest.UF = Texto(dest, "UF");
  d.dest.CNPJCPF = Texto(dest, "CNPJCPF");
  d.dest.idEstrangeiro = Texto(dest, "idEstrangeiro");
  d.dest.IE = Texto(dest, "IE");
  // The model-55 form carries the amounts inside dest.
  if (d.vNF == rtl::Currency() && d.vICMS == rtl::Currency()) {
    d.vNF = Moeda(dest, "vNF");
    d.vICMS = Moeda(dest, "vICMS");
    d.vST = Moeda(dest, "vST");
  }
}

void Reforma(const TJson& det, RODAdUzodOrurov tipo, TDetEvento& d) {
  const auto valores = [](const TJson& e, auto& i) {
    i.nItem = Inteiro(e, "nItem");
    i.vIBS = Numero(e, "vIBS");
    i.vCBS = Numero(e, "vCBS");
  };
  Autor(det, d);
  switch (tipo) {
    case teImporALCZFM:
      Itens(det, "gConsumo", d.gConsumoZFM, [&](const TJson& e, const TJson& c, auto& i) {
        valores(e, i);
        if (!c.IsObject()) return;
        i.gControleEstoque.qtde = Numero(c, "qtde");
        i.gControleEstoque.unidade = Texto(c, "unidade");
      });
      break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
      Itens(det, "gPerecimento", d.gPerecimentoForn, [&](const TJson& e, const TJson& c, auto& i) {
        valores(e, i);
        if (!c.IsObject()) return;
        i.gControleEstoque.qPerecimento = Numero(c, "qPerecimento");
        i.gControleEstoque.uPerecimento = Texto(c, "uPerecimento");
        i.gControleEstoque.vIBS = Numero(c, "vIBS");
        i.gControleEstoque.vCBS = Numero(c, "vCBS");
      });
      break;
    case teFornecNaoRealizPagAntec:
      Itens(det, "gItemNaoFornecido", d.gItemNaoFornecido,
            [&](const TJson& e, const TJson& c, auto& i) {
              valores(e, i);
              if (!c.IsObject()) return;
              i.gControleEstoque.qNaoFornecida = Numero(c, "qNaoFornecida");
              i.gControleEstoque.uNaoFornecida = Texto(c, "uNaoFornecida");
            });
      break;
    case teSolicApropCredPres:
      Itens(det, "gCredPresOper", d.gCredPres, [&](const TJson& e, const TJson&, auto& i) {
        i.nItem = Inteiro(e, "nItem");
        i.vBCCredPres = Numero(e, "vBCCredPres");
        i.cCredPres = StrToCCredPres(Texto(e, "cCredPres"));
        for (auto [nome, g] : {std::pair{"gIBSCredPres", &i.gIBSCredPres},
                               std::pair{"gCBSCredPres", &i.gCBSCredPres}}) {
          const TJson c = e[nome];
          if (!c.IsObject()) continue;
          g->pCredPres = Numero(c, "pCredPres");
          g->vCredPres = Numero(c, "vCredPres");
        }
      });
      break;
    case teDestItemConsPessoal:
      Itens(det, "gConsumo", d.gConsumo, [&](const TJson& e, const TJson& c, auto& i) {
        valores(e, i);
        if (!c.IsObject()) return;
        i.gControleEstoque.qConsumo = Numero(c, "qConsumo");
        i.gControleEstoque.uConsumo = Texto(c, "uConsumo");
        const TJson r = e["DFeReferenciado"];
        if (!r.IsObject()) return;
        i.DFeReferenciado.nItem = Inteiro(r, "nItem");
        i.DFeReferenciado.chaveAcesso = Texto(r, "chaveAcesso");
      });
      break;
    case tePerecPerdaRouboFurtoTranspContratAqu:
      Itens(det, "gPerecimento", d.gPerecimento, [&](const TJson& e, const TJson& c, auto& i) {
        valores(e, i);
        if (!c.IsObject()) return;
        i.gControleEstoque.qPerecimento = Numero(c, "qPerecimento");
        i.gControleEstoque.uPerecimento = Texto(c, "uPerecimento");
      });
      break;
    case teAceiteDebitoApuracaoNotaCredito:
    case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      d.indAceitacao = StrToIndAceitacao(Texto(det, "indAceitacao"));
      break;
    case teImobilizacaoItem:
      Itens(det, "gImobilizacao", d.gImobilizacao, [&](const TJson& e, const TJson& c, auto& i) {
        valores(e, i);
        if (!c.IsObject()) return;
        i.gControleEstoque.qImobilizado = Numero(c, "qImobilizado");
        i.gControleEstoque.uImobilizado = Texto(c, "uImobilizado");
      });
      break;
    case teSolicApropCredCombustivel:
      Itens(det, "gConsumoComb", d.gConsumoComb, [&](const TJson& e, const TJson& c, auto& i) {
        valores(e, i);
        if (!c.IsObject()) return;
        i.gControleEstoque.qComb = Numero(c, "qComb");
        i.gControleEstoque.uComb = Texto(c, "uComb");
      });
      break;
    case teSolicApropCredBensServicos:
      Itens(det, "gCredito", d.gCredito, [&](const TJson& e, const TJson&, auto& i) {
        i.nItem = Inteiro(e, "nItem");
        i.vCredIBS = Numero(e, "vCredIBS");
        i.vCredCBS = Numero(e, "vCredCBS");
      });
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      d.dPrevEntrega = DataISO(det, "dPrevEntrega");
      break;
    default:
      break;
  }
}

void DetEvento(const TJson& det, RODAdUzodOrurov tipo, TDetEvento& d) {
  bool ok = false;
  d.versao = Texto(det, "versao");
  d.descEvento = Texto(det, "descEvento");
  switch (tipo) {
    case teCCe:
      d.xCorrecao = Texto(det, "xCorrecao");
      d.SetxCondUso(Texto(det, "xCondUso"));
      break;
    case teCancelamento:
      d.nProt = Texto(det, "nProt");
      d.xJust = Texto(det, "xJust");
      break;
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      d.xJust = Texto(det, "xJust");
      break;
    case teEPECNFe:
      Epec(det, d);
      break;
    case tePedProrrog1:
    case tePedProrrog2:
      d.nProt = Texto(det, "nProt");
      Itens(det, "itemPedido", d.itemPedido,
            [](const TJson& e, const TJson&, TitemPedidoCollectionItem& i) {
              i.numItem = Inteiro(e, "numItem");
              i.qtdeItem = Moeda(e, "qtdeItem");
            });
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      d.idPedidoCancelado = Texto(det, "idPedidoCancelado");
      d.nProt = Texto(det, "nProt");
      break;
    case teCancSubst:
      Autor(det, d);
      d.nProt = Texto(det, "nProt");
      d.xJust = Texto(det, "xJust");
      d.chNFeRef = Texto(det, "chNFeRef");
      break;
    case teComprEntregaNFe:
      Autor(det, d);
      d.dhEntrega = DataISO(det, "dhEntrega");
      d.nDoc = Texto(det, "nDoc");
      d.xNome = Texto(det, "xNome");
      d.latGPS = Numero(det, "latGPS");
      d.longGPS = Numero(det, "longGPS");
      d.hashComprovante = Texto(det, "hashComprovante");
      d.dhHashComprovante = DataISO(det, "dhHashComprovante");
      break;
    case teCancComprEntregaNFe:
      Autor(det, d);
      d.nProtEvento = Texto(det, "nProtEvento");
      break;
    case teAtorInteressadoNFe: {
      Autor(det, d);
      d.tpAutorizacao = StrToAutorizacao(ok, Texto(det, "tpAutorizacao"));
      d.SetxCondUso(Texto(det, "xCondUso"));
      const TJson aut = det["autXML"];
      if (aut.IsObject()) d.autXML.New().CNPJCPF = Texto(aut, "CNPJCPF");
      break;
    }
    case teInsucessoEntregaNFe:
      d.cOrgaoAutor = Inteiro(det, "cOrgaoAutor");
      d.verAplic = Texto(det, "verAplic");
      d.dhTentativaEntrega = DataISO(det, "dhTentativaEntrega");
      d.nTentativa = Inteiro(det, "nTentativa");
      d.tpMotivo = StrToTpMotivo(ok, Texto(det, "tpMotivo"));
      d.xJustMotivo = Texto(det, "xJustMotivo");
      d.latGPS = Numero(det, "latGPS");
      d.longGPS = Numero(det, "longGPS");
      d.hashTentativaEntrega = Texto(det, "hashTentativaEntrega");
      d.dhHashTentativaEntrega = DataISO(det, "dhHashTentativaEntrega");
      d.UF = Texto(det, "UF");
      break;
    case teCancInsucessoEntregaNFe:
      d.cOrgaoAutor = Inteiro(det, "cOrgaoAutor");
      d.verAplic = Texto(det, "verAplic");
      d.nProtEvento = Texto(det, "nProtEvento");
      break;
    case teConcFinanceira:
      d.verAplic = Texto(det, "verAplic");
      DetPag(det, d);
      break;
    case teCancConcFinanceira:
      d.verAplic = Texto(det, "verAplic");
      d.nProtEvento = Texto(det, "nProtEvento");
      break;
    case teCancGenerico:
      d.cOrgaoAutor = Inteiro(det, "cOrgaoAutor");
      d.verAplic = Texto(det, "verAplic");
      d.nProtEvento = Texto(det, "nProtEvento");
      d.tpEventoAut = Texto(det, "tpEventoAut");
      break;
    default:
      if (tipo >= tePagIntegLibCredPresAdq && tipo <= teAtualizacaoDataPrevisaoEntrega)
        Reforma(det, tipo, d);
      break;
  }
}

void InfEvento(const TJson& inf, TInfEvento& e) {
  bool ok = false;
  e.SetcOrgao(Inteiro(inf, "cOrgao"));
  e.CNPJ = Texto(inf, "CNPJ");
  e.chNFe = Texto(inf, "chNFe");
  e.dhEvento = DataISO(inf, "dhEvento");
  e.tpEvento = StrToTipoEventoNFe(ok, Texto(inf, "tpEvento"));
  e.nSeqEvento = static_cast<int>(eventos::LerInteiro(Texto(inf, "nSeqEvento"), 1));
  e.versaoEvento = rtl::Trim(Texto(inf, "versaoEvento"));
  if (e.versaoEvento.empty()) e.versaoEvento = "1.00";
  const TJson det = inf["detEvento"];
  if (det.IsObject()) DetEvento(det, e.tpEvento, e.detEvento);
}

}  // namespace

bool TEventoNFe::LerFromJSON(const std::string& jsonOuArquivo) {
  std::string texto = jsonOuArquivo;
  if (eventos::PodeSerArquivo(jsonOuArquivo))
    texto = rtl::FileExists(jsonOuArquivo) ? eventos::LerArquivoTexto(jsonOuArquivo) : "";
  if (!eventos::PareceJson(texto)) throw EventoException("String JSON informada não é válida");

  const TJson raiz = TJson::Parse(rtl::Trim(texto));
  if (!raiz.IsObject()) throw EventoException("Objeto JSON incorreto ou inválido");
  const TJson envEvento = raiz["envEvento"];
  if (!envEvento.IsObject())
    throw EventoException("Objeto JSON incorreto. Chave \"envEvento\" não encontrada");
  const TJson lista = envEvento["evento"];
  if (!lista.IsArray())
    throw EventoException("Objeto JSON incorreto. Chave \"evento\" não encontrada");

  idLote_ = eventos::LerInteiro(envEvento.GetString("idLote"), 0);
  evento_.Clear();
  for (int i = 0; i < lista.Count(); ++i) {
    const TJson e = lista[static_cast<std::size_t>(i)];
    if (!e.IsObject()) continue;
    versao_ = Texto(e, "versao");
    const TJson inf = e["infEvento"];
    if (inf.IsObject()) InfEvento(inf, evento_.New().InfEvento);
  }
  return true;
}

}  // namespace nfe
