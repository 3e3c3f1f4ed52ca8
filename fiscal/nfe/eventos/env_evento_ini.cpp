// TEventoNFe::LerFromIni: the lot from INI text. Sections "EVENTO001", "EVENTO002"... are
// read until one has no chNFe; the numbered group sections ("itemPedido001", "autXML01",
// "detPag001", "gConsumo001" with its "gControleEstoque001"...) start again at 1 for every
// event, each series ending at the first section whose sentinel key is absent.
#include "fiscal/nfe/eventos/env_evento.h"

#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/eventos/env_evento_internal.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using namespace dfe;
using eventos::LerDataHora;
using eventos::LerMoeda;
using eventos::LerNumero;

namespace {

constexpr const char* kFim = "FIM";

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\xHH" stands for the Windows-1252 character of that code.
std::string TrocarEscapesHex(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\\' && i + 3 < texto.size() && texto[i + 1] == 'x' &&
        ValorHex(texto[i + 2]) >= 0 && ValorHex(texto[i + 3]) >= 0) {
      const char byte = static_cast<char>(ValorHex(texto[i + 2]) * 16 + ValorHex(texto[i + 3]));
      r += rtl::Cp1252ToUtf8(std::string_view(&byte, 1));
      i += 3;
    } else {
      r += texto[i];
    }
  }
  return r;
}

std::string Numerada(const char* nome, int n, int digitos = 3) {
  return nome + rtl::IntToStrZero(n, digitos);
}

class TLeitorIni {
public:
  explicit TLeitorIni(const rtl::TMemIniFile& ini) : ini_(ini) {}

  std::string S(const std::string& secao, const char* chave, const std::string& padrao = "") const {
    return ini_.ReadString(secao, chave, padrao);
  }
  int I(const std::string& secao, const char* chave, int padrao = 0) const {
    return ini_.ReadInteger(secao, chave, padrao);
  }
  double F(const std::string& secao, const char* chave) const {
    return ini_.ReadFloat(secao, chave, 0);
  }
  rtl::TDateTime DH(const std::string& secao, const char* chave) const {
    return LerDataHora(S(secao, chave));
  }
  double N(const std::string& secao, const char* chave) const { return LerNumero(S(secao, chave)); }
  rtl::Currency M(const std::string& secao, const char* chave) const {
    return LerMoeda(S(secao, chave));
  }
  bool Existe(const std::string& secao) const { return ini_.SectionExists(secao); }
  // A numbered group: the series ends at the first section whose sentinel is "FIM" or empty.
  bool Sentinela(const std::string& secao, const char* chave) const {
    const std::string v = S(secao, chave, kFim);
    return !v.empty() && v != kFim;
  }

  void TipoAutor(const std::string& secao, TDetEvento& d, const char* padrao = "1") const {
    bool ok = false;
    d.tpAutor = StrToTipoAutor(ok, S(secao, "tpAutor", padrao));
  }

  void ItemPedido(TDetEvento& d) const {
    for (int n = 1;; ++n) {
      const std::string sec = Numerada("itemPedido", n);
      const std::string qtde = S(sec, "qtdeItem", kFim);
      // The sentinel counts digits only, so "FIM" (and a value with none) ends the series.
      if (rtl::OnlyNumber(qtde).empty()) break;
      TitemPedidoCollectionItem& i = d.itemPedido.New();
      i.numItem = I(sec, "numItem");
      i.qtdeItem = LerMoeda(qtde);
    }
  }

  void AutXML(TDetEvento& d) const {
    for (int n = 1;; ++n) {
      const std::string sec = Numerada("autXML", n, 2);
      const std::string doc = rtl::UpperCase(rtl::OnlyAlphaNum(S(sec, "CNPJCPF", kFim)));
      if (doc.empty() || doc == kFim) break;
      d.autXML.New().CNPJCPF = doc;
    }
  }

