// The ABRASF 2.0x base: the answer readers.
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;
using abrasf::Atributo;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::PrimeiroFilho;
using abrasf::Texto;
using dfe::TRUViXmlNode;

namespace {

constexpr const char* kLista = "ListaMensagemRetorno";
constexpr const char* kMensagem = "MensagemRetorno";

void SemLista(TNFSeWebserviceResponse& r) {
  AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
}
void SemNFSe(TNFSeWebserviceResponse& r) {
  AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
}

// The RPS identification under the declaration (DeclaracaoPrestacaoServico or Rps, with its
// InfDeclaracaoPrestacaoServico); `ok` false when the declaration is missing.
const TRUViXmlNode* IdentificacaoDaDeclaracao(const TRUViXmlNode* inf, bool& ok) {
  const TRUViXmlNode* decl = PrimeiroFilho(inf, {"DeclaracaoPrestacaoServico", "Rps"});
  const TRUViXmlNode* infDecl = Filho(decl, "InfDeclaracaoPrestacaoServico");
  ok = infDecl != nullptr;
  return Filho(Filho(infDecl, "Rps"), "IdentificacaoRps");
}

}  // namespace

bool TRUViNFSeProviderABRASFv2::MensagemEhAlerta(const std::string& codigo,
                                                 const std::string& mensagem,
                                                 const std::string& correcao) {
  return (!mensagem.empty() || !correcao.empty()) && codigo.find("L000") != std::string::npos;
}

bool TRUViNFSeProviderABRASFv2::MensagemEhErro(const std::string& codigo,
                                               const std::string& mensagem,
                                               const std::string& correcao) {
  return (!mensagem.empty() || !correcao.empty()) && codigo.find("L000") == std::string::npos;
}

void TRUViNFSeProviderABRASFv2::LerMensagensRetorno(const TRUViXmlNode* e,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string& lista,
                                                    const std::string& mensagem) {
  if (e == nullptr) return;
  const auto lerLista = [&](const TRUViXmlNode* l) {
    if (l == nullptr) return;
    std::vector<TRUViXmlNode*> itens = Filhos(l, mensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(l));
    for (const TRUViXmlNode* i : itens) {
      const std::string codigo = Texto(i, "Codigo");
      const std::string msg = DescricaoMensagem(i);
      const std::string correcao = Texto(i, "Correcao");
      if (codigo.empty() && msg.empty()) continue;
      if (MensagemEhAlerta(codigo, msg, correcao))
        AdicionarAlerta(r, codigo, msg, correcao);
      else if (MensagemEhErro(codigo, msg, correcao))
        AdicionarErro(r, codigo, msg, correcao);
    }
  };
  const TRUViXmlNode* l = Filho(e, lista);
  lerLista(l != nullptr ? l : Filho(e, "MensagemRetorno"));
  lerLista(Filho(e, "ListaMensagemRetornoLote"));
  if (const TRUViXmlNode* a = Filho(e, "ListaMensagemAlertaRetorno")) {
    std::vector<TRUViXmlNode*> itens = Filhos(a, mensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(a));
    for (const TRUViXmlNode* i : itens)
      if (!Texto(i, "Mensagem").empty())
        AdicionarAlerta(r, Texto(i, "Codigo"), DescricaoMensagem(i), Texto(i, "Correcao"));
  }
}

std::string TRUViNFSeProviderABRASFv2::DescricaoMensagem(const TRUViXmlNode* mensagem) {
  return Texto(mensagem, "Mensagem");
}

void TRUViNFSeProviderABRASFv2::LerConfirmacaoCancelamento(const TRUViXmlNode* comp,
                                                           TNFSeWebserviceResponse& r) {
  const TRUViXmlNode* canc = Filho(comp, "NfseCancelamento");
  if (canc == nullptr) return;
  if (const TRUViXmlNode* conf = PrimeiroFilho(canc, {"Confirmacao", "ConfirmacaoCancelamento"})) {
    r.DataCanc = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
    r.SucessoCanc = r.DataCanc > 0;
  }
  r.DescSituacao.clear();
  if (r.DataCanc > 0 && r.SucessoCanc) r.DescSituacao = "Nota Cancelada";
}

