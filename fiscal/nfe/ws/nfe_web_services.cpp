#include "fiscal/nfe/ws/nfe_web_services.h"

#include <exception>
#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/ws/cons_stat_serv.h"
#include "fiscal/nfe/ws/nfe_web_services_internal.h"
#include "fiscal/nfe/ws/ret_cons_stat_serv.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace ws_nfe {

namespace {

// Easter Sunday of a Gregorian year (the anonymous algorithm).
rtl::TDateTime Pascoa(int ano) {
  const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int mes = (h + l - 7 * m + 114) / 31;
  const int dia = (h + l - 7 * m + 114) % 31 + 1;
  return rtl::EncodeDate(ano, mes, dia);
}

// The n-th Sunday of a month (DayOfWeek: 1 is Sunday).
rtl::TDateTime EnesimoDomingo(int ano, int mes, int n) {
  rtl::TDateTime dia = rtl::EncodeDate(ano, mes, 1);
  while (rtl::DayOfWeek(dia) != 1) dia = rtl::IncDay(dia);
  return rtl::IncDay(dia, 7 * (n - 1));
}

bool EstadoComHorarioVerao(const std::string& uf) {
  for (const char* e : {"MT", "MS", "GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"})
    if (uf == e) return true;
  return false;
}

// The period that starts in October/November of `ano` and ends in February of `ano` + 1.
bool NoPeriodoQueComecaEm(int ano, rtl::TDateTime momento) {
  if (ano > 2018) return false;
  const rtl::TDateTime inicio =
      ano == 2018 ? EnesimoDomingo(2018, 11, 1) : EnesimoDomingo(ano, 10, 3);
  rtl::TDateTime fim = EnesimoDomingo(ano + 1, 2, 3);
  if (rtl::SameDate(fim, rtl::IncDay(Pascoa(ano + 1), -49))) fim = rtl::IncDay(fim, 7);
  return momento >= inicio && momento < fim;
}

}  // namespace

bool HorarioVeraoBrasil(rtl::TDateTime momento, const std::string& uf) {
  if (!EstadoComHorarioVerao(uf)) return false;
  const int ano = rtl::YearOf(momento);
  return NoPeriodoQueComecaEm(ano, momento) || NoPeriodoQueComecaEm(ano - 1, momento);
}

}  // namespace ws_nfe

namespace {

using ws_nfe::ConteudoRetorno;
using ws_nfe::DataHoraLog;
using ws_nfe::HorarioVeraoBrasil;
using ws_nfe::Linhas;
using ws_nfe::VersaoComPonto;
using ws_nfe::kAtributoNamespaceNFe;
using ws_nfe::kCRLF;

}  // namespace

// --- TNFeWebService -------------------------------------------------------------------------

TNFeWebService::TNFeWebService(TRUViNFe& owner) : dfe::TDFeWebService(owner), nfe_(owner) {
  TNFeWebService::Clear();
}

TConfiguracoesNFe& TNFeWebService::ConfiguracoesNFe() const { return nfe_.Configuracoes(); }

void TNFeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  status_ = stIdle;
  nfe_.SSL().SetUseCertificateHTTP(true);
}

bool TNFeWebService::Layout400() const {
  return ConfiguracoesNFe().Geral().VersaoDF() >= ve400;
}

std::string TNFeWebService::UFContingencia(const std::string& uf) const {
  switch (ConfiguracoesNFe().Geral().FormaEmissao()) {
    case dfe::teSVCAN:
      return "SVC-AN";
    case dfe::teSVCRS:
      return "SVC-RS";
    default:
      return uf;
  }
}

void TNFeWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  oldSSLType_ = nfe_.SSL().SSLType();
  oldHeaderElement_ = HeaderElement();
  if (Layout400()) SetHeaderElement("");
  nfe_.SetStatus(status_);
}

void TNFeWebService::DefinirURL() {
  double versao = 0;
  std::string url, servico, acao;
  SetVersaoServico("");
  SetURL("");
  SetServico("");
  SetSoapAction("");
  nfe_.LerServicoDeParams(layout_, versao, url, servico, acao);
  SetURL(url);
  SetServico(servico);
  SetSoapAction(acao);
  SetVersaoServico(VersaoComPonto(versao));
}

void TNFeWebService::LerServico(const std::string& modelo, const std::string& uf,
                                dfe::TRUViTipoAmbiente ambiente) {
  double versao = VersaoDFToDbl(ConfiguracoesNFe().Geral().VersaoDF());
  std::string url, servico, acao;
  SetVersaoServico("");
  SetURL("");
  SetServico("");
  SetSoapAction("");
  nfe_.LerServicoDeParams(modelo, uf, ambiente, LayOutToServico(layout_), versao, url, servico,
                          acao);
  SetURL(url);
  SetServico(servico);
  SetSoapAction(acao);
  SetVersaoServico(VersaoComPonto(versao));
}

