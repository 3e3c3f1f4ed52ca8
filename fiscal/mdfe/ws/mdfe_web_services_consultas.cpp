// The protocol query, the event sender, the open-manifest query and the distribution.
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/eventos/ret_evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/ws/mdfe_web_services.h"
#include "fiscal/mdfe/ws/mdfe_web_services_internal.h"
#include "fiscal/nfe/ws/dist_dfe_int.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/files.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

constexpr const char* kNsXmlDsig = "http://www.w3.org/2000/09/xmldsig#";

std::string ComCausa(const std::string& servico, const std::exception& e) {
  return "WebService " + servico + ":\r\n- Inativo ou Inoperante tente novamente.\r\n" + e.what();
}

std::string Aspas(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ---- Protocol query ----------------------------------------------------------------------------

TMDFeConsulta::TMDFeConsulta(TRUViMDFe& owner, TManifestos& manifestos)
    : TMDFeWebService(owner), manifestos_(manifestos) {
  TMDFeConsulta::Clear();
}

TMDFeConsulta::~TMDFeConsulta() = default;

void TMDFeConsulta::SetMDFeChave(const std::string& valor) {
  if (valor == chave_) return;
  const std::string chave = dfe::ChaveSemPrefixo(valor);
  if (!dfe::ChaveAcessoValida(chave))
    throw ERUViMDFeException("Chave \"" + valor + "\" inválida.");
  chave_ = chave;
}

void TMDFeConsulta::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeConsulta);
  SetLayout(LayMDFeConsulta);
  SetArqEnv("ped-sit");
  SetArqResp("sit");
  Protocolo.clear();
  XMotivo.clear();
  versao.clear();
  verAplic.clear();
  RetMDFeDFe.clear();
  DhRecbto = 0;
  cStat = 0;
  TpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  cUF = ConfiguracoesMDFe().WebServices().UFCodigo();
  protMDFe_ = std::make_unique<nfe::TProcDFe>(VersaoServico(), kAtributoNamespaceMDFe, "mdfeProc", "MDFe");
  procEventoMDFe.Clear();
  procInfraSA = TProcInfraSA{};
}

void TMDFeConsulta::DefinirURL() {
  int uf = 0;
  cUF = rtl::TryStrToInt(chave_.substr(0, 2), uf) ? uf : 0;
  TpAmb = manifestos_.Count() > 0 ? manifestos_.Items(0).MDFe().Ide.tpAmb
                                  : ConfiguracoesMDFe().WebServices().Ambiente();
  LerServico(cUF, TpAmb, VersaoMDFeToDbl(ConfiguracoesMDFe().Geral().VersaoDF()));
}

void TMDFeConsulta::DefinirServicoEAction() { DefinirServicoEAcao("MDFeConsulta", "/mdfeConsultaMDF"); }

std::string TMDFeConsulta::MontarCUF() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

void TMDFeConsulta::DefinirDadosMsg() {
  TConsSitMDFe consulta;
  consulta.tpAmb = TpAmb;
  consulta.chMDFe = chave_;
  consulta.Versao = VersaoServico();
  SetDadosMsg(consulta.GerarXML());
}

