#include "fiscal/nfse_legacy/ws/nfse_operacoes.h"

#include <cctype>
#include <initializer_list>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

constexpr const char* kCRLFOperacoes = "\r\n";
constexpr const char* kDeclaracaoOperacoes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

template <class T>
bool UmOperacoes(T p, std::initializer_list<T> lista) {
  for (T x : lista)
    if (p == x) return true;
  return false;
}

std::string TrocarOperacoes(const std::string& s, const std::string& de, const std::string& para) {
  if (de.empty()) return s;
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

std::string Prefixar(const std::string& prefixo, const std::string& tag) {
  return tag.empty() ? tag : prefixo + tag;
}

// The first element `nome` of the text, whole with its tags (case ignored); "" without one.
std::string PrimeiroElementoInteiro(const std::string& texto, const std::string& nome) {
  const std::string baixo = rtl::LowerCase(texto);
  const std::string abre = "<" + rtl::LowerCase(nome);
  std::size_t inicio = baixo.find(abre);
  while (inicio != std::string::npos) {
    const char depois = inicio + abre.size() < baixo.size() ? baixo[inicio + abre.size()] : '\0';
    if (depois == '>' || depois == ' ') break;
    inicio = baixo.find(abre, inicio + 1);
  }
  if (inicio == std::string::npos) return "";
  const std::string fecha = "</" + rtl::LowerCase(nome) + ">";
  const std::size_t fim = baixo.find(fecha, inicio);
  if (fim == std::string::npos) return "";
  return texto.substr(inicio, fim + fecha.size() - inicio);
}

std::string DataHoraTextoOperacoes(rtl::TDateTime d) {
  return d == 0 ? "" : rtl::DateTimeToStr(d, rtl::TFormatSettings::Brazil());
}

bool Homologacao(const TConfiguracoesNFSe& c) {
  return c.WebServices().Ambiente() == dfe::taHomologacao;
}

// The lists of notes the DSF family (IssDSF, CTA, Siat) carries in its Lote, and the
// SigIss groups, are written apart with a writer of their own; its alerts are not kept.
void CampoTexto(dfe::TGerador& g, const std::string& tag, const std::string& valor, int min,
                int max, int ocorrencias = 1) {
  g.wCampo(dfe::tcStr, "", tag, min, max, ocorrencias, valor);
}

// One "Nota" of the DSF family: Id "nota:" + `id`; the reason only in a cancellation.
void NotaDSF(dfe::TGerador& g, const std::string& id, const std::string& im,
             const std::string& numero, const std::string& codigoVerificacao,
             const std::string* motivo) {
  g.wGrupo("Nota Id=\"nota:" + detail::EscaparXml(id) + "\"");
  CampoTexto(g, "InscricaoMunicipalPrestador", im, 1, 11);
  CampoTexto(g, "NumeroNota", numero, 1, 12);
  CampoTexto(g, "CodigoVerificacao", codigoVerificacao, 1, 255);
  if (motivo) CampoTexto(g, "MotivoCancelamento", *motivo, 1, 80);
  g.wGrupo("/Nota");
}

// The query by RPS of the DSF family: the NFS-e when the first note has one, else the RPS.
std::string ConsultaRpsDSF(TNotasFiscais& notas, const std::string& imEmitente,
                           TnfseProvedor p) {
  if (notas.Count() == 0) return "";
  dfe::TGerador g;
  if (!notas.Items(0).NFSe().Numero.empty()) {
    g.wGrupo("NotaConsulta");
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFSe& n = notas.Items(i).NFSe();
      if (!n.Numero.empty())
        NotaDSF(g, n.Numero, imEmitente, rtl::OnlyNumber(n.Numero), n.CodigoVerificacao, nullptr);
    }
    g.wGrupo("/NotaConsulta");
  } else {
    g.wGrupo("RPSConsulta");
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFSe& n = notas.Items(i).NFSe();
      const std::string& rps = n.IdentificacaoRps.Numero;
      if (rps.empty()) continue;
      g.wGrupo("RPS Id=\"rps:" + detail::EscaparXml(rps) + "\"");
      CampoTexto(g, "InscricaoMunicipalPrestador", n.Prestador.InscricaoMunicipal, 1, 11);
      CampoTexto(g, "NumeroRPS", rtl::OnlyNumber(rps), 1, 12);
      std::string serie = n.SeriePrestacao;
      if (serie.empty() && UmOperacoes(p, {proCTA, proSiat})) serie = "99";
      CampoTexto(g, "SeriePrestacao", serie, 1, 2);
      g.wGrupo("/RPS");
    }
    g.wGrupo("/RPSConsulta");
  }
  return g.ArquivoFormatoXML();
}

// The cancellation of the DSF family: the NFS-e named by the operation when the list is
// empty, else one Nota per note.
std::string CancelamentoDSF(TNotasFiscais& notas, const std::string& imEmitente,
                            const std::string& numeroNFSe, const std::string& codigoVerificacao,
                            const std::string& motivo) {
  dfe::TGerador g;
  if (notas.Count() == 0) {
    NotaDSF(g, numeroNFSe, imEmitente, numeroNFSe, codigoVerificacao, &motivo);
    return g.ArquivoFormatoXML();
  }
  for (int i = 0; i < notas.Count(); ++i) {
    const TNFSe& n = notas.Items(i).NFSe();
    NotaDSF(g, n.Numero, imEmitente, rtl::OnlyNumber(n.Numero), n.CodigoVerificacao, &motivo);
  }
  return g.ArquivoFormatoXML();
}

// SigIss's request for one note: the provider block (its login in the note) and the NFS-e
// number, with the reason and the taker's e-mail when `motivo` is given (cancellation).
std::string PedidoSigIss(const std::string& prefixo, const std::string& grupo, const TNFSe& n,
                         const std::string* motivo) {
  dfe::TGerador g;
  g.SetPrefixo(prefixo);
  g.wGrupo(grupo);
  g.wGrupo("DadosPrestador");
  CampoTexto(g, "ccm", std::to_string(n.Prestador.Usuario), 1, 15, 0);
  CampoTexto(g, "cnpj", rtl::OnlyNumber(n.Prestador.Cnpj), 11, 14);
  CampoTexto(g, "senha", n.Prestador.Senha, 1, 10);
  g.wGrupo("/DadosPrestador");
  if (motivo) g.wGrupo("DescricaoCancelaNota");
  CampoTexto(g, "nota", rtl::OnlyNumber(n.Numero), 1, 10);
  if (motivo) {
    CampoTexto(g, "motivo", *motivo, 1, 255);
    CampoTexto(g, "email", n.Tomador.Contato.Email, 1, 80);
    g.wGrupo("/DescricaoCancelaNota");
  }
  g.wGrupo("/" + grupo);
  return g.ArquivoFormatoXML();
}

// A text trimmed and zero-filled on the left to `largura`; a longer one keeps its start.
std::string ZerosEsquerda(const std::string& valor, std::size_t largura) {
  const std::string t = rtl::Trim(valor);
  if (t.size() >= largura) return t.substr(0, largura);
  return std::string(largura - t.size(), '0') + t;
}

}  // namespace

// --- TNFSeEnviarLoteRPS --------------------------------------------------------------------

TNFSeEnviarLoteRPS::TNFSeEnviarLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas, bool teste)
    : TNFSeWebService(owner, &notas), teste_(teste) {
  Clear();
}
TNFSeEnviarLoteRPS::~TNFSeEnviarLoteRPS() = default;

void TNFSeEnviarLoteRPS::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeRecepcao);
  SetLayout(LayNfseRecepcaoLote);
  SetArqEnv("env-lot");
  SetArqResp("rec");
  Protocolo.clear();
  LiberarRetornoNFSe();
}