  void DetPag(TDetEvento& d) const {
    bool ok = false;
    for (int n = 1;; ++n) {
      const std::string sec = Numerada("detPag", n);
      const std::string vPag = S(sec, "vPag", kFim);
      if (vPag == kFim || rtl::OnlyNumber(vPag).empty()) break;
      TdetPagCollectionItem& p = d.detPag.New();
      p.indPag = StrToIndicadorPagamento(ok, S(sec, "indPag"));
      p.tPag = StrToFormaPagamento(ok, S(sec, "tPag", "01"));
      p.xPag = S(sec, "xPag");
      p.vPag = LerMoeda(vPag);
      p.dPag = DH(sec, "dPag");
      p.CNPJPag = S(sec, "CNPJPag");
      p.UFPag = S(sec, "UFPag");
      p.CNPJIF = S(sec, "CNPJIF");
      p.tBand = StrToBandeiraCartao(ok, S(sec, "tBand"));
      p.cAut = S(sec, "cAut");
      p.CNPJReceb = S(sec, "CNPJReceb");
      p.UFReceb = S(sec, "UFReceb");
    }
  }

  // Each section `nome` + nnn with an nItem appends an item; `ler` reads it with the names of
  // its section and of its gControleEstoque section.
  template <class Lista, class Ler>
  void Grupos(const char* nome, Lista& lista, Ler ler) const {
    for (int n = 1;; ++n) {
      const std::string sec = Numerada(nome, n);
      if (!Sentinela(sec, "nItem")) break;
      auto& item = lista.New();
      item.nItem = static_cast<int>(eventos::LerInteiro(S(sec, "nItem"), 0));
      ler(item, sec, Numerada("gControleEstoque", n), n);
    }
  }