bool TMDFeConsulta::TratarResposta() {
  ExtrairRetorno({"mdfeConsultaMDFResult"});
  TRetConsSitMDFe r(VersaoServico());
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) throw ERUViMDFeException("Retorno inválido do webservice (consulta)");
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  XMotivo = r.xMotivo;
  cUF = r.cUF;
  SetMsg(XMotivo);
  procInfraSA = r.procInfraSA;
  protMDFe_ = std::make_unique<nfe::TProcDFe>(VersaoServico(), kAtributoNamespaceMDFe, "mdfeProc", "MDFe");
  protMDFe_->Assign(r.protMDFe);

  bool cancelouOuEncerrou = false;
  if (r.procEventoMDFe.Count() > 0) {
    procEventoMDFe = r.procEventoMDFe;
    for (const TRetEventoMDFeCollectionItem& ev : procEventoMDFe)
      for (const TRetInfEventoCollectionItem& ret : ev.RetEventoMDFe.retEvento) {
        const TRetInfEvento& ri = ret.RetInfEvento;
        if (ri.tpEvento == dfe::teCancelamento || ri.tpEvento == dfe::teEncerramento) {
          Protocolo = ri.nProt;
          DhRecbto = ri.dhRegEvento;
          SetMsg(ri.xMotivo);
          cancelouOuEncerrou = true;
        }
      }
  }
  if (!cancelouOuEncerrou && !r.protMDFe.nProt.empty()) {
    Protocolo = r.protMDFe.nProt;
    DhRecbto = r.protMDFe.dhRecbto;
    SetMsg(r.protMDFe.xMotivo);
  }

  const bool sucesso = TRUViMDFe::cStatProcessado(cStat) || TRUViMDFe::cStatCancelado(cStat) ||
                       cStat == 132;
  if (!sucesso) return false;

  std::string eventos;
  const std::string& ret = RetWS();
  const size_t inicioEventos = ret.find("<procEventoMDFe");
  if (inicioEventos != std::string::npos) {
    const size_t fim = ret.find("</retConsSitMDFe", inicioEventos);
    eventos = ret.substr(inicioEventos, fim == std::string::npos ? std::string::npos : fim - inicioEventos);
  }
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  bool achou = false;
  for (int i = 0; i < manifestos_.Count() && !achou; ++i) {
    TManifesto& m = manifestos_.Items(i);
    if (m.NumID() != chave_) continue;
    achou = true;
    const bool reescrever = !r.XMLprotMDFe.empty() && !TRUViMDFe::cStatCancelado(cStat);
    if (ConfiguracoesMDFe().Geral().ValidarDigest() && !r.protMDFe.digVal.empty() &&
        !m.MDFe().signature.DigestValue.empty() &&
        rtl::UpperCase(r.protMDFe.digVal) != rtl::UpperCase(m.MDFe().signature.DigestValue))
      throw ERUViMDFeException("DigestValue do documento " + m.NumID() + " não confere.");
    nfe::TProcDFe& p = m.MDFe().procMDFe;
    p.cStat = cStat;
    if (reescrever) {
      p.tpAmb = TpAmb;
      p.verAplic = verAplic;
      p.chDFe = chave_;
      p.xMotivo = XMotivo;
      p.dhRecbto = DhRecbto;
      p.nProt = Protocolo;
      p.digVal = r.protMDFe.digVal;
      nfe::TProcDFe proc(VersaoServico(), kAtributoNamespaceMDFe, "mdfeProc", "MDFe");
      proc.XML_DFe = ws::SemDeclaracao(m.XMLOriginal());
      proc.XML_prot = r.XMLprotMDFe;
      const std::string novo = proc.GerarXML();
      if (!novo.empty()) m.SetXMLOriginal(novo);
    }
    if (!eventos.empty())
      RetMDFeDFe = "<MDFeDFe><procMDFe versao=" + Aspas(versao) + ">" +
                   ws::ConteudoElemento(m.XMLOriginal(), "mdfeProc") + "</procMDFe><procEventoMDFe versao=" +
                   Aspas(versao) + ">" + eventos + "</procEventoMDFe></MDFeDFe>";
    if (arquivos.Salvar() && (!arquivos.SalvarApenasMDFeProcessados() || m.Processado())) {
      const TMDFe& d = m.MDFe();
      const std::string pasta = arquivos.GetPathMDFe(
          arquivos.EmissaoPathMDFe() ? d.Ide.dhEmi : 0, d.emit.CNPJCPF, d.emit.IE);
      if (!RetMDFeDFe.empty())
        RUViMDFe().Gravar(chave_ + "-MDFeDFe.xml", RetMDFeDFe, pasta);
      if (!m.NomeArq().empty() && rtl::FileExists(m.NomeArq()))
        RUViMDFe().Gravar(m.NomeArq(), m.XMLOriginal());
      if (m.NomeArq().empty() || m.CalcularNomeArquivoCompleto() != m.NomeArq()) m.GravarXML();
      if (ExtrairEventos) SalvarEventos(eventos);
    }
  }
  if (manifestos_.Count() == 0 && ExtrairEventos && arquivos.SalvarEvento()) SalvarEventos(eventos);
  return true;
}

