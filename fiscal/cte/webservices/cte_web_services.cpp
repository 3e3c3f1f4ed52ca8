#include "fiscal/cte/webservices/cte_web_services.h"

#include <chrono>
#include <exception>
#include <thread>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "platform/rtl/files.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/webservices/cte_web_services_internal.h"
#include "fiscal/nfe/ws/cons_cad.h"
#include "fiscal/nfe/ws/cons_stat_serv.h"
#include "fiscal/nfe/ws/ret_cons_cad.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_cons_stat_serv.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "fiscal/nfe/ws/ret_envio.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

using namespace dfe::ws;

// --- Shared helpers -------------------------------------------------------------------------

namespace ws_cte {

Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave) {
  const std::string digitos = dfe::ChaveSemPrefixo(chave);
  if (digitos.empty()) return nullptr;
  for (int i = 0; i < lista.Count(); ++i)
    if (lista.Items(i).NumID() == digitos) return &lista.Items(i);
  return nullptr;
}

void ConferirDigest(TRUViCTe& componente, Conhecimento& c, const std::string& digVal) {
  if (!componente.Configuracoes().Geral().ValidarDigest() || digVal.empty()) return;
  const std::string proprio = c.CTe().signature.DigestValue;
  if (!proprio.empty() && digVal != proprio)
    throw ERUViCTeException("DigestValue do documento " + c.NumID() + " não confere.");
}

void GravarProtocolo(Conhecimento& c, const TProtocolo& p) {
  TProcCTe& proc = c.CTe().procCTe;
  proc.tpAmb = p.tpAmb;
  proc.verAplic = p.verAplic;
  proc.chCTe = p.chCTe;
  proc.dhRecbto = p.dhRecbto;
  proc.nProt = p.nProt;
  proc.digVal = p.digVal;
  proc.cStat = p.cStat;
  proc.xMotivo = p.xMotivo;
  if (!p.Id.empty()) proc.Id = p.Id;
}

void MontarProcessado(TRUViCTe& componente, Conhecimento& c, const std::string& xmlProt,
                      const std::string& versao, const std::string& xmlDocumento) {
  TProcCTe proc;
  proc.XML_CTe = SemDeclaracao(xmlDocumento);
  proc.XML_prot = xmlProt;
  proc.Versao = versao;
  if (proc.GerarXML()) c.SetXMLOriginal(proc.Gerador().ArquivoFormatoXML());
  SalvarConhecimento(componente, c);
}

void SalvarConhecimento(TRUViCTe& componente, Conhecimento& c) {
  const TArquivosConfCTe& arquivos = componente.Configuracoes().Arquivos();
  if (!arquivos.Salvar()) return;
  if (arquivos.SalvarApenasCTeProcessados() && !c.Processado()) return;
  if (!c.NomeArq().empty() && rtl::FileExists(c.NomeArq()))
    componente.Gravar(c.NomeArq(), c.XMLOriginal());
  if (c.CalcularNomeArquivoCompleto() != c.NomeArq()) c.GravarXML();
}

void Aguardar(uint32_t milissegundos) {
  if (milissegundos > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
}

std::string DecodificarRetorno(const std::string& texto) { return rtl::DecodeAnsiFallback(texto); }

}  // namespace ws_cte

// --- The base -------------------------------------------------------------------------------

TCTeWebService::TCTeWebService(TRUViCTe& owner) : dfe::TDFeWebService(owner), cte_(owner) {
  SetHeaderElement("cteCabecMsg");
  SetBodyElement("cteDadosMsg");
}

TConfiguracoesCTe& TCTeWebService::ConfiguracoesCTe() const { return cte_.Configuracoes(); }

void TCTeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  status_ = stCTeIdle;
  cte_.SSL().SetUseCertificateHTTP(true);
}

void TCTeWebService::Preparar(TStatusRUViCTe status, TLayOutCTe layout, const char* arqEnv,
                              const char* arqResp) {
  status_ = status;
  layout_ = layout;
  SetArqEnv(arqEnv);
  SetArqResp(arqResp);
}

void TCTeWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  cte_.SetStatus(status_);
}

void TCTeWebService::DefinirURL() {
  SetURL("");
  SetVersaoServico("");
  double versao = 0;
  std::string url;
  cte_.LerServicoDeParams(layout_, versao, url);
  SetURL(url);
  SetVersaoServico(VersaoComPonto(versao));
}

void TCTeWebService::EncerrarServico() { cte_.SetStatus(stCTeIdle); }