void TNFeWebService::DefinirServicoEActionPadrao(bool layout400, const std::string& servico4,
                                                 const std::string& acao4,
                                                 const std::string& servicoAntigo,
                                                 const std::string& acaoAntiga) {
  if (layout400) {
    if (Servico().empty()) SetServico(ObterNamespaceWsdl() + servico4);
    if (SoapAction().empty()) SetSoapAction(Servico() + acao4);
    return;
  }
  SetServico(ObterNamespaceWsdl() + servicoAntigo);
  SetSoapAction(Servico() + acaoAntiga);
}

void TNFeWebService::PrepararIntegrador() {
  dfe::TDFeWebService::PrepararIntegrador();
  if (dfe::TRUViIntegrador* integrador = nfe_.Integrador())
    integrador->Parametros().SetValues("versaoDados",
                                       VersaoDFToStr(ConfiguracoesNFe().Geral().VersaoDF()));
}

void TNFeWebService::EnviarEnvelope() {
  dfe::TRUViIntegrador* integrador = nfe_.Integrador();
  if (integrador == nullptr || ConfiguracoesNFe().Geral().ModeloDF() != moNFe) {
    dfe::TDFeWebService::EnviarEnvelope();
    return;
  }
  // Model 55 always goes straight to the authority, never through the Integrador.
  nfe_.SetIntegrador(nullptr);
  try {
    dfe::TDFeWebService::EnviarEnvelope();
  } catch (...) {
    nfe_.SetIntegrador(integrador);
    throw;
  }
  nfe_.SetIntegrador(integrador);
}

void TNFeWebService::RestaurarSSLECabecalho() {
  nfe_.SSL().SetSSLType(oldSSLType_);
  SetHeaderElement(oldHeaderElement_);
}

void TNFeWebService::EncerrarServico() {
  RestaurarSSLECabecalho();
  nfe_.SetStatus(stIdle);
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico().empty()) SetVersaoServico(nfe_.LerVersaoDeParams(layout_));
  return "<versaoDados>" + VersaoServico() + "</versaoDados>";
}

void TNFeWebService::ExtrairRetorno(std::initializer_list<const char*> elementos) {
  SetRetWS(ConteudoRetorno(RetornoWS(), elementos));
  VerificarRetorno();
}

void TNFeWebService::FalharLeitura(const std::string& oQue, const std::string& motivo) const {
  throw ERUViNFeException("Retorno inválido do webservice (" + oQue + "): " + motivo);
}

// --- TNFeStatusServico ----------------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TRUViNFe& owner) : TNFeWebService(owner) {
  TNFeStatusServico::Clear();
}