void TMDFeConsulta::SalvarEventos(const std::string& eventos) {
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  const std::string fim = "</procEventoMDFe>";
  size_t p = 0;
  while (p < eventos.size()) {
    const size_t inicio = eventos.find("<procEventoMDFe", p);
    if (inicio == std::string::npos) break;
    const size_t fecho = eventos.find(fim, inicio);
    if (fecho == std::string::npos) break;
    const std::string elemento = eventos.substr(inicio, fecho + fim.size() - inicio);
    p = fecho + fim.size();
    const std::string conteudo = ws::ConteudoElemento(elemento, "procEventoMDFe");
    const std::string texto = "<procEventoMDFe versao=" + Aspas(versao) + " xmlns=" +
                              Aspas(kNamespaceMDFe) + ">" + conteudo + "</procEventoMDFe>";
    // The name is the event's Id without "ID": code, key and sequence, digits only.
    std::string nome;
    const size_t id = elemento.find("Id=");
    if (id != std::string::npos && id + 4 + 2 < elemento.size())
      nome = ws::NomeSeguro(elemento.substr(id + 4 + 2, 52));
    if (nome.empty())
      nome = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now(), rtl::TFormatSettings::Invariant());
    bool ok = false;
    const dfe::RODAdUzodOrurov tipo = StrToTpEventoMDFe(ok, rtl::Trim(ws::ConteudoElemento(elemento, "tpEvento")));
    std::string documento = rtl::Trim(ws::ConteudoElemento(elemento, "CNPJ"));
    if (documento.empty()) documento = rtl::Trim(ws::ConteudoElemento(elemento, "CPF"));
    rtl::TDateTime data = 0;
    const std::string dh = rtl::Trim(ws::ConteudoElemento(elemento, "dhEvento"));
    if (dh.size() >= 10) rtl::TryISO8601ToDate(dh.substr(0, 10), data);
    const std::string pasta = arquivos.GetPathEvento(tipo, ws::NomeSeguro(documento), "", data);
    if (arquivos.SalvarEvento()) RUViMDFe().Gravar(nome + "-procEventoMDFe.xml", texto, pasta);
    if (eventos.compare(p, 12, "<procInfraSA") == 0) break;
  }
}

std::string TMDFeConsulta::GerarPrefixoArquivo() { return ws::NomeSeguro(rtl::Trim(chave_)); }

std::string TMDFeConsulta::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + chave_ + " \r\nAmbiente: " +
         dfe::TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " + verAplic +
         " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + XMotivo +
         " \r\nUF: " + brasil::UFDoCodigo(cUF) + " \r\nChave Acesso: " + chave_ +
         " \r\nRecebimento: " + ws::DataHoraLog(DhRecbto) + " \r\nProtocolo: " + Protocolo +
         " \r\nDigest Value: " + protMDFe_->digVal + " \r\n";
}

std::string TMDFeConsulta::MontarMensagemErro(const std::exception& e) {
  return ComCausa("Consulta Protocolo MDF-e", e);
}

// ---- Events ------------------------------------------------------------------------------------

TMDFeEnvEvento::TMDFeEnvEvento(TRUViMDFe& owner, TEventoMDFe& evento)
    : TMDFeWebService(owner), evento_(evento) {
  TMDFeEnvEvento::Clear();
}

TMDFeEnvEvento::~TMDFeEnvEvento() = default;

void TMDFeEnvEvento::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeEvento);
  SetLayout(LayMDFeEvento);
  SetArqEnv("ped-eve");
  SetArqResp("eve");
  cStat = 0;
  xMotivo.clear();
  TpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  retorno_ = std::make_unique<TRetEventoMDFe>();
}

void TMDFeEnvEvento::DefinirURL() {
  const TInfEvento& primeiro = evento_.Evento().Items(0).InfEvento;
  TpAmb = primeiro.tpAmb;
  int uf = 0;
  const std::string chave = dfe::ChaveSemPrefixo(primeiro.chMDFe);
  if (!rtl::TryStrToInt(chave.substr(0, 2), uf)) uf = ConfiguracoesMDFe().WebServices().UFCodigo();
  LerServico(uf, TpAmb, VersaoMDFeToDbl(ConfiguracoesMDFe().Geral().VersaoDF()));
}

void TMDFeEnvEvento::DefinirServicoEAction() {
  DefinirServicoEAcao("MDFeRecepcaoEvento", "/mdfeRecepcaoEvento");
}