void TNFSeEnviarLoteRPS::DefinirServicoEAction() {
  const TConfigSoapAction& a = Conf().Geral().ConfigSoapAction();
  SetServico(teste_ ? "TesteEnvioLoteRPS" : "EnviarLoteRPS");
  SetSoapAction(teste_ ? a.Teste : a.Recepcionar);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnviarLoteRPS::DefinirDadosMsg() {
  TNotasFiscais& notas = NotasFiscais();
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  const int limite = teste_ ? 50 : qMaxRps;
  if (notas.Count() < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  if (notas.Count() > limite)
    GerarException("ERRO: Conjunto de RPS transmitidos (máximo de " + std::to_string(limite) +
                   " RPS)" + " excedido. Quantidade atual: " + std::to_string(notas.Count()));

  const TParamEnvelope& grupo = teste_ ? g.ConfigEnvelope().Teste : g.ConfigEnvelope().Recepcionar;
  CarregarGrupo(grupo, teste_ ? g.ConfigSchemas().ServicoTeste : g.ConfigSchemas().ServicoEnviar);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  const bool semPrefixoElemento =
      teste_ ? UmOperacoes(p, {proIssDSF, proBetha, proCTA, proSiat})
             : UmOperacoes(p, {proIssDSF, proBetha, proCTA, proSigIss, proSiat});
  if (!semPrefixoElemento) tagElemento_ = Prefixar(prefixo3_, tagElemento_);

  for (int i = 0; i < notas.Count(); ++i) {
    if (g.ConfigAssinar().RPS)
      IncluirRpsAssinado(notas.Items(i).XMLAssinado());
    else
      IncluirRpsOriginal(notas.Items(i).XMLOriginal());
  }
  MontarTagsGrupo();

  rtl::TDateTime primeira = 0, ultima = 0;
  rtl::Currency servicos, deducoes, iss, issRetido, tributos;
  int qtdTributos = 0;
  for (int i = 0; i < notas.Count(); ++i) {
    const TNFSe& n = notas.Items(i).NFSe();
    if (i == 0 || n.DataEmissao < primeira) primeira = n.DataEmissao;
    if (i == 0 || n.DataEmissao > ultima) ultima = n.DataEmissao;
    const TValores& v = n.Servico.Valores;
    for (const rtl::Currency* a :
         {&v.AliquotaPis, &v.AliquotaCofins, &v.AliquotaCsll, &v.AliquotaInss, &v.AliquotaIr})
      if (*a > rtl::Currency()) ++qtdTributos;
    servicos = servicos + v.ValorServicos;
    deducoes = deducoes + v.ValorDeducoes;
    iss = iss + v.ValorIss;
    issRetido = issRetido + v.ValorIssRetido;
    tributos = tributos + v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
  }

  CarregarGeradorDadosMsg(gd);
  const TNFSe& primeiraNota = notas.Items(0).NFSe();
  gd.NumeroLote = NumeroLote;
  gd.QtdeNotas = notas.Count();
  gd.Notas = vNotas_;
  gd.Transacao = notas.Transacao();
  if (p == proElotech && !teste_) gd.Transacao = primeiraNota.Producao == snNao;
  gd.DataInicial = primeira;
  gd.DataFinal = ultima;
  gd.ValorTotalServicos = servicos;
  gd.ValorTotalDeducoes = deducoes;
  gd.NumeroRps = primeiraNota.IdentificacaoRps.Numero;
  gd.SerieRps = primeiraNota.IdentificacaoRps.Serie;
  gd.OptanteSimples = primeiraNota.OptanteSimplesNacional;
  gd.ChaveAcessoPrefeitura =
      p == proCTA ? g.Emitente().WebChaveAcesso : primeiraNota.Prestador.ChaveAcesso;
  if (p == proCONAM) {
    if (!teste_) gd.AliquotaSN = primeiraNota.Servico.Valores.AliquotaSN;
    gd.AliquotaIss = primeiraNota.Servico.Valores.Aliquota;
    gd.TipoTributacao = ttTribnoMun;
    gd.QtdTributos = qtdTributos;
    gd.ValorNota = servicos;
    gd.ValorIss = iss;
    gd.ValorIssRetido = issRetido;
    gd.ValorTotalDeducoes = deducoes;
    gd.ValorTotalTributos = tributos;
    gd.ExigibilidadeISS = primeiraNota.Servico.ExigibilidadeISS;
    gd.DataOptanteSimples = primeiraNota.DataOptanteSimplesNacional;
  }
  AplicarOpcoesGerador(gd.Gerador());
  const std::string mensagem = gd.Gera_DadosMsgEnviarLote();
  if (!teste_ && UmOperacoes(p, {proISSNet, proAEG})) {
    SetDadosMsg(TagI() + mensagem + DadosSenha() + TagF());
  } else if (!teste_ && p == proEL) {
    std::string escapado = TrocarOperacoes(mensagem, kDeclaracaoOperacoes, "");
    escapado = TrocarOperacoes(TrocarOperacoes(escapado, "<", "&lt;"), ">", "&gt;");
    SetDadosMsg(TagI() + "<identificacaoPrestador>" + g.Emitente().CNPJ +
                "</identificacaoPrestador><hashIdentificador>" + HashIdent +
                "</hashIdentificador><arquivo>" + escapado + "</arquivo>" + TagF());
  } else {
    SetDadosMsg(TagI() + mensagem + TagF());
  }
  SetIDLote(gd.IdLote());

  dadosEnvelope_ = grupo.Envelope;
  if (!teste_ && p == proThema && notas.Count() < 4) {
    dadosEnvelope_ = TrocarOperacoes(dadosEnvelope_, "recepcionarLoteRps", "recepcionarLoteRpsLimitado");
    SetSoapAction(TrocarOperacoes(SoapAction(), "recepcionarLoteRps", "recepcionarLoteRpsLimitado"));
  }
  if (!teste_ && p == proAdm) dadosEnvelope_ = DadosMsg();

  if (!DadosMsg().empty() && !dadosEnvelope_.empty()) {
    DefinirParametrosAssinatura(tagGrupo_);
    SetDadosMsg(notas.AssinarLote(DadosMsg(), tagGrupo_, tagElemento_, g.ConfigAssinar().Lote,
                                  xSignatureNode_, xDSIGNSLote_, xIdSignature_));
    if (!teste_) {
      if (p != proSP && p != proNotaBlu) SetDadosMsg(TrocarOperacoes(DadosMsg(), "xmlns=\"\"", ""));
      if (p == proSMARAPD || p == proGiap) SetDadosMsg(TrocarOperacoes(DadosMsg(), kDeclaracaoOperacoes, ""));
    }
    if (g.ConfigSchemas().Validar)
      notas.ValidarLote(DadosMsg(), Conf().Arquivos().PathSchemas() + g.ConfigSchemas().ServicoEnviar);
  } else {
    VerificarDisponivel("Enviar Lote", !teste_ && p == proIPM);
  }
  AjustarDeclaracaoDadosMsg(g.ConfigEnvelope().Recepcionar.IncluiEncodingDados);
  if (!teste_) {
    if (p == proPronim)
      SetDadosMsg(TrocarOperacoes(DadosMsg(), " xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"", ""));
    else if (p == proDSFSJC)
      SetDadosMsg(TrocarOperacoes(DadosMsg(), "http://www.abrasf.org.br/nfse.xsd", "http:/www.abrasf.org.br/nfse.xsd"));
  }
  if (DadosMsg().size() > 512000)
    GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                   std::to_string(DadosMsg().size() / 1024) + " Kbytes");
}

bool TNFSeEnviarLoteRPS::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().Recepcionar));
  retEnvLote_ = std::make_unique<TretEnvLote>();
  return TratarRetornoLote(*retEnvLote_, NumeroLote, teste_);
}

