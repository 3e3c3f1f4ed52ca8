// The distribution service (TDistribuicaoDFe), the NFC-e security-code administration
// (TAdministrarCSCNFCe) and the generic envelope (TNFeEnvioWebService).
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/ws/adm_csc.h"
#include "fiscal/nfe/ws/dist_dfe_int.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/nfe_web_services_internal.h"
#include "fiscal/nfe/ws/ret_adm_csc.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

using ws_nfe::DataHoraLog;
using ws_nfe::Linhas;
using ws_nfe::kAtributoNamespaceNFe;
using ws_nfe::kCRLF;

}  // namespace

// --- TDistribuicaoDFe -------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TRUViNFe& owner) : TNFeWebService(owner) {
  TDistribuicaoDFe::Clear();
}

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TNFeWebService::Clear();
  SetStatus(stDistDFeInt);
  SetLayout(LayDistDFeInt);
  SetArqEnv("con-dist-dfe");
  SetArqResp("dist-dfe");
  SetBodyElement("nfeDistDFeInteresse");
  // This service sends no SOAP header.
  SetHeaderElement("");
  // Read without an owner: the folders and files are this service's to decide.
  retDistDFeInt_ = std::make_unique<TRetDistDFeInt>(nullptr, "NFe");
  listaArqs_.Clear();
}

void TDistribuicaoDFe::DefinirURL() {
  const std::string modeloChave = dfe::ModeloDaChave(dfe::ChaveSemPrefixo(rtl::Trim(chNFe_)));
  const TpcnModeloDF modelo = modeloChave == "55"   ? moNFe
                              : modeloChave == "65" ? moNFCe
                                                    : ConfiguracoesNFe().Geral().ModeloDF();
  LerServico(ModeloDFToPrefixo(modelo), "AN", ConfiguracoesNFe().WebServices().Ambiente());
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  SetServico(ObterNamespaceWsdl() + "NFeDistribuicaoDFe");
  SetSoapAction(Servico() + "/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt pedido(VersaoServico(), kAtributoNamespaceNFe, "nfeDadosMsg", "consChNFe", "chNFe",
                     true);
  pedido.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  pedido.cUFAutor = cUFAutor_;
  pedido.CNPJCPF = cnpjCpf_;
  pedido.ultNSU = rtl::Trim(ultNSU_);
  pedido.NSU = rtl::Trim(nsu_);
  pedido.Chave = rtl::Trim(chNFe_);
  SetDadosMsg(pedido.GerarXML());
}

bool TDistribuicaoDFe::TratarResposta() {
  ExtrairRetorno({"nfeDistDFeInteresseResult", "nfeResultMsg"});
  TRetDistDFeInt& r = *retDistDFeInt_;
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) FalharLeitura("distribuição de DF-e", r.MsgErro);

  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  for (int i = 0; i < r.docZip.Count(); ++i) {
    TdocZipCollectionItem& item = r.docZip.Items(i);
    nomeArq_.clear();
    item.NomeArq.clear();
    if (item.XML.empty()) continue;

    // Letters and digits of the reply's key or Id only: the name never leaves the folder.
    const std::string nome = r.GerarNomeArquivo(item);
    if (nome.empty()) continue;

    rtl::TDateTime data = rtl::Now();
    if (arquivos.EmissaoPathNFe()) {
      data = item.resDFe.dhEmi;
      if (data == 0) data = item.resEvento.dhEvento;
      if (data == 0) data = item.procEvento.dhEvento;
    }
    std::string pasta;
    bool evento = false;
    switch (item.schema) {
      case dfe::schresEvento:
        evento = true;
        pasta = arquivos.GetPathDownloadEvento(item.resEvento.tpEvento, item.resDFe.xNome,
                                               item.resEvento.CNPJCPF, item.resDFe.IE, data);
        break;
      case dfe::schprocEventoNFe:
        evento = true;
        pasta = arquivos.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome,
                                               item.procEvento.CNPJ, item.resDFe.IE, data);
        break;
      case dfe::schresNFe:
      case dfe::schprocNFe:
        pasta = arquivos.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE,
                                         data);
        break;
      default:
        continue;
    }

    nomeArq_ = nome;
    item.NomeArq = rtl::IncludeTrailingPathDelimiter(pasta) + nome;
    listaArqs_.Add(item.NomeArq);
    if (arquivos.Salvar() && (!evento || arquivos.SalvarEvento()))
      RUViNFe().Gravar(nome, item.XML, pasta);
  }

  SetMsg(r.xMotivo);
  return r.cStat == 137 || r.cStat == 138;
}

