#include "fiscal/nfse/providers/simpliss_api.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_SimplISSAPIPropria::DefinirOpcoes() {
  TNFSeW_PadraoNacional::DefinirOpcoes();
  TamMinimo = 5;
}

std::string TRUViNFSeXWebserviceSimplISSAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML);
  if (s.find("%PDF-") != std::string::npos) return s;
  if (!rtl::IsValidUTF8(s)) s = rtl::Cp1252ToUtf8(s);
  s = dfe::NormalizarQuebrasLinha(s);
  s = DecodificarEntidadesRespostas(s);
  s = dfe::RemoverEspacosEntreTags(s);
  s = RemoverDeclaracaoXML(s);
  s = dfe::RemoverPrefixosPadrao(s);
  if (EhJson(s) || (s.find('<') != std::string::npos && s.find('>') != std::string::npos))
    return s;
  return ErroNaoJson(s);
}

void TRUViNFSeProviderSimplISSAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSimplISSAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SimplISSAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSimplISSAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSimplISSAPIPropria>(
      Owner(), metodo, URLObrigatoria(metodo) + Path(), Method(), "application/json");
}

void TRUViNFSeProviderSimplISSAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  const TpedRegEvento& e = r.InfEvento.pedRegEvento;
  if (e.chNFSe.empty()) return Erro(r, "X004", "Nenhum Evento adicionado ao componente");
  TRUViNFSeProviderPadraoNacional::PrepararEnviarEvento(r);
  if (r.Erros.Count() > 0) return;
  if (e.tpEvento == teRejeicaoPrestador || e.tpEvento == teRejeicaoTomador ||
      e.tpEvento == teRejeicaoIntermediario) {
    r.ArquivoEnvio = rtl::StringReplace(r.ArquivoEnvio, "<cMotivo>", "<infRej><cMotivo>", 0);
    r.ArquivoEnvio = rtl::StringReplace(r.ArquivoEnvio, "</xMotivo>", "</xMotivo></infRej>", 0);
    r.PathNome = SalvarArquivoEvento(e.ID + "-pedRegEvento", r.ArquivoEnvio, e.dhEvento);
  }
  SetMethod("POST");
}

void TRUViNFSeProviderSimplISSAPIPropria::TratarRetornoEnviarEvento(
    TNFSeEnviarEventoResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  r.Sucesso = r.Erros.Count() == 0;
  rtl::TDateTime d = 0;
  r.Data = rtl::TryISO8601ToDate(j.GetString("dataHoraProcessamento"), d) ? d : 0;
  const TtpEvento tipo = r.InfEvento.pedRegEvento.tpEvento;
  // Only a cancellation cancels the note: a rejection or a confirmation leaves it standing.
  if (r.Sucesso && (tipo == teCancelamento || tipo == teCancelamentoSubstituicao)) {
    r.SucessoCanc = true;
    r.DescSituacao = "Nota Cancelada";
  }
}

}  // namespace nfse
