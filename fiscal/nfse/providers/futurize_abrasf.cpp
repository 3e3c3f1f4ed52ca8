#include "fiscal/nfse/providers/futurize_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

TNoXml TNFSeW_Futurize202::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, 1,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, dfe::tcStr, "#21", "ResponsavelRetencao", 1, 1, 0,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 9, 0, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, dfe::tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Código do País");
  Campo(*e, dfe::tcInt, "#35", "ExigibilidadeISS", 1, 1, 1,
        rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, dfe::tcInt, "#36", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
        "Código do Município de Incidência do ISSQN");
  Campo(*e, dfe::tcStr, "#37", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso,
        "Número do Processo");
  Campo(*e, dfe::tcStr, "#29", "cTribNac", 6, 6, 1, s.ItemListaServico,
        "Código de Tributação Nacional");
  Campo(*e, dfe::tcStr, "#32", "cNBS", 1, 9, 1, s.CodigoNBS, "Código NBS");
  return e;
}

void TNFSeR_Futurize202::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASF2Familia::LerServico(no);
  TDadosServico& s = NFSe().Servico;
  if (abrasf::Filho(no, "CTribNac") != nullptr) {
    s.ItemListaServico = NormatizarItemListaServico(abrasf::Texto(no, "CTribNac"));
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  }
  if (abrasf::Filho(no, "cNBS") != nullptr) s.CodigoNBS = abrasf::Texto(no, "cNBS");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderFuturize202::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Futurize202>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderFuturize202::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Futurize202>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

}  // namespace nfse
