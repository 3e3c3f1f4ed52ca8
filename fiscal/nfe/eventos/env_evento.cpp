#include "fiscal/nfe/eventos/env_evento.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "fiscal/core/conversao.h"  // UFToCodigoUF
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using namespace dfe;

namespace {

constexpr const char* kNamespaceNFeEnvEvento = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kConteudoInvalidoEnvEvento = "Conteúdo inválido";
// The interested actor's fixed conditions of use, written when it may authorise others.
constexpr const char* kCondicaoUsoAtor =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo "
    "CNPJ/CPF deste evento a autorizar os transportadores subcontratados ou redespachados a "
    "terem acesso ao download da NF-e";

// ---- Date-times with offset ----------------------------------------------------------------

// "YYYY-MM-DDThh:mm:ss" of the wall-clock time as held, then the offset: never empty.
std::string DataHoraComFuso(rtl::TDateTime dt, int cUF, const TTimeZoneConf& tz) {
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
  rtl::DecodeDateTime(dt, ano, mes, dia, hora, minuto, segundo, ms);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", ano, mes, dia, hora,
                minuto, segundo);
  // Codes 90 and 91 (the national authority) and unknown codes are on Brasília time.
  return texto + dfe::FusoHorarioDaUF(tz, brasil::UFDoCodigo(cUF), dt);
}

// ---- Event kinds -----------------------------------------------------------------------------

bool Manifestacao(RODAdUzodOrurov t) {
  return t == teManifDestConfirmacao || t == teManifDestCiencia ||
         t == teManifDestDesconhecimento || t == teManifDestOperNaoRealizada;
}

bool ReformaTributaria(RODAdUzodOrurov t) {
  return t >= tePagIntegLibCredPresAdq && t <= teAtualizacaoDataPrevisaoEntrega;
}

// The layouts of these kinds fix accented texts (descEvento, the actor's conditions of use),
// which accent removal would spoil.
bool MantemAcentos(RODAdUzodOrurov t) {
  return t == teAtorInteressadoNFe || t == teCancConcFinanceira || t == teCancGenerico ||
         ReformaTributaria(t);
}

// Layout ID of descEvento: the later layouts number their fields "P".
const char* IdDescEvento(RODAdUzodOrurov t) {
  return t == teConcFinanceira || t == teCancConcFinanceira || ReformaTributaria(t) ? "P19"
                                                                                    : "HP19";
}

bool TemDetEvento(RODAdUzodOrurov t) {
  switch (t) {
    case teCCe:
    case teCancelamento:
    case teCancSubst:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
    case teEPECNFe:
    case tePedProrrog1:
    case tePedProrrog2:
    case teCanPedProrrog1:
    case teCanPedProrrog2:
    case teComprEntregaNFe:
    case teCancComprEntregaNFe:
    case teAtorInteressadoNFe:
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
    case teConcFinanceira:
    case teCancConcFinanceira:
    case teCancGenerico:
      return true;
    default:
      return ReformaTributaria(t);
  }
}

// Switches accent removal off for one detail and puts the caller's choice back afterwards,
// also when writing fails.
class TAcentosPreservados {
public:
  TAcentosPreservados(TRUViXmlWriterOptions& opcoes, bool preservar)
      : opcoes_(opcoes), anterior_(opcoes.RetirarAcentos) {
    if (preservar) opcoes_.RetirarAcentos = false;
  }
  ~TAcentosPreservados() { opcoes_.RetirarAcentos = anterior_; }
  TAcentosPreservados(const TAcentosPreservados&) = delete;
  TAcentosPreservados& operator=(const TAcentosPreservados&) = delete;

private:
  TRUViXmlWriterOptions& opcoes_;
  bool anterior_;
};

// ---- Writing --------------------------------------------------------------------------------

// Appends typed fields and sub-elements to one element of the lot's document.
class TGrupo {
public:
  TGrupo(TEventoNFe& w, TRUViXmlNode& no) : w_(w), no_(no) {}

