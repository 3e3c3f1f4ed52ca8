#include "fiscal/gnre/ws/gnre_web_services.h"

#include <chrono>
#include <thread>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/gnre_exception.h"
#include "fiscal/gnre/guias.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/lote_texto.h"
#include "fiscal/gnre/ws/config_uf.h"
#include "fiscal/gnre/ws/lote_gnre.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace gnre {

namespace {

constexpr const char* kCRLF = "\r\n";
constexpr std::size_t kTamanhoMaximoLote = 300 * 1024;

std::string VersaoComPonto(double versao) {
  return rtl::FormatFloat("0.00", versao, rtl::TFormatSettings::Invariant());
}

std::string DataHoraLog(rtl::TDateTime dataHora) {
  return dataHora == 0 ? "" : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHora);
}

std::string DecodificarEntidades(const std::string& texto) {
  std::string s = rtl::StringReplace(texto, "&lt;", "<", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&gt;", ">", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&quot;", "\"", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&apos;", "'", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&#13;", "\r", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "&amp;", "&", rtl::rfReplaceAll);
}

// The start of a tag named `nome` (with any prefix) at or after `de`, in the lower-cased
// text; npos when none.
std::size_t AcharAbertura(const std::string& baixo, const std::string& nome, std::size_t de,
                          std::size_t& fimAbertura) {
  for (std::size_t p = baixo.find('<', de); p != std::string::npos; p = baixo.find('<', p + 1)) {
    std::size_t q = p + 1;
    if (q < baixo.size() && (baixo[q] == '/' || baixo[q] == '?' || baixo[q] == '!')) continue;
    std::size_t fimNome = baixo.find_first_of(" \t\r\n/>", q);
    if (fimNome == std::string::npos) return std::string::npos;
    std::string tag = baixo.substr(q, fimNome - q);
    const std::size_t dois = tag.find(':');
    if (dois != std::string::npos) tag = tag.substr(dois + 1);
    if (tag != nome) continue;
    fimAbertura = baixo.find('>', fimNome);
    if (fimAbertura == std::string::npos) return std::string::npos;
    return p;
  }
  return std::string::npos;
}

std::string Conteudo(const std::string& xml, const std::string& nome) {
  const std::string baixo = rtl::LowerCase(xml);
  const std::string n = rtl::LowerCase(nome);
  std::size_t fimAbertura = 0;
  const std::size_t p = AcharAbertura(baixo, n, 0, fimAbertura);
  if (p == std::string::npos || baixo[fimAbertura - 1] == '/') return "";
  // The matching end tag, prefix and case ignored.
  for (std::size_t q = baixo.find("</", fimAbertura); q != std::string::npos;
       q = baixo.find("</", q + 2)) {
    const std::size_t fim = baixo.find('>', q);
    if (fim == std::string::npos) break;
    std::string tag = rtl::Trim(baixo.substr(q + 2, fim - q - 2));
    const std::size_t dois = tag.find(':');
    if (dois != std::string::npos) tag = tag.substr(dois + 1);
    if (tag == n) return xml.substr(fimAbertura + 1, q - fimAbertura - 1);
  }
  return "";
}

}  // namespace

// --- Base ---------------------------------------------------------------------------------

TGNREWebService::TGNREWebService(TRUViGNRE& owner) : dfe::TDFeWebService(owner), gnre_(owner) {
  SetHeaderElement("gnreCabecMsg");
  SetBodyElement("gnreDadosMsg");
}

TConfiguracoesGNRE& TGNREWebService::ConfiguracoesGNRE() const { return gnre_.Configuracoes(); }

void TGNREWebService::Clear() {
  dfe::TDFeWebService::Clear();
  status_ = stGNREIdle;
  gnre_.SSL().SetUseCertificateHTTP(true);
}

void TGNREWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  gnre_.SetStatus(status_);
}

void TGNREWebService::EncerrarServico() { gnre_.SetStatus(stGNREIdle); }

