// The query of one CT-e by its access key and the voiding of number ranges.
#include <exception>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "platform/rtl/files.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/webservices/cte_mensagens.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "fiscal/cte/webservices/cte_web_services_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

using namespace dfe::ws;
using namespace ws_cte;

// --- Query by key ---------------------------------------------------------------------------

TCTeConsulta::TCTeConsulta(TRUViCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), conhecimentos_(conhecimentos) {
  Clear();
}

TCTeConsulta::~TCTeConsulta() = default;

void TCTeConsulta::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeConsulta, LayCTeConsulta, "ped-sit", "sit");
  verAplic.clear();
  XMotivo.clear();
  Protocolo.clear();
  versao.clear();
  RetCTeDFe.clear();
  cStat = 0;
  DhRecbto = 0;
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  protCTe = TProcCTe();
  retCancCTe = TRetCancCTe();
  procEventoCTe_ = std::make_unique<TRetEventoCTeCollection>();
}

void TCTeConsulta::SetCTeChave(const std::string& valor) {
  if (valor == chave_) return;
  const std::string digitos = dfe::ChaveSemPrefixo(valor);
  if (!dfe::ChaveAcessoValida(digitos))
    throw ERUViCTeException("Chave \"" + valor + "\" inválida.");
  chave_ = digitos;
}

void TCTeConsulta::DefinirURL() {
  CabecalhoPorVersao();
  bool ok = false;
  const TModeloCTe modelo = StrToModeloCTe(ok, chave_.size() >= 22 ? chave_.substr(20, 2) : "");
  cUF = chave_.size() >= 2 ? rtl::StrToIntDef(chave_.substr(0, 2), 0) : 0;
  TpAmb = conhecimentos_.Count() > 0 ? conhecimentos_.Items(0).CTe().ide.tpAmb
                                     : ConfiguracoesCTe().WebServices().Ambiente();
  Localizar(ModeloCTeToStr(modelo), Local(cUF), VersaoCTeToDbl(ConfiguracoesCTe().Geral().VersaoDF()),
            TpAmb);
}

void TCTeConsulta::DefinirServicoEAction() {
  DefinirServico(Layout400() ? "CTeConsultaV4" : "CteConsulta", "cteConsultaCT");
}

void TCTeConsulta::DefinirDadosMsg() {
  TConsSitCTe pedido;
  pedido.tpAmb = TpAmb;
  pedido.chCTe = chave_;
  pedido.Versao = VersaoServico();
  SetDadosMsg(pedido.GerarXML());
}

std::string TCTeConsulta::MontarCUF() { return "<cUF>" + rtl::IntToStr(cUF) + "</cUF>"; }

std::string TCTeConsulta::GerarPrefixoArquivo() { return NomeSeguro(rtl::Trim(chave_)); }