bool TNFSeWebService::TratarRetornoLote(TretEnvLote& ret, std::string& numeroLote, bool teste) {
  const TGeralConfNFSe& g = Conf().Geral();
  ret.Leitor().SetArquivo(RetWS());
  ret.Provedor = Provedor();
  const bool lido = ret.LerXml();
  TInfRec& inf = ret.InfRec();
  SetDataRecebimento(inf.DataRecebimento);
  Protocolo = inf.Protocolo;
  if (!inf.NumeroLote.empty()) numeroLote = inf.NumeroLote;
  SetMsg("");
  SetaMsg("");
  const std::string bloco = std::string("Método........ : ") + LayOutNFSeDescricao(Layout()) +
                            kCRLFOperacoes + "Numero do Lote : " + inf.NumeroLote + kCRLFOperacoes +
                            "Recebimento... : " + DataHoraTextoOperacoes(DataRecebimento()) + kCRLFOperacoes +
                            "Protocolo..... : " + Protocolo + kCRLFOperacoes + "Provedor...... : " +
                            g.xProvedor() + kCRLFOperacoes;
  if (teste) {
    if (!Protocolo.empty()) SetaMsg(bloco);
  } else if (!Protocolo.empty() || DataRecebimento() > 0 ||
             (UmOperacoes(Provedor(), {proSP, proNotaBlu}) && inf.ListaChaveNFeRPS.Count() > 0)) {
    // SP's answer to a single RPS has no lote, only the keys.
    TNotasFiscais& notas = NotasFiscais();
    const TnfseProvedor p = Provedor();
    const int chaves = inf.ListaChaveNFeRPS.Count();
    for (int i = 0; i < notas.Count(); ++i) {
      TNFSe& n = notas.Items(i).NFSe();
      n.Protocolo = Protocolo;
      n.dhRecebimento = DataRecebimento();
      // The keys of the answer go to the notes of the lote in order; a note without one
      // keeps its fields.
      if (i >= chaves) continue;
      const TChaveNFeRPS& k = inf.ListaChaveNFeRPS.Items(i).ChaveNFeRPS;
      if (p == proGoverna) {
        n.Numero = k.Numero;
      } else if (UmOperacoes(p, {proSP, proNotaBlu, proCTA})) {
        n.Numero = k.Numero;
        n.CodigoVerificacao = k.CodigoVerificacao;
        n.NumeroLote = inf.NumeroLote;
      } else if (UmOperacoes(p, {proIPM, proGiap})) {
        n.Numero = k.Numero;
        n.CodigoVerificacao = k.CodigoVerificacao;
        n.Link = k.Link;
        if (p == proIPM) {
          notas.Items(i).SetXMLNFSe(RetWS());
        } else {
          notas.Items(i).GerarXML();
          notas.Items(i).GravarXML("", "");
        }
      }
    }
    SetaMsg(bloco);
  }
  bool resultado;
  const TnfseProvedor p = Provedor();
  if (teste || p == proSP || p == proNotaBlu)
    resultado = rtl::UpperCase(inf.Sucesso) == "TRUE";
  else if (p == proGiap)
    resultado = inf.ListaChaveNFeRPS.Count() > 0;
  else
    resultado = !inf.Protocolo.empty() || inf.DataRecebimento > 0;
  for (int i = 0; i < inf.MsgRetorno.Count(); ++i) {
    const TMsgRetornoItem& m = inf.MsgRetorno.Items(i);
    if (m.Codigo == "L000" || m.Codigo == "A0000") continue;
    RelatarMensagem(m);
    if (p == proDBSeller) resultado = false;
  }
  // Never a failure without its cause.
  if (!lido && !resultado && Msg().empty())
    SetMsg("Resposta do provedor " + g.xProvedor() + " não reconhecida" + kCRLFOperacoes);
  return resultado;
}

// --- TNFSeGerarLoteRPS ---------------------------------------------------------------------

TNFSeGerarLoteRPS::TNFSeGerarLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeEnviarLoteRPS(owner, notas) {
  Clear();
}

void TNFSeGerarLoteRPS::Clear() {
  TNFSeEnviarLoteRPS::Clear();
  SetArqEnv("lot-rps");
  SetArqResp("");
}

void TNFSeGerarLoteRPS::DefinirDadosMsg() {
  TNFSeEnviarLoteRPS::DefinirDadosMsg();
  if (Sincrono) SetDadosMsg(TrocarOperacoes(DadosMsg(), "EnviarLoteRpsEnvio", "EnviarLoteRpsSincronoEnvio"));
}

bool TNFSeGerarLoteRPS::Executar() {
  PrepararServico();
  try {
    DefinirDadosMsg();
    MontarEnvelopeSoap();
    GravarEnvio();
    TratarResposta();
  } catch (...) {
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return true;
}

bool TNFSeGerarLoteRPS::TratarResposta() {
  SetMsg("");
  SetaMsg("");
  TNotasFiscais& notas = NotasFiscais();
  if (notas.Count() > 0)
  {
    std::string pasta = Conf().Arquivos().PathSalvar();
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    notas.Items(0).SetNomeArq(pasta + GerarPrefixoArquivo() + "-lot-rps.xml");
  }
  return true;
}

// --- TNFSeEnviarSincrono -------------------------------------------------------------------

TNFSeEnviarSincrono::TNFSeEnviarSincrono(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}
TNFSeEnviarSincrono::~TNFSeEnviarSincrono() = default;

void TNFSeEnviarSincrono::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeRecepcao);
  SetLayout(LayNfseRecepcaoLoteSincrono);
  SetArqEnv("env-lotS");
  SetArqResp("recS");
  Protocolo.clear();
  notaRetornada_ = false;
  LiberarRetornoNFSe();
}

void TNFSeEnviarSincrono::DefinirServicoEAction() {
  SetServico("NFSeEnviarSincrono");
  SetSoapAction(Conf().Geral().ConfigSoapAction().RecSincrono);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnviarSincrono::DefinirDadosMsg() {
  TNotasFiscais& notas = NotasFiscais();
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  if (notas.Count() < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  if (notas.Count() > 50)
    GerarException("ERRO: Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: " +
                   std::to_string(notas.Count()));
  const TParamEnvelope& grupo = g.ConfigEnvelope().RecSincrono;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoEnviarSincrono);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  if (!UmOperacoes(p, {proIssDSF, proBetha, proSiat})) tagElemento_ = Prefixar(prefixo3_, tagElemento_);
  for (int i = 0; i < notas.Count(); ++i) {
    if (g.ConfigAssinar().RPS)
      IncluirRpsAssinado(notas.Items(i).XMLAssinado());
    else
      IncluirRpsOriginal(notas.Items(i).XMLOriginal());
  }
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.NumeroLote = NumeroLote;
  gd.QtdeNotas = notas.Count();
  gd.Notas = vNotas_;
  AplicarOpcoesGerador(gd.Gerador());
  const std::string mensagem = gd.Gera_DadosMsgEnviarSincrono();
  SetDadosMsg(p == proAEG ? TagI() + mensagem + DadosSenha() + TagF() : TagI() + mensagem + TagF());
  SetIDLote(gd.IdLote());
  dadosEnvelope_ = grupo.Envelope;
  if (!DadosMsg().empty() && !dadosEnvelope_.empty()) {
    DefinirParametrosAssinatura(tagGrupo_);
    if (p == proActcon) {
      SetDadosMsg(TrocarOperacoes(DadosMsg(), "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsEnvio"));
      tagGrupo_ = "EnviarLoteRpsEnvio";
    }
    SetDadosMsg(notas.AssinarLote(DadosMsg(), tagGrupo_, tagElemento_, g.ConfigAssinar().Lote,
                                  xSignatureNode_, xDSIGNSLote_, xIdSignature_));
    if (g.ConfigSchemas().Validar)
      notas.ValidarLote(DadosMsg(),
                        Conf().Arquivos().PathSchemas() + g.ConfigSchemas().ServicoEnviarSincrono);
  } else {
    VerificarDisponivel("Enviar Sincrono");
  }
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  if (DadosMsg().size() > 512000)
    GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                   std::to_string(DadosMsg().size() / 1024) + " Kbytes");
}

bool TNFSeEnviarSincrono::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().RecSincrono));
  notaRetornada_ = RetWS().find("CompNfse") != std::string::npos;
  if (notaRetornada_) return TratarNotasRetornadas();
  retEnvLote_ = std::make_unique<TretEnvLote>();
  if (UmOperacoes(Provedor(), {proSP, proNotaBlu}))
    return TratarRetornoLote(*retEnvLote_, NumeroLote, false);

  retEnvLote_->Leitor().SetArquivo(RetWS());
  retEnvLote_->Provedor = Provedor();
  retEnvLote_->LerXml();
  TInfRec& inf = retEnvLote_->InfRec();
  SetDataRecebimento(inf.DataRecebimento);
  Protocolo = inf.Protocolo;
  if (!inf.NumeroLote.empty()) NumeroLote = inf.NumeroLote;
  if (!Protocolo.empty()) {
    TNotasFiscais& notas = NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      notas.Items(i).NFSe().Protocolo = Protocolo;
      notas.Items(i).NFSe().dhRecebimento = DataRecebimento();
    }
    SetaMsg(std::string("Método........ : ") + LayOutNFSeDescricao(Layout()) + kCRLFOperacoes +
            "Numero do Lote : " + inf.NumeroLote + kCRLFOperacoes + "Recebimento... : " +
            DataHoraTextoOperacoes(DataRecebimento()) + kCRLFOperacoes + "Protocolo..... : " + Protocolo + kCRLFOperacoes +
            "Provedor...... : " + g.xProvedor() + kCRLFOperacoes);
  }
  for (int i = 0; i < inf.MsgRetorno.Count(); ++i) {
    const TMsgRetornoItem& m = inf.MsgRetorno.Items(i);
    if (m.Codigo != "L000" && m.Codigo != "A0000") RelatarMensagem(m);
  }
  return !inf.Protocolo.empty() && Msg().empty();
}