std::string TGNREWebService::ObterNamespaceWsdl() {
  return gnre_.GetNameSpaceURI() + "/webservice/";
}

std::string TGNREWebService::GerarVersaoDadosSoap() {
  if (VersaoServico().empty()) SetVersaoServico(gnre_.LerVersaoDeParams(layout_));
  return "<versaoDados>" + VersaoServico() + "</versaoDados>";
}

void TGNREWebService::DefinirURL() {
  double versao = 0;
  std::string url;
  gnre_.LerServicoDeParams(layout_, versao, url);
  SetVersaoServico(VersaoComPonto(versao));
  SetURL(url);
}

void TGNREWebService::DefinirURLGNRE(TLayOutGNRE layout) {
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  double versao = VersaoGNREToDbl(c.Geral().VersaoDF());
  ambiente_ = c.WebServices().Ambiente();
  SetVersaoServico("");
  SetURL("");
  layout_ = layout;
  std::string url;
  // One national portal serves every state.
  gnre_.dfe::TRUViDFe::LerServicoDeParams(gnre_.GetNomeModeloDFe(), "PE", ambiente_,
                                          LayOutGNREToServico(layout), versao, url);
  SetURL(url);
  SetVersaoServico(VersaoComPonto(versao));
}

void TGNREWebService::DefinirServicoGNRE(const std::string& servico) {
  const std::string s = ObterNamespaceWsdl() + servico;
  SetServico(s);
  SetSoapAction(s);
}

std::string TGNREWebService::ConteudoResposta(const std::string& nome) const {
  std::string conteudo = Conteudo(RetornoWS(), nome);
  if (conteudo.find('<') == std::string::npos) conteudo = DecodificarEntidades(conteudo);
  return rtl::DecodeAnsiFallback(rtl::Trim(conteudo));
}

// --- Reception ----------------------------------------------------------------------------

TGNRERecepcao::TGNRERecepcao(TRUViGNRE& owner, TGuias& guias)
    : TGNREWebService(owner), guias_(guias) {
  Clear();
}
TGNRERecepcao::~TGNRERecepcao() = default;

void TGNRERecepcao::Clear() {
  TGNREWebService::Clear();
  status_ = stGNRERecepcao;
  layout_ = LayGNRERecepcao;
  SetArqEnv("env-lot");
  SetArqResp("rec");
  numero_.clear();
  descricao_.clear();
  codigo_ = 0;
  tempoEstimadoProc_ = 0;
  dataHoraRecibo_ = 0;
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  ambiente_ = c.WebServices().Ambiente();
  cUF_ = c.WebServices().UFCodigo();
  retorno_ = std::make_unique<TTretLote_GNRE>();
}

void TGNRERecepcao::DefinirDadosMsg() {
  std::string guias;
  for (int i = 0; i < guias_.Count(); ++i) guias += SemDeclaracaoXml(guias_.Items(i).XMLAssinado());
  SetDadosMsg(MontarLoteGNRE(guias, ConfiguracoesGNRE().Geral().VersaoDF()));
  const std::size_t tamanho = rtl::UTF8Length(DadosMsg());
  if (tamanho > kTamanhoMaximoLote)
    GerarException("Tamanho do XML de Dados superior a 300 Kbytes. Tamanho atual: " +
                   rtl::IntToStr(static_cast<int64_t>(tamanho / 1024)) + " Kbytes");
}

bool TGNRERecepcao::TratarResposta() {
  SetRetWS(ConteudoResposta("processarResponse"));
  retorno_->Leitor().SetArquivo(RetWS());
  retorno_->LerXml();
  ambiente_ = retorno_->Ambiente;
  codigo_ = retorno_->codigo;
  descricao_ = retorno_->descricao;
  numero_ = retorno_->numero;
  dataHoraRecibo_ = retorno_->dataHoraRecibo;
  tempoEstimadoProc_ = retorno_->tempoEstimadoProc;
  SetMsg(descricao_);
  if (codigo_ != 100) return false;
  // A batch said to be received without a receipt could never be queried.
  if (rtl::Trim(numero_).empty()) {
    SetMsg("Lote recebido sem número de recibo: " + descricao_);
    return false;
  }
  return true;
}

