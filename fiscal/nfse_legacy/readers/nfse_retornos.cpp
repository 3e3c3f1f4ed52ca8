#include "fiscal/nfse_legacy/readers/nfse_retornos.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using dfe::TLeitor;
using leitura::Data;
using leitura::Extrai;
using leitura::Texto;

namespace {

template <class T>
bool UmRetornos(T p, std::initializer_list<T> lista) {
  for (T x : lista)
    if (p == x) return true;
  return false;
}

[[noreturn]] void NaoDisponivel(const char* resposta, TnfseProvedor provedor) {
  throw ERUViNFSeException(std::string("Leitura da resposta ") + resposta + " do provedor " +
                           ProvedorToStr(provedor) + " não disponível");
}

// A date read as a date when its text has at most 10 characters, else as a date-time.
rtl::TDateTime DataOuDataHora(TLeitor& l, const std::string& tag) {
  const std::string texto = Texto(l, tag);
  if (texto.empty()) return 0;
  return Data(l, tag, texto.size() <= 10 ? dfe::tcDat : dfe::tcDatHor);
}

void LerMensagem(TLeitor& l, TMsgRetornoItem& m, bool comRps) {
  if (comRps) {
    m.IdentificacaoRps.Numero = Texto(l, "Numero");
    m.IdentificacaoRps.Serie = Texto(l, "Serie");
    m.IdentificacaoRps.Tipo = leitura::TipoRPS(Texto(l, "Tipo"));
  }
  m.Codigo = Texto(l, "Codigo");
  m.Mensagem = Texto(l, "Mensagem");
  m.Correcao = Texto(l, "Correcao");
}

// Each `tag` element at `nivel` (inside the element found last one level up).
template <class F>
void ParaCada(TLeitor& l, int nivel, const std::string& tag, F&& f) {
  for (int k = 1; Extrai(l, nivel, tag, k); ++k) f();
}

// Each SOAP fault of the whole answer, SOAP 1.1 or 1.2 names.
void LerFalhas(TLeitor& l, TMsgRetornoCollection& msgs, bool formas12, bool comDetalhe) {
  ParaCada(l, 1, "Fault", [&] {
    TMsgRetornoItem& m = msgs.New();
    m.Codigo = Texto(l, "faultcode");
    if (m.Codigo.empty() && formas12) m.Codigo = Texto(l, "Code");
    m.Mensagem = Texto(l, "faultstring");
    if (m.Mensagem.empty() && formas12) m.Mensagem = Texto(l, "Reason");
    if (comDetalhe) m.Correcao = Texto(l, "Detail");
  });
}

void Preparar(TLeitor& l, TnfseProvedor provedor) {
  // Before the prefixes and name spaces are taken out of the whole text.
  dfe::VerificarTamanhoXml(l.Arquivo().size());
  l.SetArquivo(NormalizarResposta(l.Arquivo(), provedor));
  leitura::ReiniciarNiveis(l);
  l.SetGrupo(l.Arquivo());
}

}  // namespace

std::string NormalizarResposta(const std::string& xml, TnfseProvedor provedor) {
  if (provedor == proIssCuritiba) return RetirarNameSpaces(xml);
  return RetirarNameSpaces(RetirarXmlLang(RetirarPrefixos(xml, provedor), provedor));
}

// --- TretEnvLote ---------------------------------------------------------------------------

TretEnvLote::TretEnvLote() : leitor_(std::make_unique<TLeitor>()) {}
TretEnvLote::~TretEnvLote() = default;

bool TretEnvLote::LerXml() {
  Preparar(*leitor_, Provedor);
  const bool proprio =
      UmRetornos(Provedor, {proIssDSF, proEquiplano, proEL, proInfisc, proInfiscv11, proNFSeBrasil,
                    proCONAM, proGoverna, proSP, proNotaBlu, proFriburgo, proCTA, proSMARAPD,
                    proGiap, proAssessorPublico, proSigIss, proSiat, proGeisWeb});
  const bool ok = proprio ? LerXml_Provedor() : LerXml_ABRASF();
  leitor_->SetGrupo(leitor_->Arquivo());
  try {
    LerFalhas(*leitor_, infRec_.MsgRetorno, true, true);
  } catch (const rtl::Exception&) {
    return false;
  }
  return ok;
}

bool TretEnvLote::LerXml_ABRASF() {
  TLeitor& l = *leitor_;
  try {
    infRec_.NumeroLote = Texto(l, "NumeroLote");
    infRec_.Protocolo = Texto(l, "Protocolo");
    infRec_.DataRecebimento = DataOuDataHora(l, "DataRecebimento");

    int nivel = 2;
    if (!Extrai(l, 1, "ListaMensagemRetorno") && !Extrai(l, 1, "ListaMensagemRetornoLote")) {
      nivel = 1;
      l.SetGrupo(l.Arquivo());
    }
    const std::string container = l.Grupo();
    ParaCada(l, nivel, "MensagemRetorno", [&] { LerMensagem(l, infRec_.MsgRetorno.New(), true); });
    if (nivel == 2) {
      // the later searches look inside the container again
      Extrai(l, 1, "ListaMensagemRetorno") || Extrai(l, 1, "ListaMensagemRetornoLote");
    }
    ParaCada(l, nivel, "ErroWebServiceResposta", [&] {
      TMsgRetornoItem& m = infRec_.MsgRetorno.New();
      m.Codigo = Texto(l, "CodigoErro");
      m.Mensagem = Texto(l, "MensagemErro");
    });
    ParaCada(l, nivel, "Erro", [&] {
      TMsgRetornoItem& m = infRec_.MsgRetorno.New();
      m.Codigo = Texto(l, "ErroID");
      m.Mensagem = Texto(l, "ErroMensagem");
      m.Correcao = Texto(l, "ErroSolucao");
    });
    if (Provedor == proAEG && rtl::Pos("ResultadoErro", container) > 0) {
      if (nivel == 2) Extrai(l, 1, "ListaMensagemRetorno") || Extrai(l, 1, "ListaMensagemRetornoLote");
      ParaCada(l, nivel, "Resultado", [&] {
        TMsgRetornoItem& m = infRec_.MsgRetorno.New();
        m.Codigo = Texto(l, "ResultadoCodigo");
        m.Mensagem = Texto(l, "ResultadoErro");
      });
    }
    if (Provedor == proIPM) {
      ParaCada(l, 1, "InfNfse", [&] {
        infRec_.DataRecebimento = Data(l, "DataEmissao", dfe::tcDatHor);
        TChaveNFeRPS& c = infRec_.ListaChaveNFeRPS.New().ChaveNFeRPS;
        c.CodigoVerificacao = Texto(l, "CodigoVerificacao");
        c.Numero = Texto(l, "Numero");
        TMsgRetornoItem& m = infRec_.MsgRetorno.New();
        if (Extrai(l, 2, "IdentificacaoRps")) {
          m.IdentificacaoRps.Numero = Texto(l, "Numero");
          m.IdentificacaoRps.Serie = Texto(l, "Serie");
          m.IdentificacaoRps.Tipo = leitura::TipoRPS(Texto(l, "Tipo"));
        }
      });
    }
    l.SetGrupo(l.Arquivo());
    return true;
  } catch (const rtl::Exception&) {
    l.SetGrupo(l.Arquivo());
    return false;
  }
}

// --- TretEnvLote: providers of a form of their own --------------------------------------

