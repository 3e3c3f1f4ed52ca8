#include "fiscal/nfse/providers/digifred_api.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_DigifredAPIPropria::GerarXml() {
  DefinirOpcoes();
  NrOcorrtpAmb = -1;
  IDNFSeVazio = true;
  IDDPSVazio = true;
  CarregarTabServicos();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(GerarGrupoNFSe());
  return true;
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceDigifredAPIPropria::Operacao(const std::string& operacao,
                                                             const std::string& aMSG) {
  SetMsgOrig(aMSG);
  // A document's own declaration cannot stand inside the parameter's text.
  const std::string msg = api::SemDeclaracoes(aMSG);
  return Executar(operacao,
                  "<tns:" + operacao + "><tns:param>" + api::CData(msg) + "</tns:param></tns:" +
                      operacao + ">",
                  TListaTextos{},
                  TListaTextos{"xmlns:tns=\"" + std::string(NFSeNacionalNamespace) + "/wsdl\""});
}

std::string TRUViNFSeXWebserviceDigifredAPIPropria::GerarNFSe(const std::string&,
                                                              const std::string& aMSG) {
  return Operacao("GerarNfse", aMSG);
}

std::string TRUViNFSeXWebserviceDigifredAPIPropria::EnviarEvento(const std::string&,
                                                                 const std::string& aMSG) {
  return Operacao(aMSG.find("e105102") != std::string::npos ? "SubstituirNfse" : "CancelarNfse",
                  aMSG);
}

std::string TRUViNFSeXWebserviceDigifredAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  std::string t = TRUViNFSeXWebserviceSoap11APIPropria::TratarXmlRetornado(aXML);
  if (Nacional()) return t;
  t = DecodificarEntidades(t);
  // The answer's declaration, and then the embedded document's.
  t = RemoverDeclaracaoXML(RemoverDeclaracaoXML(t));
  t = dfe::RemoverEspacosEntreTags(t);
  t = dfe::RemoverCDATA(t);
  return dfe::RemoverPrefixosPadrao(t);
}

// ---- Provider -------------------------------------------------------------------------------

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderDigifredAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_DigifredAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderDigifredAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_DigifredAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDigifredAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  // The national services travel bare to the national API, not in the vendor's envelope.
  const bool nacional = ServicoNacional(metodo) || metodo == tmConsultarNFSePorRps;
  return std::make_unique<TRUViNFSeXWebserviceDigifredAPIPropria>(
      Owner(), metodo, url + Path(), Method(), nacional ? "application/json" : "text/xml");
}

void TRUViNFSeProviderDigifredAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* saida = api::Filho(&raiz, "outputXML");
    if (const dfe::TRUViXmlNode* g = api::Filho(saida, "GerarNfseResposta")) {
      LerMensagensRetorno(g, r, "ListaMensagemRetorno", "MensagemRetorno");
      r.Data = api::DataHora(g, "dhRecebimento");
      r.Protocolo = api::Texto(g, "protocolo");
      r.Situacao = api::Texto(g, "status");
    }
    if (const dfe::TRUViXmlNode* nfse = api::Filho(saida, "NFSe")) {
      TNotasFiscais& notas = Owner().NotasFiscais();
      TNotaFiscal& nota = CarregarNFSeRetornada(notas.Count() > 0 ? &notas.Items(0) : nullptr,
                                                nfse->OuterXml());
      SalvarArquivoNFSe(nota);
    }
    LerRespostaADN(raiz, r);
  });
}

}  // namespace nfse