  void Reforma(RODAdUzodOrurov tipo, const std::string& secEvento, TDetEvento& d) const {
    switch (tipo) {
      case tePagIntegLibCredPresAdq:
        TipoAutor(secEvento, d);
        break;
      case teImporALCZFM:
        TipoAutor(secEvento, d);
        Grupos("gConsumo", d.gConsumoZFM,
               [&](auto& i, const std::string& s, const std::string& e, int) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qtde = F(e, "qtde");
                 i.gControleEstoque.unidade = S(e, "unidade");
               });
        break;
      case tePerecPerdaRouboFurtoTranspContratFornec:
        TipoAutor(secEvento, d);
        Grupos("gPerecimento", d.gPerecimentoForn,
               [&](auto& i, const std::string& s, const std::string& e, int) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qPerecimento = F(e, "qPerecimento");
                 i.gControleEstoque.uPerecimento = S(e, "uPerecimento");
                 i.gControleEstoque.vIBS = F(e, "vIBS");
                 i.gControleEstoque.vCBS = F(e, "vCBS");
               });
        break;
      case teFornecNaoRealizPagAntec:
        TipoAutor(secEvento, d);
        Grupos("gItemNaoFornecido", d.gItemNaoFornecido,
               [&](auto& i, const std::string& s, const std::string& e, int) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qNaoFornecida = F(e, "qNaoFornecida");
                 i.gControleEstoque.uNaoFornecida = S(e, "uNaoFornecida");
               });
        break;
      case teSolicApropCredPres:
        TipoAutor(secEvento, d);
        Grupos("gCredPresOper", d.gCredPres,
               [&](auto& i, const std::string& s, const std::string&, int n) {
                 i.vBCCredPres = F(s, "vBCCredPres");
                 i.cCredPres = StrToCCredPres(S(s, "cCredPres"));
                 for (auto [nome, g] : {std::pair{"gIBSCredPres", &i.gIBSCredPres},
                                        std::pair{"gCBSCredPres", &i.gCBSCredPres}}) {
                   const std::string sec = Numerada(nome, n);
                   if (!Existe(sec)) continue;
                   g->pCredPres = F(sec, "pCredPres");
                   g->vCredPres = F(sec, "vCredPres");
                 }
               });
        break;
      case teDestItemConsPessoal:
        TipoAutor(secEvento, d);
        Grupos("gConsumo", d.gConsumo,
               [&](auto& i, const std::string& s, const std::string& e, int n) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qConsumo = F(e, "qConsumo");
                 i.gControleEstoque.uConsumo = S(e, "uConsumo");
                 const std::string r = Numerada("DFeReferenciado", n);
                 i.DFeReferenciado.nItem = I(r, "nItem");
                 i.DFeReferenciado.chaveAcesso = S(r, "chaveAcesso");
               });
        break;
      case tePerecPerdaRouboFurtoTranspContratAqu:
        TipoAutor(secEvento, d);
        Grupos("gPerecimento", d.gPerecimento,
               [&](auto& i, const std::string& s, const std::string& e, int) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qPerecimento = F(e, "qPerecimento");
                 i.gControleEstoque.uPerecimento = S(e, "uPerecimento");
               });
        break;
      case teAceiteDebitoApuracaoNotaCredito:
        TipoAutor(secEvento, d);
        d.indAceitacao = StrToIndAceitacao(S(secEvento, "indAceitacao", "0"));
        break;
      case teImobilizacaoItem:
        TipoAutor(secEvento, d);
        Grupos("gImobilizacao", d.gImobilizacao,
               [&](auto& i, const std::string& s, const std::string& e, int) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qImobilizado = F(e, "qImobilizado");
                 i.gControleEstoque.uImobilizado = S(e, "uImobilizado");
               });
        break;
      case teSolicApropCredCombustivel:
        TipoAutor(secEvento, d);
        Grupos("gConsumoComb", d.gConsumoComb,
               [&](auto& i, const std::string& s, const std::string& e, int) {
                 i.vIBS = F(s, "vIBS");
                 i.vCBS = F(s, "vCBS");
                 i.gControleEstoque.qComb = F(e, "qComb");
                 i.gControleEstoque.uComb = S(e, "uComb");
               });
        break;
      case teSolicApropCredBensServicos:
        TipoAutor(secEvento, d);
        Grupos("gCredito", d.gCredito, [&](auto& i, const std::string& s, const std::string&, int) {
          i.vCredIBS = F(s, "vCredIBS");
          i.vCredCBS = F(s, "vCredCBS");
        });
        break;
      case teManifPedTransfCredIBSSucessao:
      case teManifPedTransfCredCBSSucessao:
        TipoAutor(secEvento, d, "8");
        // No default: a manifestation must say whether it accepts.
        d.indAceitacao = StrToIndAceitacao(S(secEvento, "indAceitacao"));
        break;
      case teAtualizacaoDataPrevisaoEntrega:
        TipoAutor(secEvento, d);
        d.dPrevEntrega = ini_.ReadDate(secEvento, "dPrevEntrega", 0);
        break;
      default:
        break;
    }
  }

  void Evento(const std::string& sec, bool cce, TInfEvento& e) const {
    bool ok = false;
    TDetEvento& d = e.detEvento;
    e.chNFe = S(sec, "chNFe");
    e.SetcOrgao(I(sec, "cOrgao"));
    e.CNPJ = S(sec, "CNPJ");
    e.dhEvento = DH(sec, "dhEvento");
    e.tpEvento = cce ? teCCe : StrToTipoEventoNFe(ok, S(sec, "tpEvento"));
    e.nSeqEvento = I(sec, "nSeqEvento", 1);
    e.versaoEvento = S(sec, "versaoEvento", "1.00");
    d.cOrgaoAutor = I(sec, "cOrgaoAutor");
    d.verAplic = S(sec, "verAplic", "1.0");
    if (e.tpEvento == teEPECNFe) {
      TipoAutor(sec, d);
      d.dhEmi = DH(sec, "dhEmi");
      d.tpNF = StrToTipoNFe(S(sec, "tpNF", "1"));
      d.IE = S(sec, "IE");
      d.dest.UF = S("DEST", "DestUF");
      d.dest.CNPJCPF = S("DEST", "DestCNPJCPF");
      d.dest.IE = S("DEST", "DestIE");
      d.vNF = M(sec, "vNF");
      d.vICMS = M(sec, "vICMS");
      d.vST = M(sec, "vST");
    } else {
      d.xCorrecao = S(sec, "xCorrecao");
      d.SetxCondUso(S(sec, "xCondUso"));
      d.nProt = S(sec, "nProt");
      d.xJust = S(sec, "xJust");
      d.chNFeRef = S(sec, "chNFeRef");
      d.nProtEvento = S(sec, "nProtEvento");
    }

    switch (e.tpEvento) {
      case tePedProrrog1:
      case tePedProrrog2:
        ItemPedido(d);
        break;
      case teCanPedProrrog1:
      case teCanPedProrrog2:
        d.idPedidoCancelado = S(sec, "idPedidoCancelado");
        break;
      case teComprEntregaNFe:
        TipoAutor(sec, d);
        d.dhEntrega = DH(sec, "dhEntrega");
        d.nDoc = S(sec, "nDoc");
        d.xNome = S(sec, "xNome");
        d.latGPS = N(sec, "latGPS");
        d.longGPS = N(sec, "longGPS");
        d.hashComprovante = S(sec, "hashComprovante");
        d.dhHashComprovante = DH(sec, "dhHashComprovante");
        break;
      case teCancComprEntregaNFe:
        TipoAutor(sec, d);
        d.nProtEvento = S(sec, "nProtEvento");
        break;
      case teAtorInteressadoNFe:
        TipoAutor(sec, d);
        d.tpAutorizacao = StrToAutorizacao(ok, S(sec, "tpAutorizacao"));
        AutXML(d);
        break;
      case teInsucessoEntregaNFe:
        // The national authority's code is the author's when none is given.
        d.cOrgaoAutor = I(sec, "cOrgaoAutor", 92);
        d.dhTentativaEntrega = DH(sec, "dhTentativaEntrega");
        d.nTentativa = I(sec, "nTentativa", 1);
        d.tpMotivo = StrToTpMotivo(ok, S(sec, "tpMotivo", "1"));
        d.xJustMotivo = S(sec, "xJustMotivo");
        d.latGPS = N(sec, "latGPS");
        d.longGPS = N(sec, "longGPS");
        d.hashTentativaEntrega = S(sec, "hashTentativaEntrega");
        d.dhHashTentativaEntrega = DH(sec, "dhHashTentativaEntrega");
        d.UF = S(sec, "UF");
        break;
      case teCancInsucessoEntregaNFe:
        d.cOrgaoAutor = I(sec, "cOrgaoAutor", 92);
        d.nProtEvento = S(sec, "nProtEvento");
        break;
      case teConcFinanceira:
        DetPag(d);
        break;
      case teCancConcFinanceira:
        d.nProtEvento = S(sec, "nProtEvento");
        break;
      case teCancGenerico:
        d.tpEventoAut = S(sec, "tpEventoAut");
        break;
      default:
        Reforma(e.tpEvento, sec, d);
        break;
    }
  }