namespace {

// Each "<tag>...</tag>" of the text, by its literal tags, in document order.
std::vector<std::string> ItensLiterais(const std::string& lista, const std::string& tag) {
  std::vector<std::string> itens;
  const std::string abre = "<" + tag + ">", fecha = "</" + tag + ">";
  for (std::size_t p = lista.find(abre); p != std::string::npos; p = lista.find(abre, p)) {
    const std::size_t f = lista.find(fecha, p + abre.size());
    if (f == std::string::npos) break;
    itens.push_back(lista.substr(p, f + fecha.size() - p));
    p = f + fecha.size();
  }
  return itens;
}

// The whole answer as the current group again.
void InteiroRetornos(TLeitor& l) { l.SetGrupo(l.Arquivo()); }

bool Tem(TLeitor& l, const std::string& tag) {
  InteiroRetornos(l);
  const bool achou = Extrai(l, 1, tag);
  InteiroRetornos(l);
  return achou;
}

// Code and description of each literal `item` of the first `lista` of the current level-1
// group, one message each.
void MensagensPosicionais(TLeitor& l, const std::string& raiz, const std::string& lista,
                          const std::string& item, TMsgRetornoCollection& msgs,
                          bool descricaoOuItem = false) {
  InteiroRetornos(l);
  if (!raiz.empty() && !Extrai(l, 1, raiz)) return;
  if (!Extrai(l, raiz.empty() ? 1 : 2, lista)) return;
  for (const std::string& texto : ItensLiterais(l.Grupo(), item)) {
    l.SetGrupo(texto);
    TMsgRetornoItem& m = msgs.New();
    m.Codigo = Texto(l, "Codigo");
    m.Mensagem = Texto(l, "Descricao");
    if (descricaoOuItem && m.Mensagem.empty()) m.Mensagem = Texto(l, item);
  }
}

// "CCCC - text" messages of proEL: the code its first four characters, the text from the
// eighth on; a message without text ends the walk.
void MensagensEL(TLeitor& l, TMsgRetornoCollection& msgs) {
  for (int k = 1;; ++k) {
    InteiroRetornos(l);
    if (!Extrai(l, 1, "mensagens", k)) break;
    const std::string item = Texto(l, "mensagens");
    const std::string mensagem = item.size() > 7 ? rtl::Trim(item.substr(7)) : "";
    if (mensagem.empty()) break;
    TMsgRetornoItem& m = msgs.New();
    m.Codigo = item.substr(0, 4);
    m.Mensagem = mensagem;
  }
}

// The "Cabecalho" of the DSF-like forms inside the current root: success, and on "true"
// the lote number (also the protocol) and its date.
void CabecalhoDSF(TLeitor& l, int nivel, TInfRec& r) {
  if (!Extrai(l, nivel, "Cabecalho")) return;
  r.Sucesso = Texto(l, "Sucesso");
  if (r.Sucesso != "true") return;
  r.NumeroLote = Texto(l, "NumeroLote");
  r.Protocolo = r.NumeroLote;
  r.DataRecebimento = Data(l, "DataEnvioLote", dfe::tcDatHor);
}

void LerDSF(TLeitor& l, TInfRec& r) {
  Extrai(l, 1, "RetornoEnvioLoteRPS");
  CabecalhoDSF(l, 2, r);
  MensagensPosicionais(l, "RetornoEnvioLoteRPS", "Alertas", "Alerta", r.MsgRetorno);
  MensagensPosicionais(l, "RetornoEnvioLoteRPS", "Erros", "Erro", r.MsgRetorno);
}

// The NFS-e and RPS keys inside the item of level nivel - 1.
void ChavesSP(TLeitor& l, TChaveNFeRPS& c, const std::string& campoNumero, int nivel = 3) {
  const std::string item = l.Grupo();
  if (Extrai(l, nivel, "ChaveNFe")) {
    c.InscricaoPrestador = Texto(l, "InscricaoPrestador");
    c.Numero = Texto(l, campoNumero);
    c.CodigoVerificacao = Texto(l, "CodigoVerificacao");
  }
  l.SetGrupo(item);
  if (Extrai(l, nivel, "ChaveRPS")) {
    c.InscricaoPrestador = Texto(l, "InscricaoPrestador");
    c.SerieRPS = Texto(l, "SerieRPS");
    c.NumeroRPS = Texto(l, "NumeroRPS");
  }
}


// The code of an Infisc reason: the digits up to its first blank when it speaks of an error.
std::string CodigoInfisc(const std::string& motivo) {
  if (motivo.find("Error") == std::string::npos) return "";
  const std::size_t branco = motivo.find(' ');
  return leitura::Digitos(motivo.substr(0, branco == std::string::npos ? branco : branco + 1));
}

// Infisc's reason as one message: the reason, its CNPJ and its date (the current group).
void MensagemInfisc(TLeitor& l, TMsgRetornoCollection& msgs) {
  const std::string motivo = Texto(l, "mot");
  TMsgRetornoItem& m = msgs.New();
  m.Codigo = CodigoInfisc(motivo);
  m.Mensagem = motivo + " CNPJ " + Texto(l, "CNPJ") + " DATA " + Texto(l, "dhRecbto");
}

// Equiplano's "erro" items of "listaErros", then its "alerta" items of "listaAlertas", inside
// "mensagemRetorno"; nothing without it.
void MensagensEquiplano(TLeitor& l, TMsgRetornoCollection& msgs) {
  for (const auto& [lista, item] : {std::pair<const char*, const char*>{"listaErros", "erro"},
                                    {"listaAlertas", "alerta"}}) {
    for (int k = 1;; ++k) {
      InteiroRetornos(l);
      if (!Extrai(l, 1, "mensagemRetorno") || !Extrai(l, 2, lista) || !Extrai(l, 3, item, k))
        break;
      TMsgRetornoItem& m = msgs.New();
      m.Codigo = Texto(l, "cdMensagem");
      m.Mensagem = Texto(l, "dsMensagem");
      m.Correcao = Texto(l, "dsCorrecao");
    }
  }
}

// Giap's "<messages code=... message="text: correction"/>" of one note.
void MensagensGiap(TLeitor& l, const std::string& nota, TMsgRetornoCollection& msgs) {
  for (std::size_t p = nota.find("<messages"); p != std::string::npos;
       p = nota.find("<messages", p + 1)) {
    const std::size_t f = nota.find('>', p);
    l.SetGrupo(nota.substr(p, f == std::string::npos ? std::string::npos : f + 1 - p));
    TMsgRetornoItem& m = msgs.New();
    m.Codigo = l.rAtributo("code=", "messages");
    const std::string texto = l.rAtributo("message=", "messages");
    const std::size_t dois = texto.rfind(':');
    m.Mensagem = dois == std::string::npos ? "" : texto.substr(0, dois);
    m.Correcao = dois == std::string::npos ? texto : texto.substr(dois + 1);
  }
}

// SP's lote information inside the current "InformacoesLote" group; the quantity's element
// is named differently by the answers.
void InformacoesLoteSP(TLeitor& l, TInformacoesLote& i, const char* quantidade) {
  i.NumeroLote = Texto(l, "NumeroLote");
  i.InscricaoPrestador = Texto(l, "InscricaoPrestador");
  i.CPFCNPJRemetente = Texto(l, "CNPJ");
  if (i.CPFCNPJRemetente.empty()) i.CPFCNPJRemetente = Texto(l, "CPF");
  i.DataEnvioLote = Data(l, "DataEnvioLote", dfe::tcDatHor);
  i.QtdNotasProcessadas = leitura::Inteiro(l, quantidade);
  i.TempoProcessamento = leitura::Inteiro(l, "TempoProcessamento");
  i.ValorTotalServico = leitura::Moeda(l, "ValorTotalServicos");
}

}  // namespace

