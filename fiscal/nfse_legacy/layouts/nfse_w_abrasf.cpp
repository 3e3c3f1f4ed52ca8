#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy::abrasf {

void GerarCpfCnpj(dfe::TGerador& g, const std::string& id, const std::string& documento) {
  const std::string d = rtl::OnlyNumber(documento);
  g.wGrupo("CpfCnpj");
  if (d.size() > 11)
    g.wCampo(dfe::tcStr, id, "Cnpj", 14, 14, 1, d, "CNPJ(MF)");
  else
    g.wCampo(dfe::tcStr, id, "Cpf", 11, 11, 1, d, "CPF");
  g.wGrupo("/CpfCnpj");
}

void GerarRPSSubstituido(dfe::TGerador& g, const TIdentificacaoRps& rps) {
  if (rps.Numero.empty()) return;
  g.wGrupo("RpsSubstituido");
  g.wCampo(dfe::tcStr, "#10", "Numero", 1, 15, 1, rtl::OnlyNumber(rps.Numero),
           "Numero do RPS Substituido");
  g.wCampo(dfe::tcStr, "#11", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS Substituido");
  g.wCampo(dfe::tcStr, "#12", "Tipo", 1, 1, 1, TipoRPSToStr(rps.Tipo), "Tipo do RPS Substituido");
  g.wGrupo("/RpsSubstituido");
}

void GerarConstrucaoCivil(dfe::TGerador& g, const TDadosConstrucaoCivil& c,
                          const std::string& grupo) {
  g.wGrupo(grupo);
  g.wCampo(dfe::tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
  g.wCampo(dfe::tcStr, "#52", "Art", 1, 15, 1, c.Art, "Arte");
  g.wGrupo("/" + grupo);
}

}  // namespace nfse_legacy::abrasf