// --- TNFSeGerarNFSe ------------------------------------------------------------------------

TNFSeGerarNFSe::TNFSeGerarNFSe(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}

void TNFSeGerarNFSe::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeRecepcao);
  SetLayout(LayNfseGerar);
  SetArqEnv("ger-nfse");
  SetArqResp("lista-nfse");
  LiberarRetornoNFSe();
}

void TNFSeGerarNFSe::DefinirServicoEAction() {
  SetServico("NFSeGerarNFSe");
  std::string acao = Conf().Geral().ConfigSoapAction().Gerar;
  if (Provedor() == proCenti && Homologacao(Conf()))
    acao = TrocarOperacoes(acao, "GerarNfse", "GerarNfseHomologacao");
  SetSoapAction(acao);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeGerarNFSe::DefinirDadosMsg() {
  TNotasFiscais& notas = NotasFiscais();
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  if (notas.Count() < 1) GerarException("ERRO: Nenhum RPS adicionado ao componente");
  const int limite = UmOperacoes(p, {proWebISS, proBHISS, proTiplanv2}) ? 3 : 1;
  if (notas.Count() > limite)
    GerarException("ERRO: Conjunto de RPS transmitidos (máximo de " + std::to_string(limite) +
                   " RPS) excedido. Quantidade atual: " + std::to_string(notas.Count()));
  const TParamEnvelope& grupo = g.ConfigEnvelope().Gerar;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoGerar);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  if (p != proEgoverneISS) tagElemento_ = Prefixar(prefixo3_, tagElemento_);
  for (int i = 0; i < notas.Count(); ++i) {
    if (g.ConfigAssinar().RPS || g.ConfigAssinar().RpsGerar)
      IncluirRpsAssinado(notas.Items(i).XMLAssinado());
    else
      IncluirRpsOriginal(notas.Items(i).XMLOriginal());
  }
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.NumeroRps = NumeroRps;
  gd.NumeroLote = NumeroLote;
  gd.QtdeNotas = notas.Count();
  gd.Notas = vNotas_;
  AplicarOpcoesGerador(gd.Gerador());
  SetDadosMsg(TagI() + gd.Gera_DadosMsgGerarNFSe() + TagF());
  SetIDLote(gd.IdLote());
  dadosEnvelope_ = grupo.Envelope;
  if (p == proCenti && Homologacao(Conf()))
    dadosEnvelope_ = TrocarOperacoes(dadosEnvelope_, "GerarNfse", "GerarNfseHomologacao");
  if (!DadosMsg().empty() && !dadosEnvelope_.empty()) {
    DefinirParametrosAssinatura(tagGrupo_);
    std::string grupoAssinado = tagGrupo_;
    if (p == proPublica || p == proBethav2) grupoAssinado = prefixo3_ + "Rps></GerarNfseEnvio";
    if (p == proSigep) grupoAssinado = prefixo3_ + "Rps></" + prefixo3_ + "GerarNfseEnvio";
    SetDadosMsg(notas.AssinarLote(DadosMsg(), grupoAssinado, tagElemento_,
                                  g.ConfigAssinar().LoteGerar, xSignatureNode_, xDSIGNSLote_,
                                  xIdSignature_));
    if (g.ConfigSchemas().Validar)
      notas.ValidarLote(DadosMsg(), Conf().Arquivos().PathSchemas() + g.ConfigSchemas().ServicoGerar);
  } else {
    VerificarDisponivel("Gerar NFSe", p == proIPM);
  }
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
}

bool TNFSeGerarNFSe::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().Gerar));
  // SP answers the single RPS (RetornoEnvioRPS) as it answers a lote: keys, no NFS-e.
  if (UmOperacoes(Provedor(), {proSP, proNotaBlu})) {
    TretEnvLote ret;
    return TratarRetornoLote(ret, NumeroLote, false);
  }
  return TratarNotasRetornadas();
}

// --- TNFSeConsultarSituacaoLoteRPS ---------------------------------------------------------

TNFSeConsultarSituacaoLoteRPS::TNFSeConsultarSituacaoLoteRPS(TRUViNFSe& owner,
                                                             TNotasFiscais& notas, TPausa pausa)
    : TNFSeWebService(owner, &notas), pausa_(std::move(pausa)) {
  Clear();
}
TNFSeConsultarSituacaoLoteRPS::~TNFSeConsultarSituacaoLoteRPS() = default;

void TNFSeConsultarSituacaoLoteRPS::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeConsultaSituacao);
  SetLayout(LayNfseConsultaSitLoteRps);
  SetArqEnv("con-sit");
  SetArqResp("sit");
  situacao_.clear();
  LiberarRetornoNFSe();
}

void TNFSeConsultarSituacaoLoteRPS::DefinirServicoEAction() {
  SetServico("NFSeConsSitLoteRPS");
  SetSoapAction(Conf().Geral().ConfigSoapAction().ConsSit);
  TNFSeWebService::DefinirServicoEAction();
}

bool TNFSeConsultarSituacaoLoteRPS::Executar() {
  Componente().SetStatus(stNFSeConsultaSituacao);
  const dfe::TWebServicesConf& ws = Conf().WebServices();
  try {
    if (ws.AguardarConsultaRet() > 0) pausa_(ws.AguardarConsultaRet());
    const uint32_t pausa = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
    int repeticoes = 0;
    for (;;) {
      const bool aguardando = TNFSeWebService::Executar();
      if (!aguardando || repeticoes >= ws.Tentativas()) break;
      ++repeticoes;
      pausa_(pausa);
    }
  } catch (...) {
    Componente().SetStatus(stNFSeIdle);
    throw;
  }
  Componente().SetStatus(stNFSeIdle);
  return MontarMensagensSituacao();
}

void TNFSeConsultarSituacaoLoteRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TParamEnvelope& grupo = g.ConfigEnvelope().ConsSit;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoConSit);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  docElemento_ = Prefixar(prefixo3_, docElemento_);
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.Protocolo = Protocolo;
  gd.NumeroLote = NumeroLote;
  AplicarOpcoesGerador(gd.Gerador());
  SetDadosMsg(TagI() + gd.Gera_DadosMsgConsSitLote() + TagF());
  DefinirParametrosAssinatura(tagGrupo_);
  AssinarSeConfigurado(g.ConfigAssinar().ConsSit, tagGrupo_, infElemento_,
                       "Falha ao Assinar - Consultar Situação do Lote: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  if (Provedor() == proDSFSJC)
    SetDadosMsg(TrocarOperacoes(DadosMsg(), "http://www.abrasf.org.br/nfse.xsd", "http:/www.abrasf.org.br/nfse.xsd"));
  VerificarDisponivel("Consultar Situação do Lote");
}

bool TNFSeConsultarSituacaoLoteRPS::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  retSitLote_ = std::make_unique<TretSitLote>();
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().ConsSit));
  retSitLote_->Leitor().SetArquivo(RetWS());
  retSitLote_->Provedor = Provedor();
  retSitLote_->LerXml();
  situacao_ = retSitLote_->InfSit().Situacao;
  if (Provedor() == proEquiplano || Provedor() == proEL) return situacao_ == "1";
  return situacao_ == "2";
}