bool TretEnvLote::LerXml_Provedor() {
  TLeitor& l = *leitor_;
  TInfRec& r = infRec_;
  // A reading of proGiap that fails reaches the caller.
  if (Provedor == proGiap) {
    InteiroRetornos(l);
    if (!Extrai(l, 1, "nfeResposta")) return false;
    bool aceita = false;
    for (int k = 1;; ++k) {
      InteiroRetornos(l);
      Extrai(l, 1, "nfeResposta");
      if (!Extrai(l, 2, "notaFiscal", k)) break;
      const std::string nota = l.Grupo();
      const std::string status = Texto(l, "statusEmissao");
      aceita = status == "200";
      r.Sucesso = aceita ? "True" : "False";
      if (aceita) {
        r.DataRecebimento = rtl::Now();
        r.Protocolo = status;
        TChaveNFeRPS& c = r.ListaChaveNFeRPS.New().ChaveNFeRPS;
        c.CodigoVerificacao = Texto(l, "codigoVerificacao");
        c.Numero = Texto(l, "numeroNota");
        c.NumeroRPS = Texto(l, "numeroRps");
        c.Link = Texto(l, "link");
        continue;
      }
      MensagensGiap(l, nota, r.MsgRetorno);
    }
    return aceita;
  }
  try {
    InteiroRetornos(l);
    switch (Provedor) {
      case proAssessorPublico: {
        const std::string mensagem = rtl::Trim(Texto(l, "Mensagem"));
        if (Tem(l, "ERRO")) {
          Extrai(l, 1, "ERRO");
          r.MsgRetorno.New().Mensagem = Texto(l, "ERRO");
          return false;
        }
        if (rtl::StrIsNumber(mensagem) && rtl::StrToIntDef(mensagem, 0) >= 1) {
          r.Protocolo = mensagem;
          r.Sucesso = "Sim";
          r.DataRecebimento = rtl::Now();
        }
        break;
      }
      case proIssDSF:
        if (Tem(l, "RetornoEnvioLoteRPS")) {
          LerDSF(l, r);
        } else if (Extrai(l, 1, "enviarResponse") && Extrai(l, 2, "enviarReturn")) {
          r.MsgRetorno.New().Mensagem = l.Grupo();
        }
        break;
      case proSiat:
        if (Tem(l, "RetornoEnvioLoteRPS"))
          LerDSF(l, r);
        else
          r.MsgRetorno.New();
        break;
      case proCTA: {
        std::string raiz = "RetornoEnvioLoteRPS";
        if (!Tem(l, raiz)) raiz = "ReqEnvioLoteRPS";
        if (!Tem(l, raiz)) break;
        Extrai(l, 1, raiz);
        CabecalhoDSF(l, 2, r);
        for (int k = 1;; ++k) {
          InteiroRetornos(l);
          Extrai(l, 1, raiz);
          if (!Extrai(l, 2, "ChaveNFSeRPS", k)) break;
          TChaveNFeRPS& c = r.ListaChaveNFeRPS.New().ChaveNFeRPS;
          c.Numero = Texto(l, "NumeroNFe");
          c.CodigoVerificacao = Texto(l, "CodigoVerificacao");
          c.NumeroRPS = Texto(l, "NumeroRPS");
        }
        MensagensPosicionais(l, raiz, "Alertas", "Alerta", r.MsgRetorno);
        MensagensPosicionais(l, raiz, "Erros", "Erro", r.MsgRetorno, true);
        break;
      }
      case proEquiplano:
        r.NumeroLote = Texto(l, "nrLote");
        r.DataRecebimento = Data(l, "dtRecebimento", dfe::tcDatHor);
        r.Protocolo = Texto(l, "nrProtocolo");
        MensagensEquiplano(l, r.MsgRetorno);
        break;
      case proFriburgo:
        r.Protocolo = Texto(l, "Protocolo");
        r.NumeroLote = Texto(l, "NumeroLote");
        r.DataRecebimento = Data(l, "DataRecebimento", dfe::tcDatHor);
        ParaCada(l, 1, "Erro", [&] {
          TMsgRetornoItem& m = r.MsgRetorno.New();
          m.Codigo = Texto(l, "ErroID");
          m.Mensagem = Texto(l, "ErroMensagem");
          m.Correcao = Texto(l, "ErroSolucao");
        });
        if (r.MsgRetorno.Count() > 0) r.Protocolo.clear();
        break;
      case proInfisc:
      case proInfiscv11: {
        if (!Extrai(l, 1, "confirmaLote")) break;
        r.Sucesso = Texto(l, "sit");
        if (r.Sucesso == "100") {
          r.NumeroLote = Texto(l, "cLote");
          r.Protocolo = r.NumeroLote;
          r.DataRecebimento = Data(l, "dhRecbto", dfe::tcDatHor);
        } else if (r.Sucesso == "200") {
          MensagemInfisc(l, r.MsgRetorno);
        }
        break;
      }
      case proEL:
        r.NumeroLote = Texto(l, "numeroLote");
        r.DataRecebimento = Data(l, "dataRecebimento", dfe::tcDatHor);
        r.Protocolo = Texto(l, "numeroProtocolo");
        MensagensEL(l, r.MsgRetorno);
        break;
      case proNFSeBrasil:
        if (Extrai(l, 1, "RespostaLoteRps")) {
          r.Sucesso = Texto(l, "Sucesso");
          if (!r.Sucesso.empty()) r.NumeroLote = Texto(l, "NumeroLote");
          r.Protocolo = Texto(l, "Protocolo");
          if (rtl::UpperCase(r.Protocolo) ==
              "NAO FOI GERADO NUMERO DE PROTOCOLO PARA ESSA TRANSACAO.")
            r.Protocolo.clear();
        }
        for (const auto& [lista, item] : {std::pair<const char*, const char*>{"erros", "erro"},
                                          {"confirmacoes", "confirmacao"}}) {
          InteiroRetornos(l);
          if (!Extrai(l, 1, lista)) continue;
          for (const std::string& texto : ItensLiterais(l.Grupo(), item)) {
            l.SetGrupo(texto);
            r.MsgRetorno.New().Mensagem = Texto(l, item) + "\r";
          }
        }
        break;
      case proGoverna:
        if (!Tem(l, "RetornoLoteRps")) break;
        for (int k = 1;; ++k) {
          InteiroRetornos(l);
          if (!Extrai(l, 1, "RetornoLoteRps", k)) break;
          const std::string raiz = l.Grupo();
          ParaCada(l, 2, "DesOco", [&] {
            const std::string texto = Texto(l, "DesOco");
            if (texto.find("OK!") == std::string::npos &&
                texto.find("Importado com sucesso") == std::string::npos)
              r.MsgRetorno.New().Mensagem = texto;
          });
          for (int j = 1;; ++j) {
            l.SetGrupo(raiz);
            Extrai(l, 1, "RetornoLoteRps");
            if (!Extrai(l, 2, "InfRetRps", j)) break;
            if (Texto(l, "FlgRet") != "V") continue;
            r.DataRecebimento = rtl::Now();
            r.Protocolo = "0";
            r.Sucesso = "V";
            TChaveNFeRPS& c = r.ListaChaveNFeRPS.New().ChaveNFeRPS;
            c.Numero = Texto(l, "NumNot");
            c.CodigoVerificacao = Texto(l, "CodVer");
            c.NumeroRPS = Texto(l, "NumRPS");
          }
        }
        break;
      case proCONAM:
        if (!Extrai(l, 1, "Sdt_processarpsout")) break;
        r.Sucesso = Texto(l, "Id");
        if (r.Sucesso == "Arquivo Aceito") {
          r.Protocolo = Texto(l, "Protocolo");
          r.NumeroLote = r.Protocolo;
        }
        if (Extrai(l, 2, "Messages"))
          ParaCada(l, 3, "Message", [&] {
            TMsgRetornoItem& m = r.MsgRetorno.New();
            m.Codigo = Texto(l, "Id");
            m.Mensagem = Texto(l, "Description");
          });
        break;
      case proSP:
      case proNotaBlu: {
        // The answer to a single RPS is the lote's without its lote information; any other
        // answer is not of this form.
        const std::string nomeRaiz =
            Tem(l, "RetornoEnvioLoteRPS") ? "RetornoEnvioLoteRPS"
                                          : Tem(l, "RetornoEnvioRPS") ? "RetornoEnvioRPS" : "";
        if (nomeRaiz.empty()) return false;
        Extrai(l, 1, nomeRaiz);
        const std::string raiz = l.Grupo();
        if (Extrai(l, 2, "Cabecalho")) {
          r.Sucesso = Texto(l, "Sucesso");
          if (Extrai(l, 3, "InformacoesLote")) {
            r.Protocolo = Texto(l, "NumeroLote");
            if (r.Protocolo == "0") r.Protocolo.clear();
            r.NumeroLote = Texto(l, "NumeroLote");
            r.DataRecebimento = Data(l, "DataEnvioLote", dfe::tcDatHor);
            InformacoesLoteSP(l, r.InformacoesLote, "QtdNotasProcessadas");
          }
        }
        for (int k = 1;; ++k) {
          l.SetGrupo(raiz);
          Extrai(l, 1, nomeRaiz);
          if (!Extrai(l, 2, "ChaveNFeRPS", k)) break;
          ChavesSP(l, r.ListaChaveNFeRPS.New().ChaveNFeRPS, "NumeroNFe");
        }
        for (const char* item : {"Alerta", "Erro"}) {
          for (int k = 1;; ++k) {
            l.SetGrupo(raiz);
            Extrai(l, 1, nomeRaiz);
            if (!Extrai(l, 2, item, k)) break;
            TMsgRetornoItem& m = r.MsgRetorno.New();
            m.Codigo = Texto(l, "Codigo");
            m.Mensagem = Texto(l, "Descricao");
            ChavesSP(l, m.ChaveNFeRPS, "Numero");
          }
        }
        break;
      }
      case proSMARAPD:
        if (Extrai(l, 1, "recibo") && Texto(l, "Erro") != "false") {
          r.Protocolo = Texto(l, "codrecibo");
          r.DataRecebimento = Data(l, "datahora", dfe::tcDatVcto);
        }
        if (l.Arquivo().find("Erro") != std::string::npos) r.MsgRetorno.New().Mensagem = l.Arquivo();
        break;
      case proGeisWeb:
        if (Extrai(l, 1, "EnviaLoteRpsResposta"))
          ParaCada(l, 2, "Msg", [&] {
            TMsgRetornoItem& m = r.MsgRetorno.New();
            m.Codigo = Texto(l, "Erro");
            m.Mensagem = Texto(l, "Status");
          });
        break;
      case proSigIss: {
        if (!Tem(l, "GerarNotaResponse")) break;
        std::string texto = l.Arquivo();
        for (const char* tipo : {" xsi:type=\"xsd:int\"", " xsi:type=\"xsd:string\""})
          texto = rtl::StringReplace(texto, tipo, "", rtl::rfReplaceAll);
        TLeitor limpo;
        limpo.SetArquivo(texto);
        limpo.SetGrupo(texto);
        r.Sucesso = Texto(limpo, "Resultado");
        const bool ok = r.Sucesso == "1";
        if (ok) {
          r.DataRecebimento = rtl::Now();
          r.Protocolo = Texto(limpo, "Nota");
        }
        for (int k = 1; Extrai(limpo, 1, "DescricaoErros", k); ++k) {
          TMsgRetornoItem& m = r.MsgRetorno.New();
          m.Codigo = Texto(limpo, "id");
          m.Mensagem = Texto(limpo, ok ? "DescricaoProcesso" : "DescricaoErro");
          limpo.SetGrupo(texto);
        }
        break;
      }
      default:
        break;
    }
  } catch (const rtl::Exception&) {
    InteiroRetornos(l);
    return false;
  }
  InteiroRetornos(l);
  return true;
}

// --- TretSitLote ---------------------------------------------------------------------------

TretSitLote::TretSitLote() : leitor_(std::make_unique<TLeitor>()) {}
TretSitLote::~TretSitLote() = default;

bool TretSitLote::LerXml() {
  if (UmRetornos(Provedor, {proIssDSF, proNFSeBrasil, proSiat})) return false;
  Preparar(*leitor_, Provedor);
  if (UmRetornos(Provedor, {proEquiplano, proEL, proInfisc, proInfiscv11, proCONAM, proSP, proNotaBlu,
                    proAssessorPublico})) {
    const bool ok = LerXml_Provedor();
    leitor_->SetGrupo(leitor_->Arquivo());
    return ok;
  }
  return LerXml_ABRASF();
}

