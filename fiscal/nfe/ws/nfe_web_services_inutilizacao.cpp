// Number-range voiding (TNFeInutilizacao) and the taxpayer-registry query
// (TNFeConsultaCadastro).
#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/ws/cons_cad.h"
#include "fiscal/nfe/ws/inut.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/nfe_web_services_internal.h"
#include "fiscal/nfe/ws/ret_cons_cad.h"
#include "fiscal/nfe/ws/ret_inut.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

using ws_nfe::DataHoraLog;
using ws_nfe::Linhas;
using ws_nfe::NomeSeguro;
using ws_nfe::SemDeclaracao;
using ws_nfe::kAtributoNamespaceNFe;
using ws_nfe::kDeclaracaoUTF8;

constexpr int kTamanhoMinimoJustificativa = 15;

bool Modelo29Antigo(const TConfiguracoesNFe& c, int modelo) {
  return c.WebServices().UFCodigo() == 29 && modelo == 55 && c.Geral().VersaoDF() == ve310 &&
         c.Geral().FormaEmissao() == dfe::teNormal;
}

}  // namespace

// --- TNFeInutilizacao -------------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TRUViNFe& owner) : TNFeWebService(owner) {
  TNFeInutilizacao::Clear();
}

void TNFeInutilizacao::SetJustificativa(const std::string& valor) {
  const std::string texto = rtl::Trim(valor);
  if (texto.empty())
    GerarException(
        "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
  else if (rtl::UTF8Length(texto) < kTamanhoMinimoJustificativa)
    GerarException("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica "
                   "deve ter no minimo 15 caracteres");
  justificativa_ = texto;
}

void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  SetStatus(stNFeInutilizacao);
  SetLayout(LayNfeInutilizacao);
  SetArqEnv("ped-inu");
  SetArqResp("inu");
  verAplic_.clear();
  xMotivo_.clear();
  versao_.clear();
  protocolo_.clear();
  xmlProcInutNFe_.clear();
  cStat_ = 0;
  dhRecbto_ = 0;
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente();
  cUF_ = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeInutilizacao::DefinirURL() {
  if (modelo_ != 55 && modelo_ != 65)
    throw ERUViNFeException("Modelo Inválido: " + rtl::IntToStr(modelo_));
  const dfe::TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
  LerServico(modelo_ == 65 ? "NFCe" : "NFe", ws.UF(), ws.Ambiente());
}

void TNFeInutilizacao::DefinirServicoEAction() {
  if (!Layout400() && Modelo29Antigo(ConfiguracoesNFe(), modelo_)) {
    if (Servico().empty()) SetServico(ObterNamespaceWsdl() + "NfeInutilizacao");
    SetSoapAction(Servico() + "/NfeInutilizacao");
    return;
  }
  DefinirServicoEActionPadrao(Layout400(), "NFeInutilizacao4", "/nfeInutilizacaoNF",
                              "NfeInutilizacao2");
}

void TNFeInutilizacao::DefinirDadosMsg() {
  TinutNFe pedido;
  pedido.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  pedido.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  pedido.ano = ano_;
  pedido.CNPJ = cnpj_;
  pedido.modelo = modelo_;
  pedido.serie = serie_;
  pedido.nNFIni = numeroInicial_;
  pedido.nNFFin = numeroFinal_;
  pedido.xJust = justificativa_;
  pedido.Versao = VersaoServico();
  // Raises, before anything is signed, for a field that does not fit its place in the Id.
  const std::string xml = pedido.GerarXML();
  id_ = pedido.ID;
  AssinarDadosMsg(xml, "inutNFe", "infInut",
                  "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
}

bool TNFeInutilizacao::TratarResposta() {
  ExtrairRetorno({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
  TRetInutNFe retorno;
  retorno.XmlRetorno = RetWS();
  if (!retorno.LerXml()) FalharLeitura("inutilização", retorno.MsgErro);
  versao_ = retorno.versao;
  tpAmb_ = retorno.tpAmb;
  verAplic_ = retorno.verAplic;
  cStat_ = retorno.cStat;
  xMotivo_ = retorno.xMotivo;
  cUF_ = retorno.cUF;
  dhRecbto_ = retorno.dhRecbto;
  protocolo_ = retorno.nProt;
  SetMsg(xMotivo_);

  // 563: the same range was voided before; its processed document is kept all the same.
  if (cStat_ == 102 || cStat_ == 563) {
    xmlProcInutNFe_ = std::string(kDeclaracaoUTF8) + "<ProcInutNFe versao=\"" + VersaoServico() +
                      "\" " + kAtributoNamespaceNFe + ">" + SemDeclaracao(DadosMsg()) +
                      SemDeclaracao(RetWS()) + "</ProcInutNFe>";
    TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(arquivos.GetPathInu(
        arquivos.SepararPorCNPJ() ? cnpj_ : "", "", modelo_ == 65 ? "NFCe" : "NFe"));
    const std::string nome = GerarPrefixoArquivo() + "-procInutNFe.xml";
    nomeArquivo_ = pasta + nome;
    if (arquivos.Salvar()) RUViNFe().Gravar(nome, xmlProcInutNFe_, pasta);
  }
  return cStat_ == 102;
}

std::string TNFeInutilizacao::MontarMensagemLog() {
  return Linhas({"Versão Layout: " + versao_ + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_) + " ",
                 "Versão Aplicativo: " + verAplic_ + " ",
                 "Status Código: " + rtl::IntToStr(cStat_) + " ",
                 "Status Descrição: " + xMotivo_ + " ", "UF: " + dfe::ObterUFPorCodigo(cUF_) + " ",
                 "Recebimento: " + DataHoraLog(dhRecbto_) + " "});
}

std::string TNFeInutilizacao::GerarPrefixoArquivo() {
  return NomeSeguro(rtl::Trim(dfe::ChaveSemPrefixo(id_)));
}

// --- TNFeConsultaCadastro ---------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TRUViNFe& owner) : TNFeWebService(owner) {
  TNFeConsultaCadastro::Clear();
}

TNFeConsultaCadastro::~TNFeConsultaCadastro() = default;

void TNFeConsultaCadastro::SetIE(const std::string& v) {
  ie_ = v;
  if (v.empty()) return;
  cnpj_.clear();
  cpf_.clear();
}

void TNFeConsultaCadastro::SetCNPJ(const std::string& v) {
  cnpj_ = v;
  if (v.empty()) return;
  ie_.clear();
  cpf_.clear();
}

void TNFeConsultaCadastro::SetCPF(const std::string& v) {
  cpf_ = v;
  if (v.empty()) return;
  ie_.clear();
  cnpj_.clear();
}

void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  SetStatus(stNFeCadastro);
  SetLayout(LayNfeCadastro);
  SetArqEnv("ped-cad");
  SetArqResp("cad");
  verAplic_.clear();
  xMotivo_.clear();
  versao_.clear();
  cStat_ = 0;
  dhCons_ = 0;
  cUF_ = ConfiguracoesNFe().WebServices().UFCodigo();
  retConsCad_ = std::make_unique<TRetConsCad>();
}

bool TNFeConsultaCadastro::MatoGrosso400() const {
  return Layout400() && rtl::SameText(rtl::Trim(uf_), "MT");
}

void TNFeConsultaCadastro::PrepararServico() {
  TNFeWebService::PrepararServico();
  oldBodyElement_ = BodyElement();
  // Mato Grosso names the body element after the operation and wraps the request itself.
  if (MatoGrosso400()) SetBodyElement("consultaCadastro");
}

void TNFeConsultaCadastro::EncerrarServico() {
  TNFeWebService::EncerrarServico();
  SetBodyElement(oldBodyElement_);
}

void TNFeConsultaCadastro::DefinirURL() {
  const dfe::TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
  if (rtl::Trim(uf_).empty()) uf_ = ws.UF();
  LerServico(RUViNFe().GetNomeModeloDFe(), rtl::UpperCase(rtl::Trim(uf_)), ws.Ambiente());
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  DefinirServicoEActionPadrao(Layout400(), "CadConsultaCadastro4", "/consultaCadastro",
                              "CadConsultaCadastro2");
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  TConsCad consulta;
  consulta.UF = rtl::UpperCase(rtl::Trim(uf_));
  consulta.IE = ie_;
  consulta.CNPJ = cnpj_;
  consulta.CPF = cpf_;
  consulta.Versao = VersaoServico();
  std::string dados = consulta.GerarXML();
  if (MatoGrosso400()) dados = "<nfeDadosMsg>" + dados + "</nfeDadosMsg>";
  SetDadosMsg(dados);
}

std::string TNFeConsultaCadastro::MontarCUF() {
  return "<cUF>" + rtl::IntToStr(dfe::BuscarCodigoUF(rtl::UpperCase(rtl::Trim(uf_)))) + "</cUF>";
}

bool TNFeConsultaCadastro::TratarResposta() {
  ExtrairRetorno({"consultaCadastroResult", "consultaCadastro2Result", "nfeResultMsg",
                  "consultaCadastro4Result"});
  retConsCad_->XmlRetorno = RetWS();
  if (!retConsCad_->LerXML()) FalharLeitura("consulta de cadastro", retConsCad_->MsgErro);
  const TRetConsCad& r = *retConsCad_;
  versao_ = r.versao;
  verAplic_ = r.verAplic;
  cStat_ = r.cStat;
  xMotivo_ = r.xMotivo;
  dhCons_ = r.dhCons;
  cUF_ = r.cUF;
  SetMsg(xMotivo_);
  return cStat_ == 111 || cStat_ == 112;
}

std::string TNFeConsultaCadastro::MontarMensagemLog() {
  return Linhas({"Versão Layout: " + versao_ + " ", "Versão Aplicativo: " + verAplic_ + " ",
                 "Status Código: " + rtl::IntToStr(cStat_) + " ",
                 "Status Descrição: " + xMotivo_ + " ", "UF: " + dfe::ObterUFPorCodigo(cUF_) + " ",
                 "Consulta: " + DataHoraLog(dhCons_) + " "});
}

}  // namespace nfe