bool TNFSeConsultarSituacaoLoteRPS::MontarMensagensSituacao() {
  SetMsg("");
  SetaMsg("");
  if (!retSitLote_) return true;
  const TInfSit& inf = retSitLote_->InfSit();
  const TnfseProvedor p = Provedor();
  if (inf.MsgRetorno.Count() == 0) {
    TNotasFiscais& notas = NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) notas.Items(i).NFSe().Situacao = situacao_;
    std::string texto;
    const char c = situacao_.empty() ? '\0' : situacao_[0];
    if (p == proEquiplano || p == proEL) {
      switch (c) {
        case '1': texto = "Aguardando processamento"; break;
        case '2': texto = "Não Processado, lote com erro"; break;
        case '3': texto = p == proEL ? "Lote Processado com avisos" : "Lote Processado com sucesso"; break;
        case '4': texto = p == proEL ? "Lote Processado com sucesso" : "Lote Processado com avisos"; break;
        default: break;
      }
    } else if (!situacao_.empty()) {
      bool achou = false;
      switch (StrToSituacaoLoteRPS(achou, situacao_)) {
        case slNaoProcessado: texto = "Lote não Processado."; break;
        case slProcessadoComErro: texto = "Lote Processado com Erro."; break;
        case slProcessadoComSucesso: texto = "Lote Processado com Sucesso."; break;
        default: texto = "Lote não Recebido."; break;
      }
    }
    SetaMsg(std::string("Método........ : ") + LayOutNFSeDescricao(Layout()) + kCRLFOperacoes +
            "Numero do Lote : " + inf.NumeroLote + kCRLFOperacoes + "Situação...... : " + situacao_ + "-" +
            texto + kCRLFOperacoes);
  } else {
    for (int i = 0; i < inf.MsgRetorno.Count(); ++i) {
      const TMsgRetornoItem& m = inf.MsgRetorno.Items(i);
      const std::string antes = Msg();
      RelatarMensagem(m);
      if (p == proInfiscv11 || inf.Situacao == "4") SetMsg(antes);
    }
  }
  return Msg().empty();
}

// --- TNFSeConsultarLoteRPS -----------------------------------------------------------------

TNFSeConsultarLoteRPS::TNFSeConsultarLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}

void TNFSeConsultarLoteRPS::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeConsulta);
  SetLayout(LayNfseConsultaLote);
  SetArqEnv("con-lot");
  SetArqResp("lista-nfse");
  LiberarRetornoNFSe();
}

std::string TNFSeConsultarLoteRPS::GerarPrefixoArquivo() {
  std::string r;
  for (char c : Protocolo)
    if (std::string(" (),-./").find(c) == std::string::npos) r += c;
  return r;
}

void TNFSeConsultarLoteRPS::DefinirServicoEAction() {
  SetServico("NFSeConsLote");
  SetSoapAction(Conf().Geral().ConfigSoapAction().ConsLote);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarLoteRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TParamEnvelope& grupo = g.ConfigEnvelope().ConsLote;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoConLot);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.Protocolo = Protocolo;
  gd.NumeroLote = NumeroLote;
  AplicarOpcoesGerador(gd.Gerador());
  const std::string mensagem = gd.Gera_DadosMsgConsLote();
  SetDadosMsg(Provedor() == proAEG ? TagI() + mensagem + DadosSenha() + TagF()
                                   : TagI() + mensagem + TagF());
  if (Provedor() == proNFSeBrasil) SetDadosMsg(Protocolo);
  DefinirParametrosAssinatura(tagGrupo_);
  AssinarSeConfigurado(g.ConfigAssinar().ConsLote, tagGrupo_, infElemento_,
                       "Falha ao Assinar - Consultar Lote de RPS: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  if (Provedor() == proDSFSJC)
    SetDadosMsg(TrocarOperacoes(DadosMsg(), "http://www.abrasf.org.br/nfse.xsd", "http:/www.abrasf.org.br/nfse.xsd"));
  VerificarDisponivel("Consultar Lote", Provedor() == proIPM);
}

bool TNFSeConsultarLoteRPS::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().ConsLote));
  const bool r = TratarNotasRetornadas();
  situacao_ = RetornoNFSe() ? RetornoNFSe()->Situacao : "";
  return r;
}

// --- TNFSeConsultarNFSeRPS -----------------------------------------------------------------

TNFSeConsultarNFSeRPS::TNFSeConsultarNFSeRPS(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}

void TNFSeConsultarNFSeRPS::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeConsulta);
  SetLayout(LayNfseConsultaNfseRps);
  SetArqEnv("con-nfse-rps");
  SetArqResp("comp-nfse");
  LiberarRetornoNFSe();
}

void TNFSeConsultarNFSeRPS::DefinirServicoEAction() {
  SetServico("NFSeConsNfseRPS");
  SetSoapAction(Conf().Geral().ConfigSoapAction().ConsNFSeRps);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarNFSeRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  TNotasFiscais& notas = NotasFiscais();
  if (notas.Count() == 0 && UmOperacoes(p, {proIssDSF, proGoverna, proSiat}))
    GerarException("ERRO: Nenhum RPS carregado ao componente");
  // The providers that build the request from the first note need one.
  if (notas.Count() == 0 && UmOperacoes(p, {proGoverna, proGiap, proSigIss}))
    GerarException("ERRO: Nenhum RPS carregado ao componente");
  const TParamEnvelope& grupo = g.ConfigEnvelope().ConsNFSeRps;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoConRps);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  MontarTagsGrupo();
  if (UmOperacoes(p, {proIssDSF, proCTA, proSiat})) {
    vNotas_ = ConsultaRpsDSF(notas, g.Emitente().InscMun, p);
  } else if (p == proSigIss) {
    vNotas_ = PedidoSigIss(prefixo4_, "ConsultarNotaPrestador", notas.Items(0).NFSe(), nullptr);
  }
  CarregarGeradorDadosMsg(gd);
  gd.NumeroRps = NumeroRps;
  gd.SerieRps = Serie;
  gd.TipoRps = Tipo;
  gd.CodMunicipioTOM = CodMunicipioTOM;
  if (UmOperacoes(p, {proIssDSF, proCTA, proSiat})) {
    gd.NumeroLote = NumeroLote;
    gd.Transacao = notas.Transacao();
    gd.Notas = vNotas_;
  } else if (p == proSigIss) {
    gd.Notas = vNotas_;
  }
  if (p == proGoverna) {
    gd.ChaveAcessoPrefeitura = notas.Items(0).NFSe().Prestador.ChaveAcesso;
    gd.CodVerificacaoRPS = notas.Items(0).NFSe().CodigoVerificacao;
  } else if (p == proGiap) {
    gd.CodVerificacaoRPS = notas.Items(0).NFSe().CodigoVerificacao;
  }
  AplicarOpcoesGerador(gd.Gerador());
  std::string mensagem = gd.Gera_DadosMsgConsNFSeRPS();
  SetDadosMsg(TagI() + mensagem + TagF());
  if (p == proNFSeBrasil) SetDadosMsg(NumeroRps);
  AssinarSeConfigurado(g.ConfigAssinar().ConsNFSeRps, tagGrupo_, infElemento_,
                       "Falha ao Assinar - Consultar NFSe por RPS: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  if (p == proDSFSJC)
    SetDadosMsg(TrocarOperacoes(DadosMsg(), "http://www.abrasf.org.br/nfse.xsd", "http:/www.abrasf.org.br/nfse.xsd"));
  if (p == proAdm) dadosEnvelope_ = DadosMsg();
  if (DadosMsg().empty() || (dadosEnvelope_.empty() && p != proIPM))
    VerificarDisponivel("Consultar NFSe por RPS");
}

bool TNFSeConsultarNFSeRPS::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().ConsNFSeRps));
  return TratarNotasRetornadas();
}

// --- TNFSeConsultarNFSe --------------------------------------------------------------------

TNFSeConsultarNFSe::TNFSeConsultarNFSe(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}

void TNFSeConsultarNFSe::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeConsulta);
  SetLayout(LayNfseConsultaNfse);
  SetArqEnv("con-nfse");
  SetArqResp("lista-nfse");
  LiberarRetornoNFSe();
}

std::string TNFSeConsultarNFSe::GerarPrefixoArquivo() {
  return rtl::FormatDateTime("yyyymmdd", DataInicial) + rtl::FormatDateTime("yyyymmdd", DataFinal);
}

void TNFSeConsultarNFSe::DefinirServicoEAction() {
  SetServico("NFSeConsNfse");
  SetSoapAction(Conf().Geral().ConfigSoapAction().ConsNFSe);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarNFSe::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  const TParamEnvelope& grupo = g.ConfigEnvelope().ConsNFSe;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoConNfse);
  TNFSeG gd;
  if (p == proSP && DataInicial > 0 && DataFinal > 0) tagGrupo_ = "PedidoConsultaNFePeriodo";
  tagGrupo_ = p == proGoverna ? prefixo4_ + tagGrupo_ : Prefixar(prefixo3_, tagGrupo_);
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.DataInicial = DataInicial;
  gd.DataFinal = DataFinal;
  gd.NumeroNFSe = NumeroNFSe;
  gd.Pagina = Pagina;
  gd.SetCNPJTomador(CNPJTomador);
  gd.IMTomador = IMTomador;
  gd.NomeInter = NomeInter;
  gd.SetCNPJInter(CNPJInter);
  gd.IMInter = IMInter;
  gd.NumeroLote = NumeroLote;
  gd.SerieNFSe = Serie;
  AplicarOpcoesGerador(gd.Gerador());
  SetDadosMsg(TagI() + gd.Gera_DadosMsgConsNFSe() + TagF());
  if (p == proNFSeBrasil) SetDadosMsg(NumeroNFSe);
  AssinarSeConfigurado(g.ConfigAssinar().ConsNFSe, tagGrupo_, infElemento_,
                       "Falha ao Assinar - Consultar NFSe: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  if (p == proDSFSJC)
    SetDadosMsg(TrocarOperacoes(DadosMsg(), "http://www.abrasf.org.br/nfse.xsd", "http:/www.abrasf.org.br/nfse.xsd"));
  VerificarDisponivel("Consultar NFSe");
}