  void Campo(TRUViTipoCampo tipo, const char* id, const char* tag, int min, int max,
             int ocorrencias, const TValorCampo& valor, const std::string& descricao = "") {
    no_.AppendChild(w_.EscreverCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao));
  }
  // A new child element, with one attribute when `atributo` is given.
  TGrupo Sub(const char* tag, const char* atributo = nullptr, const std::string& valor = "") {
    TRUViXmlNode* filho = no_.AppendChild(w_.CriarElemento(tag));
    if (atributo != nullptr) filho->SetAttribute(atributo, valor);
    return TGrupo(w_, *filho);
  }
  void Anexar(std::unique_ptr<TRUViXmlNode> no) { no_.AppendChild(std::move(no)); }
  void Alerta(const char* id, const char* tag, const std::string& descricao,
              const std::string& alerta) {
    w_.RegistrarAlerta(id, tag, descricao, alerta);
  }
  void AlertarMaximo(int quantidade, int maximo, const char* tag) {
    if (quantidade > maximo)
      w_.RegistrarAlerta("#1", tag, "", kMaximoOcorrencias + std::to_string(maximo));
  }
  TEventoNFe& Writer() { return w_; }

private:
  TEventoNFe& w_;
  TRUViXmlNode& no_;
};

std::string Documento(const std::string& texto) {
  return rtl::UpperCase(rtl::OnlyAlphaNum(texto));
}

