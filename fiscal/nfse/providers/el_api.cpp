#include "fiscal/nfse/providers/el_api.h"

#include <cstdio>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// The events after whose acceptance the note is cancelled (an analysis request is not one).
bool EventoCancelaNota(TtpEvento t) {
  return t == teCancelamento || t == teCancelamentoSubstituicao ||
         t == teCancelamentoDeferido || t == teCancelamentoPorOficio;
}

}  // namespace

std::string TRUViNFSeXWebserviceELAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  std::string t = ExtrairBody(aXML);
  if (t.find("%PDF-") != std::string::npos) return t;
  t = dfe::NormalizarQuebrasLinha(t);
  t = DecodificarEntidadesXml(rtl::IsValidUTF8(t) ? t : rtl::Cp1252ToUtf8(t));
  t = RemoverDeclaracaoXML(dfe::RemoverEspacosEntreTags(t));
  t = dfe::RemoverPrefixosPadrao(t);
  const std::size_t abre = t.find('<');
  const bool xml = abre != std::string::npos && t.find('>', abre) != std::string::npos;
  if (EhJson(t) || xml) return t;
  return ErroNaoJson(t);
}

void TRUViNFSeProviderELAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  ConfigGeral().Autenticacao.RequerChaveAcesso = true;
  ConfigMsgDados().EnviarEvento.InfElemento = "infEvento";
  ConfigMsgDados().EnviarEvento.DocElemento = "evento";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderELAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ELAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderELAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ELAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderELAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string chave = Owner().Configuracoes().Geral().Emitente().WSChaveAcesso;
  return std::make_unique<TRUViNFSeXWebserviceELAPIPropria>(
      Owner(), metodo, URLObrigatoria(metodo) + Path() + "?token=" + CodificarParteUrl(chave),
      Method(), "application/json");
}

void TRUViNFSeProviderELAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  TpedRegEvento& e = r.InfEvento.pedRegEvento;
  if (e.chNFSe.empty()) Erro(r, "X004", "Nenhum Evento adicionado ao componente");
  if (r.Erros.Count() > 0) return;
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const std::string autor = rtl::OnlyAlphaNum(conf.Geral().Emitente().CNPJ);
  const std::string tagAutor = autor.size() > 13 ? "<CNPJAutor>" + autor + "</CNPJAutor>"
                                                 : "<CPFAutor>" + autor + "</CPFAutor>";
  const std::string codigo = tpEventoToStr(e.tpEvento);
  e.ID = e.chNFSe + rtl::OnlyNumber(codigo);
  e.nPedRegEvento = 1;
  const std::string n = "001";
  const std::string motivo = "<cMotivo>" + std::to_string(e.cMotivo) + "</cMotivo><xMotivo>" +
                             EscaparValorXml(e.xMotivo) + "</xMotivo>";
  std::string detalhe;
  switch (e.tpEvento) {
    case teCancelamento:
    case teAnaliseParaCancelamento: detalhe = motivo; break;
    case teCancelamentoSubstituicao: {
      char c[16];
      std::snprintf(c, sizeof c, "%02d", e.cMotivo);
      detalhe = std::string("<cMotivo>") + c + "</cMotivo><xMotivo>" + EscaparValorXml(e.xMotivo) +
                "</xMotivo><chSubstituta>" + EscaparValorXml(e.chSubstituta) + "</chSubstituta>";
      break;
    }
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario: detalhe = "<infRej>" + motivo + "</infRej>"; break;
    default: break;
  }
  const std::string dh =
      rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", e.dhEvento) +
      dfe::FusoHorarioDaUF(conf.WebServices().TimeZoneConf(), conf.WebServices().UF(), e.dhEvento);
  const std::string ns = "xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
                         ConfigWebServices().VersaoAtrib + "\"";
  const std::string id = EscaparValorXml(e.ID) + n;
  const std::string xml =
      "<evento " + ns + "><infEvento Id=\"EVT" + id + "\"><verAplic>" +
      EscaparValorXml(e.verAplic) + "</verAplic><ambGer>1</ambGer><nSeqEvento>001</nSeqEvento>"
      "<dhProc>" + dh + "</dhProc><nDFe>1</nDFe><pedRegEvento " + ns + "><infPedReg Id=\"PRE" +
      id + "\"><tpAmb>" + std::to_string(e.tpAmb) + "</tpAmb><verAplic>" +
      EscaparValorXml(e.verAplic) + "</verAplic><dhEvento>" + dh + "</dhEvento>" + tagAutor +
      "<chNFSe>" + EscaparValorXml(e.chNFSe) + "</chNFSe><nPedRegEvento>" + n +
      "</nPedRegEvento><" + codigo + "><xDesc>" +
      DescricaoEvento(e.tpEvento, ConfigWebServices().VersaoAtrib) + "</xDesc>" + detalhe + "</" +
      codigo + "></infPedReg></pedRegEvento></infEvento></evento>";
  r.ArquivoEnvio = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(xml), "");
  SetChave(rtl::OnlyAlphaNum(e.chNFSe));
  r.PathNome = SalvarArquivoEvento(e.ID + "-pedRegEvento", r.ArquivoEnvio, e.dhEvento);
  SetMethod("POST");
}

void TRUViNFSeProviderELAPIPropria::AssinarEnviarEvento(TNFSeEnviarEventoResponse& r) {
  AssinarMensagem(r, true, "evento", "infEvento", "evento");
}

void TRUViNFSeProviderELAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  rtl::TDateTime d = 0;
  if (rtl::TryISO8601ToDate(j.GetString("dataHoraProcessamento"), d)) r.Data = d;
  if (r.Sucesso && EventoCancelaNota(r.InfEvento.pedRegEvento.tpEvento)) {
    r.SucessoCanc = true;
    r.DescSituacao = "Nota Cancelada";
  }
}

}  // namespace nfse