std::string TCTeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico().empty()) SetVersaoServico(cte_.LerVersaoDeParams(layout_));
  return "<versaoDados>" + VersaoServico() + "</versaoDados>";
}

bool TCTeWebService::Layout400() const { return ConfiguracoesCTe().Geral().VersaoDF() == ve400; }

void TCTeWebService::CabecalhoPorVersao() { SetHeaderElement(Layout400() ? "" : "cteCabecMsg"); }

void TCTeWebService::DefinirServico(const std::string& nome, const std::string& acao) {
  SetServico(ObterNamespaceWsdl() + nome);
  SetSoapAction(Servico() + "/" + acao);
}

void TCTeWebService::ExtrairRetorno(std::initializer_list<const char*> elementos) {
  SetRetWS(ConteudoRetorno(RetornoWS(), elementos));
  VerificarRetorno();
}

std::string TCTeWebService::Local(int cUF) const {
  switch (ConfiguracoesCTe().Geral().FormaEmissao()) {
    case dfe::teSVCRS: return "SVC-RS";
    case dfe::teSVCSP: return "SVC-SP";
    default: return dfe::ObterUFPorCodigo(cUF);
  }
}

void TCTeWebService::Localizar(const std::string& modelo, const std::string& local, double versao,
                               dfe::TRUViTipoAmbiente ambiente) {
  SetURL("");
  SetVersaoServico("");
  std::string url;
  cte_.LerServicoDeParams(modelo, local, ambiente, LayOutCTeToServico(layout_), versao, url);
  SetURL(url);
  SetVersaoServico(VersaoComPonto(versao));
}

// --- Status ---------------------------------------------------------------------------------

TCTeStatusServico::TCTeStatusServico(TRUViCTe& owner) : TCTeWebService(owner) { Clear(); }

void TCTeStatusServico::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeStatusServico, LayCTeStatusServico, "ped-sta", "sta");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xObs.clear();
  cStat = TMed = 0;
  dhRecbto = dhRetorno = 0;
  tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

void TCTeStatusServico::DefinirURL() {
  CabecalhoPorVersao();
  TCTeWebService::DefinirURL();
}

void TCTeStatusServico::DefinirServicoEAction() {
  DefinirServico(Layout400() ? "CTeStatusServicoV4" : "CteStatusServico", "cteStatusServicoCT");
}

void TCTeStatusServico::DefinirDadosMsg() {
  const bool v4 = Layout400();
  nfe::TConsStatServ pedido(VersaoServico(), std::string("xmlns=\"") + kNamespaceCTe + "\"",
                            v4 ? "CTe" : "Cte", v4);
  pedido.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  pedido.cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  SetDadosMsg(pedido.GerarXML());
}

bool TCTeStatusServico::TratarResposta() {
  ExtrairRetorno({"cteStatusServicoCTResult"});
  SetRetWS(rtl::StringReplace(RetWS(), "retConsStatServCte", "retConsStatServCTe", rtl::rfReplaceAll));
  nfe::TRetConsStatServ ret("CTe");
  ret.XmlRetorno = RetWS();
  if (!ret.LerXml())
    throw dfe::ERUViDFeException("Resposta do serviço de status ilegível: " + ret.MsgErro);
  versao = ret.versao;
  tpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  dhRecbto = ret.dhRecbto;
  TMed = ret.tMed;
  dhRetorno = ret.dhRetorno;
  xObs = ret.xObs;
  SetMsg(xMotivo + kCRLF + xObs);
  dfe::TWebServicesConf& w = ConfiguracoesCTe().WebServices();
  if (w.AjustaAguardaConsultaRet()) w.SetAguardarConsultaRet(static_cast<uint32_t>(TMed) * 1000);
  return cStat == 107 || cStat == 113;
}

std::string TCTeStatusServico::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(tpAmb) +
         "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + rtl::IntToStr(cStat) +
         "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + dfe::ObterUFPorCodigo(cUF) +
         "\r\nRecebimento: " + DataHoraLog(dhRecbto) + "\r\nTempo Médio: " + rtl::IntToStr(TMed) +
         "\r\nRetorno: " + DataHoraLog(dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
}

std::string TCTeStatusServico::MontarMensagemErro(const std::exception&) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// --- Registry -------------------------------------------------------------------------------

namespace {
constexpr const char* kVersaoConsCad = "2.00";
}  // namespace

TCTeConsultaCadastro::TCTeConsultaCadastro(TRUViCTe& owner) : TCTeWebService(owner) { Clear(); }
TCTeConsultaCadastro::~TCTeConsultaCadastro() = default;