bool TCTeConsulta::TratarResposta() {
  ExtrairRetorno({"cteConsultaCTResult"});
  TRetConsSitCTe r(VersaoServico());
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) throw dfe::ERUViDFeException("Resposta da consulta ilegível: " + r.Erro());
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  XMotivo = r.xMotivo;
  cUF = r.cUF;
  DhRecbto = r.dhRecbto;
  SetMsg(XMotivo);
  bool protocoloTomado = false;
  if (r.retCancCTe.cStat > 0) {
    retCancCTe = r.retCancCTe;
    protocoloTomado = true;
    Protocolo = r.retCancCTe.nProt;
    DhRecbto = r.retCancCTe.dhRecbto;
  }
  protCTe.tpAmb = r.protCTe.tpAmb;
  protCTe.verAplic = r.protCTe.verAplic;
  protCTe.chCTe = r.protCTe.chDFe;
  protCTe.dhRecbto = r.protCTe.dhRecbto;
  protCTe.nProt = r.protCTe.nProt;
  protCTe.digVal = r.protCTe.digVal;
  protCTe.cStat = r.protCTe.cStat;
  protCTe.xMotivo = r.protCTe.xMotivo;
  protCTe.Id = r.protCTe.Id;
  if (chave_.empty()) {
    chave_ = NomeSeguro(protCTe.chCTe);
    DhRecbto = protCTe.dhRecbto;
  }
  if (r.procEventoCTe() != nullptr && r.procEventoCTe()->Count() > 0) {
    procEventoCTe_ = std::make_unique<TRetEventoCTeCollection>();
    for (int i = 0; i < r.procEventoCTe()->Count(); ++i) {
      const TRetEventoCTe& origem = r.procEventoCTe()->Items(i).RetEventoCTe;
      procEventoCTe_->New().RetEventoCTe = origem;
      for (int j = 0; j < origem.retEvento.Count(); ++j) {
        const TRetInfEvento& ret = origem.retEvento.Items(j).RetInfEvento;
        if (ret.tpEvento != dfe::teCancelamento) continue;
        protocoloTomado = true;
        Protocolo = ret.nProt;
        DhRecbto = ret.dhRegEvento;
        SetMsg(ret.xMotivo);
      }
    }
  }
  if (!protocoloTomado && !protCTe.nProt.empty()) {
    Protocolo = protCTe.nProt;
    DhRecbto = protCTe.dhRecbto;
    SetMsg(protCTe.xMotivo);
  }
  const bool achado = TRUViCTe::cStatProcessado(cStat) || TRUViCTe::cStatCancelado(cStat);
  if (!achado) return false;

  const bool temEventos = !ConteudoElemento(RetWS(), "procEventoCTe").empty();
  if (conhecimentos_.Count() > 0) {
    Conhecimento* c = ConhecimentoDaChave(conhecimentos_, chave_);
    if (c != nullptr) {
      bool atualizar = !r.XMLprotCTe.empty() && !TRUViCTe::cStatCancelado(protCTe.cStat);
      if (cUF == 51 && cStat == 101) atualizar = true;
      if (ConfiguracoesCTe().Geral().ValidarDigest() && !protCTe.digVal.empty() &&
          !c->CTe().signature.DigestValue.empty() &&
          rtl::UpperCase(protCTe.digVal) != rtl::UpperCase(c->CTe().signature.DigestValue))
        throw ERUViCTeException("DigestValue do documento " + c->NumID() + " não confere.");
      c->CTe().procCTe.cStat = protCTe.cStat;
      if (atualizar) {
        TProtocolo p;
        p.Id = protCTe.Id;
        p.tpAmb = TpAmb;
        p.verAplic = verAplic;
        p.chCTe = r.chCTe.empty() ? protCTe.chCTe : r.chCTe;
        p.dhRecbto = DhRecbto;
        p.nProt = Protocolo;
        p.digVal = protCTe.digVal;
        p.cStat = protCTe.cStat;
        p.xMotivo = protCTe.xMotivo;
        GravarProtocolo(*c, p);
        TProcCTe proc;
        proc.XML_CTe = SemDeclaracao(c->XMLOriginal());
        proc.XML_prot = r.XMLprotCTe;
        proc.Versao = VersaoServico();
        if (proc.GerarXML()) c->SetXMLOriginal(proc.Gerador().ArquivoFormatoXML());
        RetCTeDFe.clear();
        if (temEventos) {
          const size_t de = RetWS().find("<procEventoCTe");
          const size_t ate = RetWS().find("</retConsSitCTe", de);
          const std::string eventos =
              RetWS().substr(de, ate == std::string::npos ? std::string::npos : ate - de);
          RetCTeDFe = "<CTeDFe><procCTe versao=\"" + versao + "\">" +
                      ConteudoElemento(c->XMLOriginal(), "cteProc") + "</procCTe><procEventoCTe versao=\"" +
                      versao + "\">" + eventos + "</procEventoCTe></CTeDFe>";
        }
        const TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
        if (arquivos.Salvar() && (!arquivos.SalvarApenasCTeProcessados() || c->Processado())) {
          const rtl::TDateTime data = arquivos.EmissaoPathCTe() ? c->CTe().ide.dhEmi : rtl::Now();
          const std::string pasta = rtl::IncludeTrailingPathDelimiter(
              const_cast<TArquivosConfCTe&>(arquivos).GetPathCTe(data, c->CTe().emit.CNPJ,
                                                                 c->CTe().emit.IE));
          if (!RetCTeDFe.empty()) RUViCTe().Gravar(chave_ + "-CTeDFe.xml", RetCTeDFe, pasta);
          SalvarConhecimento(RUViCTe(), *c);
        }
      }
      if (ExtrairEventos) SalvarEventos();
    }
  } else if (ExtrairEventos && ConfiguracoesCTe().Arquivos().SalvarEvento() && temEventos) {
    SalvarEventos();
  }
  return true;
}