// cOrgaoAutor, tpAutor ("1" when fixo, else the detail's) and verAplic.
void AutorEnvEvento(TGrupo& g, const TDetEvento& d, const char* idOrgao, const char* idTipo,
           const char* idVersao, bool fixo) {
  g.Campo(tcInt, idOrgao, "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
  g.Campo(tcStr, idTipo, "tpAutor", 1, 1, 1, fixo ? std::string("1") : TipoAutorToStr(d.tpAutor));
  g.Campo(tcStr, idVersao, "verAplic", 1, 20, 1, d.verAplic);
}

// The author's CNPJ or CPF, from the event or else from the key. A CNPJ with a key of the
// series 910-969 (notes of CPF issuers) is the CPF zero-padded to 14, except for the
// recipient's manifestations, whose author is the recipient.
void DocumentoAutor(TGrupo& g, const TInfEvento& inf) {
  const std::string chave = ChaveSemPrefixo(inf.chNFe);
  std::string doc = Documento(inf.CNPJ);
  if (doc.empty()) doc = CNPJCPFDaChave(chave);
  const int serie = SerieDaChave(chave);
  if (doc.size() == 14 && serie >= 910 && serie <= 969 && !Manifestacao(inf.tpEvento))
    doc = doc.substr(3);
  if (doc.size() == 14) {
    g.Campo(tcStr, "HP10", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
    if (!CNPJValido(doc)) g.Alerta("HP10", "CNPJ", "CNPJ(MF)", kConteudoInvalidoEnvEvento);
  } else {
    g.Campo(tcStr, "HP11", "CPF", 11, 11, 1, doc, "CPF");
    if (!CPFValido(doc)) g.Alerta("HP11", "CPF", "CPF", kConteudoInvalidoEnvEvento);
  }
}

// EPEC: the recipient's document or foreign id.
void DocumentoDestinatario(TGrupo& g, const TDestinatario& dest) {
  if (!dest.idEstrangeiro.empty() || dest.UF == "EX") {
    g.Campo(tcStr, "HP30", "idEstrangeiro", 5, 20, 1, dest.idEstrangeiro);
    return;
  }
  const std::string doc = Documento(dest.CNPJCPF);
  if (doc.size() == 14) {
    g.Campo(tcStr, "HP28", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
    if (!CNPJValido(doc)) g.Alerta("HP28", "CNPJ", "CNPJ(MF)", kConteudoInvalidoEnvEvento);
  } else {
    g.Campo(tcStr, "HP29", "CPF", 11, 11, 1, doc, "CPF");
    if (!CPFValido(doc)) g.Alerta("HP29", "CPF", "CPF", kConteudoInvalidoEnvEvento);
  }
}

void ValoresEnvEvento(TGrupo& g, const TDetEvento& d, bool comST) {
  g.Campo(tcDe2, "HP32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
  g.Campo(tcDe2, "HP33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
  if (comST)
    g.Campo(tcDe2, "HP34", "vST", 1, 15, 1, d.vST, "Valor TOTAL Icms substituição Tributária");
}

void EpecEnvEvento(TGrupo& g, const TInfEvento& inf) {
  const TDetEvento& d = inf.detEvento;
  const TTimeZoneConf& tz = g.Writer().TimeZoneConf();
  AutorEnvEvento(g, d, "HP20", "HP21", "HP22", true);
  g.Campo(tcStr, "HP23", "dhEmi", 1, 50, 1, DataHoraComFuso(d.dhEmi, d.cOrgaoAutor, tz));
  g.Campo(tcStr, "HP24", "tpNF", 1, 1, 1, TipoNFeToStr(d.tpNF));
  g.Campo(tcStr, "HP25", "IE", 2, 14, 1, d.IE);
  if (rtl::Copy(ChaveSemPrefixo(inf.chNFe), 21, 2) == "55") {
    TGrupo dest = g.Sub("dest");
    dest.Campo(tcStr, "HP27", "UF", 2, 2, 1, d.dest.UF);
    DocumentoDestinatario(dest, d.dest);
    dest.Campo(tcStr, "HP31", "IE", 2, 14, 0, d.dest.IE);
    ValoresEnvEvento(dest, d, true);
    return;
  }
  if (!d.dest.UF.empty() && (!d.dest.CNPJCPF.empty() || !d.dest.idEstrangeiro.empty())) {
    TGrupo dest = g.Sub("dest");
    dest.Campo(tcStr, "HP27", "UF", 2, 2, 1, d.dest.UF);
    DocumentoDestinatario(dest, d.dest);
  }
  ValoresEnvEvento(g, d, false);
}

void DetPagEnvEvento(TGrupo& g, const TdetPagCollection& lista) {
  for (const TdetPagCollectionItem& p : lista) {
    TGrupo pag = g.Sub("detPag");
    pag.Campo(tcStr, "P22", "indPag", 1, 1, 0, IndicadorPagamentoToStr(p.indPag),
              "Indicador da forma de pagamento");
    pag.Campo(tcStr, "P23", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
    pag.Campo(tcStr, "P24", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    pag.Campo(tcDe2, "P25", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
    pag.Campo(tcDat, "P26", "dPag", 10, 10, 1, p.dPag,
              "Data de pagamento do Documento de Arrecadação");
    if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
      pag.Campo(tcStr, "P28", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
      pag.Campo(tcStr, "P29", "UFPag", 2, 2, 1, p.UFPag,
                "UF do CNPJ do estabelecimento onde o pagamento foi "
                "processado/transacionado/recebido");
      pag.Campo(tcStr, "P30", "CNPJIF", 14, 14, 0, p.CNPJIF,
                "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
      pag.Campo(tcStr, "P31", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand),
                "Bandeira da Operadora de Cartão");
      pag.Campo(tcStr, "P32", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
    }
    if (!p.CNPJReceb.empty() || !p.UFReceb.empty()) {
      pag.Campo(tcStr, "P28", "CNPJReceb", 14, 14, 1, p.CNPJReceb,
                "CNPJ do beneficiário do pagamento");
      pag.Campo(tcStr, "P29", "UFReceb", 2, 2, 1, p.UFReceb,
                "UF do CNPJ do estabelecimento beneficiário do pagamento.");
    }
  }
  g.AlertarMaximo(lista.Count(), 100, "detPag");
}

// The IBS and CBS amounts of a tax-reform group item.
template <class Item>
void ValoresIBSCBS(TGrupo& item, const Item& i, const char* idIBS, const char* idCBS) {
  item.Campo(tcDe2, idIBS, "vIBS", 1, 15, 1, i.vIBS);
  item.Campo(tcDe2, idCBS, "vCBS", 1, 15, 1, i.vCBS);
}

constexpr int kMaximoItensReforma = 990;

void DetalheReforma(TGrupo& g, const TInfEvento& inf) {
  const TDetEvento& d = inf.detEvento;
  const auto numero = [](int n) { return std::to_string(n); };
  switch (inf.tpEvento) {
    case tePagIntegLibCredPresAdq:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      g.Campo(tcStr, "P23", "indQuitacao", 1, 1, 1, "1");
      break;
    case teImporALCZFM:
      AutorEnvEvento(g, d, "P20", "P21", "P22", false);
      for (const auto& i : d.gConsumoZFM) {
        TGrupo item = g.Sub("gConsumo", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "P25", "P26");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "P28", "qtde", 1, 15, 1, i.gControleEstoque.qtde);
        e.Campo(tcStr, "P29", "unidade", 1, 6, 1, i.gControleEstoque.unidade);
      }
      g.AlertarMaximo(d.gConsumoZFM.Count(), kMaximoItensReforma, "gConsumo");
      break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
      AutorEnvEvento(g, d, "P20", "P21", "P22", false);
      for (const auto& i : d.gPerecimentoForn) {
        TGrupo item = g.Sub("gPerecimento", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "P25", "P26");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "P28", "qPerecimento", 1, 15, 1, i.gControleEstoque.qPerecimento);
        e.Campo(tcStr, "P29", "uPerecimento", 1, 6, 1, i.gControleEstoque.uPerecimento);
        ValoresIBSCBS(e, i.gControleEstoque, "P31", "P32");
      }
      g.AlertarMaximo(d.gPerecimentoForn.Count(), kMaximoItensReforma, "gPerecimento");
      break;
    case teFornecNaoRealizPagAntec:
      AutorEnvEvento(g, d, "P20", "P21", "P22", false);
      for (const auto& i : d.gItemNaoFornecido) {
        TGrupo item = g.Sub("gItemNaoFornecido", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "P24", "P25");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "P28", "qNaoFornecida", 1, 14, 1, i.gControleEstoque.qNaoFornecida);
        e.Campo(tcStr, "P29", "uNaoFornecida", 1, 6, 1, i.gControleEstoque.uNaoFornecida);
      }
      g.AlertarMaximo(d.gItemNaoFornecido.Count(), kMaximoItensReforma, "gItemNaoFornecido");
      break;
    case teSolicApropCredPres:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      for (const auto& i : d.gCredPres) {
        TGrupo item = g.Sub("gCredPresOper", "nItem", numero(i.nItem));
        item.Campo(tcDe2, "HP22", "vBCCredPres", 1, 15, 1, i.vBCCredPres);
        item.Campo(tcStr, "P25a", "cCredPres", 1, 2, 1, CCredPresToStr(i.cCredPres));
        for (const auto& [tag, grupo] : {std::pair{"gIBSCredPres", &i.gIBSCredPres},
                                         std::pair{"gCBSCredPres", &i.gCBSCredPres}}) {
          TGrupo c = item.Sub(tag);
          c.Campo(tcDe2, "HP28", "pCredPres", 1, 7, 1, grupo->pCredPres);
          c.Campo(tcDe2, "HP29", "vCredPres", 1, 15, 1, grupo->vCredPres);
        }
      }
      g.AlertarMaximo(d.gCredPres.Count(), kMaximoItensReforma, "gCredPres");
      break;
    case teDestItemConsPessoal:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      for (const auto& i : d.gConsumo) {
        TGrupo item = g.Sub("gConsumo", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "HP25", "HP26");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "HP28", "qConsumo", 1, 15, 1, i.gControleEstoque.qConsumo);
        e.Campo(tcStr, "HP29", "uConsumo", 1, 6, 1, i.gControleEstoque.uConsumo);
        TGrupo r = item.Sub("DFeReferenciado");
        r.Campo(tcStr, "HP31", "chaveAcesso", 1, 44, 1, i.DFeReferenciado.chaveAcesso);
        r.Campo(tcInt, "HP32", "nItem", 1, 3, 1, i.DFeReferenciado.nItem);
      }
      g.AlertarMaximo(d.gConsumo.Count(), kMaximoItensReforma, "gConsumo");
      break;
    case tePerecPerdaRouboFurtoTranspContratAqu:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      for (const auto& i : d.gPerecimento) {
        TGrupo item = g.Sub("gPerecimento", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "HP25", "HP26");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "HP28", "qPerecimento", 1, 15, 1, i.gControleEstoque.qPerecimento);
        e.Campo(tcStr, "HP29", "uPerecimento", 1, 6, 1, i.gControleEstoque.uPerecimento);
      }
      g.AlertarMaximo(d.gPerecimento.Count(), kMaximoItensReforma, "gPerecimento");
      break;
    case teAceiteDebitoApuracaoNotaCredito:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      g.Campo(tcInt, "P23", "indAceitacao", 1, 2, 1, static_cast<int>(d.indAceitacao));
      break;
    case teImobilizacaoItem:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      for (const auto& i : d.gImobilizacao) {
        TGrupo item = g.Sub("gImobilizacao", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "HP25", "HP26");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "HP28", "qImobilizado", 1, 15, 1, i.gControleEstoque.qImobilizado);
        e.Campo(tcStr, "HP29", "uImobilizado", 1, 6, 1, i.gControleEstoque.uImobilizado);
      }
      g.AlertarMaximo(d.gImobilizacao.Count(), kMaximoItensReforma, "gImobilizacao");
      break;
    case teSolicApropCredCombustivel:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      for (const auto& i : d.gConsumoComb) {
        TGrupo item = g.Sub("gConsumoComb", "nItem", numero(i.nItem));
        ValoresIBSCBS(item, i, "HP25", "HP26");
        TGrupo e = item.Sub("gControleEstoque");
        e.Campo(tcDe4, "HP28", "qComb", 1, 15, 1, i.gControleEstoque.qComb);
        e.Campo(tcStr, "HP29", "uComb", 1, 6, 1, i.gControleEstoque.uComb);
      }
      g.AlertarMaximo(d.gConsumoComb.Count(), kMaximoItensReforma, "gConsumoComb");
      break;
    case teSolicApropCredBensServicos:
      AutorEnvEvento(g, d, "HP20", "HP21", "P22", false);
      for (const auto& i : d.gCredito) {
        TGrupo item = g.Sub("gCredito", "nItem", numero(i.nItem));
        item.Campo(tcDe2, "HP25", "vCredIBS", 1, 15, 1, i.vCredIBS);
        item.Campo(tcDe2, "HP26", "vCredCBS", 1, 15, 1, i.vCredCBS);
      }
      g.AlertarMaximo(d.gCredito.Count(), kMaximoItensReforma, "gCredito");
      break;
    case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      AutorEnvEvento(g, d, "P20", "P21", "P22", false);
      g.Campo(tcStr, "P23", "indAceitacao", 8, 8, 1, IndAceitacaoToStr(d.indAceitacao));
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      AutorEnvEvento(g, d, "P20", "P21", "P22", false);
      // A date is written in ten characters ("YYYY-MM-DD").
      g.Campo(tcDat, "P23", "dPrevEntrega", 10, 10, 1, d.dPrevEntrega);
      break;
    default:
      break;
  }
}

void DetEvento(TGrupo& g, const TInfEvento& inf) {
  const TDetEvento& d = inf.detEvento;
  const TTimeZoneConf& tz = g.Writer().TimeZoneConf();
  // The tax-reform layouts fix descriptions longer than the 60 characters of the others.
  const std::string descricao = inf.DescEvento();
  g.Campo(tcStr, IdDescEvento(inf.tpEvento), "descEvento", 4,
          std::max(60, rtl::UTF8Length(descricao)), 1, descricao);
  switch (inf.tpEvento) {
    case teCCe:
      g.Campo(tcStr, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao);
      g.Campo(tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
      break;
    case teCancelamento:
      g.Campo(tcStr, "HP20", "nProt", 15, 17, 1, d.nProt);
      g.Campo(tcStr, "HP21", "xJust", 15, 255, 1, d.xJust);
      break;
    case teCancSubst:
      AutorEnvEvento(g, d, "HP20", "HP21", "HP22", true);
      g.Campo(tcStr, "HP23", "nProt", 15, 17, 1, d.nProt);
      g.Campo(tcStr, "HP24", "xJust", 15, 255, 1, d.xJust);
      g.Campo(tcStr, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
      if (!ChaveAcessoValida(d.chNFeRef))
        g.Alerta("HP31", "chNFeRef", "", "Chave de NF-e Refenciada inválida");
      break;
    case teManifDestConfirmacao:
    case teManifDestCiencia:
      break;
    case teManifDestDesconhecimento:
      g.Campo(tcStr, "HP20", "xJust", 15, 255, 0, d.xJust);
      break;
    case teManifDestOperNaoRealizada:
      g.Campo(tcStr, "HP20", "xJust", 15, 255, 1, d.xJust);
      break;
    case teEPECNFe:
      EpecEnvEvento(g, inf);
      break;
    case tePedProrrog1:
    case tePedProrrog2:
      g.Campo(tcStr, "HP20", "nProt", 15, 17, 1, d.nProt);
      for (const TitemPedidoCollectionItem& i : d.itemPedido) {
        TGrupo item = g.Sub("itemPedido", "numItem", std::to_string(i.numItem));
        item.Campo(tcDe2, "HP22", "qtdeItem", 1, 15, 1, i.qtdeItem);
      }
      g.AlertarMaximo(d.itemPedido.Count(), kMaximoItensReforma, "itemPedido");
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      g.Campo(tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado);
      g.Campo(tcStr, "HP21", "nProt", 15, 17, 1, d.nProt);
      break;
    case teComprEntregaNFe:
      AutorEnvEvento(g, d, "HP20", "HP21", "HP22", true);
      g.Campo(tcStr, "HP23", "dhEntrega", 25, 25, 1,
              DataHoraComFuso(d.dhEntrega, d.cOrgaoAutor, tz), "Data de emissão");
      g.Campo(tcStr, "HP24", "nDoc", 2, 20, 1, d.nDoc);
      g.Campo(tcStr, "HP25", "xNome", 2, 60, 1, d.xNome);
      g.Campo(tcDe6, "HP26", "latGPS", 1, 10, 0, d.latGPS);
      g.Campo(tcDe6, "HP27", "longGPS", 1, 11, 0, d.longGPS);
      g.Campo(tcStr, "HP28", "hashComprovante", 28, 28, 1, d.hashComprovante);
      g.Campo(tcStr, "HP29", "dhHashComprovante", 25, 25, 1,
              DataHoraComFuso(d.dhHashComprovante, d.cOrgaoAutor, tz), "Data de emissão");
      break;
    case teCancComprEntregaNFe:
      AutorEnvEvento(g, d, "HP20", "HP21", "HP22", true);
      g.Campo(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento);
      break;
    case teAtorInteressadoNFe:
      AutorEnvEvento(g, d, "HP20", "HP21", "HP22", false);
      for (const TautXMLCollectionItem& a : d.autXML)
        g.Sub("autXML").Anexar(g.Writer().EscreverCampoCNPJCPF("HP24", "HP25", a.CNPJCPF, 1, true));
      g.AlertarMaximo(d.autXML.Count(), 1, "autXML");
      g.Campo(tcStr, "HP27", "tpAutorizacao", 1, 1, 0, AutorizacaoToStr(d.tpAutorizacao));
      if (d.tpAutorizacao == taPermite)
        g.Campo(tcStr, "HP28", "xCondUso", 1, 255, 1, kCondicaoUsoAtor);
      break;
    case teInsucessoEntregaNFe: {
      const int cUF = UFToCodigoUF(d.UF);
      g.Campo(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      g.Campo(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
      g.Campo(tcStr, "P30", "dhTentativaEntrega", 1, 50, 1,
              DataHoraComFuso(d.dhTentativaEntrega, cUF, tz));
      g.Campo(tcInt, "P31", "nTentativa", 3, 3, 0, d.nTentativa);
      g.Campo(tcStr, "P32", "tpMotivo", 1, 1, 1, TpMotivoToStr(d.tpMotivo));
      if (d.tpMotivo == tmOutro) g.Campo(tcStr, "P33", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
      g.Campo(tcDe6, "P34", "latGPS", 1, 10, 0, d.latGPS);
      g.Campo(tcDe6, "P35", "longGPS", 1, 11, 0, d.longGPS);
      // A 20-byte digest (SHA-1) in Base64: 28 characters.
      g.Campo(tcStr, "P36", "hashTentativaEntrega", 28, 28, 1, d.hashTentativaEntrega);
      g.Campo(tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0,
              DataHoraComFuso(d.dhHashTentativaEntrega, cUF, tz));
      break;
    }
    case teCancInsucessoEntregaNFe:
      g.Campo(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      g.Campo(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
      g.Campo(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento);
      break;
    case teConcFinanceira:
      g.Campo(tcStr, "P20", "verAplic", 1, 20, 1, d.verAplic);
      DetPagEnvEvento(g, d.detPag);
      break;
    case teCancConcFinanceira:
      g.Campo(tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic);
      g.Campo(tcStr, "P23", "nProtEvento", 15, 17, 1, d.nProtEvento);
      break;
    case teCancGenerico:
      g.Campo(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      g.Campo(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
      g.Campo(tcStr, "HP22", "tpEventoAut", 6, 6, 1, d.tpEventoAut);
      g.Campo(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento);
      break;
    default:
      DetalheReforma(g, inf);
      break;
  }
}

void InfEventoEnvEvento(TGrupo& g, TEventoNFe& w, const TInfEvento& inf) {
  const int cOrgao = inf.cOrgao();
  g.Campo(tcInt, "HP08", "cOrgao", 1, 2, 1, cOrgao);
  g.Campo(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(inf.tpAmb),
          "Identificação do Ambiente");
  DocumentoAutor(g, inf);
  g.Campo(tcStr, "HP12", "chNFe", 44, 44, 1, inf.chNFe, "Chave do DFe");
  if (!ChaveAcessoValida(inf.chNFe)) g.Alerta("HP12", "chNFe", "", "Chave de NF-e inválida");
  g.Campo(tcStr, "HP13", "dhEvento", 1, 50, 1,
          DataHoraComFuso(inf.dhEvento, cOrgao, w.TimeZoneConf()));
  g.Campo(tcInt, "HP14", "tpEvento", 6, 6, 1, inf.TipoEvento());
  g.Campo(tcInt, "HP15", "nSeqEvento", 1, 2, 1, inf.nSeqEvento);
  g.Campo(tcStr, "HP16", "verEvento", 1, 4, 1, w.Versao());
  if (!TemDetEvento(inf.tpEvento)) return;

  const TAcentosPreservados acentos(w.Opcoes(), MantemAcentos(inf.tpEvento));
  TGrupo det = g.Sub("detEvento", "versao", w.Versao());
  DetEvento(det, inf);
}

std::unique_ptr<TRUViXmlNode> GerarEvento(TEventoNFe& w, TInfEventoCollectionItem& item) {
  TInfEvento& inf = item.InfEvento;
  inf.id = "ID" + inf.TipoEvento() + ChaveSemPrefixo(inf.chNFe) +
           rtl::IntToStrZero(inf.nSeqEvento, 2);
  // "ID" + 6 + 44 + 2: anything else is refused by the authority; the Id is never cut.
  if (rtl::UTF8Length(inf.id) != 54) w.RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");

  auto evento = w.CriarElemento("evento", kNamespaceNFeEnvEvento);
  evento->SetAttribute("versao", w.Versao());
  TGrupo g(w, *evento);
  TGrupo infEvento = g.Sub("infEvento", "Id", inf.id);
  InfEventoEnvEvento(infEvento, w, inf);
  if (!item.signature.URI.empty()) evento->AppendChild(w.EscreverAssinatura(item.signature));
  return evento;
}

std::string SemQuebras(const std::string& xml) {
  std::string s;
  s.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\n') s += c;
  return s;
}

}  // namespace

TEventoNFe::TEventoNFe() = default;

TEventoNFe::~TEventoNFe() = default;

bool TEventoNFe::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("envEvento", kNamespaceNFeEnvEvento));
  TRUViXmlNode& raiz = *Document().Root();
  raiz.SetAttribute("versao", versao_);
  raiz.AppendChild(EscreverCampo(tcInt64, "#1", "idLote", 1, 15, 1, idLote_, "Numero do Lote"));
  for (TInfEventoCollectionItem& item : evento_) raiz.AppendChild(GerarEvento(*this, item));
  if (evento_.Count() > 20)
    RegistrarAlerta("#1", "evento", "", kMaximoOcorrencias + std::string("20"));
  xmlEnvio_ = SemQuebras(Document().Xml());
  return true;
}

std::string TEventoNFe::ObterNomeArquivo(RODAdUzodOrurov tipoEvento) const {
  const auto daChave = [this](const char* sufixo) {
    return rtl::OnlyAlphaNum(evento_.Items(0).InfEvento.chNFe) + sufixo;
  };
  switch (tipoEvento) {
    case teCCe:
      return std::to_string(idLote_) + "-cce.xml";
    case teCancelamento:
    case teCancSubst:
      return std::to_string(idLote_) + "-can-eve.xml";
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      return std::to_string(idLote_) + "-man-des.xml";
    case teEPECNFe:
      return daChave("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2:
      return daChave("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      return daChave("-can-prorr.xml");
    case teComprEntregaNFe:
      return daChave("-comp-entr.xml");
    case teCancComprEntregaNFe:
      return daChave("-can-entr.xml");
    case teAtorInteressadoNFe:
      return daChave("-ator-inter.xml");
    default:
      throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace nfe