void TCTeConsultaCadastro::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeCadastro, LayCTeCadastro, "ped-cad", "cad");
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  cStat = 0;
  DhCons = 0;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  retConsCad_ = std::make_unique<nfe::TRetConsCad>();
}

void TCTeConsultaCadastro::SetIE(const std::string& v) {
  ie_ = v;
  if (!v.empty()) cnpj_.clear(), cpf_.clear();
}
void TCTeConsultaCadastro::SetCNPJ(const std::string& v) {
  cnpj_ = v;
  if (!v.empty()) ie_.clear(), cpf_.clear();
}
void TCTeConsultaCadastro::SetCPF(const std::string& v) {
  cpf_ = v;
  if (!v.empty()) ie_.clear(), cnpj_.clear();
}

void TCTeConsultaCadastro::PrepararServico() {
  TCTeWebService::PrepararServico();
  bodyAnterior_ = BodyElement();
  if (ConfiguracoesCTe().Geral().VersaoDF() != ve200 && rtl::UpperCase(UF) == "MT")
    SetBodyElement("consultaCadastro");
}

void TCTeConsultaCadastro::DefinirURL() {
  CabecalhoPorVersao();
  SetURL("");
  SetVersaoServico("");
  if (UF.empty()) UF = ConfiguracoesCTe().WebServices().UF();
  double versao = VersaoCTeToDbl(ConfiguracoesCTe().Geral().VersaoDF());
  std::string url, servico, acao;
  RUViCTe().LerServicoDeParams(RUViCTe().GetNomeModeloDFe(), UF,
                               ConfiguracoesCTe().WebServices().Ambiente(),
                               LayOutCTeToServico(LayCTeCadastro), versao, url, servico, acao);
  SetURL(url);
  SetServico(servico);
  SetSoapAction(acao);
  SetVersaoServico(VersaoComPonto(versao));
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
  if (ConfiguracoesCTe().Geral().VersaoDF() != ve200) {
    if (Servico().empty()) SetServico(std::string(ws_cte::kNamespaceNFe) + "/wsdl/CadConsultaCadastro4");
    if (SoapAction().empty()) SetSoapAction(Servico() + "/consultaCadastro");
  } else {
    SetServico(std::string(ws_cte::kNamespaceNFe) + "/wsdl/CadConsultaCadastro2");
    SetSoapAction(Servico());
  }
}

void TCTeConsultaCadastro::DefinirDadosMsg() {
  nfe::TConsCad pedido;
  pedido.UF = UF;
  pedido.IE = ie_;
  pedido.CNPJ = cnpj_;
  pedido.CPF = cpf_;
  // The registry is the NF-e one: its message keeps its own layout whatever the CT-e's.
  pedido.Versao = kVersaoConsCad;
  std::string xml = pedido.GerarXML();
  if (ConfiguracoesCTe().Geral().VersaoDF() != ve200 && rtl::UpperCase(UF) == "MT")
    xml = "<nfeDadosMsg>" + xml + "</nfeDadosMsg>";
  SetDadosMsg(xml);
}

void TCTeConsultaCadastro::MontarEnvelopeSoap() {
  SetEnvelopeSoap(std::string(kDeclaracaoUTF8) +
                  "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                  "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                  "<nfeDadosMsg xmlns=\"" + Servico() + "\">" + DadosMsg() +
                  "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
}

std::string TCTeConsultaCadastro::MontarCUF() {
  return "<cUF>" + rtl::IntToStr(dfe::BuscarCodigoUF(UF)) + "</cUF>";
}

bool TCTeConsultaCadastro::TratarResposta() {
  ExtrairRetorno({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
  retConsCad_->XmlRetorno = RetWS();
  if (!retConsCad_->LerXML())
    throw dfe::ERUViDFeException("Resposta da consulta de cadastro ilegível: " + retConsCad_->MsgErro);
  versao = retConsCad_->versao;
  verAplic = retConsCad_->verAplic;
  cStat = retConsCad_->cStat;
  xMotivo = retConsCad_->xMotivo;
  DhCons = retConsCad_->dhCons;
  cUF = retConsCad_->cUF;
  SetMsg(xMotivo);
  return cStat == 111 || cStat == 112;
}

void TCTeConsultaCadastro::EncerrarServico() {
  TCTeWebService::EncerrarServico();
  if (!bodyAnterior_.empty()) SetBodyElement(bodyAnterior_);
}

std::string TCTeConsultaCadastro::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nVersão Aplicativo: " + verAplic +
         " \r\nStatus Código: " + rtl::IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo +
         " \r\nUF: " + dfe::ObterUFPorCodigo(cUF) + " \r\nConsulta: " + DataHoraLog(DhCons) + " \r\n";
}

// --- Any message to any address -------------------------------------------------------------

TCTeEnvioWebService::TCTeEnvioWebService(TRUViCTe& owner) : TCTeWebService(owner) { Clear(); }

void TCTeEnvioWebService::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeEnvioWebService, LayCTeStatusServico, "", "");
  versao_.clear();
}