void TCTeConsulta::SalvarEventos() {
  TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
  const bool v4 = rtl::StrToFloatDef(versao, 0, rtl::TFormatSettings::Invariant()) >= 4.0;
  for (int i = 0; i < procEventoCTe_->Count(); ++i) {
    TRetEventoCTe& evento = procEventoCTe_->Items(i).RetEventoCTe;
    const std::string& origem = evento.XML;
    std::string xml = "<procEventoCTe versao=\"" + versao + "\" xmlns=\"" + kNamespaceCTe + "\">" +
                      ConteudoElemento(origem, "procEventoCTe") + "</procEventoCTe>";
    std::string nome;
    const size_t id = xml.find("Id=");
    if (id == std::string::npos)
      nome = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
    else
      nome = NomeSeguro(xml.substr(id + 6, v4 ? 53 : 52));
    bool ok = false;
    const dfe::RODAdUzodOrurov tipo = StrToTpEventoCTe(ok, ConteudoElemento(xml, "tpEvento"));
    const std::string dh = ConteudoElemento(xml, "dhEvento");
    rtl::TDateTime data = 0;
    if (dh.size() >= 10)
      data = rtl::EncodeDate(rtl::StrToIntDef(dh.substr(0, 4), 1900), rtl::StrToIntDef(dh.substr(5, 2), 1),
                             rtl::StrToIntDef(dh.substr(8, 2), 1));
    std::string documento = ConteudoElemento(xml, "CNPJ");
    if (documento.empty()) documento = ConteudoElemento(xml, "CPF");
    const std::string pasta =
        rtl::IncludeTrailingPathDelimiter(arquivos.GetPathEvento(tipo, NomeSeguro(documento), "", data));
    xml = rtl::StringReplace(xml, "ds:", "", rtl::rfReplaceAll);
    evento.XML = xml;
    if (arquivos.SalvarEvento() && !xml.empty())
      RUViCTe().Gravar(nome + "-procEventoCTe.xml", xml, pasta);
  }
}

std::string TCTeConsulta::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + chave_ + " \r\nAmbiente: " +
         dfe::TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " + verAplic +
         " \r\nStatus Código: " + rtl::IntToStr(cStat) + " \r\nStatus Descrição: " + XMotivo +
         " \r\nUF: " + dfe::ObterUFPorCodigo(cUF) + " \r\nChave Acesso: " + chave_ +
         " \r\nRecebimento: " + DataHoraLog(DhRecbto) + " \r\nProtocolo: " + Protocolo +
         " \r\nDigest Value: " + protCTe.digVal + " \r\n";
}

// --- Voiding --------------------------------------------------------------------------------

TCTeInutilizacao::TCTeInutilizacao(TRUViCTe& owner) : TCTeWebService(owner) { Clear(); }

void TCTeInutilizacao::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeInutilizacao, LayCTeInutilizacao, "ped-inu", "inu");
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  XML_procInutCTe.clear();
  cStat = 0;
  dhRecbto = 0;
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