bool TNFSeConsultarNFSe::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().ConsNFSe));
  return TratarNotasRetornadas();
}

// --- TNFSeCancelarNFSe ---------------------------------------------------------------------

TNFSeCancelarNFSe::TNFSeCancelarNFSe(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}
TNFSeCancelarNFSe::~TNFSeCancelarNFSe() = default;

void TNFSeCancelarNFSe::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeCancelamento);
  SetLayout(LayNfseCancelaNfse);
  SetArqEnv("ped-can");
  SetArqResp("can");
  dataHora_ = 0;
  LiberarRetornoNFSe();
}

void TNFSeCancelarNFSe::DefinirServicoEAction() {
  SetServico("NFSeCancNfse");
  SetSoapAction(Conf().Geral().ConfigSoapAction().Cancelar);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeCancelarNFSe::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  TNotasFiscais& notas = NotasFiscais();
  const TParamEnvelope& grupo = g.ConfigEnvelope().Cancelar;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoCancelar);
  TNFSeG gd;
  if (!UmOperacoes(p, {proGINFES, proDSFSJC})) tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  if (!UmOperacoes(p, {proGINFES, proBetha, proDSFSJC})) docElemento_ = Prefixar(prefixo3_, docElemento_);
  if (notas.Count() > 0) {
    if (NumeroNFSe.empty()) NumeroNFSe = notas.Items(0).NFSe().Numero;
    if (UmOperacoes(p, {proIssDSF, proSiat}))
      CodigoVerificacao = notas.Items(0).NFSe().CodigoVerificacao;
  }

  const TEmitenteConfNFSe& e = g.Emitente();
  if (UmOperacoes(p, {proISSNet, proISSIntel})) {
    uri_.clear();
    uriRef_ = "http://www.w3.org/TR/2000/REC-xhtml1-20000126/";
  } else if (UmOperacoes(p, {proEquiplano, proIssCuritiba, proSP, proNotaBlu, proSMARAPD, proIPM,
                    proGiap, proSigIss, proSmarAPDv23, proElotech})) {
    uri_.clear();
  } else if (UmOperacoes(p, {proRecife, proRJ, proFriburgo})) {
    uri_ = "Cancelamento_NF" + NumeroNFSe;
  } else if (UmOperacoes(p, {proPublica, proDigifred, proPronimv2})) {
    uri_ = "CANC" + NumeroNFSe;
  } else if (p == proSaatri) {
    uri_ = "Cancelamento_" + e.CNPJ;
  } else if (UmOperacoes(p, {proGovDigital, ProTecnos})) {
    uri_ = NumeroNFSe;
  } else if (p == proCONAM) {
    uri_ = "Sdt_cancelanfe";
  } else if (p == proABase) {
    uri_ = "2" + e.CNPJ + rtl::IntToStrZero(rtl::StrToInt64Def(NumeroNFSe, 0), 16);
  } else if (p == proCenti) {
    uri_ = notas.Count() > 0 ? notas.Items(0).NFSe().InfID.ID : "";
  } else if (p == proAdm) {
    uri_ = NumeroLote;
  } else {
    uri_ = "Canc_" + e.CNPJ + e.InscMun + NumeroNFSe;
  }

  MontarTagsGrupo();
  // The providers whose request names each note of the list.
  if (notas.Count() == 0 && UmOperacoes(p, {proInfisc, proInfiscv11, proGoverna, proSigIss}))
    GerarException("ERRO: Nenhuma NFS-e carregada ao componente");
  if (UmOperacoes(p, {proIssDSF, proCTA, proSiat})) {
    vNotas_ = CancelamentoDSF(notas, e.InscMun, NumeroNFSe, CodigoVerificacao, MotivoCancelamento);
  } else if (UmOperacoes(p, {proInfisc, proInfiscv11})) {
    dfe::TGerador w;
    for (int i = 0; i < notas.Count(); ++i) {
      CampoTexto(w, "chvAcessoNFS-e", notas.Items(i).NFSe().ChaveNFSe, 1, 39);
      CampoTexto(w, "motivo", CodigoCancelamento, 1, 39);
    }
    vNotas_ = w.ArquivoFormatoXML();
  } else if (p == proGoverna) {
    dfe::TGerador w;
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFSe& n = notas.Items(i).NFSe();
      w.wGrupo(prefixo4_ + "NotCan");
      w.wGrupo(prefixo4_ + "InfNotCan");
      CampoTexto(w, prefixo3_ + "NumNot", rtl::OnlyNumber(n.Numero), 1, 10);
      CampoTexto(w, prefixo3_ + "CodVer", n.CodigoVerificacao, 1, 255);
      CampoTexto(w, prefixo3_ + "DesMotCan", MotivoCancelamento, 1, 80);
      w.wGrupo("/" + prefixo4_ + "InfNotCan");
      w.wGrupo("/" + prefixo4_ + "NotCan");
    }
    vNotas_ = w.ArquivoFormatoXML();
  } else if (p == proSigIss) {
    vNotas_ = PedidoSigIss(prefixo4_, "CancelarNota", notas.Items(0).NFSe(), &MotivoCancelamento);
  }

  CarregarGeradorDadosMsg(gd);
  if (UmOperacoes(p, {proSP, proNotaBlu})) {
    // The registration on 8 and the NFS-e number on 12 characters, signed with the
    // certificate's key as the municipality checks it (a bare digest is refused there).
    const std::string texto = ZerosEsquerda(gd.IM, 8) + ZerosEsquerda(NumeroNFSe, 12);
    gd.AssinaturaCan = Componente().SSL().CalcHash(rtl::Utf8ToCp1252(texto), dfe::dgstSHA1,
                                                   dfe::outBase64, true);
  }
  if (p == proISSNet && Homologacao(Conf())) {
    gd.CodMunicipio = 999;
  } else if (UmOperacoes(p, {proBetha, proBethav2})) {
    gd.CodMunicipio = notas.Count() > 0
                          ? rtl::StrToIntDef(notas.Items(0).NFSe().PrestadorServico.Endereco.CodigoMunicipio, 0)
                          : g.CodigoMunicipio();
  } else if (p == proFiorilli && notas.Count() > 0) {
    gd.CodMunicipio = notas.Items(0).NFSe().Servico.MunicipioIncidencia;
  }
  gd.NumeroNFSe = NumeroNFSe;
  gd.CodigoCanc = CodigoCancelamento;
  gd.MotivoCanc = MotivoCancelamento;
  gd.ChaveAcesso = ChaveAcesso;
  gd.SerieNFSe = SerieNFSe;
  gd.NumeroRps = NumeroRps;
  gd.SerieRps = SerieRps;
  gd.ValorNota = rtl::Currency(ValorNFSe);
  if (notas.Count() > 0) {
    const TNFSe& n = notas.Items(0).NFSe();
    gd.SerieNFSe = n.SeriePrestacao;
    gd.NumeroRps = n.IdentificacaoRps.Numero;
    gd.SerieRps = n.IdentificacaoRps.Serie;
    gd.ValorNota = n.ValoresNfse.ValorLiquidoNfse;
  }
  gd.Transacao = notas.Transacao();
  gd.Notas = vNotas_;
  gd.NumeroLote = notas.NumeroLote().empty() ? NumeroLote : notas.NumeroLote();
  if (p == proEgoverneISS && notas.Count() > 0) gd.Transacao = notas.Items(0).NFSe().Producao == snNao;
  gd.ChaveAcessoPrefeitura = e.WebChaveAcesso;
  gd.CodVerificacaoRPS = CodigoVerificacao;
  // Centi names the note by its own code (the identification written in the request is the
  // note's too).
  if (p == proCenti && notas.Count() > 0)
    gd.CodVerificacaoRPS = notas.Items(0).NFSe().CodigoVerificacao;
  AplicarOpcoesGerador(gd.Gerador());
  const std::string mensagem = gd.Gera_DadosMsgCancelarNFSe();
  // ISSNet, ISSe and Tecnos sign the request with its name spaces on the Pedido; they move
  // to the wrapper after the signature.
  const bool nameSpaceNoPedido = UmOperacoes(p, {proISSNet, proISSe, ProTecnos});
  if (nameSpaceNoPedido) {
    const std::string marca = p == proISSNet ? "><tc:InfPedido" : "><InfPedido";
    std::string m = mensagem;
    const std::size_t onde = m.find(marca);
    if (onde != std::string::npos) m.insert(onde, nameSpaceCan_);
    SetDadosMsg(m);
  } else if (p == proAEG) {
    SetDadosMsg(TagI() + mensagem + DadosSenha() + TagF());
  } else {
    // Sigep's credentials are the builder's, ahead of its Pedido.
    SetDadosMsg(TagI() + mensagem + TagF());
  }
  SetIDLote(gd.IdLote());
  if (p == proNFSeBrasil) SetDadosMsg(NumeroNFSe);
  DefinirParametrosAssinatura(tagGrupo_);
  SetDadosMsg(notas.AssinarXML(DadosMsg(), docElemento_, infElemento_, g.ConfigAssinar().Cancelar,
                               xSignatureNode_, xDSIGNSLote_, xIdSignature_));
  if (nameSpaceNoPedido) {
    std::string m = DadosMsg();
    const std::size_t onde = nameSpaceCan_.empty() ? std::string::npos : m.find(nameSpaceCan_);
    if (onde != std::string::npos) m.erase(onde, nameSpaceCan_.size());
    SetDadosMsg(TagI() + m + TagF());
  } else if (p == proBetha) {
    SetDadosMsg("<" + tagGrupo_ + NameSpaceDad() + ">" + DadosMsg() + "</" + tagGrupo_ + ">");
  }
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  if (p == proDSFSJC)
    SetDadosMsg(TrocarOperacoes(DadosMsg(), "http://www.abrasf.org.br/nfse.xsd", "http:/www.abrasf.org.br/nfse.xsd"));
  if (p == proAdm) dadosEnvelope_ = DadosMsg();
  VerificarDisponivel("Cancelar NFSe", UmOperacoes(p, {proIPM, proAdm}));
}

