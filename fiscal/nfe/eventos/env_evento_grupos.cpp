#include "fiscal/nfe/eventos/env_evento_grupos.h"

#include <string>
#include <utility>

#include "fiscal/nfe/eventos/evento_class.h"
#include "fiscal/nfe/model/conversao_nfe.h"

// Keys that the INI form reads with every event (chNFe... verAplic, and for every type but
// EPEC xCorrecao, xCondUso, nProt, xJust, chNFeRef and nProtEvento) are read here again
// for the types whose JSON detail lists them: the same key with the same default gives the
// INI form the same value.
namespace nfe::eventos {

using namespace dfe;

namespace {

// The author. INI: only tpAutor, with its default (cOrgaoAutor and verAplic come with
// every event); JSON: cOrgaoAutor, tpAutor and verAplic.
void Autor(const TFonte& f, TDetEvento& d, const char* padrao = "1") {
  bool ok = false;
  if (!f.Ini()) d.cOrgaoAutor = f.Inteiro("cOrgaoAutor");
  d.tpAutor = StrToTipoAutor(ok, f.Texto("tpAutor", padrao));
  if (!f.Ini()) d.verAplic = f.Texto("verAplic");
}

void VerAplic(const TFonte& f, TDetEvento& d) { d.verAplic = f.Texto("verAplic", "1.0"); }

void Epec(const TFonte& f, TDetEvento& d) {
  Autor(f, d);
  d.dhEmi = f.DataHora("dhEmi");
  d.tpNF = StrToTipoNFe(f.Texto("tpNF", "1"));
  d.IE = f.Texto("IE");
  d.vNF = f.Moeda("vNF");
  d.vICMS = f.Moeda("vICMS");
  if (f.Ini()) {
    // One section DEST serves every EPEC event of the text.
    const auto dest = f.Grupo("DEST", true);
    d.dest.UF = dest->Texto("DestUF");
    d.dest.CNPJCPF = dest->Texto("DestCNPJCPF");
    d.dest.IE = dest->Texto("DestIE");
    d.vST = f.Moeda("vST");
    return;
  }
  const auto dest = f.Grupo("dest", false);
  if (!dest) return;
  d.dest.UF = dest->Texto("UF");
  d.dest.CNPJCPF = dest->Texto("CNPJCPF");
  d.dest.idEstrangeiro = dest->Texto("idEstrangeiro");
  d.dest.IE = dest->Texto("IE");
  // The model-55 form carries the amounts inside dest.
  if (d.vNF == rtl::Currency() && d.vICMS == rtl::Currency()) {
    d.vNF = dest->Moeda("vNF");
    d.vICMS = dest->Moeda("vICMS");
    d.vST = dest->Moeda("vST");
  }
}

void ItemPedido(const TFonte& f, TDetEvento& d) {
  // INI: the series ends at a quantity without digits.
  f.Itens("itemPedido", "qtdeItem", true, [&](const TFonte& g) {
    TitemPedidoCollectionItem& i = d.itemPedido.New();
    i.numItem = g.Inteiro("numItem");
    i.qtdeItem = g.Moeda("qtdeItem");
  });
}

void DetPag(const TFonte& f, TDetEvento& d) {
  f.Itens("detPag", "vPag", true, [&](const TFonte& g) {
    bool ok = false;
    TdetPagCollectionItem& p = d.detPag.New();
    // INI: an unknown indicator gives the first one; JSON: it raises.
    p.indPag = g.Ini() ? StrToIndicadorPagamento(ok, g.Texto("indPag"))
                       : StrToIndicadorPagamentoEx(g.Texto("indPag"));
    p.tPag = StrToFormaPagamento(ok, g.Texto("tPag", "01"));
    p.xPag = g.Texto("xPag");
    p.vPag = g.Moeda("vPag");
    p.dPag = g.DataHora("dPag");
    p.CNPJPag = g.Texto("CNPJPag");
    p.UFPag = g.Texto("UFPag");
    p.CNPJIF = g.Texto("CNPJIF");
    p.tBand = StrToBandeiraCartao(ok, g.Texto("tBand"));
    p.cAut = g.Texto("cAut");
    p.CNPJReceb = g.Texto("CNPJReceb");
    p.UFReceb = g.Texto("UFReceb");
  });
}

// nItem, vIBS and vCBS, which most tax-reform groups open with.
template <class TItem>
void Valores(const TFonte& g, TItem& i) {
  i.nItem = g.NumeroItem();
  i.vIBS = g.Real("vIBS");
  i.vCBS = g.Real("vCBS");
}

// A tax-reform group whose items open with nItem, vIBS and vCBS and hold a
// gControleEstoque, which `controle` reads (given the item, the control group and the new
// entry). INI: the series ends at a section without nItem.
template <class TLista, class TControle>
void ComControle(const TFonte& f, const char* nome, TLista& lista, TControle controle) {
  f.Itens(nome, "nItem", false, [&](const TFonte& g) {
    auto& i = lista.New();
    Valores(g, i);
    if (const auto c = g.Grupo("gControleEstoque", true)) controle(g, *c, i);
  });
}

// A group whose stock control is one quantity (key `qtde`, member q) and one unit (`unidade`, u).
template <class TLista, class TControle>
void QuantidadeUnidade(const TFonte& f, const char* nome, TLista& lista, const char* qtde,
                       double TControle::*q, const char* unidade, std::string TControle::*u) {
  ComControle(f, nome, lista, [&](const TFonte&, const TFonte& c, auto& i) {
    i.gControleEstoque.*q = c.Real(qtde);
    i.gControleEstoque.*u = c.Texto(unidade);
  });
}

void ConsumoZFM(const TFonte& f, TDetEvento& d) {
  QuantidadeUnidade(f, "gConsumo", d.gConsumoZFM, "qtde", &TgControleEstoqueZFM::qtde, "unidade",
                    &TgControleEstoqueZFM::unidade);
}

void PerecimentoFornecedor(const TFonte& f, TDetEvento& d) {
  ComControle(f, "gPerecimento", d.gPerecimentoForn, [](const TFonte&, const TFonte& c, auto& i) {
    i.gControleEstoque.qPerecimento = c.Real("qPerecimento");
    i.gControleEstoque.uPerecimento = c.Texto("uPerecimento");
    i.gControleEstoque.vIBS = c.Real("vIBS");
    i.gControleEstoque.vCBS = c.Real("vCBS");
  });
}

void ItemNaoFornecido(const TFonte& f, TDetEvento& d) {
  QuantidadeUnidade(f, "gItemNaoFornecido", d.gItemNaoFornecido, "qNaoFornecida",
                    &TgControleEstoqueItemNaoFornecido::qNaoFornecida, "uNaoFornecida",
                    &TgControleEstoqueItemNaoFornecido::uNaoFornecida);
}

void CreditoPresumido(const TFonte& f, TDetEvento& d) {
  f.Itens("gCredPresOper", "nItem", false, [&](const TFonte& g) {
    auto& i = d.gCredPres.New();
    i.nItem = g.NumeroItem();
    i.vBCCredPres = g.Real("vBCCredPres");
    i.cCredPres = StrToCCredPres(g.Texto("cCredPres"));
    for (auto [nome, credito] : {std::pair{"gIBSCredPres", &i.gIBSCredPres},
                                 std::pair{"gCBSCredPres", &i.gCBSCredPres}}) {
      const auto c = g.Grupo(nome, false);
      if (!c) continue;
      credito->pCredPres = c->Real("pCredPres");
      credito->vCredPres = c->Real("vCredPres");
    }
  });
}

void ConsumoPessoal(const TFonte& f, TDetEvento& d) {
  ComControle(f, "gConsumo", d.gConsumo, [](const TFonte& g, const TFonte& c, auto& i) {
    i.gControleEstoque.qConsumo = c.Real("qConsumo");
    i.gControleEstoque.uConsumo = c.Texto("uConsumo");
    // The referenced document sits beside gControleEstoque and is read only with it.
    const auto r = g.Grupo("DFeReferenciado", true);
    if (!r) return;
    i.DFeReferenciado.nItem = r->Inteiro("nItem");
    i.DFeReferenciado.chaveAcesso = r->Texto("chaveAcesso");
  });
}

void PerecimentoAdquirente(const TFonte& f, TDetEvento& d) {
  QuantidadeUnidade(f, "gPerecimento", d.gPerecimento, "qPerecimento",
                    &TgControleEstoquePerecimento::qPerecimento, "uPerecimento",
                    &TgControleEstoquePerecimento::uPerecimento);
}

void Imobilizacao(const TFonte& f, TDetEvento& d) {
  QuantidadeUnidade(f, "gImobilizacao", d.gImobilizacao, "qImobilizado",
                    &TgControleEstoqueImobilizacao::qImobilizado, "uImobilizado",
                    &TgControleEstoqueImobilizacao::uImobilizado);
}

void ConsumoCombustivel(const TFonte& f, TDetEvento& d) {
  QuantidadeUnidade(f, "gConsumoComb", d.gConsumoComb, "qComb", &TgControleEstoqueComb::qComb,
                    "uComb", &TgControleEstoqueComb::uComb);
}

void Credito(const TFonte& f, TDetEvento& d) {
  f.Itens("gCredito", "nItem", false, [&](const TFonte& g) {
    auto& i = d.gCredito.New();
    i.nItem = g.NumeroItem();
    i.vCredIBS = g.Real("vCredIBS");
    i.vCredCBS = g.Real("vCredCBS");
  });
}

// The tax-reform events that carry repeated groups, with the reader of their groups.
struct TGruposReforma {
  RODAdUzodOrurov tipo;
  void (*ler)(const TFonte&, TDetEvento&);
};

constexpr TGruposReforma kGruposReforma[] = {
    {teImporALCZFM, ConsumoZFM},
    {tePerecPerdaRouboFurtoTranspContratFornec, PerecimentoFornecedor},
    {teFornecNaoRealizPagAntec, ItemNaoFornecido},
    {teSolicApropCredPres, CreditoPresumido},
    {teDestItemConsPessoal, ConsumoPessoal},
    {tePerecPerdaRouboFurtoTranspContratAqu, PerecimentoAdquirente},
    {teImobilizacaoItem, Imobilizacao},
    {teSolicApropCredCombustivel, ConsumoCombustivel},
    {teSolicApropCredBensServicos, Credito},
};

void Reforma(RODAdUzodOrurov tipo, const TFonte& f, TDetEvento& d) {
  const bool sucessao =
      tipo == teManifPedTransfCredIBSSucessao || tipo == teManifPedTransfCredCBSSucessao;
  Autor(f, d, sucessao ? "8" : "1");
  if (tipo == teAceiteDebitoApuracaoNotaCredito) {
    d.indAceitacao = StrToIndAceitacao(f.Texto("indAceitacao", "0"));
  } else if (sucessao) {
    // No default: a manifestation must say whether it accepts.
    d.indAceitacao = StrToIndAceitacao(f.Texto("indAceitacao"));
  } else if (tipo == teAtualizacaoDataPrevisaoEntrega) {
    d.dPrevEntrega = f.Data("dPrevEntrega");
  }
  for (const TGruposReforma& g : kGruposReforma)
    if (g.tipo == tipo) g.ler(f, d);
}

}  // namespace

void LerDetalhe(RODAdUzodOrurov tipo, const TFonte& f, TDetEvento& d) {
  bool ok = false;
  switch (tipo) {
    case teCCe:
      d.xCorrecao = f.Texto("xCorrecao");
      d.SetxCondUso(f.Texto("xCondUso"));
      break;
    case teCancelamento:
      d.nProt = f.Texto("nProt");
      d.xJust = f.Texto("xJust");
      break;
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      d.xJust = f.Texto("xJust");
      break;
    case teEPECNFe:
      Epec(f, d);
      break;
    case tePedProrrog1:
    case tePedProrrog2:
      d.nProt = f.Texto("nProt");
      ItemPedido(f, d);
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      d.idPedidoCancelado = f.Texto("idPedidoCancelado");
      d.nProt = f.Texto("nProt");
      break;
    case teCancSubst:
      if (!f.Ini()) Autor(f, d);
      d.nProt = f.Texto("nProt");
      d.xJust = f.Texto("xJust");
      d.chNFeRef = f.Texto("chNFeRef");
      break;
    case teComprEntregaNFe:
      Autor(f, d);
      d.dhEntrega = f.DataHora("dhEntrega");
      d.nDoc = f.Texto("nDoc");
      d.xNome = f.Texto("xNome");
      d.latGPS = f.Numero("latGPS");
      d.longGPS = f.Numero("longGPS");
      d.hashComprovante = f.Texto("hashComprovante");
      d.dhHashComprovante = f.DataHora("dhHashComprovante");
      break;
    case teCancComprEntregaNFe:
      Autor(f, d);
      d.nProtEvento = f.Texto("nProtEvento");
      break;
    case teAtorInteressadoNFe:
      // The authorised parties (autXML) follow in each form's own way.
      Autor(f, d);
      d.tpAutorizacao = StrToAutorizacao(ok, f.Texto("tpAutorizacao"));
      d.SetxCondUso(f.Texto("xCondUso"));
      break;
    case teInsucessoEntregaNFe:
      // INI: the national authority's code is the author's when none is given.
      d.cOrgaoAutor = f.Inteiro("cOrgaoAutor", 92);
      VerAplic(f, d);
      d.dhTentativaEntrega = f.DataHora("dhTentativaEntrega");
      d.nTentativa = f.Inteiro("nTentativa", 1);
      d.tpMotivo = StrToTpMotivo(ok, f.Texto("tpMotivo", "1"));
      d.xJustMotivo = f.Texto("xJustMotivo");
      d.latGPS = f.Numero("latGPS");
      d.longGPS = f.Numero("longGPS");
      d.hashTentativaEntrega = f.Texto("hashTentativaEntrega");
      d.dhHashTentativaEntrega = f.DataHora("dhHashTentativaEntrega");
      d.UF = f.Texto("UF");
      break;
    case teCancInsucessoEntregaNFe:
      d.cOrgaoAutor = f.Inteiro("cOrgaoAutor", 92);
      VerAplic(f, d);
      d.nProtEvento = f.Texto("nProtEvento");
      break;
    case teConcFinanceira:
      VerAplic(f, d);
      DetPag(f, d);
      break;
    case teCancConcFinanceira:
      VerAplic(f, d);
      d.nProtEvento = f.Texto("nProtEvento");
      break;
    case teCancGenerico:
      d.cOrgaoAutor = f.Inteiro("cOrgaoAutor");
      VerAplic(f, d);
      d.nProtEvento = f.Texto("nProtEvento");
      d.tpEventoAut = f.Texto("tpEventoAut");
      break;
    default:
      if (tipo >= tePagIntegLibCredPresAdq && tipo <= teAtualizacaoDataPrevisaoEntrega)
        Reforma(tipo, f, d);
      break;
  }
}

}  // namespace nfe::eventos