void TMDFeEnvEvento::DefinirDadosMsg() {
  TEventoMDFe escritor;
  escritor.SetidLote(idLote);
  TSchemaMDFe schemaDetalhe = schErro;
  const char* grupoDetalhe = nullptr;
  for (const TInfEventoCollectionItem& origem : evento_.Evento()) {
    TInfEventoCollectionItem& item = escritor.Evento().New();
    item.InfEvento = origem.InfEvento;
    item.InfEvento.tpAmb = TpAmb;
    TDetEvento& d = item.InfEvento.detEvento;
    switch (origem.InfEvento.tpEvento) {
      case dfe::teCancelamento: schemaDetalhe = schevCancMDFe; grupoDetalhe = "evCancMDFe"; break;
      case dfe::teEncerramento: schemaDetalhe = schevEncMDFe; grupoDetalhe = "evEncMDFe"; break;
      case dfe::teInclusaoCondutor:
        schemaDetalhe = schevIncCondutorMDFe;
        grupoDetalhe = "evIncCondutorMDFe";
        break;
      case dfe::teInclusaoDFe: schemaDetalhe = schevInclusaoDFeMDFe; grupoDetalhe = "evIncDFeMDFe"; break;
      case dfe::tePagamentoOperacao:
        schemaDetalhe = schevPagtoOperMDFe;
        grupoDetalhe = "evPagtoOperMDFe";
        break;
      case dfe::teConfirmaServMDFe:
        schemaDetalhe = schevConfirmaServMDFe;
        grupoDetalhe = "evConfirmaServMDFe";
        break;
      case dfe::teAlteracaoPagtoServMDFe:
        schemaDetalhe = schevAlteracaoPagtoServMDFe;
        grupoDetalhe = "evAlteracaoPagtoServMDFe";
        // This event carries one payment: the source's first.
        while (d.infPag.Count() > 1) d.infPag.Delete(d.infPag.Count() - 1);
        break;
      default:
        schemaDetalhe = schErro;
        grupoDetalhe = nullptr;
        break;
    }
  }
  escritor.SetVersao(VersaoServico());
  AplicarOpcoesWriter(escritor);
  escritor.SetTimeZoneConf(ConfiguracoesMDFe().WebServices().TimeZoneConf());
  escritor.GerarXml();

  const std::string xml = escritor.XmlEnvio();
  const std::string fim = "</eventoMDFe>";
  for (size_t p = 0; p < xml.size();) {
    const size_t q = xml.find(fim, p);
    if (q == std::string::npos) break;
    AssinarDadosMsg(xml.substr(p, q + fim.size() - p), "eventoMDFe", "infEvento",
                    "Falha ao assinar o Envio de Evento ");
    p = q + fim.size();
  }

  std::string detalhe;
  if (grupoDetalhe != nullptr) {
    const std::string det = ws::ConteudoElemento(DadosMsg(), "detEvento");
    const std::string g = grupoDetalhe;
    detalhe = std::string(ws::kDeclaracaoUTF8) + "<" + g + " " + kAtributoNamespaceMDFe + ">" +
              rtl::Trim(ws::ConteudoElemento(det, g)) + "</" + g + ">";
  }
  const double versao = rtl::StrToFloatDef(VersaoServico(), 3.0, rtl::TFormatSettings::Invariant());
  std::string msg;
  bool valido = RUViMDFe().SSL().Validar(DadosMsg(), RUViMDFe().GerarNomeArqSchema(LayMDFeEvento, versao), msg);
  if (valido && !detalhe.empty())
    valido = RUViMDFe().SSL().Validar(detalhe, RUViMDFe().GerarNomeArqSchemaEvento(schemaDetalhe, versao), msg);
  SetMsg(msg);
  if (!valido) throw ERUViMDFeException("Falha na validação dos dados do Evento: " + msg);

  for (int i = 0; i < evento_.Evento().Count() && i < escritor.Evento().Count(); ++i)
    evento_.Evento().Items(i).InfEvento.Id = escritor.Evento().Items(i).InfEvento.Id;
}