void TNFeStatusServico::Clear() {
  TNFeWebService::Clear();
  SetStatus(stNFeStatusServico);
  SetLayout(LayNfeStatusServico);
  SetArqEnv("ped-sta");
  SetArqResp("sta");
  versao_.clear();
  verAplic_.clear();
  xMotivo_.clear();
  xObs_.clear();
  cStat_ = 0;
  tMed_ = 0;
  dhRecbto_ = 0;
  dhRetorno_ = 0;
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente();
  cUF_ = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction() {
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  // The state of code 29 kept its own names for layout 3.10 in normal emission.
  if (c.WebServices().UFCodigo() == 29 && c.Geral().ModeloDF() == moNFe &&
      c.Geral().VersaoDF() == ve310 && c.Geral().FormaEmissao() == dfe::teNormal) {
    SetServico(ObterNamespaceWsdl() + "NfeStatusServico");
    SetSoapAction(Servico() + "/NfeStatusServicoNF");
    return;
  }
  DefinirServicoEActionPadrao(Layout400(), "NFeStatusServico4", "/nfeStatusServicoNF",
                              "NfeStatusServico2");
}

void TNFeStatusServico::DefinirDadosMsg() {
  TConsStatServ consulta(VersaoServico(), kAtributoNamespaceNFe, "", true);
  consulta.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  consulta.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  SetDadosMsg(consulta.GerarXML());
}

bool TNFeStatusServico::TratarResposta() {
  ExtrairRetorno({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});
  TRetConsStatServ retorno("");
  retorno.XmlRetorno = RetWS();
  if (!retorno.LerXml()) FalharLeitura("status do serviço", retorno.MsgErro);

  versao_ = retorno.versao;
  tpAmb_ = retorno.tpAmb;
  verAplic_ = retorno.verAplic;
  cStat_ = retorno.cStat;
  xMotivo_ = retorno.xMotivo;
  cUF_ = retorno.cUF;
  tMed_ = retorno.tMed;
  dhRetorno_ = retorno.dhRetorno;
  xObs_ = retorno.xObs;

  // The SVRS endpoint answers with a clock an hour ahead outside daylight-saving time.
  dhRecbto_ = retorno.dhRecbto;
  const rtl::TDateTime agora = rtl::Now();
  if (rtl::ContainsText(URL(), "svrs.rs.gov.br") && retorno.dhRecbto != 0 &&
      rtl::MinutesBetween(agora, retorno.dhRecbto) > 50 &&
      !HorarioVeraoBrasil(retorno.dhRecbto, dfe::ObterUFPorCodigo(cUF_)))
    dhRecbto_ = rtl::IncMinute(retorno.dhRecbto, -60);

  SetMsg(xMotivo_ + kCRLF + xObs_);
  dfe::TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
  if (ws.AjustaAguardaConsultaRet()) ws.SetAguardarConsultaRet(static_cast<uint32_t>(tMed_) * 1000);
  return cStat_ == 107;
}

std::string TNFeStatusServico::MontarMensagemLog() {
  return Linhas({"Versão Layout: " + versao_ + " ", "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_),
                 "Versão Aplicativo: " + verAplic_ + " ", "Status Código: " + rtl::IntToStr(cStat_),
                 "Status Descrição: " + xMotivo_, "UF: " + dfe::ObterUFPorCodigo(cUF_),
                 "Recebimento: " + DataHoraLog(dhRecbto_), "Tempo Médio: " + rtl::IntToStr(tMed_),
                 "Retorno: " + DataHoraLog(dhRetorno_), "Observação: " + xObs_});
}

std::string TNFeStatusServico::MontarMensagemErro(const std::exception&) {
  return std::string("WebService Consulta Status serviço:") + kCRLF +
         "- Inativo ou Inoperante tente novamente.";
}

// --- TWebServices -----------------------------------------------------------------------------

TWebServices::TWebServices(TRUViNFe& owner)
    : nfe_(owner),
      statusServico_(std::make_unique<TNFeStatusServico>(owner)),
      enviar_(std::make_unique<TNFeRecepcao>(owner, owner.NotasFiscais())),
      retorno_(std::make_unique<TNFeRetRecepcao>(owner, owner.NotasFiscais())),
      recibo_(std::make_unique<TNFeRecibo>(owner, owner.NotasFiscais())),
      consulta_(std::make_unique<TNFeConsulta>(owner, owner.NotasFiscais())),
      inutilizacao_(std::make_unique<TNFeInutilizacao>(owner)),
      consultaCadastro_(std::make_unique<TNFeConsultaCadastro>(owner)),
      envEvento_(std::make_unique<TNFeEnvEvento>(owner, owner.EventoNFe())),
      administrarCSCNFCe_(std::make_unique<TAdministrarCSCNFCe>(owner)),
      distribuicaoDFe_(std::make_unique<TDistribuicaoDFe>(owner)),
      envioWebService_(std::make_unique<TNFeEnvioWebService>(owner)) {}

TWebServices::~TWebServices() {
  statusServico_.reset();
  enviar_.reset();
  retorno_.reset();
  recibo_.reset();
  consulta_.reset();
  inutilizacao_.reset();
  consultaCadastro_.reset();
  envEvento_.reset();
  administrarCSCNFCe_.reset();
  distribuicaoDFe_.reset();
  envioWebService_.reset();
}

bool TWebServices::Envia(int64_t lote, bool sincrono, bool zipado) {
  return Envia(rtl::IntToStr(lote), sincrono, zipado);
}

bool TWebServices::Envia(const std::string& lote, bool sincrono, bool zipado) {
  enviar_->Clear();
  retorno_->Clear();
  enviar_->SetLote(lote);
  enviar_->SetSincrono(sincrono);
  enviar_->SetZipado(zipado);

  // A synchronous lot (an NFC-e lot always is) is finished unless the authority chose to
  // answer it with a receipt (103): that answer is not a failure, the receipt is followed.
  const bool aceito = enviar_->Executar();
  const bool comRecibo = !enviar_->Recibo().empty() && enviar_->cStat() == 103;
  if (!aceito && !(enviar_->Sincrono() && comRecibo)) nfe_.GerarException(enviar_->Msg());
  if (enviar_->Sincrono() && !comRecibo) return true;

  retorno_->SetRecibo(enviar_->Recibo());
  if (!retorno_->Executar()) nfe_.GerarException(retorno_->Msg());
  return true;
}

void TWebServices::Inutiliza(const std::string& cnpj, const std::string& justificativa, int ano,
                             int modelo, int serie, int numeroInicial, int numeroFinal) {
  const std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(cnpj));
  const bool valido =
      documento.size() > 11 ? dfe::CNPJValido(documento) : dfe::CPFValido(documento);
  if (!valido) throw ERUViNFeException("CNPJ: " + documento + ", inválido.");

  inutilizacao_->SetCNPJ(documento);
  inutilizacao_->SetModelo(modelo);
  inutilizacao_->SetSerie(serie);
  inutilizacao_->SetAno(ano);
  inutilizacao_->SetNumeroInicial(numeroInicial);
  inutilizacao_->SetNumeroFinal(numeroFinal);
  inutilizacao_->SetJustificativa(justificativa);

  if (!inutilizacao_->Executar()) nfe_.GerarException(inutilizacao_->Msg());
}

}  // namespace nfe