// ---- Emission ------------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kLista, kMensagem);
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = Texto(&raiz, "Protocolo");
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;

    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return SemLista(r);
    LerMensagensRetorno(lista, r, kLista, kMensagem);
    const std::vector<TRUViXmlNode*> comps = Filhos(lista, "CompNfse");
    if (comps.empty()) return SemNFSe(r);
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TRUViXmlNode* comp : comps) {
      const TRUViXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      const TRUViXmlNode* decl = PrimeiroFilho(inf, {"DeclaracaoPrestacaoServico", "Rps"});
      const TRUViXmlNode* infDecl = Filho(decl, "InfDeclaracaoPrestacaoServico");
      if (infDecl == nullptr) return;
      r.ChaveNotaNacional = Texto(inf, "ChaveAcesso");
      r.NumeroNota = Texto(inf, "Numero");
      r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
      std::string numeroRps, serieRps;
      if (const TRUViXmlNode* rps = Filho(infDecl, "Rps")) {
        const TRUViXmlNode* ident = Filho(rps, "IdentificacaoRps");
        if (ident == nullptr) return;
        numeroRps = Texto(ident, "Numero");
        serieRps = Texto(ident, "Serie");
      }
      TNotaFiscal* nota =
          numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.CodigoVerificacao = r.CodigoVerificacao;
      resumo.NumeroRps = numeroRps;
      resumo.SerieRps = serieRps;
      resumo.ChaveDFe = r.ChaveNotaNacional;
      resumo.NomeArq = CarregarESalvar(nota, *comp).NomeArq;
    }
  });
}

// ---- Returned notes ------------------------------------------------------------------------

bool TRUViNFSeProviderABRASFv2::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                  const TRUViXmlNode* comp,
                                                  TNFSeWebserviceResponse& r,
                                                  std::string& codigoVerificacao,
                                                  bool identificacaoDireta) {
  const TRUViXmlNode* inf = Filho(nfse, "InfNfse");
  if (inf == nullptr || comp == nullptr) return false;
  const std::string numero = Texto(inf, "Numero");
  const std::string codigo = Texto(inf, "CodigoVerificacao");
  const rtl::TDateTime data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
  const TRUViXmlNode* ident = identificacaoDireta ? Filho(inf, "IdentificacaoRps") : nullptr;
  if (ident == nullptr) {
    bool ok = false;
    ident = IdentificacaoDaDeclaracao(inf, ok);
    if (!ok) return false;
  }
  const std::string numeroRps = Texto(ident, "Numero");
  const std::string serieRps = Texto(ident, "Serie");

  TNFSeResumoCollectionItem& resumo = r.Resumos.New();
  resumo.NumeroNota = numero;
  resumo.Data = data;
  resumo.CodigoVerificacao = codigo;
  resumo.NumeroRps = numeroRps;
  resumo.SerieRps = serieRps;
  r.NumeroNota = numero;
  codigoVerificacao = codigo;
  r.NumeroRps = numeroRps;
  r.SerieRps = serieRps;

  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota =
      rtl::StrToIntDef(numeroRps, 0) >= 1 ? notas.FindByRps(numeroRps) : notas.FindByNFSe(numero);
  TNotaFiscal& n = CarregarESalvar(nota, *comp);
  resumo.NomeArq = n.NomeArq;
  resumo.Link = n.NFSe().Link;
  r.Link = n.NFSe().Link;
  return true;
}

bool TRUViNFSeProviderABRASFv2::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                  const TRUViXmlNode* comp,
                                                  TNFSeConsultaLoteRpsResponse& r) {
  return ProcessarCompNfse(nfse, comp, r, r.CodigoVerificacao, true);
}

bool TRUViNFSeProviderABRASFv2::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                  const TRUViXmlNode* comp,
                                                  TNFSeConsultaNFSeResponse& r) {
  return ProcessarCompNfse(nfse, comp, r, r.CodigoVerificacao, false);
}

// ---- Batch query ---------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (!r.ArquivoRetorno.empty()) r.Situacao = "3";
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kLista, kMensagem);
    r.Situacao = Texto(&raiz, "Situacao");
    if (r.Situacao.empty()) r.Situacao = Texto(&raiz, "SituacaoLoteRps");
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return SemLista(r);
    LerMensagensRetorno(lista, r, kLista, kMensagem);
    const std::vector<TRUViXmlNode*> comps = Filhos(lista, "CompNfse");
    if (comps.empty()) return SemNFSe(r);
    for (const TRUViXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, r);
      LerConfirmacaoSubstituicao(comp, r);
      const TRUViXmlNode* nfse = Filho(comp, "Nfse");
      if (nfse == nullptr || !ProcessarCompNfse(nfse, comp, r)) return SemNFSe(r);
      r.Situacao = "4";
    }
  });
}

// ---- Query by RPS --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kLista, kMensagem);
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    const TRUViXmlNode* comp = Filho(lista != nullptr ? lista : &raiz, "CompNfse");
    if (comp == nullptr) return SemNFSe(r);
    LerConfirmacaoCancelamento(comp, r);
    LerConfirmacaoSubstituicao(comp, r);
    const TRUViXmlNode* nfse = Filho(comp, "Nfse");
    if (nfse == nullptr) return SemNFSe(r);
    const TRUViXmlNode* inf = Filho(nfse, "InfNfse");
    if (inf == nullptr) return;
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (nota == nullptr) {
      const TRUViXmlNode* decl = PrimeiroFilho(inf, {"DeclaracaoPrestacaoServico", "Rps"});
      const TRUViXmlNode* infDecl = Filho(decl, "InfDeclaracaoPrestacaoServico");
      if (infDecl == nullptr) return;
      if (const TRUViXmlNode* rps = Filho(infDecl, "Rps")) {
        r.Status = abrasf::Inteiro(rps, "Status");
        const TRUViXmlNode* ident = Filho(rps, "IdentificacaoRps");
        if (ident == nullptr) return;
        nota = notas.FindByRps(Texto(ident, "Numero"));
      }
    }
    CarregarESalvar(nota, *comp);
  });
}

