#include "fiscal/nfse_legacy/readers/nfse_retornos.h"

#include <initializer_list>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using dfe::TLeitor;
using leitura::Data;
using leitura::Extrai;
using leitura::Texto;

namespace {

template <class T>
bool Um(T p, std::initializer_list<T> lista) {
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
  if (Um(Provedor, {proIssDSF, proEquiplano, proEL, proInfisc, proInfiscv11, proNFSeBrasil,
                    proCONAM, proGoverna, proSP, proNotaBlu, proFriburgo, proCTA, proSMARAPD,
                    proGiap, proAssessorPublico, proSigIss, proSiat, proGeisWeb}))
    NaoDisponivel("do envio de lote", Provedor);
  Preparar(*leitor_, Provedor);
  const bool ok = LerXml_ABRASF();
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

// --- TretSitLote ---------------------------------------------------------------------------

TretSitLote::TretSitLote() : leitor_(std::make_unique<TLeitor>()) {}
TretSitLote::~TretSitLote() = default;

bool TretSitLote::LerXml() {
  if (Um(Provedor, {proIssDSF, proNFSeBrasil, proSiat})) return false;
  if (Um(Provedor, {proEquiplano, proEL, proInfisc, proInfiscv11, proCONAM, proSP, proNotaBlu,
                    proAssessorPublico}))
    NaoDisponivel("da situação do lote", Provedor);
  Preparar(*leitor_, Provedor);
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

// --- TretCancNFSe --------------------------------------------------------------------------

TretCancNFSe::TretCancNFSe() : leitor_(std::make_unique<TLeitor>()) {}
TretCancNFSe::~TretCancNFSe() = default;

bool TretCancNFSe::LerXml() {
  if (Provedor == proNFSeBrasil) return false;
  if (Um(Provedor, {proIssDSF, proCTA, proEquiplano, proEL, proEgoverneISS, proInfisc,
                    proInfiscv11, proCONAM, proGoverna, proSP, proNotaBlu, proSMARAPD, proGiap,
                    proAssessorPublico, proSigIss, proSiat, proGeisWeb, proISSNet, proGINFES,
                    proSpeedGov, proElotech, proDSFSJC, proAdm}))
    NaoDisponivel("do cancelamento", Provedor);
  Preparar(*leitor_, Provedor);
  return LerXml_ABRASF();
}

bool TretCancNFSe::LerXml_ABRASF() {
  TLeitor& l = *leitor_;
  bool ok = true;
  try {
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

bool TRetornoNFSe::LerXml() {
  if (Um(Provedor, {proISSJoinville, proInfisc, proInfiscv11, proSalvador, proNotaBlu, proISSNet,
                    proCTA, ProTecnos, proIPM, proGoverna, proEgoverneISS, proIssDSF, proSP,
                    proSiat, proCONAM, proEL, proEquiplano, proNFSeBrasil, proSMARAPD, proAgili,
                    proAssessorPublico, proSigIss, proiiBrasilv2, proWebFisco, proGeisWeb,
                    proISSDigital, proDataSmart, proSystemPro, proActcon, proAgiliv2}))
    NaoDisponivel("com a lista de NFS-e", Provedor);
  TLeitor& l = *leitor_;
  Preparar(l, Provedor);
  const std::string versao = VersaoXmlRetorno(l.Arquivo());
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

  bool achou = false;
  for (const char* g : kGrupos)
    if ((achou = Extrai(l, 1, g))) break;
  if (!achou) achou = Extrai(l, 1, "NotaFiscalRelatorioDTO");

  if (achou) {
    std::string numeroLote = Texto(l, "NumeroLote");
    if (numeroLote.empty()) numeroLote = "0";
    rtl::TDateTime recebimento = 0;
    try {
      recebimento = Provedor == proElotech ? Data(l, "DataRecebimento", dfe::tcDat)
                                           : Data(l, "DataRecebimento", dfe::tcDatHor);
      if (recebimento == 0) recebimento = Data(l, "DataEnvioLote", dfe::tcDatHor);
    } catch (const rtl::Exception&) {
      resultado = false;
    }
    Protocolo = Texto(l, "Protocolo");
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
      CopiarNFSeLida(lida, n);
      n.XML = xml;
      n.NumeroLote = numeroLote == "0" ? lida.NumeroLote : numeroLote;
      if (n.NumeroLote.empty()) n.NumeroLote = numeroLote;
      n.Protocolo = Protocolo;
      n.Situacao = Situacao;
      if (n.dhRecebimento == 0) n.dhRecebimento = recebimento;
    }
  }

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
  } catch (const rtl::Exception&) {
    resultado = false;
  }
  l.SetGrupo(l.Arquivo());
  return resultado;
}

}  // namespace nfse_legacy