private:
  const rtl::TMemIniFile& ini_;
};

}  // namespace

bool TEventoNFe::LerFromIni(const std::string& iniOuArquivo, bool cce) {
  evento_.Clear();
  std::string texto;
  if (eventos::PareceIni(iniOuArquivo)) {
    texto = iniOuArquivo;
  } else if (eventos::PodeSerArquivo(iniOuArquivo)) {
    if (!rtl::FileExists(iniOuArquivo))
      throw EventoException("Arquivo: " + iniOuArquivo + " não encontrado.");
    texto = eventos::LerArquivoTexto(iniOuArquivo);
  } else {
    throw EventoException("String INI informada não é válida.");
  }
  rtl::TMemIniFile ini;
  ini.SetText(TrocarEscapesHex(rtl::DecodeAnsiFallback(texto)));
  const TLeitorIni leitor(ini);

  const std::string idLoteCCe = ini.ReadString("CCE", "idLote", "0");
  idLote_ = eventos::LerInteiro(ini.ReadString("EVENTO", "idLote", idLoteCCe), 0);
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("EVENTO", n);
    if (!leitor.Sentinela(sec, "chNFe")) break;
    leitor.Evento(sec, cce, evento_.New().InfEvento);
  }
  return true;
}

}  // namespace nfe