void TCTeEnvioWebService::DefinirURL() { SetURL(URLEnvio); }

void TCTeEnvioWebService::DefinirServicoEAction() {
  SetSoapAction(SoapActionEnvio);
  SetServico(SoapActionEnvio);
}

void TCTeEnvioWebService::DefinirDadosMsg() {
  dfe::TLeitor leitor;
  leitor.SetArquivo(XMLEnvio);
  leitor.SetGrupo(XMLEnvio);
  versao_ = leitor.rAtributo("versao=");
  SetDadosMsg(XMLEnvio);
}

bool TCTeEnvioWebService::TratarResposta() {
  SetRetWS(ConteudoElemento(RetornoWS(), "soap:Body"));
  return true;
}

std::string TCTeEnvioWebService::MontarMensagemErro(const std::exception&) {
  return "WebService: " + Servico() + "\r\n- Inativo ou Inoperante tente novamente.";
}

std::string TCTeEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + versao_ + "</versaoDados>";
}

// --- The facade -----------------------------------------------------------------------------

TWebServices::TWebServices(TRUViCTe& owner) : cte_(owner) {
  statusServico_ = std::make_unique<TCTeStatusServico>(owner);
  enviar_ = std::make_unique<TCTeRecepcao>(owner, owner.Conhecimentos());
  retorno_ = std::make_unique<TCTeRetRecepcao>(owner, owner.Conhecimentos());
  recibo_ = std::make_unique<TCTeRecibo>(owner, owner.Conhecimentos());
  consulta_ = std::make_unique<TCTeConsulta>(owner, owner.Conhecimentos());
  inutilizacao_ = std::make_unique<TCTeInutilizacao>(owner);
  consultaCadastro_ = std::make_unique<TCTeConsultaCadastro>(owner);
  envEvento_ = std::make_unique<TCTeEnvEvento>(owner, owner.EventoCTe());
  distribuicaoDFe_ = std::make_unique<TDistribuicaoDFe>(owner);
  envioWebService_ = std::make_unique<TCTeEnvioWebService>(owner);
}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int64_t lote, bool sincrono) { return Envia(rtl::IntToStr(lote), sincrono); }

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
  enviar_->Clear();
  retorno_->Clear();
  enviar_->SetLote(lote);
  enviar_->SetSincrono(sincrono);
  if (!enviar_->Executar()) cte_.GerarException(enviar_->Msg());
  if (enviar_->Sincrono() && (enviar_->Recibo().empty() || enviar_->cStat != 103)) return true;
  retorno_->SetRecibo(enviar_->Recibo());
  if (!retorno_->Executar()) cte_.GerarException(retorno_->Msg());
  return true;
}

bool TWebServices::EnviaOS(int64_t lote) { return EnviaOS(rtl::IntToStr(lote)); }

bool TWebServices::EnviaOS(const std::string& lote) {
  enviar_->Clear();
  retorno_->Clear();
  enviar_->SetLote(lote);
  if (!enviar_->Executar()) cte_.GerarException(enviar_->Msg());
  return true;
}

void TWebServices::Inutiliza(const std::string& cnpj, const std::string& justificativa, int ano,
                             int modelo, int serie, int numeroInicial, int numeroFinal) {
  const std::string digitos = rtl::UpperCase(rtl::OnlyAlphaNum(cnpj));
  if (!dfe::CNPJValido(digitos)) throw ERUViCTeException("CNPJ: " + digitos + ", inválido.");
  inutilizacao_->CNPJ = digitos;
  inutilizacao_->Modelo = modelo;
  inutilizacao_->Serie = serie;
  inutilizacao_->Ano = ano;
  inutilizacao_->NumeroInicial = numeroInicial;
  inutilizacao_->NumeroFinal = numeroFinal;
  inutilizacao_->SetJustificativa(justificativa);
  if (!inutilizacao_->Executar()) cte_.GerarException(inutilizacao_->Msg());
}

}  // namespace cte