bool TretSitLote::LerXml_ABRASF() {
  TLeitor& l = *leitor_;
  try {
    bool raiz = false;
    for (const char* nome : {"ConsultarSituacaoLoteRpsResposta", "Consultarsituacaoloterpsresposta",
                             "ConsultarLoteRpsResposta", "ConsultarSituacaoLoteRpsResult"})
      if ((raiz = Extrai(l, 1, nome))) break;
    if (raiz) {
      infSit_.NumeroLote = Texto(l, "NumeroLote");
      infSit_.Situacao = Texto(l, "Situacao");
      ParaCada(l, 2, "ListaMensagemRetorno", [&] {
        ParaCada(l, 3, "MensagemRetorno", [&] {
          TMsgRetornoItem& m = infSit_.MsgRetorno.New();
          LerMensagem(l, m, true);
          const std::string codigo = rtl::Trim(m.Codigo);
          if (codigo == "E92")
            infSit_.Situacao = "2";
          else if (!codigo.empty())
            infSit_.Situacao = "Erro";
        });
      });
    }
    l.SetGrupo(l.Arquivo());
    const int antes = infSit_.MsgRetorno.Count();
    LerFalhas(l, infSit_.MsgRetorno, false, false);
    if (infSit_.MsgRetorno.Count() > antes) infSit_.Situacao = "Erro";
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

bool TretSitLote::LerXml_Provedor() {
  TLeitor& l = *leitor_;
  TInfSit& r = infSit_;
  const auto raiz = [&](const char* nome) {
    InteiroRetornos(l);
    return Extrai(l, 1, nome);
  };
  try {
    InteiroRetornos(l);
    switch (Provedor) {
      case proAssessorPublico:
        r.NumeroLote = Texto(l, "LOTE");
        if (raiz("NFSE") && Extrai(l, 2, "INCONSISTENCIA")) {
          const std::string inconsistencia = l.Grupo();
          for (int k = 1;; ++k) {
            TLeitor i;
            i.SetArquivo(inconsistencia);
            if (!Extrai(i, 1, "STATUS", k)) break;
            TMsgRetornoItem& m = r.MsgRetorno.New();
            m.Correcao = Texto(i, "STATUS");
            if (Extrai(i, 1, "CHAVE", k)) m.Codigo = Texto(i, "CHAVE");
            if (Extrai(i, 1, "ERRO", k)) m.Mensagem = Texto(i, "ERRO");
          }
        }
        break;
      case proCONAM: {
        if (!raiz("Sdt_consultaprotocoloout") && !raiz("Sdt_consultanotasprotocoloout")) break;
        r.Situacao = Texto(l, "PrtXSts");
        r.Sucesso = Texto(l, "Id");
        if (r.Sucesso == "Arquivo Aceito") r.NumeroLote = Texto(l, "Protocolo");
        if (r.Situacao != "5" && Extrai(l, 2, "Messages"))
          ParaCada(l, 3, "Message", [&] {
            TMsgRetornoItem& m = r.MsgRetorno.New();
            m.Codigo = Texto(l, "Id");
            m.Mensagem = Texto(l, "Description");
          });
        break;
      }
      case proEquiplano:
        r.NumeroLote = Texto(l, "nrLoteRps");
        r.Situacao = Texto(l, "stLote");
        MensagensEquiplano(l, r.MsgRetorno);
        break;
      case proEL:
        r.NumeroLote = Texto(l, "numeroLote");
        r.Situacao = Texto(l, "situacaoLoteRps");
        MensagensEL(l, r.MsgRetorno);
        break;
      case proInfisc:
      case proInfiscv11: {
        r.NumeroLote = Texto(l, "cLote");
        const std::string s = Texto(l, "sit");
        r.Situacao = s;
        if (r.Situacao == "217") r.Situacao = "1";
        if (r.Situacao == "100") {
          r.Situacao = "4";
          // The reasons of the first "motivos" of the answer, tagged with each note's key.
          std::vector<std::string> motivos;
          if (raiz("motivos"))
            ParaCada(l, 2, "mot", [&] { motivos.push_back(Texto(l, "mot")); });
          for (int k = 1;; ++k) {
            InteiroRetornos(l);
            if (!Extrai(l, 1, "NFSe", k)) break;
            const std::string chave = Texto(l, "chvAcessoNFSe");
            const std::string sitNota = Texto(l, "sit");
            if (!sitNota.empty()) {
              r.Situacao = sitNota == "100" ? "4" : sitNota == "217" ? "2" : sitNota;
            }
            for (const std::string& motivo : motivos) {
              TMsgRetornoItem& m = r.MsgRetorno.New();
              m.Mensagem = motivo;
              m.Codigo = CodigoInfisc(motivo);
              m.chvAcessoNFSe = chave;
              m.sit = s;
            }
          }
        }
        if (r.Situacao == "200") {
          r.Situacao = "3";
          if (s == "200") {
            InteiroRetornos(l);
            const std::string motivo = Texto(l, "mot");
            if (!motivo.empty()) {
              TMsgRetornoItem& m = r.MsgRetorno.New();
              m.Mensagem = motivo;
              m.Codigo = CodigoInfisc(motivo);
              m.sit = s;
            }
          }
        }
        break;
      }
      case proSP:
      case proNotaBlu: {
        if (!raiz("RetornoInformacoesLote")) return false;
        const std::string root = l.Grupo();
        if (Extrai(l, 2, "Cabecalho")) {
          r.Sucesso = Texto(l, "Sucesso");
          r.Situacao = r.Sucesso == "false" ? "2" : "4";
          if (Extrai(l, 3, "InformacoesLote")) {
            InformacoesLoteSP(l, r.InformacoesLote, "QtdeNotasProcessadas");
          }
        }
        for (const char* item : {"Alerta", "Erro"}) {
          for (int k = 1;; ++k) {
            TLeitor it;
            it.SetArquivo(root);
            if (!Extrai(it, 1, item, k)) break;
            TMsgRetornoItem& m = r.MsgRetorno.New();
            m.Codigo = Texto(it, "Codigo");
            m.Mensagem = Texto(it, "Descricao");
            ChavesSP(it, m.ChaveNFeRPS, "Numero", 2);
          }
        }
        break;
      }
      default:
        break;
    }
  } catch (const rtl::Exception&) {
    return false;
  }
  return true;
}

// --- TretCancNFSe --------------------------------------------------------------------------

TretCancNFSe::TretCancNFSe() : leitor_(std::make_unique<TLeitor>()) {}
TretCancNFSe::~TretCancNFSe() = default;

bool TretCancNFSe::LerXml() {
  if (Provedor == proNFSeBrasil) return false;
  Preparar(*leitor_, Provedor);
  if (UmRetornos(Provedor, {proIssDSF, proCTA, proEquiplano, proEL, proEgoverneISS, proInfisc,
                    proInfiscv11, proCONAM, proGoverna, proSP, proNotaBlu, proSMARAPD, proGiap,
                    proAssessorPublico, proSigIss, proSiat, proGeisWeb})) {
    const bool ok = LerXml_Provedor();
    leitor_->SetGrupo(leitor_->Arquivo());
    return ok;
  }
  return LerXml_ABRASF();
}

bool TretCancNFSe::LerXml_ABRASF() {
  TLeitor& l = *leitor_;
  bool ok = true;
  try {
    if (LerVarianteABRASF()) {
      l.SetGrupo(l.Arquivo());
      LerFalhas(l, infCanc_.MsgRetorno, false, false);
      return true;
    }
    bool raiz = false;
    for (const char* nome : {"CancelarNfseResposta", "Cancelarnfseresposta",
                             "CancelarNfseReposta", "CancelarNfseResult", "GerarNfseResposta"})
      if ((raiz = Extrai(l, 1, nome))) break;
    if (raiz) {
      const std::string raizTexto = l.Grupo();
      TInfCanc& c = infCanc_;
      c.DataHora = Data(l, "DataHora", dfe::tcDatHor);
      if (c.DataHora == 0) {
        if (Provedor == proSigCorp)
          c.DataHora =
              leitura::ConverterComFormato(Texto(l, "DataHoraCancelamento"), "MM/DD/YYYY hh:nn:ss");
        else
          c.DataHora = Data(l, "DataHoraCancelamento", dfe::tcDatHor);
      }
      c.Confirmacao = l.rAtributo("Confirmacao Id=");
      if (Provedor == proCenti) {
        if (Texto(l, "Status") == "3") c.Sucesso = "S";
      } else {
        c.Sucesso = Texto(l, "Sucesso");
      }
      if (Provedor == proAgili) c.Protocolo = Texto(l, "ProtocoloRequerimentoCancelamento");
      c.Pedido.InfID.ID = l.rAtributo("InfPedidoCancelamento Id=");
      if (c.Pedido.InfID.ID.empty()) c.Pedido.InfID.ID = l.rAtributo("InfPedidoCancelamento id=");
      c.Pedido.CodigoCancelamento = Texto(l, "CodigoCancelamento");
      if (Provedor == proSimplISS || Provedor == proTcheInfov2)
        c.Sucesso = c.Pedido.CodigoCancelamento;
      if (Extrai(l, 2, "IdentificacaoNfse")) {
        c.Pedido.IdentificacaoNfse.Numero = Texto(l, "Numero");
        c.Pedido.IdentificacaoNfse.Cnpj = Texto(l, "Cnpj");
        c.Pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
        c.Pedido.IdentificacaoNfse.CodigoMunicipio = Texto(l, "CodigoMunicipio");
      }
      l.SetGrupo(raizTexto);
      Extrai(l, 1, "CancelarNfseResposta") || Extrai(l, 1, "Cancelarnfseresposta") ||
          Extrai(l, 1, "CancelarNfseReposta") || Extrai(l, 1, "CancelarNfseResult") ||
          Extrai(l, 1, "GerarNfseResposta");
      if (Extrai(l, 2, "ListaMensagemRetorno")) {
        ParaCada(l, 3, "MensagemRetorno", [&] { LerMensagem(l, c.MsgRetorno.New(), false); });
      } else {
        Extrai(l, 1, "CancelarNfseResposta") || Extrai(l, 1, "Cancelarnfseresposta") ||
            Extrai(l, 1, "CancelarNfseReposta") || Extrai(l, 1, "CancelarNfseResult") ||
            Extrai(l, 1, "GerarNfseResposta");
        if (Extrai(l, 2, "MensagemRetorno")) LerMensagem(l, c.MsgRetorno.New(), false);
      }
      // The list outside the root is read only when the root gave no message: reading it
      // again would repeat the first message.
      if (c.MsgRetorno.Count() == 0 && Extrai(l, 1, "ListaMensagemRetorno") &&
          Extrai(l, 2, "MensagemRetorno"))
        LerMensagem(l, c.MsgRetorno.New(), false);
    }
  } catch (const rtl::Exception&) {
    ok = false;
  }
  l.SetGrupo(l.Arquivo());
  try {
    LerFalhas(l, infCanc_.MsgRetorno, false, false);
  } catch (const rtl::Exception&) {
    ok = false;
  }
  return ok;
}

// --- TretAbrirSessao, TretURL --------------------------------------------------------------

TretAbrirSessao::TretAbrirSessao() : leitor_(std::make_unique<TLeitor>()) {}
TretAbrirSessao::~TretAbrirSessao() = default;

bool TretAbrirSessao::LerXml() {
  Preparar(*leitor_, Provedor);
  if (Provedor != proEL) return false;
  TLeitor& l = *leitor_;
  try {
    inf_.HashIdent = Texto(l, "return");
    // "CCCC - text": the code is the first four characters, the text from the eighth on.
    for (int k = 1; Extrai(l, 1, "mensagens", k); ++k) {
      const std::string item = Texto(l, "mensagens");
      const std::string mensagem = item.size() > 7 ? rtl::Trim(item.substr(7)) : "";
      if (mensagem.empty()) break;
      TMsgRetornoItem& m = inf_.MsgRetorno.New();
      m.Codigo = item.substr(0, 4);
      m.Mensagem = mensagem;
    }
  } catch (const rtl::Exception&) {
    return false;
  }
  return true;
}

TretURL::TretURL() : leitor_(std::make_unique<TLeitor>()) {}
TretURL::~TretURL() = default;

bool TretURL::LerXml() {
  Preparar(*leitor_, Provedor);
  TLeitor& l = *leitor_;
  try {
    if (!Extrai(l, 1, "ConsultarUrlVisualizacaoNfseResposta") &&
        !Extrai(l, 1, "ConsultarUrlVisualizacaoNfseResult"))
      return true;
    inf_.URL = Texto(l, "UrlVisualizacao");
  } catch (const rtl::Exception&) {
    return false;
  }
  return true;
}

// --- TretCancNFSe: ABRASF variants and providers of a form of their own ------------------

namespace {

// Inside the current group, each `caminho` element nested in the previous one; false at the
// first one missing (the current group is then the last one found).
bool Dentro(TLeitor& l, int nivel, std::initializer_list<const char*> caminho) {
  for (const char* tag : caminho)
    if (!Extrai(l, nivel++, tag)) return false;
  return true;
}

void IdentificacaoNfse(TLeitor& l, TIdentificacaoNfse& id, bool comMunicipio) {
  id.Numero = Texto(l, "Numero");
  id.Cnpj = Texto(l, "Cnpj");
  id.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
  if (comMunicipio) id.CodigoMunicipio = Texto(l, "CodigoMunicipio");
}

}  // namespace

bool TretCancNFSe::LerVarianteABRASF() {
  TLeitor& l = *leitor_;
  TInfCanc& c = infCanc_;
  const auto raiz = [&](const char* nome) {
    InteiroRetornos(l);
    return Extrai(l, 1, nome);
  };
  switch (Provedor) {
    case proISSNet: {
      if (raiz("CancelarNfseResposta") && Extrai(l, 2, "Confirmacao")) {
        const std::string confirmacao = l.Grupo();
        if (Dentro(l, 3, {"Pedido", "InfPedidoCancelamento", "IdentificacaoNfse"})) {
          c.Pedido.IdentificacaoNfse.Numero = Texto(l, "Numero");
          c.Pedido.IdentificacaoNfse.Cnpj = std::get<std::string>(l.rCampo(dfe::tcEsp, "CpfCnpj"));
          c.Pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
        }
        l.SetGrupo(confirmacao);
        if (Extrai(l, 3, "InfConfirmacaoCancelamento")) {
          c.Sucesso = Texto(l, "Sucesso");
          c.DataHora = Data(l, "DataHora", dfe::tcDatHor);
        }
      }
      if (raiz("CancelarNfseResposta") && Extrai(l, 2, "ListaMensagemRetorno"))
        ParaCada(l, 3, "MensagemRetorno", [&] { LerMensagem(l, c.MsgRetorno.New(), false); });
      return true;
    }
    case proGINFES:
    case proSpeedGov: {
      if (!raiz("CancelarNfseResposta")) return true;
      const std::string sucesso = Texto(l, "Sucesso");
      if (rtl::LowerCase(sucesso) == "true") {
        c.DataHora = Data(l, "DataHora", dfe::tcDatHor);
        c.Sucesso = sucesso;
        if (Provedor == proGINFES) c.MsgCanc = Texto(l, "Mensagem");
      } else {
        c.DataHora = 0;
      }
      c.Pedido.InfID.ID.clear();
      c.Pedido.CodigoCancelamento.clear();
      if (raiz("MensagemRetorno") &&
          rtl::LowerCase(Texto(l, "Mensagem")).find("cancelada com sucesso") == std::string::npos)
        LerMensagem(l, c.MsgRetorno.New(), false);
      return true;
    }
    case proElotech: {
      if (!raiz("CancelarNfseResposta")) return true;
      if (Dentro(l, 2, {"tcRetCancelamento", "NfseCancelamento", "ConfirmacaoCancelamento"})) {
        const std::string confirmacao = l.Grupo();
        if (Dentro(l, 5, {"Pedido", "InfPedidoCancelamento", "IdentificacaoNfse"}))
          IdentificacaoNfse(l, c.Pedido.IdentificacaoNfse, true);
        l.SetGrupo(confirmacao);
        c.DataHora = Data(l, "DataHora", dfe::tcDatHor);
        if (c.DataHora > 0) c.Sucesso = "S";
      }
      bool lista = false;
      for (const char* nome : {"ListaMensagemRetorno", "ListaMensagemRetornoLote"})
        if (!lista && raiz("CancelarNfseResposta")) lista = Extrai(l, 2, nome);
      for (const char* nome : {"ListaMensagemRetorno", "ListaMensagemRetornoLote"})
        if (!lista) lista = raiz(nome);
      if (!lista) InteiroRetornos(l);
      const std::string container = l.Grupo();
      for (int k = 1;; ++k) {
        TLeitor item;
        item.SetArquivo(container);
        if (!Extrai(item, 1, "MensagemRetorno", k)) break;
        TMsgRetornoItem& m = c.MsgRetorno.New();
        LerMensagem(item, m, true);
      }
      return true;
    }
    case proDSFSJC: {
      if (!raiz("CancelarNfseResposta")) return true;
      if (Dentro(l, 2, {"RetCancelamento", "NfseCancelamento", "Confirmacao"})) {
        const std::string confirmacao = l.Grupo();
        if (Dentro(l, 5, {"Pedido", "InfPedidoCancelamento", "IdentificacaoNfse"}))
          IdentificacaoNfse(l, c.Pedido.IdentificacaoNfse, true);
        l.SetGrupo(confirmacao);
        c.DataHora = Data(l, "DataHoraCancelamento", dfe::tcDatHor);
        if (c.DataHora > 0) c.Sucesso = "S";
      }
      if (raiz("CancelarNfseResposta") && Extrai(l, 2, "ListaMensagemRetorno"))
        ParaCada(l, 3, "MensagemRetorno", [&] { LerMensagem(l, c.MsgRetorno.New(), false); });
      return true;
    }
    case proAdm: {
      if (!raiz("CancelarNfseEnvioResposta")) return true;
      c.DataHora = 0;
      c.Pedido.InfID.ID.clear();
      c.Pedido.CodigoCancelamento.clear();
      if (Extrai(l, 2, "ListaMensagemRetorno"))
        ParaCada(l, 3, "MensagemRetorno", [&] {
          TMsgRetornoItem m;
          LerMensagem(l, m, false);
          if (m.Codigo == "5" || m.Codigo == "05") c.Sucesso = "S";
          if (rtl::LowerCase(m.Mensagem).find("nota cancelada com sucesso") == std::string::npos)
            c.MsgRetorno.New() = m;
        });
      return true;
    }
    default:
      return false;
  }
}

bool TretCancNFSe::LerXml_Provedor() {
  TLeitor& l = *leitor_;
  TInfCanc& c = infCanc_;
  const auto raiz = [&](const char* nome) {
    InteiroRetornos(l);
    return Extrai(l, 1, nome);
  };
  // These two let a failed reading reach the caller.
  if (Provedor == proGiap) {
    if (!raiz("nfeResposta")) return false;
    bool cancelada = false;
    for (int k = 1;; ++k) {
      raiz("nfeResposta");
      if (!Extrai(l, 2, "notaFiscal", k)) break;
      const std::string nota = l.Grupo();
      const std::string status = Texto(l, "statusEmissao");
      cancelada = status == "200";
      if (!cancelada) {
        MensagensGiap(l, nota, c.MsgRetorno);
        continue;
      }
      c.DataHora = rtl::Now();
      c.Protocolo = status;
      c.Sucesso = "True";
      c.NotasCanceladas.New().NumeroNota = Texto(l, "numeroNota");
      l.SetGrupo(nota);
      c.MsgCanc = l.rAtributo("message=", "messages");
      if (c.MsgCanc.empty()) c.MsgCanc = "Nota Fiscal Cancelada com Sucesso!";
    }
    return cancelada;
  }
  if (Provedor == proEgoverneISS) {
    if (!raiz("CancelarResponse")) return true;
    if (Texto(l, "Erro") != "false") {
      TMsgRetornoItem& m = c.MsgRetorno.New();
      m.Codigo = "Erro";
      m.Mensagem = Texto(l, "MensagemErro");
    } else {
      c.Sucesso = "true";
    }
    return true;
  }
  try {
    switch (Provedor) {
      case proIssDSF:
      case proCTA:
      case proSiat: {
        if (!raiz("RetornoCancelamentoNFSe")) return false;
        const std::string r = l.Grupo();
        if (Extrai(l, 2, "Cabecalho")) {
          c.Sucesso = Texto(l, "Sucesso");
          if (c.Sucesso == "S" || c.Sucesso == "true") c.DataHora = rtl::Date();
        }
        const auto cada = [&](const char* tag, auto&& f) {
          for (int k = 1;; ++k) {
            l.SetGrupo(r);
            TLeitor item;
            item.SetArquivo(r);
            if (!Extrai(item, 1, tag, k)) break;
            f(item);
          }
        };
        if (r.find("<NotasCanceladas") != std::string::npos)
          cada("Nota", [&](TLeitor& i) {
            TNotasCanceladasItem& n = c.NotasCanceladas.New();
            n.InscricaoMunicipalPrestador = Texto(i, "InscricaoMunicipalPrestador");
            n.NumeroNota = Texto(i, "NumeroNota");
            n.CodigoVerficacao = Texto(i, "CodigoVerificacao");
          });
        for (const auto& [lista, item] : {std::pair<const char*, const char*>{"<Alertas", "Alerta"},
                                          {"<Erros", "Erro"}})
          if (r.find(lista) != std::string::npos)
            cada(item, [&](TLeitor& i) {
              TMsgRetornoItem& m = c.MsgRetorno.New();
              m.Codigo = Texto(i, "Codigo");
              m.Mensagem = Texto(i, "Descricao");
            });
        break;
      }
      case proEquiplano: {
        InteiroRetornos(l);
        c.Sucesso = Texto(l, "Sucesso");
        c.DataHora = Data(l, "dtCancelamento", dfe::tcDatHor);
        MensagensEquiplano(l, c.MsgRetorno);
        break;
      }
      case proInfisc:
      case proInfiscv11: {
        if (!raiz("resCancelaNFSe")) return false;
        c.Sucesso = Texto(l, "sit");
        if (c.Sucesso == "100") {
          c.Pedido.IdentificacaoNfse.Cnpj = Texto(l, "CNPJ");
          c.Pedido.IdentificacaoNfse.Numero = Texto(l, "chvAcessoNFS-e");
          c.DataHora = Data(l, "dhRecbto", dfe::tcDatHor);
          c.Protocolo = Texto(l, "nProt");
        } else if (c.Sucesso == "200") {
          c.Protocolo = Texto(l, "nProt");
          MensagemInfisc(l, c.MsgRetorno);
        }
        break;
      }
      case proEL:
        InteiroRetornos(l);
        c.Sucesso = Texto(l, "situacao");
        if (c.Sucesso == "C") c.DataHora = rtl::Now();
        ParaCada(l, 1, "mensagens", [&] { c.MsgRetorno.New().Mensagem = Texto(l, "mensagens"); });
        break;
      case proSMARAPD:
      case proAssessorPublico: {
        const std::string& texto = l.Arquivo();
        if (texto.find(Provedor == proSMARAPD ? "sucesso" : "Sucesso") != std::string::npos) {
          c.Sucesso = "S";
          c.MsgCanc = texto;
        } else {
          c.DataHora = 0;
        }
        c.MsgRetorno.New().Mensagem = texto;
        break;
      }
      case proGeisWeb:
        if (raiz("CancelaNfseResposta"))
          ParaCada(l, 2, "Msg", [&] {
            TMsgRetornoItem& m = c.MsgRetorno.New();
            m.Codigo = Texto(l, "Erro");
            m.Mensagem = Texto(l, "Status");
          });
        break;
      case proSP:
      case proNotaBlu: {
        if (!raiz("RetornoCancelamentoNFe")) return false;
        const std::string r = l.Grupo();
        if (Extrai(l, 2, "Cabecalho")) {
          c.Sucesso = Texto(l, "Sucesso");
          if (c.Sucesso == "true") c.DataHora = rtl::Now();
          if (Extrai(l, 3, "InformacoesLote")) {
            InformacoesLoteSP(l, c.InformacoesLote, "QtdeNotasProcessadas");
          }
        }
        for (const char* item : {"Alerta", "Erro"}) {
          for (int k = 1;; ++k) {
            l.SetGrupo(r);
            TLeitor it;
            it.SetArquivo(r);
            if (!Extrai(it, 1, item, k)) break;
            TMsgRetornoItem& m = c.MsgRetorno.New();
            m.Codigo = Texto(it, "Codigo");
            m.Mensagem = Texto(it, "Descricao");
            ChavesSP(it, m.ChaveNFeRPS, "Numero", 2);
          }
        }
        break;
      }
      case proCONAM:
        if (!raiz("Sdt_retornocancelanfe")) break;
        c.Sucesso = Texto(l, "Retorno");
        c.DataHora = rtl::Now();
        if (Extrai(l, 2, "Messages"))
          ParaCada(l, 3, "Message", [&] {
            TMsgRetornoItem& m = c.MsgRetorno.New();
            m.Codigo = Texto(l, "Id");
            m.Mensagem = Texto(l, "Description");
          });
        break;
      case proGoverna: {
        if (!raiz("RetornoLoteCancelamento")) break;
        for (int k = 1;; ++k) {
          InteiroRetornos(l);
          if (!Extrai(l, 1, "InfRetNotCan", k)) break;
          c.Sucesso = Texto(l, "FlgRet");
          if (c.Sucesso == "V") c.DataHora = rtl::Now();
          ParaCada(l, 2, "DesOco", [&] {
            const std::string texto = Texto(l, "DesOco");
            if (texto.find("ja cancelada") != std::string::npos) {
              c.DataHora = rtl::Now();
              c.MsgRetorno.New().Mensagem = texto;
            } else if (texto.find("OK!") == std::string::npos &&
                       texto.find("cancelada") == std::string::npos) {
              c.MsgRetorno.New().Mensagem = texto;
            }
          });
        }
        break;
      }
      case proSigIss: {
        if (!raiz("RetornoNota")) return false;
        if (Texto(l, "Resultado") == "1") {
          c.NotasCanceladas.New();
          c.Sucesso = "True";
          c.DataHora = rtl::Now();
          InteiroRetornos(l);
          c.MsgCanc = Texto(l, "DescricaoProcesso") + ": " + Texto(l, "DescricaoErro");
          return true;
        }
        TMsgRetornoItem& m = c.MsgRetorno.New();
        if (raiz("DescricaoErros")) {
          m.Codigo = Texto(l, "id");
          m.Mensagem = Texto(l, "DescricaoProcesso") + ": " + Texto(l, "DescricaoErro");
        } else {
          m.Codigo = "0";
          m.Mensagem = "Nota Não Existe";
        }
        return false;
      }
      default:
        break;
    }
  } catch (const rtl::Exception&) {
    return false;
  }
  return true;
}

// --- TRetornoNFSe --------------------------------------------------------------------------

TRetornoNFSe::TRetornoNFSe() : leitor_(std::make_unique<TLeitor>()) {}
TRetornoNFSe::~TRetornoNFSe() = default;

namespace {

// The content of the first element `nome` of the text (case ignored, a prefix allowed),
// without its tags; "" when there is none.
std::string ConteudoElemento(const std::string& texto, const std::string& nome) {
  const std::string baixo = rtl::LowerCase(texto);
  const std::string alvo = rtl::LowerCase(nome);
  std::size_t p = 0;
  while ((p = baixo.find(alvo, p)) != std::string::npos) {
    const bool inicio = p > 0 && (baixo[p - 1] == '<' || baixo[p - 1] == ':');
    const std::size_t fimNome = p + alvo.size();
    const bool limite = fimNome < baixo.size() &&
                        (baixo[fimNome] == '>' || baixo[fimNome] == ' ' || baixo[fimNome] == '/');
    if (inicio && limite) {
      const std::size_t abre = baixo.rfind('<', p);
      if (abre != std::string::npos && baixo[abre + 1] != '/') {
        const std::size_t fimTag = baixo.find('>', p);
        if (fimTag == std::string::npos) return "";
        if (baixo[fimTag - 1] == '/') return "";
        const std::string prefixo = baixo.substr(abre + 1, p - abre - 1);
        const std::size_t fecha = baixo.find("</" + prefixo + alvo + ">", fimTag);
        if (fecha == std::string::npos) return "";
        return texto.substr(fimTag + 1, fecha - fimTag - 1);
      }
    }
    p = fimNome;
  }
  return "";
}

// The element `nome` of the text whole, with its own tags; "" when there is none.
std::string ElementoInteiro(const std::string& texto, const std::string& nome) {
  const std::size_t ini = texto.find("<" + nome);
  if (ini == std::string::npos) return "";
  const std::string fim = "</" + nome + ">";
  const std::size_t f = texto.find(fim, ini);
  if (f == std::string::npos) return "";
  return texto.substr(ini, f + fim.size() - ini);
}

void CopiarNFSeLida(const TNFSe& lida, TNFSe& n) {
  n.Link = lida.Link;
  n.InfID.ID = lida.InfID.ID;
  n.ChaveNFSe = lida.ChaveNFSe;
  n.Numero = lida.Numero;
  n.SeriePrestacao = lida.SeriePrestacao;
  n.CodigoVerificacao = lida.CodigoVerificacao;
  n.DataEmissao = lida.DataEmissao;
  n.DataEmissaoRps = lida.DataEmissaoRps;
  n.dhRecebimento = lida.dhRecebimento;
  n.NaturezaOperacao = lida.NaturezaOperacao;
  n.RegimeEspecialTributacao = lida.RegimeEspecialTributacao;
  n.OptanteSimplesNacional = lida.OptanteSimplesNacional;
  n.OptanteMEISimei = lida.OptanteMEISimei;
  n.IncentivadorCultural = lida.IncentivadorCultural;
  n.Competencia = lida.Competencia;
  n.NfseSubstituida = lida.NfseSubstituida;
  n.OutrasInformacoes = lida.OutrasInformacoes;
  n.ValorCredito = lida.ValorCredito;
  n.ValoresNfse = lida.ValoresNfse;
  n.IdentificacaoRps = lida.IdentificacaoRps;
  n.RpsSubstituido = lida.RpsSubstituido;
  n.Servico = lida.Servico;
  n.Prestador.Cnpj = lida.Prestador.Cnpj;
  n.Prestador.InscricaoMunicipal = lida.Prestador.InscricaoMunicipal;
  n.PrestadorServico = lida.PrestadorServico;
  n.Tomador.IdentificacaoTomador.CpfCnpj = lida.Tomador.IdentificacaoTomador.CpfCnpj;
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal =
      lida.Tomador.IdentificacaoTomador.InscricaoMunicipal;
  n.Tomador.RazaoSocial = lida.Tomador.RazaoSocial;
  n.Tomador.Endereco = lida.Tomador.Endereco;
  n.Tomador.Contato.Telefone = lida.Tomador.Contato.Telefone;
  n.Tomador.Contato.Email = lida.Tomador.Contato.Email;
  n.IntermediarioServico.CpfCnpj = lida.IntermediarioServico.CpfCnpj;
  n.IntermediarioServico.InscricaoMunicipal = lida.IntermediarioServico.InscricaoMunicipal;
  n.IntermediarioServico.RazaoSocial = lida.IntermediarioServico.RazaoSocial;
  n.OrgaoGerador = lida.OrgaoGerador;
  n.ConstrucaoCivil.CodigoObra = lida.ConstrucaoCivil.CodigoObra;
  n.ConstrucaoCivil.Art = lida.ConstrucaoCivil.Art;
  n.CondicaoPagamento.Condicao = lida.CondicaoPagamento.Condicao;
  n.CondicaoPagamento.QtdParcela = lida.CondicaoPagamento.QtdParcela;
  for (int i = 0; i < lida.CondicaoPagamento.Parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = lida.CondicaoPagamento.Parcelas.Items(i);
    TParcelasCollectionItem& np = n.CondicaoPagamento.Parcelas.New();
    np.Parcela = p.Parcela;
    np.DataVencimento = p.DataVencimento;
    np.Valor = p.Valor;
  }
  n.NfseCancelamento.DataHora = lida.NfseCancelamento.DataHora;
  n.NfseCancelamento.Pedido.CodigoCancelamento = lida.NfseCancelamento.Pedido.CodigoCancelamento;
  n.Cancelada = lida.Cancelada;
  n.Status = lida.Status;
  n.NfseSubstituidora = lida.NfseSubstituidora;
}

}  // namespace

namespace {

// The groups that hold each NFS-e of a list answer besides the common ones, by provider.
std::vector<const char*> GruposNFSeDoProvedor(TnfseProvedor p) {
  switch (p) {
    case proAgili:
    case proAgiliv2: return {"Nfse"};
    case proIssDSF: return {"ConsultaNFSe", "NotasConsultadas", "Nota"};
    case proSiat: return {"ConsultaNFSe", "NotasConsultadas"};
    case proCTA: return {"Nota"};
    case proInfisc:
    case proInfiscv11: return {"resPedidoLoteNFSe"};
    case proGoverna: return {"InfRetConsultaNotCan"};
    case proEquiplano:
    case proIPM: return {"nfse"};
    case proEL: return {"notasFiscais", "nfeRpsNotaFiscal"};
    case proSMARAPD: return {"nfdok"};
    case proAssessorPublico: return {"NOTA"};
    case proSigIss: return {"DadosNota"};
    default: return {};
  }
}

// What some answers carry beside the NFS-e itself, read before the layout reader (which may
// replace it).
void PreLerNFSe(TLeitor& l, TnfseProvedor p, TNFSe& n) {
  if (p == proInfisc || p == proInfiscv11) {
    n.CodigoVerificacao = Texto(l, "cNFS-e");
    n.Numero = Texto(l, "nNFS-e");
    n.DataEmissao = Data(l, "dEmi", dfe::tcDat);
    n.Cancelada = Texto(l, "cancelada") != "N" ? snSim : snNao;
  } else if (p == proSalvador || p == proNotaBlu) {
    n.Numero = Texto(l, "Numero");
    n.CodigoVerificacao = Texto(l, "CodigoVerificacao");
    n.DataEmissao = Data(l, "DataEmissao", dfe::tcDat);
    n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(l, "Cnpj");
  }
}

// CTA's lote answer: its number is the protocol, its key and success flag the answer's; true
// exactly when it reports success.
bool LerConsultaLoteCTA(TLeitor& l, TRetornoNFSe& r) {
  TListaNFSe& lista = r.ListaNFSe();
  l.SetGrupo(l.Arquivo());
  if (Extrai(l, 1, "RetornoConsultaLote")) r.Protocolo = Texto(l, "NumeroLote");
  lista.ChaveNFeRPS.Numero = Texto(l, "NumeroRPS");
  lista.ChaveNFeRPS.NumeroRPS = lista.ChaveNFeRPS.Numero;
  lista.ChaveNFeRPS.InscricaoPrestador = Texto(l, "InscricaoPrestador");
  lista.ChaveNFeRPS.CodigoVerificacao = Texto(l, "CodigoVerificacao");
  lista.ChaveNFeRPS.SerieRPS = Texto(l, "SerieRPS");
  lista.Sucesso = Texto(l, "Sucesso");
  return lista.Sucesso == "true";
}

// Governa: each occurrence that is no success, and the cancellation state of each note asked
// for; the answer then stands as one note received today.
bool LerMensagensGoverna(TLeitor& l, TListaNFSe& lista) {
  ParaCada(l, 2, "DesOco", [&] {
    const std::string texto = Texto(l, "DesOco");
    if (texto.find("OK!") == std::string::npos &&
        texto.find("RPS já Importado") == std::string::npos &&
        texto.find("Sucesso") == std::string::npos)
      lista.MsgRetorno.New().Mensagem = texto;
  });
  ParaCada(l, 1, "InfRetConsultaNotCan", [&] {
    lista.MsgRetorno.New().Mensagem =
        Texto(l, "SitCan") != "N" ? "Nota cancelada!" : "Nota não cancelada!";
    const std::string data = Texto(l, "DatCan");
    if (!data.empty()) lista.MsgRetorno.New().Mensagem = "Data de Cancelamento: " + data;
  });
  lista.CompNFSe.New().NFSe.dhRecebimento = rtl::Date();
  return true;
}

// The keys, alerts and errors of a DSF or SP answer; false when it is of neither form.
bool LerMensagensDSF(TLeitor& l, TListaNFSe& lista) {
  std::string nome;
  for (const char* g : {"RetornoConsulta", "RetornoConsultaLote", "RetornoEnvioRPS", "EnvioRPSResult"})
    if (Extrai(l, 1, g)) {
      nome = g;
      break;
    }
  if (nome.empty()) return false;
  lista.Sucesso = Texto(l, "Sucesso");
  const auto chaves = [&](TChaveNFeRPS& c, bool numeroNFe) {
    const std::string item = l.Grupo();
    if (Extrai(l, 3, "ChaveNFe")) {
      c.InscricaoPrestador = Texto(l, "InscricaoPrestador");
      c.Numero = Texto(l, "Numero");
      if (c.Numero.empty() && numeroNFe) c.Numero = Texto(l, "NumeroNFe");
      c.CodigoVerificacao = Texto(l, "CodigoVerificacao");
    }
    l.SetGrupo(item);
    if (Extrai(l, 3, "ChaveRPS")) {
      c.InscricaoPrestador = Texto(l, "InscricaoPrestador");
      c.SerieRPS = Texto(l, "SerieRPS");
      c.NumeroRPS = Texto(l, "NumeroRPS");
    }
  };
  for (int k = 1;; ++k) {
    Extrai(l, 1, nome);
    if (!Extrai(l, 2, "ChaveNFeRPS", k)) break;
    chaves(lista.MsgRetorno.New().ChaveNFeRPS, true);
  }
  for (const char* item : {"Alerta", "Erro"})
    for (int k = 1;; ++k) {
      Extrai(l, 1, nome);
      if (!Extrai(l, 2, item, k)) break;
      TMsgRetornoItem& m = lista.MsgRetorno.New();
      m.Codigo = Texto(l, "Codigo");
      m.Mensagem = Texto(l, "Descricao");
      chaves(m.ChaveNFeRPS, false);
    }
  return true;
}

// IPM's answer: its coded messages or, when it has none, the note it reports (the first
// entry, made when the list is empty) and its RPS; true when it reports a note.
bool LerRetornoIPM(TLeitor& l, TListaNFSe& lista, int mensagensAntes,
                   rtl::TDateTime recebimento) {
  const bool retorno = Extrai(l, 1, "retorno");
  if (retorno && Extrai(l, 2, "mensagem") && Texto(l, "codigo").substr(0, 5) != "00001")
    ParaCada(l, 3, "codigo", [&] {
      TMsgRetornoItem& m = lista.MsgRetorno.New();
      m.Mensagem = Texto(l, "codigo");
      m.Codigo = m.Mensagem.substr(0, 5);
    });
  if (lista.MsgRetorno.Count() != mensagensAntes) return false;
  if (!retorno) {
    TMsgRetornoItem& m = lista.MsgRetorno.New();
    const bool semCidade = l.Arquivo().find(
        "Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario:") != std::string::npos;
    m.Codigo = semCidade ? "00002" : "";
    m.Mensagem = semCidade ? "Usuário e/ou senha informados são inválidos" : l.Arquivo();
    return false;
  }
  Extrai(l, 1, "retorno");  // the message search above left the group empty
  TNFSe& n = lista.CompNFSe.Count() == 0 ? lista.CompNFSe.New().NFSe : lista.CompNFSe.Items(0).NFSe;
  const std::string numero = Texto(l, "numero_nfse");
  lista.ChaveNFeRPS.Numero = numero.empty() ? Texto(l, "numero_rps") : numero;
  // The entry takes the same fallback as the key, so a note without the verifier code keeps
  // the authenticity code the layout reader found.
  std::string codigo = Texto(l, "cod_verificador_autenticidade");
  if (codigo.empty()) codigo = Texto(l, "codigo_autenticidade");
  lista.ChaveNFeRPS.CodigoVerificacao = codigo;
  n.InfID.ID = numero;
  n.Numero = numero.empty() ? Texto(l, "numero_nfe") : numero;
  rtl::TDateTime data = 0, hora = 0;
  if (!rtl::TryStrToDate(Texto(l, "data_nfse"), data)) data = 0;
  if (!rtl::TryStrToTime(Texto(l, "hora_nfse"), hora)) hora = 0;
  n.DataEmissao = data == 0 ? 0 : data + hora;
  n.Competencia = n.DataEmissao == 0 ? "" : rtl::DateToStr(n.DataEmissao);
  n.dhRecebimento = n.DataEmissao != 0 ? n.DataEmissao : recebimento;
  n.Protocolo = Texto(l, "codigo_autenticidade");
  n.Link = Texto(l, "link_nfse");
  n.CodigoVerificacao = codigo;
  n.XML = l.Arquivo();
  n.Situacao = Texto(l, "situacao_codigo_nfse");
  const std::string situacao = Texto(l, "situacao_descricao_nfse");
  if (situacao == "Emitida") {
    n.Cancelada = snNao;
    n.Status = srNormal;
  } else if (situacao == "Cancelada") {
    n.Cancelada = snSim;
    n.Status = srCancelado;
  }
  if (Extrai(l, 2, "rps")) {
    n.IdentificacaoRps.Numero = Texto(l, "nro_recibo_provisorio");
    n.IdentificacaoRps.Serie = Texto(l, "serie_recibo_provisorio");
    lista.ChaveNFeRPS.NumeroRPS = n.IdentificacaoRps.Numero;
    lista.ChaveNFeRPS.SerieRPS = n.IdentificacaoRps.Serie;
  }
  return true;
}

}  // namespace

bool TRetornoNFSe::LerXml() {
  if (UmRetornos(Provedor, {proISSJoinville, proSalvador, proISSNet, ProTecnos, proNFSeBrasil,
                    proiiBrasilv2, proISSDigital, proDataSmart, proSystemPro, proActcon}))
    NaoDisponivel("com a lista de NFS-e", Provedor);
  TLeitor& l = *leitor_;
  Preparar(l, Provedor);
  const std::string versao = VersaoXmlRetorno(l.Arquivo());
  const int mensagensAntes = lista_.MsgRetorno.Count();
  bool resultado = true;

  static const char* const kGrupos[] = {
      "GerarNfseResposta", "GerarNfseResponse", "GerarNotaFiscalResult",
      "RecepcionarLoteRpsResult", "EnviarLoteRpsSincronoResposta", "ConsultarLoteRpsResposta",
      "ConsultaLoteRpsResposta", "ConsultarLoteRpsResult", "ConsultarNfseRpsResposta",
      "ConsultarNfseRpsRespostaV110", "ConsultarNfsePorRpsResult", "ConsultarNfseResposta",
      "ConsultarNfseResponse", "ConsultarNfseFaixaResposta",
      "ConsultarNfseServicoPrestadoResponse", "resPedidoLoteNFSe", "CancelarNfseResult",
      "RetornoConsultaRPS", "Enviarloterpssincronoresposta", "listaNfse", "ListaNfse", "nfse",
      "NFSE", "RetornoConsultaLote", "RetornoConsultaNFSeRPS", "RetornoEnvioRPS",
      "SubstituirNfseResposta", "consultarNotaReturn", "ConsultaNFeRecebidasResponse",
      "ConsultaNFeEmitidasResponse", "Sdt_consultanotasprotocoloout",
      "WS_ConsultaNfsePorRps.ExecuteResponse", "RecepcionarConsultaNotaCanceladaResult",
      "RespostaLoteRps", "Nfse", "RespostaConsultaNFSE", "RetornoConsulta",
      "RetornoConsultaNotas", "NotasConsultadas", "notasFiscais", "nfeRpsNotaFiscal", "nfdok",
      "retorno", "DadosNota"};

  rtl::TDateTime recebimento = 0;
  bool achou = false;
  for (const char* g : kGrupos)
    if ((achou = Extrai(l, 1, g))) break;
  if (!achou && Provedor == proInfisc) achou = Extrai(l, 1, "NFS-e");
  if (!achou) achou = Extrai(l, 1, "NotaFiscalRelatorioDTO");

  if (achou) {
    std::string numeroLote = Texto(l, "NumeroLote");
    if (numeroLote.empty()) numeroLote = "0";
    try {
      recebimento = Provedor == proElotech ? Data(l, "DataRecebimento", dfe::tcDat)
                    : Provedor == proIPM   ? Data(l, "data_hora_conversao", dfe::tcDatHor)
                                           : Data(l, "DataRecebimento", dfe::tcDatHor);
      if (recebimento == 0) recebimento = Data(l, "DataEnvioLote", dfe::tcDatHor);
    } catch (const rtl::Exception&) {
      resultado = false;
    }
    Protocolo = Texto(l, Provedor == proIPM ? "codigo_autenticidade" : "Protocolo");
    if (Protocolo.empty()) Protocolo = "0";
    Situacao = Provedor == proCenti ? Texto(l, "Status") : Texto(l, "Situacao");
    if (Situacao.empty() && Provedor != proCenti) Situacao = "4";

    int nivel = 2;
    if (Extrai(l, 2, "ListaNfse") || Extrai(l, 2, "notas") || Extrai(l, 2, "RetSubstituicao"))
      nivel = 3;
    if (Extrai(l, 2, "RetornoConsultaCancelamento")) {
      nivel = 3;
      recebimento = rtl::Date();
    }
    if (Extrai(l, 2, "NFe")) {
      nivel = 2;
      try {
        recebimento = Data(l, "DataEmissaoNFe", dfe::tcDatHor);
      } catch (const rtl::Exception&) {
        resultado = false;
      }
    }

    for (int k = 1;; ++k) {
      bool nfse = false;
      for (const char* nome :
           {"tcCompNfse", "CompNfse", "ComplNfse", "RetornoConsultaRPS", "NFe", "Reg20Item",
            "NfseSubstituidora"})
        if ((nfse = Extrai(l, nivel, nome, k))) break;
      for (const char* nome : GruposNFSeDoProvedor(Provedor)) {
        if (nfse) break;
        nfse = Extrai(l, nivel, nome, k);
      }
      if (!nfse) break;

      std::string atual = l.Grupo();
      const std::size_t comp = atual.find("<CompNfse>");
      if (comp != std::string::npos) {
        const std::size_t fim = atual.find("</CompNfse>", comp);
        if (fim != std::string::npos) atual = atual.substr(comp, fim + 11 - comp);
      }
      TNFSe lida;
      TNFSeR leitor(lida);
      leitor.VersaoXML = versao;
      leitor.Provedor = Provedor;
      leitor.ProvedorConf = Provedor;
      leitor.TabServicosExt = TabServicosExt;
      leitor.PathIniCidades = PathIniCidades;
      leitor.Leitor().SetArquivo(atual);
      bool leu = false;
      try {
        PreLerNFSe(l, Provedor, lida);
        leu = leitor.LerXml();
      } catch (const rtl::EConvertError&) {
        leu = false;
      }
      resultado = leu;
      if (!leu) continue;

      TLerListaNFSeCollectionItem& item = lista_.CompNFSe.New();
      TNFSe& n = item.NFSe;
      std::string xml;
      for (const char* nome : {"tcCompNfse", "NotaFiscalRelatorioDTO", "CompNfse", "ComplNfse",
                               "RetornoConsultaRPS", "NFe", "Nfse", "nfse", "ConsultaNFSe",
                               "NotasConsultadas", "NFS-e", "Reg20Item", "xml"})
        if (!(xml = ConteudoElemento(l.Grupo(), nome)).empty()) break;
      if (xml.empty()) xml = ElementoInteiro(l.Grupo(), "nota_recebida");
      if (xml.empty()) xml = ElementoInteiro(l.Grupo(), "Nota");
      if (Provedor == proAgili || Provedor == proSMARAPD ||
          (Provedor == proAssessorPublico && xml.empty()))
        xml = l.Grupo();
      if (Provedor == proEL) {
        xml = ElementoInteiro(l.Grupo(), "notasFiscais");
        if (xml.empty()) xml = ElementoInteiro(l.Grupo(), "nfeRpsNotaFiscal");
      }
      if (Provedor == proCTA) {
        numeroLote = Texto(l, "NumeroLote");
        try {
          recebimento = Data(l, "DataProcessamento", dfe::tcDat);
        } catch (const rtl::EConvertError&) {
          resultado = false;
        }
      }
      CopiarNFSeLida(lida, n);
      n.XML = xml;
      n.NumeroLote = numeroLote == "0" ? lida.NumeroLote : numeroLote;
      if (n.NumeroLote.empty()) n.NumeroLote = numeroLote;
      n.Protocolo = Protocolo;
      n.Situacao = Provedor == proCONAM ? lida.Situacao : Situacao;
      if (Provedor == proCONAM) {
        n.Cancelada = n.Situacao == "2" ? snSim : snNao;
        n.MotivoCancelamento = lida.MotivoCancelamento;
      }
      if (n.dhRecebimento == 0) n.dhRecebimento = recebimento;
    }
  }

  if (Provedor == proCTA) resultado = LerConsultaLoteCTA(l, *this);

  // Return messages, from the whole answer.
  l.SetGrupo(l.Arquivo());
  try {
    bool lista = false;
    for (const char* nome : {"ListaMensagemRetorno", "Listamensagemretorno", "ListaMensagemRetornoLote"})
      if ((lista = Extrai(l, 1, nome))) break;
    if (lista) {
      const std::string texto = l.Grupo();
      for (const char* nome : {"MensagemRetorno", "MensagemRetornoLote", "tcMensagemRetorno"}) {
        l.SetGrupo(texto);
        TLeitor sub;
        sub.SetArquivo(texto);
        sub.SetGrupo(texto);
        for (int k = 1; Extrai(sub, 1, nome, k); ++k) {
          TMsgRetornoItem& m = lista_.MsgRetorno.New();
          m.Codigo = Texto(sub, "Codigo");
          m.Mensagem = Texto(sub, "Mensagem");
          m.Correcao = Texto(sub, "Correcao");
          if ((Provedor == proPVH || Provedor == proPronimv2) &&
              sub.Grupo().find("<IdentificacaoRps") != std::string::npos)
            m.ChaveNFeRPS.Numero = Texto(sub, "Numero");
        }
      }
    }
    l.SetGrupo(l.Arquivo());
    LerFalhas(l, lista_.MsgRetorno, false, false);
    if (Provedor == proCoplan || Provedor == proSpeedGov) {
      // both read their messages outside the usual list
      ParaCada(l, Provedor == proCoplan ? 1 : 2, "MensagemRetorno",
               [&] { LerMensagem(l, lista_.MsgRetorno.New(), false); });
    }
    if (Provedor == proGoverna) resultado = LerMensagensGoverna(l, lista_);
    if (UmRetornos(Provedor, {proIssDSF, proSP, proNotaBlu, proSiat}) && LerMensagensDSF(l, lista_))
      resultado = true;
    if (Provedor == proNotaBlu && Extrai(l, 1, "RetornoEnvioRPS")) {
      lista_.Sucesso = Texto(l, "Sucesso");
      resultado = true;
    }
    if (Provedor == proCONAM && Extrai(l, 2, "Messages"))
      ParaCada(l, 3, "Message", [&] {
        TMsgRetornoItem& m = lista_.MsgRetorno.New();
        m.Codigo = Texto(l, "Id");
        m.Mensagem = Texto(l, "Description");
      });
    if (Provedor == proEL)
      ParaCada(l, 1, "mensagens", [&] { lista_.MsgRetorno.New().Mensagem = Texto(l, "mensagens"); });
    if (Provedor == proIPM && LerRetornoIPM(l, lista_, mensagensAntes, recebimento))
      resultado = true;
    if (Provedor == proGiap && Extrai(l, 1, "consultaResposta")) {
      if (Texto(l, "notaExiste") != "Sim") {
        TMsgRetornoItem& m = lista_.MsgRetorno.New();
        m.Codigo = "0";
        m.Mensagem = "Nota Não Existe";
        resultado = false;
      } else {
        lista_.ChaveNFeRPS.CodigoVerificacao = Texto(l, "codigoVerificacao");
        lista_.ChaveNFeRPS.Numero = Texto(l, "numeroNota");
        lista_.ChaveNFeRPS.Link.clear();
        lista_.Sucesso = "True";
      }
    }
    if (Provedor == proEgoverneISS && Extrai(l, 1, "EmitirResponse")) {
      if (Texto(l, "Erro") != "false") {
        TMsgRetornoItem& m = lista_.MsgRetorno.New();
        m.Codigo = "Erro";
        m.Mensagem = Texto(l, "MensagemErro");
      } else {
        TNFSe& n = lista_.CompNFSe.New().NFSe;
        n.Autenticador = Texto(l, "Autenticador");
        n.Link = Texto(l, "Link");
        n.Numero = Texto(l, "Numero");
      }
    }
    if (Provedor == proWebFisco)
      ParaCada(l, 1, "item", [&] {
        if (l.rAtributo("xsi:type=") != "tns:EnvNfe") return;
        TMsgRetornoItem& m = lista_.MsgRetorno.New();
        m.Mensagem = Texto(l, "okk");
        m.Codigo = m.Mensagem == "OK" ? "A0000" : "Erro";
      });
    if (Provedor == proSigIss && Extrai(l, 1, "RetornoNota")) {
      if (Texto(l, "Resultado") == "1") {
        TNFSe& n = lista_.CompNFSe.New().NFSe;
        n.Numero = Texto(l, "Nota");
        n.Link = Texto(l, "LinkImpressao");
      } else {
        resultado = false;
        if (!Extrai(l, 1, "DescricaoErros")) {
          TMsgRetornoItem& m = lista_.MsgRetorno.New();
          m.Codigo = "0";
          m.Mensagem = "Nota Não Existe";
        } else if (!Texto(l, "DescricaoErro").empty()) {
          TMsgRetornoItem& m = lista_.MsgRetorno.New();
          m.Codigo = Texto(l, "id");
          m.Mensagem = Texto(l, "DescricaoProcesso") + ": " + Texto(l, "DescricaoErro");
        }
      }
    }
    if (Provedor == proGeisWeb &&
        (Extrai(l, 1, "ConsultaLoteRpsResposta") || Extrai(l, 1, "ConsultaNfseResposta")) &&
        (Extrai(l, 2, "ConsultaLoteRpsResposta") || Extrai(l, 2, "ConsultaNfseResposta")))
      ParaCada(l, 3, "Msg", [&] {
        TMsgRetornoItem& m = lista_.MsgRetorno.New();
        m.Codigo = Texto(l, "Erro");
        m.Mensagem = Texto(l, "Status");
      });
    if (Provedor == proAssessorPublico && Extrai(l, 2, "INCONSISTENCIA"))
      ParaCada(l, 3, "ERRO", [&] { lista_.MsgRetorno.New().Mensagem = Texto(l, "ERRO"); });
  } catch (const rtl::Exception&) {
    resultado = false;
  }
  l.SetGrupo(l.Arquivo());
  return resultado;
}

}  // namespace nfse_legacy