std::string TGNRERecepcao::MontarMensagemLog() {
  return "Ambiente: " + dfe::TpAmbToStr(ambiente_) + " \r\nStatus Código: " +
         rtl::IntToStr(codigo_) + " \r\nStatus Descrição: " + descricao_ + " \r\nRecibo: " +
         numero_ + " \r\nRecebimento: " + DataHoraLog(dataHoraRecibo_) + " \r\nTempo Médio: " +
         rtl::IntToStr(tempoEstimadoProc_) + " \r\n";
}

// --- Result queries -----------------------------------------------------------------------

TGNREResultadoBase::TGNREResultadoBase(TRUViGNRE& owner, TGuias& guias)
    : TGNREWebService(owner), guias_(guias) {}
TGNREResultadoBase::~TGNREResultadoBase() = default;

void TGNREResultadoBase::Clear() {
  TGNREWebService::Clear();
  status_ = stGNRERetRecepcao;
  layout_ = LayGNRERetRecepcao;
  SetArqEnv("ped-rec");
  SetArqResp("pro-rec");
  codigo_ = 0;
  resultado_.clear();
  descricao_.clear();
  protocolo_.clear();
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  ambiente_ = c.WebServices().Ambiente();
  cUF_ = c.WebServices().UFCodigo();
  resultadoLote_ = std::make_unique<TTResultLote_GNRE>();
}

void TGNREResultadoBase::DefinirDadosMsg() {
  TConsResLoteGNRE pedido;
  pedido.ambiente = ambiente_;
  pedido.numeroRecibo = numeroRecibo_;
  pedido.IncluirPDFGuias = incluirPDF_;
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador().ArquivoFormatoXML());
}

void TGNREResultadoBase::LerResultado() {
  SetRetWS(ConteudoResposta("gnreRespostaMsg"));
  resultadoLote_->Leitor().SetArquivo(RetWS());
  const bool lido = resultadoLote_->LerXml();
  ambiente_ = resultadoLote_->ambiente;
  codigo_ = resultadoLote_->codigo;
  descricao_ = resultadoLote_->descricao;
  resultado_ = resultadoLote_->resultado;
  if (lido || codigo_ != 402) return;
  // Processed, yet neither a guide nor a rejection could be read: never a success, and the
  // query stays to be asked again.
  codigo_ = 0;
  descricao_ = "Resultado do lote " + numeroRecibo_ + " sem guias nem rejeições legíveis";
  throw ERUViGNREException(descricao_);
}

std::string TGNREResultadoBase::MontarMensagemLog() {
  return "Ambiente: " + dfe::TpAmbToStr(ambiente_) + " \r\nStatus Código: " +
         rtl::IntToStr(codigo_) + " \r\nStatus Descrição: " + descricao_ + " \r\n";
}

std::string TGNREResultadoBase::GerarPrefixoArquivo() { return rtl::OnlyNumber(numeroRecibo_); }

TGNRERetRecepcao::TGNRERetRecepcao(TRUViGNRE& owner, TGuias& guias)
    : TGNREResultadoBase(owner, guias) {
  Clear();
}

bool TGNRERetRecepcao::TratarResposta() {
  LerResultado();
  std::string rejeicoes;
  for (const TRejeicaoGuiaCollectionItem& r : resultadoLote_->resRejeicaoGuia)
    rejeicoes += rtl::Trim(r.DescMotivoRejeicao) + "\r" + kCRLF;
  SetMsg(rtl::Trim(descricao_ + "\r" + rtl::Trim(rejeicoes)));
  return codigo_ == 401 || codigo_ == 0;
}

