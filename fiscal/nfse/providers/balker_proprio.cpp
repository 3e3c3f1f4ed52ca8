#include "fiscal/nfse/providers/balker_proprio.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

TNoXml TNFSeW_Balker::GerarDadosTomador() {
  TNoXml giap = TNFSeW_Giap::GerarDadosTomador();
  TNoXml e = CriarElemento("dadosTomador");
  Campo(*e, tcStr, "#1", "aoConsumidor", 1, 1, 1, Provider().SimNaoToStr(NFSe().Tomador.aoConsumidor));
  e->ImportXml(giap->InnerXml());
  return e;
}

TNoXml TNFSeW_Balker::GerarDetalheServico() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const Tvalorestrib& ibs = n.IBSCBS.valores;
  TNoXml e = CriarElemento("detalheServico");
  Campo(*e, tcDe2, "#1", "cofins", 1, 16, 1, v.ValorCofins);
  Campo(*e, tcDe2, "#1", "csll", 1, 16, 1, v.ValorCsll);
  Campo(*e, tcDe2, "#1", "deducaoMaterial", 1, 16, 1, v.ValorDeducoes);
  Campo(*e, tcDe2, "#1", "descontoIncondicional", 1, 16, 1, v.DescontoIncondicionado);
  Campo(*e, tcDe2, "#1", "inss", 1, 16, 1, v.ValorInss);
  Campo(*e, tcDe2, "#1", "ir", 1, 16, 1, v.ValorIr);
  Campo(*e, tcStr, "#1", "ibsIsento", 1, 1, 1, Provider().SimNaoToStr(ibs.ibsIsento));
  Campo(*e, tcDe2, "#1", "ibs", 1, 16, 1, ibs.ValorIbsMunicipal);
  Campo(*e, tcDe2, "#1", "cbs", 1, 16, 1, ibs.ValorCbs);
  Campo(*e, tcStr, "#1", "issRetido", 1, 1, 1, Provider().SituacaoTributariaToStr(v.IssRetido));
  Anexar(*e, GerarItem());
  CampoComQuebras(*e, "#1", "obs", 1, 4000, 1, n.OutrasInformacoes);
  Campo(*e, tcDe2, "#1", "pisPasep", 1, 15, 1, v.ValorPis);
  return e;
}

TNoXml TNFSeW_Balker::GerarItem() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("item");
  Campo(*e, FormatoAliq, "#1", "aliquota", 1, 16, 1, s.Valores.Aliquota);
  Campo(*e, tcInt, "#1", "codigo", 1, 4, 1, InteiroDosDigitos(s.ItemListaServico));
  Campo(*e, tcInt, "#1", "nbs", 1, 9, 0, InteiroDosDigitos(s.CodigoNBS));
  CampoComQuebras(*e, "#1", "descricao", 1, 4000, 1, s.Discriminacao);
  Campo(*e, tcDe2, "#1", "valor", 1, 16, 1, s.Valores.ValorServicos);
  return e;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderBalker::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Balker>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

void TRUViNFSeProviderBalker::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r, const std::string&,
                                                  const std::string&) {
  giap::LerMensagens(raiz, r, true);
}

std::string TRUViNFSeProviderBalker::SimNaoToStr(TnfseSimNao t) {
  return t == snSim ? "S" : t == snNao ? "N" : "";
}
TnfseSimNao TRUViNFSeProviderBalker::StrToSimNao(bool& ok, const std::string& s) {
  ok = rtl::SameText(s, "S") || rtl::SameText(s, "N");
  return rtl::SameText(s, "N") ? snNao : snSim;
}
std::string TRUViNFSeProviderBalker::SimNaoDescricao(TnfseSimNao t) {
  return t == snSim ? "Sim" : "Não";
}
std::string TRUViNFSeProviderBalker::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return t == stRetencao ? "S" : t == stNormal ? "N" : "";
}
TnfseSituacaoTributaria TRUViNFSeProviderBalker::StrToSituacaoTributaria(bool& ok,
                                                                         const std::string& s) {
  ok = rtl::SameText(s, "S") || rtl::SameText(s, "N");
  return rtl::SameText(s, "S") ? stRetencao : stNormal;
}
std::string TRUViNFSeProviderBalker::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  return t == stRetencao ? "S - Sim" : t == stNormal ? "N - Não" : "";
}

}  // namespace nfse