std::string TDistribuicaoDFe::MontarMensagemLog() {
  const TRetDistDFeInt& r = *retDistDFeInt_;
  return Linhas({"Versão Layout: " + r.versao + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(r.tpAmb) + " ",
                 "Versão Aplicativo: " + r.verAplic + " ",
                 "Status Código: " + rtl::IntToStr(r.cStat) + " ",
                 "Status Descrição: " + r.xMotivo + " ", "Resposta: " + DataHoraLog(r.dhResp) + " ",
                 "Último NSU: " + rtl::IntToStr(r.ultNSU) + " ",
                 "Máximo NSU: " + rtl::IntToStr(r.maxNSU) + " "});
}

std::string TDistribuicaoDFe::MontarMensagemErro(const std::exception&) {
  return std::string("WebService Distribuição de DFe:") + kCRLF +
         "- Inativo ou Inoperante tente novamente.";
}

// --- TAdministrarCSCNFCe ----------------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TRUViNFe& owner) : TNFeWebService(owner) {
  TAdministrarCSCNFCe::Clear();
}

TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

void TAdministrarCSCNFCe::Clear() {
  TNFeWebService::Clear();
  SetStatus(stAdmCSCNFCe);
  SetLayout(LayAdministrarCSCNFCe);
  SetArqEnv("ped-csc");
  SetArqResp("csc");
  retAdmCSCNFCe_ = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::PrepararServico() {
  TNFeWebService::PrepararServico();
  SetHeaderElement("nfeCabecMsg");
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  SetServico(ObterNamespaceWsdl() + "CscNFCe");
  SetSoapAction(Servico() + "/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe pedido;
  pedido.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  pedido.raizCNPJ = raizCNPJ_;
  pedido.indOP = indOP_;
  pedido.idCsc = idCsc_;
  pedido.codigoCsc = codigoCsc_;
  pedido.Versao = VersaoServico();
  SetDadosMsg(pedido.GerarXML());
}

bool TAdministrarCSCNFCe::TratarResposta() {
  ExtrairRetorno({"admCscNFCeResult"});
  retAdmCSCNFCe_->XmlRetorno = RetWS();
  if (!retAdmCSCNFCe_->LerXml())
    FalharLeitura("administração do CSC", retAdmCSCNFCe_->MsgErro);
  SetMsg(retAdmCSCNFCe_->xMotivo);
  const int cStat = retAdmCSCNFCe_->cStat;
  return cStat >= 150 && cStat <= 153;
}

std::string TAdministrarCSCNFCe::MontarMensagemLog() {
  const TRetAdmCSCNFCe& r = *retAdmCSCNFCe_;
  return Linhas({"Versão Layout: " + r.versao + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(r.tpAmb) + " ",
                 "Status Código: " + rtl::IntToStr(r.cStat) + " ",
                 "Status Descrição: " + r.xMotivo + " "});
}

std::string TAdministrarCSCNFCe::MontarMensagemErro(const std::exception&) {
  return std::string("WebService Administrar CSC da NFC-e:") + kCRLF +
         "- Inativo ou Inoperante tente novamente.";
}

// --- TNFeEnvioWebService ----------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TRUViNFe& owner) : TNFeWebService(owner) {
  TNFeEnvioWebService::Clear();
}

void TNFeEnvioWebService::Clear() {
  TNFeWebService::Clear();
  SetStatus(stEnvioWebService);
  versao_.clear();
}

void TNFeEnvioWebService::DefinirURL() { SetURL(urlEnvio_); }

void TNFeEnvioWebService::DefinirServicoEAction() {
  SetSoapAction(soapActionEnvio_);
  SetServico(soapActionEnvio_);
}

void TNFeEnvioWebService::DefinirDadosMsg() { SetDadosMsg(xmlEnvio_); }

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + versao_ + "</versaoDados>";
}

bool TNFeEnvioWebService::TratarResposta() {
  ExtrairRetorno({"Body"});
  return true;
}

std::string TNFeEnvioWebService::MontarMensagemErro(const std::exception&) {
  return "WebService: " + Servico() + kCRLF + "- Inativo ou Inoperante tente novamente.";
}

}  // namespace nfe