void TCTeInutilizacao::SetJustificativa(const std::string& valor) {
  const std::string texto = rtl::Trim(valor);
  if (texto.empty())
    RUViCTe().GerarException(
        "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico");
  else if (rtl::UTF8Length(texto) < 15)
    RUViCTe().GerarException(
        "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no "
        "minimo 15 caracteres");
  else
    justificativa_ = texto;
}

std::string TCTeInutilizacao::PastaInutilizacao() {
  TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
  return arquivos.GetPathInu(rtl::Now(), arquivos.SepararPorCNPJ() ? CNPJ : "", "");
}

void TCTeInutilizacao::DefinirURL() {
  CabecalhoPorVersao();
  bool ok = false;
  const TModeloCTe modelo = StrToModeloCTe(ok, rtl::IntToStr(Modelo));
  if (!ok) throw ERUViCTeException("Modelo Inválido: " + rtl::IntToStr(Modelo));
  Localizar(ModeloCTeToStr(modelo), ConfiguracoesCTe().WebServices().UF(),
            VersaoCTeToDbl(ConfiguracoesCTe().Geral().VersaoDF()),
            ConfiguracoesCTe().WebServices().Ambiente());
}

void TCTeInutilizacao::DefinirServicoEAction() { DefinirServico("CteInutilizacao", "cteInutilizacaoCT"); }

void TCTeInutilizacao::DefinirDadosMsg() {
  if (Layout400())
    throw ERUViCTeException("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  TinutCTe pedido;
  pedido.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  pedido.cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  pedido.ano = Ano;
  pedido.CNPJ = CNPJ;
  pedido.modelo = Modelo;
  pedido.serie = Serie;
  pedido.nCTIni = NumeroInicial;
  pedido.nCTFin = NumeroFinal;
  pedido.xJust = justificativa_;
  pedido.Versao = VersaoServico();
  pedido.FormatoAlerta = ConfiguracoesCTe().Geral().FormatoAlerta();
  pedido.GerarXML();
  AssinarDadosMsg(pedido.XML, "inutCTe", "infInut", "Falha ao assinar Inutilização de numeração.");
  ID = pedido.ID;
}

bool TCTeInutilizacao::TratarResposta() {
  ExtrairRetorno({"cteInutilizacaoCTResult"});
  TRetInutCTe r;
  r.XmlRetorno = DecodificarRetorno(RetWS());
  if (!r.LerXml()) throw dfe::ERUViDFeException("Resposta da inutilização ilegível: " + r.MsgErro);
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhRecbto = r.dhRecbto;
  Protocolo = r.nProt;
  SetMsg(xMotivo);
  if (cStat == 102 || cStat == 682) {
    XML_procInutCTe = std::string(kDeclaracaoUTF8) + "<ProcInutCTe versao=\"" + VersaoServico() +
                      "\" xmlns=\"" + kNamespaceCTe + "\">" + SemDeclaracao(DadosMsg()) + RetWS() +
                      "</ProcInutCTe>";
    const std::string prefixo = NomeSeguro(rtl::Trim(dfe::ChaveSemPrefixo(ID)));
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(PastaInutilizacao());
    NomeArquivo = pasta + prefixo + "-procInutCTe.xml";
    if (ConfiguracoesCTe().Arquivos().Salvar())
      RUViCTe().Gravar(prefixo + "-procInutCTe.xml", XML_procInutCTe, pasta);
  }
  return cStat == 102;
}

std::string TCTeInutilizacao::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + rtl::IntToStr(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + dfe::ObterUFPorCodigo(cUF) +
         " \r\nRecebimento: " + DataHoraLog(dhRecbto) + " \r\n";
}

std::string TCTeInutilizacao::GerarPrefixoArquivo() {
  return NomeSeguro(rtl::Trim(dfe::ChaveSemPrefixo(ID)));
}

}  // namespace cte