bool TMDFeEnvEvento::TratarResposta() {
  evento_.SetidLote(idLote);
  ExtrairRetorno({"mdfeRecepcaoEventoResult"});
  retorno_ = std::make_unique<TRetEventoMDFe>();
  retorno_->XmlRetorno = RetWS();
  if (!retorno_->LerXml())
    throw ERUViMDFeException("Retorno inválido do webservice (evento): " + retorno_->Erro());
  cStat = retorno_->cStat;
  xMotivo = retorno_->xMotivo;
  TpAmb = retorno_->tpAmb;
  SetMsg(xMotivo);
  if (cStat != 135 && cStat != 136) return false;

  const std::string versao = RUViMDFe().LerVersaoDeParams(LayMDFeEvento);
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  for (TInfEventoCollectionItem& item : evento_.Evento()) {
    for (TRetInfEventoCollectionItem& ret : retorno_->retEvento) {
      TRetInfEvento& ri = ret.RetInfEvento;
      if (ri.chMDFe != item.InfEvento.chMDFe) continue;
      TRetInfEvento& destino = item.RetInfEvento;
      destino.tpAmb = ri.tpAmb;
      destino.nProt = ri.nProt;
      destino.dhRegEvento = ri.dhRegEvento;
      destino.cStat = ri.cStat;
      destino.xMotivo = ri.xMotivo;
      const std::string proc =
          "<procEventoMDFe versao=" + Aspas(versao) + " xmlns=" + Aspas(kNamespaceMDFe) + ">" +
          "<eventoMDFe versao=" + Aspas(versao) + ">" + ws::ElementoCompleto(DadosMsg(), "infEvento") +
          "<Signature xmlns=" + Aspas(kNsXmlDsig) + ">" + ws::ConteudoElemento(DadosMsg(), "Signature") +
          "</Signature></eventoMDFe><retEventoMDFe versao=" + Aspas(versao) + ">" +
          ws::ElementoCompleto(RetWS(), "infEvento") + "</retEventoMDFe></procEventoMDFe>";
      if (arquivos.SalvarEvento()) {
        const std::string nome = ws::NomeSeguro(dfe::ChaveSemPrefixo(item.InfEvento.Id)) + "-procEventoMDFe.xml";
        const std::string pasta = arquivos.GetPathEvento(evento_.Evento().Items(0).InfEvento.tpEvento,
                                                         ws::NomeSeguro(item.InfEvento.CNPJCPF));
        RUViMDFe().Gravar(nome, proc, pasta);
        ri.NomeArquivo = rtl::IncludeTrailingPathDelimiter(pasta) + nome;
        destino.NomeArquivo = ri.NomeArquivo;
      }
      ri.XML = proc;
      destino.XML = proc;
      break;
    }
  }
  return true;
}

std::string TMDFeEnvEvento::GerarPrefixoArquivo() { return std::to_string(idLote); }

std::string TMDFeEnvEvento::MontarMensagemLog() {
  const TRetEventoMDFe& r = *retorno_;
  std::string log = "Versão Layout: " + r.versao + " \r\nAmbiente: " +
                    dfe::TipoAmbienteToStr(r.tpAmb) + " \r\nVersão Aplicativo: " + r.verAplic +
                    " \r\nStatus Código: " + std::to_string(r.cStat) +
                    " \r\nStatus Descrição: " + r.xMotivo + " \r\n";
  if (r.retEvento.Count() > 0)
    log += "Recebimento: " + ws::DataHoraLog(r.retEvento.Items(0).RetInfEvento.dhRegEvento) + " \r\n";
  return log;
}

std::string TMDFeEnvEvento::MontarMensagemErro(const std::exception& e) {
  return ComCausa("Evento MDF-e", e);
}

// ---- Open manifests ----------------------------------------------------------------------------

TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TRUViMDFe& owner) : TMDFeWebService(owner) {
  TMDFeConsultaMDFeNaoEnc::Clear();
}

void TMDFeConsultaMDFeNaoEnc::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeConsulta);
  SetLayout(LayMDFeConsNaoEnc);
  SetArqEnv("ped-cons");
  SetArqResp("cons");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  cStat = 0;
  tpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  cUF = ConfiguracoesMDFe().WebServices().UFCodigo();
  InfMDFe.Clear();
}

void TMDFeConsultaMDFeNaoEnc::DefinirServicoEAction() {
  DefinirServicoEAcao("MDFeConsNaoEnc", "/mdfeConsNaoEnc");
}

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
  TConsMDFeNaoEnc consulta;
  consulta.tpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  consulta.CNPJCPF = CNPJCPF;
  consulta.Versao = VersaoServico();
  SetDadosMsg(consulta.GerarXML());
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
  ExtrairRetorno({"mdfeConsNaoEncResult"});
  TRetConsMDFeNaoEnc r;
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) throw ERUViMDFeException("Retorno inválido do webservice (não encerrados)");
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  SetMsg(xMotivo);
  InfMDFe = r.InfMDFe;
  return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(tpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + brasil::UFDoCodigo(cUF) + " \r\n";
}