// ---- Query groups --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::LerGrupoConsulta(TNFSeConsultaNFSeResponse& r) {
  Owner().NotasFiscais().Clear();
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kLista, kMensagem);
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return SemLista(r);
    LerMensagensRetorno(lista, r, kLista, kMensagem);
    const std::vector<TRUViXmlNode*> comps = Filhos(lista, "CompNfse");
    if (comps.empty()) return SemNFSe(r);
    for (const TRUViXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, r);
      LerConfirmacaoSubstituicao(comp, r);
      const TRUViXmlNode* nfse = Filho(comp, "Nfse");
      if (nfse == nullptr) return;
      if (!ProcessarCompNfse(nfse, comp, r)) return SemNFSe(r);
    }
  });
}

void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  LerGrupoConsulta(r);
}
void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r) {
  LerGrupoConsulta(r);
}
void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r) {
  LerGrupoConsulta(r);
}

// ---- Cancellation --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TRetCancelamento& ret = r.RetCancelamento;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kLista, kMensagem);
    const TRUViXmlNode* retorno = PrimeiroFilho(&raiz, {"RetCancelamento", "RetornoCancelamento"});
    if (retorno == nullptr) {
      AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.");
      return;
    }
    LerMensagensRetorno(retorno, r, kLista, kMensagem);
    const TRUViXmlNode* canc = Filho(retorno, "NfseCancelamento");
    if (canc == nullptr) {
      AdicionarErro(r, "X210", "Nfse do Cancelamento não encontrada.");
      return;
    }
    const TRUViXmlNode* conf = PrimeiroFilho(canc, {"Confirmacao", "ConfirmacaoCancelamento"});
    if (conf == nullptr) conf = canc;
    ret.DataHora = abrasf::Data(conf, "DataHora", FpFormatoDataHora);

    // The echoed request, when the answer carries it.
    const TRUViXmlNode* pedido = PrimeiroFilho(conf, {"Pedido", "PedidoCancelamento"});
    const TRUViXmlNode* inf = Filho(pedido != nullptr ? pedido : conf, "InfPedidoCancelamento");
    if (inf != nullptr) {
      ret.Pedido.InfID.ID = Atributo(inf, NomeAtributoId());
      ret.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
      if (const TRUViXmlNode* ident = Filho(inf, "IdentificacaoNfse"))
        abrasf::LerIdentificacaoNfse(*ident, ret.Pedido.IdentificacaoNfse);
    }
    if (ret.DataHora > 0) {
      ret.Sucesso = "Sim";
      ret.Situacao = "Cancelado";
      const std::string id =
          ret.Pedido.InfID.ID.empty() ? r.InfCancelamento.NumeroNFSe : ret.Pedido.InfID.ID;
      r.PathNome = SalvarCancelamento(
          id, abrasf::DocumentoCancelamento(r.ArquivoEnvio, r.ArquivoRetorno, "DataHora"));
    } else {
      ret.Sucesso.clear();
      ret.Situacao.clear();
    }
  });
}

// ---- Substitution --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const auto carregar = [&](const TRUViXmlNode* x) -> std::string {
    const TRUViXmlNode* comp = Filho(x, "CompNfse");
    if (comp == nullptr) {
      SemNFSe(r);
      return "";
    }
    const TRUViXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
    if (Filho(inf, "Numero") == nullptr) return "";
    const std::string numero = Texto(inf, "Numero");
    CarregarESalvar(notas.FindByNFSe(numero), *comp);
    return numero;
  };
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kLista, kMensagem);
    const TRUViXmlNode* ret = Filho(&raiz, "RetSubstituicao");
    if (ret == nullptr) {
      AdicionarErro(r, "X205", "Retorno da Substituição não encontrado.");
      return;
    }
    LerMensagensRetorno(ret, r, kLista, kMensagem);
    const TRUViXmlNode* substituida = Filho(ret, "NfseSubstituida");
    if (substituida == nullptr) {
      AdicionarErro(r, "X206", "Nfse Substituida não encontrada.");
      return;
    }
    r.NumNotaSubstituida = carregar(substituida);
    const TRUViXmlNode* comp = Filho(substituida, "CompNfse");
    const TRUViXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
    // A substituted note without InfNfse has nothing more to read.
    if (inf == nullptr) return;
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    if (const TRUViXmlNode* substituidora = Filho(ret, "NfseSubstituidora"))
      r.NumNotaSubstituidora = carregar(substituidora);
    else
      AdicionarErro(r, "X207", "Nfse Substituidora não encontrada.");
  });
}

}  // namespace nfse