bool TNFSeCancelarNFSe::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().Cancelar));
  retCancNFSe_ = std::make_unique<TretCancNFSe>();
  retCancNFSe_->Leitor().SetArquivo(RetWS());
  retCancNFSe_->Provedor = Provedor();
  retCancNFSe_->VersaoXML = versaoXML_;
  retCancNFSe_->LerXml();
  const TInfCanc& inf = retCancNFSe_->InfCanc();
  dataHora_ = inf.DataHora;
  SetMsg("");
  SetaMsg("");
  if (inf.MsgRetorno.Count() == 0) {
    SetaMsg(std::string("Método........ : ") + LayOutNFSeDescricao(Layout()) + kCRLFOperacoes +
            "Numero da NFSe : " + NumeroNFSe + kCRLFOperacoes + "Data Hora..... : " +
            DataHoraTextoOperacoes(dataHora_) + kCRLFOperacoes);
    if (Provedor() == proGiap) SetMsg(inf.MsgCanc);
  } else {
    for (int i = 0; i < inf.MsgRetorno.Count(); ++i) RelatarMensagem(inf.MsgRetorno.Items(i));
  }
  return dataHora_ > 0 || inf.Sucesso == "S" || rtl::UpperCase(inf.Sucesso) == "TRUE";
}

void TNFSeCancelarNFSe::GravarResposta() {
  TNFSeWebService::GravarResposta();
  if (!Conf().Arquivos().Salvar()) return;
  std::string pasta = Conf().Arquivos().GetPathNFSe(0, "", "");
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  Componente().Gravar(GerarPrefixoArquivo() + "-can.xml", RetWS(), pasta, true);
}

// --- TNFSeSubstituirNFSe -------------------------------------------------------------------

TNFSeSubstituirNFSe::TNFSeSubstituirNFSe(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}

void TNFSeSubstituirNFSe::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeSubstituicao);
  SetLayout(LayNfseSubstituiNfse);
  SetArqEnv("ped-sub");
  SetArqResp("sub");
  LiberarRetornoNFSe();
}

void TNFSeSubstituirNFSe::DefinirServicoEAction() {
  SetServico("NFSeSubNfse");
  SetSoapAction(Conf().Geral().ConfigSoapAction().Substituir);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeSubstituirNFSe::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TnfseProvedor p = Provedor();
  TNotasFiscais& notas = NotasFiscais();
  const TParamEnvelope& grupo = g.ConfigEnvelope().Substituir;
  // The signature elements are the cancellation's.
  CarregarGrupo(g.ConfigEnvelope().Cancelar, g.ConfigSchemas().ServicoSubstituir);
  const std::string tagElemento = tagElemento_, docElemento = docElemento_,
                    infElemento = infElemento_;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoSubstituir);
  tagElemento_ = tagElemento;
  docElemento_ = docElemento;
  infElemento_ = infElemento;
  const std::string& identificador = g.ConfigGeral().Identificador;
  const std::string atributoId =
      identificador.empty()
          ? ""
          : " " + identificador + "=\"" + (p == ProTecnos ? "" : "sub") + detail::EscaparXml(NumeroNFSe) +
                "\"";
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  docElemento_ = Prefixar(prefixo3_, docElemento_);

  for (int i = 0; i < notas.Count(); ++i) {
    if (g.ConfigAssinar().RPS || g.ConfigAssinar().SubstituirRps)
      IncluirRpsAssinado(notas.Items(i).XMLAssinado());
    else
      IncluirRpsOriginal(notas.Items(i).XMLOriginal());
  }
  const TEmitenteConfNFSe& e = g.Emitente();
  if (UmOperacoes(p, {proISSNet, proISSIntel})) {
    uri_.clear();
    uriRef_ = "http://www.w3.org/TR/2000/REC-xhtml1-20000126/";
  } else if (UmOperacoes(p, {proEquiplano, proPublica})) {
    uri_.clear();
  } else if (p == proDigifred) {
    uri_ = "CANC" + NumeroNFSe;
  } else if (p == proSaatri) {
    uri_ = "Cancelamento_" + e.CNPJ;
  } else if (p == ProTecnos) {
    uri_ = NumeroNFSe;
  } else {
    uri_ = "Canc_" + NumeroNFSe;
  }
  MontarTagsGrupo();
  // These two name the replaced NFS-e as their cancellation does, one Nota per note, in
  // place of the packed RPS.
  if (UmOperacoes(p, {proIssDSF, proSiat}))
    vNotas_ = CancelamentoDSF(notas, e.InscMun, NumeroNFSe, "", MotivoCancelamento);
  CarregarGeradorDadosMsg(gd);
  if (notas.Count() > 0) numeroRps_ = notas.Items(0).NFSe().IdentificacaoRps.Numero;
  gd.NumeroNFSe = NumeroNFSe;
  gd.CodigoCanc = CodigoCancelamento;
  gd.MotivoCanc = MotivoCancelamento;
  gd.NumeroRps = numeroRps_;
  gd.QtdeNotas = notas.Count();
  gd.Notas = vNotas_;
  gd.NumeroLote = notas.NumeroLote();
  gd.Transacao = notas.Transacao();
  AplicarOpcoesGerador(gd.Gerador());
  const std::string mensagem = gd.Gera_DadosMsgSubstituirNFSe();
  SetDadosMsg(p == proSystemPro ? TagI() + mensagem + TagF() : mensagem);
  AssinarSeConfigurado(g.ConfigAssinar().Cancelar, docElemento_, infElemento_,
                       "Falha ao Assinar - Cancelar: ");
  if (!DadosMsg().empty()) {
    const std::string& P3 = prefixo3_;
    const std::string pedido = PrimeiroElementoInteiro(DadosMsg(), P3 + "Pedido");
    const std::string abre = p == proDSFv2 ? "<" + P3 + "SubstituirNfseEnvio>"
                                           : "<" + P3 + "SubstituirNfseEnvio" + NameSpaceDad() + ">";
    SetDadosMsg(abre + "<" + P3 + "SubstituicaoNfse" + atributoId + ">" + pedido + vNotas_ + TagF());
  }
  if (UmOperacoes(p, {proWebISSv2, proDeISS}) || g.ConfigAssinar().Substituir)
    AssinarSeConfigurado(true, "SubstituirNfseEnvio", "SubstituicaoNfse",
                         "Falha ao Assinar - SubstituirNfseEnvio: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  VerificarDisponivel("Substituir NFSe");
}

