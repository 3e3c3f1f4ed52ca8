#include "fiscal/nfse/providers/citta_api.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/api_propria_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

rtl::TDateTime DataCitta(const std::string& t) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(t, d) ? d : 0;
}

// One item of the array per document, so that the vendor finds each note whole.
std::string LoteCitta(const std::vector<std::string>& itens) {
  rtl::TJson lista = rtl::TJson::Array();
  for (const std::string& i : itens) lista.Add(i);
  rtl::TJson j = rtl::TJson::Object();
  j.Set("LoteXmlGZipB64", lista);
  return j.Dump();
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_CittaAPIPropria::DefinirOpcoes() {
  TNFSeW_PadraoNacional::DefinirOpcoes();
  NrOcorrtpAmb = -1;
  GerarNSRps = false;
}

bool TNFSeW_CittaAPIPropria::GerarXml() {
  DefinirOpcoes();
  CarregarTabServicos();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(GerarGrupoNFSe());
  return true;
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceCittaAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  const std::string r = TRUViNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
  if (r.find("\"code\":404") == std::string::npos) return r;
  std::string texto;
  const std::size_t m = r.find("\"message\":");
  if (m != std::string::npos) {
    const std::size_t aspas = r.find('"', m + 10);
    if (aspas != std::string::npos) {
      const std::size_t fim = r.find("\",\"", aspas + 1);
      texto = r.substr(aspas + 1, fim == std::string::npos ? std::string::npos : fim - aspas - 1);
      if (fim == std::string::npos && !texto.empty() && texto.back() == '}') texto.pop_back();
      if (fim == std::string::npos && !texto.empty() && texto.back() == '"') texto.pop_back();
    }
  }
  return ErroNaoJson(texto);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderCittaAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = false;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.EnviarEvento = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.DocElemento = "NFSe";
  m.XmlRps.InfElemento = "infNFSe";
  m.EnviarEvento.DocElemento = "evento";
  m.EnviarEvento.InfElemento = "infEvento";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderCittaAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_CittaAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderCittaAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_CittaAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCittaAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  return std::make_unique<TRUViNFSeXWebserviceCittaAPIPropria>(Owner(), metodo, url + Path(),
                                                               Method(), "application/json");
}

void TRUViNFSeProviderCittaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  PrepararLoteCompactado(r, kMaximoDps);
  // The lot goes to the service address itself, whatever a query left in the path.
  SetPath("");
  SetMethod("POST");
}

std::string TRUViNFSeProviderCittaAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                             TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  std::vector<std::string> itens;
  if (metodo == tmEnviarEvento) {
    itens.push_back(CompactarDocumento(SubstituirQuebraDeLinha(msg, "")));
    SetPath("/eventos");
  } else {
    for (const std::string& linha : rtl::SplitString(msg, "\n"))
      if (!rtl::Trim(linha).empty()) itens.push_back(rtl::Trim(linha));
    SetPath("");
  }
  SetMethod("POST");
  return LoteCitta(itens);
}

void TRUViNFSeProviderCittaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataCitta(j.GetString("DataHoraProcessamento"));
    const rtl::TJson lote = j["Lote"];
    for (int i = 0; i < lote.Count(); ++i) {
      const rtl::TJson item = lote[static_cast<std::size_t>(i)];
      LerMensagensRetornoJson(item, r, "Erros");
      r.Sucesso = r.Erros.Count() == 0;
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.idNota = item.GetString("id");
      resumo.Link = item.GetString("ChaveAcesso");
      const std::string t = item.GetString("xmlGZipB64");
      if (t.empty()) continue;
      try {
        const std::string documento = DecodificarDocumento(t);
        if (documento.empty()) {
          api::Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
          continue;
        }
        resumo.XmlRetorno = documento;
        TNotaFiscal& nota = CarregarNotaRetornada(documento);
        r.NumeroNota = nota.NFSe().infNFSe.nNFSe;
        r.Data = nota.NFSe().infNFSe.dhProc;
        r.ArquivoRetorno = documento;
        r.NomeArq = nota.NomeArq;
      } catch (const rtl::Exception& e) {
        api::Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  } catch (const rtl::Exception& e) {
    api::Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderCittaAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return api::Erro(r, "X126", "Chave da DPS não informada.");
  SetPath("/" + CodificarParteUrl(r.NumeroRps));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderCittaAPIPropria::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  r.Link = j.GetString("url");
  r.Situacao = j.GetString("status");
}

void TRUViNFSeProviderCittaAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  api::TFormaEvento forma{"1.00", "", 23, 13, false, true, false, false};
  if (!api::GerarEventoNacional(*this, Owner(), r, forma)) return;
  SetPath("/eventos");
  SetMethod("POST");
}

void TRUViNFSeProviderCittaAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataCitta(j.GetString("DataHoraProcessamento"));
    const rtl::TJson lote = j["Lote"];
    for (int i = 0; i < lote.Count(); ++i) {
      LerMensagensRetornoJson(lote[static_cast<std::size_t>(i)], r, "Erros");
      r.Sucesso = r.Erros.Count() == 0;
      r.SucessoCanc = r.Sucesso && r.InfEvento.pedRegEvento.tpEvento == teCancelamento;
    }
  } catch (const rtl::Exception& e) {
    api::Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