std::string TMDFeConsultaMDFeNaoEnc::MontarMensagemErro(const std::exception& e) {
  return ComCausa("Consulta MDF-e nao Encerradas", e);
}

// ---- Distribution ------------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TRUViMDFe& owner) : TMDFeWebService(owner) {
  TDistribuicaoDFe::Clear();
}

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeDistDFeInt);
  SetLayout(LayMDFeDistDFeInt);
  SetArqEnv("con-dist-dfe");
  SetArqResp("dist-dfe");
  NomeArq.clear();
  ListaArqs.Clear();
  // No owner: the names and folders are the MDF-e's, formed below.
  ret_ = std::make_unique<nfe::TRetDistDFeInt>(nullptr, "MDFe");
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  DefinirServicoEAcao("MDFeDistribuicaoDFe", "/mdfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  nfe::TDistDFeInt pedido(VersaoServico(), kAtributoNamespaceMDFe, "", "consChMDFe", "chMDFe", false);
  pedido.tpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  pedido.CNPJCPF = CNPJCPF;
  pedido.ultNSU = ultNSU;
  pedido.NSU = NSU;
  pedido.Chave = rtl::Trim(chMDFe);
  SetDadosMsg(pedido.GerarXML());
}

bool TDistribuicaoDFe::TratarResposta() {
  ExtrairRetorno({"mdfeDistDFeInteresseResult"});
  ret_ = std::make_unique<nfe::TRetDistDFeInt>(nullptr, "MDFe");
  ret_->XmlRetorno = RetWS();
  if (!ret_->LerXml()) throw ERUViMDFeException("Retorno inválido do webservice (distribuição)");
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  for (nfe::TdocZipCollectionItem& doc : ret_->docZip) {
    if (doc.XML.empty()) continue;
    const bool manifesto = doc.schema == dfe::schprocMDFe;
    const bool evento = doc.schema == dfe::schprocEventoMDFe;
    NomeArq.clear();
    if (manifesto) NomeArq = ws::NomeSeguro(doc.resDFe.chDFe) + "-mdfe.xml";
    if (evento) NomeArq = ws::NomeSeguro(dfe::ChaveSemPrefixo(doc.procEvento.Id)) + "-procEventoMDFe.xml";
    if (NomeArq.empty() || NomeArq[0] == '-') {
      doc.NomeArq.clear();
      continue;
    }
    ListaArqs.Add(NomeArq);
    rtl::TDateTime data = 0;
    if (arquivos.EmissaoPathMDFe())
      data = doc.resDFe.dhEmi != 0 ? doc.resDFe.dhEmi : doc.procEvento.dhEvento;
    const std::string nome = ws::NomeSeguro(doc.resDFe.xNome);
    const std::string pasta =
        manifesto ? arquivos.GetPathDownload(nome, ws::NomeSeguro(doc.resDFe.CNPJCPF), ws::NomeSeguro(doc.resDFe.IE), data)
                  : arquivos.GetPathDownloadEvento(doc.procEvento.tpEvento, nome, ws::NomeSeguro(doc.procEvento.CNPJ),
                                                   ws::NomeSeguro(doc.resDFe.IE), data);
    doc.NomeArq = rtl::IncludeTrailingPathDelimiter(pasta) + NomeArq;
    if (arquivos.Salvar() && (manifesto || arquivos.SalvarEvento()))
      RUViMDFe().Gravar(NomeArq, doc.XML, pasta);
  }
  SetMsg(ret_->xMotivo);
  return ret_->cStat == 137 || ret_->cStat == 138;
}

std::string TDistribuicaoDFe::MontarMensagemLog() {
  const nfe::TRetDistDFeInt& r = *ret_;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
         " \r\nStatus Descrição: " + r.xMotivo + " \r\nResposta: " + ws::DataHoraLog(r.dhResp) +
         " \r\nÚltimo NSU: " + std::to_string(r.ultNSU) + " \r\nMáximo NSU: " +
         std::to_string(r.maxNSU) + " \r\n";
}

std::string TDistribuicaoDFe::MontarMensagemErro(const std::exception& e) {
  return ComCausa("Distribuição de DFe", e);
}

}  // namespace mdfe