bool TNFSeSubstituirNFSe::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().Substituir));
  return TratarNotasRetornadas();
}

// --- TNFSeAbrirSessao, TNFSeFecharSessao ----------------------------------------------------

TNFSeAbrirSessao::TNFSeAbrirSessao(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}
TNFSeAbrirSessao::~TNFSeAbrirSessao() = default;

void TNFSeAbrirSessao::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeAbrirSessao);
  SetLayout(LayNfseAbrirSessao);
  SetArqEnv("abr-ses");
  SetArqResp("sesA");
  HashIdent.clear();
}

void TNFSeAbrirSessao::DefinirServicoEAction() {
  SetServico("NFSeAbrirSessao");
  SetSoapAction(Conf().Geral().ConfigSoapAction().AbrirSessao);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeAbrirSessao::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TParamEnvelope& grupo = g.ConfigEnvelope().AbrirSessao;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoAbrirSessao);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  AplicarOpcoesGerador(gd.Gerador());
  SetDadosMsg(TagI() + gd.Gera_DadosMsgAbrirSessao() + TagF());
  AssinarSeConfigurado(g.ConfigAssinar().AbrirSessao, tagGrupo_, "",
                       "Falha ao Assinar - Abrir Sessão: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  VerificarDisponivel("Abrir Sessão");
}

bool TNFSeAbrirSessao::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().AbrirSessao));
  TretAbrirSessao ret;
  ret.Leitor().SetArquivo(RetWS());
  ret.Provedor = Provedor();
  ret.LerXml();
  HashIdent = ret.InfAbrirSessao().HashIdent;
  SetMsg("");
  SetaMsg("");
  const TMsgRetornoCollection& msgs = ret.InfAbrirSessao().MsgRetorno;
  for (int i = 0; i < msgs.Count(); ++i) RelatarMensagem(msgs.Items(i));
  return Msg().empty();
}

TNFSeFecharSessao::TNFSeFecharSessao(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}

void TNFSeFecharSessao::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeFecharSessao);
  SetLayout(LayNfseFecharSessao);
  SetArqEnv("fec-ses");
  SetArqResp("sesF");
}

void TNFSeFecharSessao::DefinirServicoEAction() {
  SetServico("NFSeFecharSessao");
  SetSoapAction(Conf().Geral().ConfigSoapAction().FecharSessao);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeFecharSessao::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TParamEnvelope& grupo = g.ConfigEnvelope().FecharSessao;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoFecharSessao);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.HashIdent = HashIdent;
  AplicarOpcoesGerador(gd.Gerador());
  SetDadosMsg(TagI() + gd.Gera_DadosMsgFecharSessao() + TagF());
  AssinarSeConfigurado(g.ConfigAssinar().FecharSessao, tagGrupo_, "",
                       "Falha ao Assinar - Fechar Sessão: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  VerificarDisponivel("Fechar Sessão");
}

bool TNFSeFecharSessao::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().FecharSessao));
  SetMsg("");
  SetaMsg("");
  return true;
}

// --- TNFSeConsultarURL ----------------------------------------------------------------------

TNFSeConsultarURL::TNFSeConsultarURL(TRUViNFSe& owner, TNotasFiscais& notas)
    : TNFSeWebService(owner, &notas) {
  Clear();
}
TNFSeConsultarURL::~TNFSeConsultarURL() = default;

void TNFSeConsultarURL::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeConsulta);
  SetLayout(LayNfseConsultaNfse);
  SetArqEnv("cons-url-nfse");
  SetArqResp("url");
  LiberarRetornoNFSe();
}

void TNFSeConsultarURL::DefinirURL() {
  SetLayout(LayNfseConsultaURL);
  TNFSeWebService::DefinirURL();
}

std::string TNFSeConsultarURL::GerarPrefixoArquivo() {
  // Caller's values name a file: only what a file name can hold.
  std::string r;
  for (char c : CNPJPrestador + "_" + NumeroNFSe)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') r += c;
  return r;
}

void TNFSeConsultarURL::DefinirServicoEAction() {
  SetServico("NFSeConsURL");
  SetSoapAction(Conf().Geral().ConfigSoapAction().ConsURL);
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarURL::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  const TParamEnvelope& grupo = g.ConfigEnvelope().ConsURL;
  CarregarGrupo(grupo, g.ConfigSchemas().ServicoConURL);
  TNFSeG gd;
  tagGrupo_ = Prefixar(prefixo3_, tagGrupo_);
  docElemento_ = Prefixar(prefixo3_, docElemento_);
  MontarTagsGrupo();
  CarregarGeradorDadosMsg(gd);
  gd.CodigoTribMun = CodigoTribMun;
  gd.NumeroNFSe = NumeroNFSe;
  gd.Protocolo = Protocolo;
  gd.NumeroLote = NumeroLote;
  AplicarOpcoesGerador(gd.Gerador());
  SetDadosMsg(TagI() + gd.Gera_DadosMsgConsURLNFSe() + TagF());
  DefinirParametrosAssinatura(tagGrupo_);
  AssinarSeConfigurado(g.ConfigAssinar().ConsURL, tagGrupo_, infElemento_,
                       "Falha ao Assinar - Consultar URL: ");
  AjustarDeclaracaoDadosMsg(grupo.IncluiEncodingDados);
  dadosEnvelope_ = grupo.Envelope;
  VerificarDisponivel("Consultar URL");
}

bool TNFSeConsultarURL::TratarResposta() {
  const TGeralConfNFSe& g = Conf().Geral();
  SetMsg("");
  SetaMsg("");
  retURL_ = std::make_unique<TretURL>();
  SetRetWS(ExtrairRetorno(g.ConfigGrupoMsgRet().GrupoMsg, g.ConfigGrupoMsgRet().ConsURL));
  retURL_->Leitor().SetArquivo(RetWS());
  retURL_->Provedor = Provedor();
  retURL_->LerXml();
  return !retURL_->InfURL().URL.empty();
}

// --- TNFSeEnvioWebService -------------------------------------------------------------------

TNFSeEnvioWebService::TNFSeEnvioWebService(TRUViNFSe& owner) : TNFSeWebService(owner, nullptr) {
  Clear();
}

void TNFSeEnvioWebService::Clear() {
  TNFSeWebService::Clear();
  SetStatus(stNFSeEnvioWebService);
  versao_.clear();
}

void TNFSeEnvioWebService::DefinirServicoEAction() {
  SetSoapAction(SoapActionEnvio);
  SetServico(SoapAction());
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnvioWebService::DefinirURL() { SetURL(URLEnvio); }

std::string TNFSeEnvioWebService::GerarPrefixoArquivo() {
  return dfe::TDFeWebService::GerarPrefixoArquivo();
}

void TNFSeEnvioWebService::DefinirDadosMsg() {
  const TGeralConfNFSe& g = Conf().Geral();
  cabecalhoStr_ = g.ConfigXML().CabecalhoStr;
  dadosStr_ = g.ConfigXML().DadosStr;
  dfe::TLeitor leitor;
  leitor.SetArquivo(XMLEnvio);
  leitor.SetGrupo(XMLEnvio);
  versao_ = leitor.rAtributo("versao=");
  SetDadosMsg(XMLEnvio);
  // No provider template fits a request prepared by the caller: it goes out as it is.
  dadosEnvelope_ = "%DadosMsg%";
}

bool TNFSeEnvioWebService::TratarResposta() {
  // Another prefix than "soap" (env:Body) is found by its local name.
  std::string corpo = ConteudoPrimeiroElemento(RetornoWS(), "soap:Body");
  if (corpo.empty()) corpo = ConteudoPrimeiroElemento(RetornoWS(), "Body");
  SetRetWS(corpo);
  return true;
}

std::string TNFSeEnvioWebService::MontarMensagemErro(const std::exception& e) {
  return "WebService: " + Servico() + kCRLFOperacoes + "- Inativo ou Inoperante tente novamente." + kCRLFOperacoes +
         e.what();
}

}  // namespace nfse_legacy