void TGNRERetRecepcao::Dormir(uint32_t ms) const {
  if (ms == 0) return;
  if (dormir_)
    dormir_(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TGNRERetRecepcao::Executar() {
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  GNRE().SetStatus(stGNRERetRecepcao);
  try {
    uint32_t espera = c.WebServices().AguardarConsultaRet();
    if (tempoEstimadoProc_ > 0 && static_cast<uint32_t>(tempoEstimadoProc_) > espera)
      espera = static_cast<uint32_t>(tempoEstimadoProc_);
    Dormir(espera);
    bool deNovo = dfe::TDFeWebService::Executar();
    for (int tentativas = 0; deNovo && tentativas < c.WebServices().Tentativas(); ++tentativas) {
      Dormir(std::max<uint32_t>(c.WebServices().IntervaloTentativas(), 1000));
      deNovo = dfe::TDFeWebService::Executar();
    }
  } catch (...) {
    GNRE().SetStatus(stGNREIdle);
    throw;
  }
  GNRE().SetStatus(stGNREIdle);
  return codigo_ == 402 && TratarGuiasRetornadas();
}

bool TGNRERetRecepcao::TratarGuiasRetornadas() {
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  TTResultLote_GNRE& r = *resultadoLote_;
  TGuiasRetorno& retornadas = GNRE().GuiasRetorno();
  retornadas.Clear();
  bool pdfSalvo = false;
  // The answer's own guides, whatever was sent from this list (the monitor queries with an
  // empty one).
  for (int i = 0; i < r.resGuia.Count(); ++i) {
    TGuiaCollectionItem& g = r.resGuia.Items(static_cast<std::size_t>(i));
    if (g.Versao == ve100) {
      SalvarTXT(g.TXT, i);
      rtl::TStringList linhas;
      linhas.Add(g.TXT);
      const int antes = retornadas.Count();
      retornadas.LerRetornoTXT(linhas);
      for (int k = antes; k < retornadas.Count(); ++k) {
        TGNRERetorno& guia = retornadas.Items(k).GNRE;
        guia.InfoCabec = r.resInfoCabec;
        retornadas.Items(k).NomeArq = g.NomeArq;
        // The rejection lines are the result's, apart from the guide's own line.
        for (const TRejeicaoGuiaCollectionItem& rej : r.resRejeicaoGuia)
          if (rej.SequencialGuia == guia.SequencialGuia)
            AcrescentarMotivoRejeicao(guia, rej.CodMotivoRejeicao, rtl::Trim(rej.DescMotivoRejeicao));
      }
      continue;
    }
    rtl::TDateTime data = rtl::Now();
    if (c.Arquivos().EmissaoPathGNRE()) {
      rtl::TDateTime vencimento = 0;
      if (rtl::TryISO8601ToDate(g.DataVencimento, vencimento)) data = vencimento;
    }
    SalvarXML(g.XML, g.NumeroControle, data, g.DocEmitente, "", i);
    if (!pdfSalvo && !r.pdfGuias.empty()) {
      SalvarPDF(r.pdfGuias, g.NumeroControle, data, g.DocEmitente, "");
      pdfSalvo = true;
    }
    const int antes = retornadas.Count();
    retornadas.LerRetornoXML(g.XML);
    for (int k = antes; k < retornadas.Count(); ++k) retornadas.Items(k).NomeArq = g.NomeArq;
  }
  return true;
}

bool TGNRERetRecepcao::SalvarTXT(const std::string& linha, int indice) {
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  if (linha.empty() || linha[0] != '1' || rtl::Trim(linha_v1::Parte(linha, 6, 1)) != "0")
    return true;
  if (!c.Arquivos().SalvarTXT()) return true;
  const std::string digitos = rtl::OnlyNumber(linha_v1::Parte(linha, 979, 48));
  if (digitos.empty()) return true;
  const std::string pasta = rtl::IncludeTrailingPathDelimiter(c.Arquivos().PathArqTXT());
  if (!rtl::ForceDirectories(pasta))
    throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
  const std::string nome = pasta + digitos + "-guia.txt";
  if (indice >= 0 && indice < resultadoLote_->resGuia.Count())
    resultadoLote_->resGuia.Items(static_cast<std::size_t>(indice)).NomeArq = nome;
  rtl::WriteFileBytes(nome, linha + kCRLF);
  return true;
}

bool TGNRERetRecepcao::SalvarXML(const std::string& xml, const std::string& numero,
                                 rtl::TDateTime data, const std::string& cnpj,
                                 const std::string& ie, int indice) {
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  if (!c.Arquivos().Salvar()) return true;
  const std::string digitos = rtl::OnlyNumber(numero);
  if (digitos.empty()) return true;
  const std::string nome =
      rtl::IncludeTrailingPathDelimiter(
          c.Arquivos().GetPathGNRE(rtl::OnlyNumber(cnpj), rtl::OnlyNumber(ie), data)) +
      digitos + "-guia.xml";
  if (indice >= 0 && indice < resultadoLote_->resGuia.Count())
    resultadoLote_->resGuia.Items(static_cast<std::size_t>(indice)).NomeArq = nome;
  return GNRE().Gravar(nome, xml);
}

bool TGNRERetRecepcao::SalvarPDF(const std::string& base64, const std::string& numero,
                                 rtl::TDateTime data, const std::string& cnpj,
                                 const std::string& ie) {
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  const std::string bytes = rtl::DecodeBase64(rtl::Trim(base64));
  const std::string digitos = rtl::OnlyNumber(numero);
  if (!c.Arquivos().Salvar() || digitos.empty()) return true;
  const std::string nome =
      rtl::IncludeTrailingPathDelimiter(
          c.Arquivos().GetPathGNRE(rtl::OnlyNumber(cnpj), rtl::OnlyNumber(ie), data)) +
      digitos + "-guias.pdf";
  rtl::WriteFileBytes(nome, bytes);
  return true;
}

TGNRERecibo::TGNRERecibo(TRUViGNRE& owner, TGuias& guias) : TGNREResultadoBase(owner, guias) {
  Clear();
}

bool TGNRERecibo::TratarResposta() {
  LerResultado();
  SetMsg(descricao_);
  return codigo_ == 402;
}

// --- State configuration ------------------------------------------------------------------

TGNREConsultaUF::TGNREConsultaUF(TRUViGNRE& owner) : TGNREWebService(owner) { Clear(); }
TGNREConsultaUF::~TGNREConsultaUF() = default;

void TGNREConsultaUF::Clear() {
  TGNREWebService::Clear();
  status_ = stGNRERetRecepcao;
  layout_ = LayGNREConsultaConfigUF;
  SetArqEnv("ped-cfg");
  SetArqResp("cfg");
  codigo_ = 0;
  descricao_.clear();
  for (std::string* s : {&exigeReceita, &exigeUfFavorecida, &exigeContribuinteEmitente,
                         &exigeDataVencimento, &exigeDocumentoOrigem, &exigePeriodoApuracao,
                         &exigeDetalhamentoReceita, &exigeDataPagamento, &exigePeriodoReferencia,
                         &exigeContribuinteDestinatario, &exigeParcela, &exigeProduto,
                         &exigeConvenio})
    s->clear();
  TConfiguracoesGNRE& c = ConfiguracoesGNRE();
  ambiente_ = c.WebServices().Ambiente();
  cUF_ = c.WebServices().UFCodigo();
  configUf_ = std::make_unique<TTConfigUf>();
}

void TGNREConsultaUF::DefinirDadosMsg() {
  TConsConfigUF pedido;
  pedido.UF = Uf;
  pedido.Ambiente = ambiente_;
  pedido.Receita = receita;
  pedido.EmpresaCourier = EmpresaCourier;
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador().ArquivoFormatoXML());
}

bool TGNREConsultaUF::TratarResposta() {
  SetRetWS(ConteudoResposta("gnreRespostaMsg"));
  TTConfigUf& r = *configUf_;
  r.Leitor().SetArquivo(RetWS());
  r.LerXml();
  ambiente_ = r.Ambiente;
  codigo_ = r.codigo;
  descricao_ = r.descricao;
  SetMsg(descricao_);
  exigeReceita = r.exigeReceita;
  exigeUfFavorecida = r.exigeUfFavorecida;
  exigeContribuinteEmitente = r.exigeContribuinteEmitente;
  exigeDataVencimento = r.exigeDataVencimento;
  exigeDocumentoOrigem = r.exigeDocumentoOrigem;
  exigePeriodoApuracao = r.exigePeriodoApuracao;
  exigeDetalhamentoReceita = r.exigeDetalhamentoReceita;
  exigeDataPagamento = r.exigeDataPagamento;
  exigePeriodoReferencia = r.exigePeriodoReferencia;
  exigeContribuinteDestinatario = r.exigeContribuinteDestinatario;
  exigeParcela = r.exigeParcela;
  exigeProduto = r.exigeProduto;
  exigeConvenio = r.exigeConvenio;
  if (!r.Uf.empty()) Uf = r.Uf;
  return codigo_ == 450;
}

std::string TGNREConsultaUF::MontarMensagemLog() {
  return "Ambiente: " + dfe::TpAmbToStr(ambiente_) + " \r\nStatus Código: " +
         rtl::IntToStr(codigo_) + " \r\nStatus Descrição: " + descricao_ + " \r\n";
}

// --- Caller-made envelope -----------------------------------------------------------------

TGNREEnvioWebService::TGNREEnvioWebService(TRUViGNRE& owner) : TGNREWebService(owner) { Clear(); }

void TGNREEnvioWebService::Clear() {
  TGNREWebService::Clear();
  status_ = stEnvioWebService;
  versao_.clear();
}

void TGNREEnvioWebService::DefinirServicoEAction() {
  SetSoapAction(SoapActionEnvio);
  SetServico(SoapActionEnvio);
}

void TGNREEnvioWebService::DefinirDadosMsg() {
  dfe::TLeitor l;
  l.SetGrupo(XMLEnvio);
  versao_ = l.rAtributo("versao");
  SetDadosMsg(XMLEnvio);
}

bool TGNREEnvioWebService::TratarResposta() {
  SetRetWS(ConteudoResposta("Body"));
  return true;
}

std::string TGNREEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + versao_ + "</versaoDados>";
}

std::string TGNREEnvioWebService::MontarMensagemErro(const std::exception&) {
  return "WebService: " + Servico() + kCRLF + "- Inativo ou Inoperante tente novamente.";
}

// --- Facade -------------------------------------------------------------------------------

TWebServices::TWebServices(TRUViGNRE& owner)
    : owner_(owner),
      enviar_(std::make_unique<TGNRERecepcao>(owner, owner.Guias())),
      retorno_(std::make_unique<TGNRERetRecepcao>(owner, owner.Guias())),
      recibo_(std::make_unique<TGNRERecibo>(owner, owner.Guias())),
      consultaUF_(std::make_unique<TGNREConsultaUF>(owner)) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia() {
  if (!enviar_->Executar()) owner_.GerarException(enviar_->Msg());
  retorno_->SetnumeroRecibo(enviar_->numero());
  if (!retorno_->numeroRecibo().empty() && !retorno_->Executar())
    owner_.GerarException(retorno_->Msg());
  return true;
}

bool TWebServices::ConsultaResultadoLote(const std::string& numRecibo) {
  recibo_->SetnumeroRecibo(numRecibo);
  if (!recibo_->Executar()) owner_.GerarException(recibo_->Msg());
  return true;
}

}  // namespace gnre
