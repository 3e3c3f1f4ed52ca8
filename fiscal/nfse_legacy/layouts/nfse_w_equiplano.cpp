#include "fiscal/nfse_legacy/layouts/nfse_w_equiplano.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

// The rates: a percentage with two decimals ("5.00", "0.65").
constexpr int kTamanhoAliquota = 6;

}  // namespace

std::string TNFSeW_Equiplano::ObterNomeArquivo() {
  return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml";
}

std::pair<int, int> TNFSeW_Equiplano::SepararItemSubItem(const std::string& codigo) {
  const std::string digitos = rtl::OnlyNumber(codigo);
  int64_t n = 0;
  if (digitos.empty() || !rtl::TryStrToInt64(digitos, n) || n < 10)
    throw rtl::EConvertError("Código de serviço sem item e subitem: '" + codigo + "'");
  const std::string t = std::to_string(n);
  if (n < 1000) return {t[0] - '0', std::stoi(t.substr(1, 2))};
  return {std::stoi(t.substr(0, 2)), std::stoi(t.substr(2, 2))};
}

bool TNFSeW_Equiplano::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  MontarAtributo(false);
  TNFSe& n = *NFSe;
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  g.wGrupo("rps");
  GerarIdentificacaoRPS();
  GerarTomador();
  GerarListaServicos();
  GerarValoresRetencoes();
  g.wGrupo("/rps");
  return ConcluirGeracao();
}

void TNFSeW_Equiplano::GerarIdentificacaoRPS() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wCampo(tcInt, "", "nrRps", 1, 15, 1, rtl::OnlyNumber(n.IdentificacaoRps.Numero), "Numero do RPS");
  g.wCampo(tcStr, "", "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
  g.wCampo(tcDatHor, "", "dtEmissaoRps", 19, 19, 1, n.DataEmissao, "Data de emissão");
  g.wCampo(tcStr, "", "stRps", 1, 1, 1, "1");
  g.wCampo(tcStr, "", "tpTributacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  g.wCampo(tcStr, "", "isIssRetido", 1, 1, 1, SituacaoTributariaToStr(n.Servico.Valores.IssRetido, proNenhum));
}

void TNFSeW_Equiplano::GerarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() || t.RazaoSocial.empty()) return;
  dfe::TGerador& g = Gerador();
  const std::string documento = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  const std::string& estrangeiro = t.IdentificacaoTomador.DocTomadorEstrangeiro;
  g.wGrupo("tomador");
  g.wGrupo("documento");
  g.wCampo(tcStr, "", "nrDocumento", 1, 14, 1, documento);
  g.wCampo(tcStr, "", "tpDocumento", 1, 1, 1,
           !rtl::Trim(estrangeiro).empty() ? "3" : documento.size() == 14 ? "2" : "1");
  g.wCampo(tcStr, "", "dsDocumentoEstrangeiro", 0, 20, 1, estrangeiro);
  g.wGrupo("/documento");
  g.wCampo(tcStr, "", "nmTomador", 1, 80, 1, t.RazaoSocial);
  g.wCampo(tcStr, "", "dsEmail", 0, 80, 0, t.Contato.Email);
  g.wCampo(tcStr, "", "nrInscricaoEstadual", 0, 20, 0, t.IdentificacaoTomador.InscricaoEstadual);
  g.wCampo(tcStr, "", "dsEndereco", 0, 40, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "nrEndereco", 0, 10, 1, t.Endereco.Numero);
  g.wCampo(tcStr, "", "dsComplemento", 0, 60, 1, t.Endereco.Complemento);
  g.wCampo(tcStr, "", "nmBairro", 0, 25, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "nrCidadeIbge", 0, 7, 1, t.Endereco.CodigoMunicipio);
  g.wCampo(tcStr, "", "nmUf", 0, 2, 1, t.Endereco.UF);
  g.wCampo(tcStr, "", "nmPais", 1, 40, 1, t.Endereco.xPais);
  g.wCampo(tcStr, "", "nrCep", 0, 15, 1, rtl::OnlyNumber(t.Endereco.CEP));
  g.wCampo(tcStr, "", "nrTelefone", 0, 20, 1, t.Contato.Telefone);
  g.wGrupo("/tomador");
}

void TNFSeW_Equiplano::GerarListaServicos() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  const TValores& v = s.Valores;
  const auto servico = [&](std::pair<int, int> codigo, rtl::Currency valor, double aliquota,
                           rtl::Currency base, rtl::Currency iss, const std::string& texto) {
    g.wGrupo("servico");
    g.wCampo(tcStr, "", "nrServicoItem", 1, 2, 1, std::to_string(codigo.first));
    g.wCampo(tcStr, "", "nrServicoSubItem", 1, 2, 1, std::to_string(codigo.second));
    g.wCampo(tcDe2, "", "vlServico", 1, 15, 1, valor);
    g.wCampo(tcDe2, "", "vlAliquota", 1, kTamanhoAliquota, 1, aliquota);
    if (v.ValorDeducoes > rtl::Currency()) {
      g.wGrupo("deducao");
      g.wCampo(tcDe2, "", "vlDeducao", 1, 15, 1, v.ValorDeducoes);
      g.wCampo(tcStr, "", "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao);
      g.wGrupo("/deducao");
    }
    g.wCampo(tcDe2, "", "vlBaseCalculo", 1, 15, 1, base);
    g.wCampo(tcDe2, "", "vlIssServico", 1, 15, 1, iss);
    g.wCampo(tcStr, "", "dsDiscriminacaoServico", 1, 1024, 1, texto);
    g.wGrupo("/servico");
  };
  const std::pair<int, int> codigoNota = SepararItemSubItem(s.ItemListaServico);
  g.wGrupo("listaServicos");
  if (s.ItemServico.Count() < 2) {
    servico(codigoNota, v.ValorServicos, v.Aliquota, v.BaseCalculo, v.ValorIss, s.Discriminacao);
  } else {
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
      const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
      servico(SepararItemSubItem(item.CodServ.empty() ? s.ItemListaServico : item.CodServ),
              item.ValorUnitario, item.Aliquota, item.BaseCalculo, item.ValorIss,
              item.Discriminacao);
    }
  }
  g.wGrupo("/listaServicos");
}

void TNFSeW_Equiplano::GerarValoresRetencoes() {
  dfe::TGerador& g = Gerador();
  const TValores& v = NFSe->Servico.Valores;
  g.wCampo(tcDe2, "", "vlTotalRps", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "", "vlLiquidoRps", 1, 15, 1, v.ValorLiquidoNfse);
  g.wGrupo("retencoes");
  g.wCampo(tcDe2, "", "vlCofins", 1, 15, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "vlCsll", 1, 15, 1, v.ValorCsll);
  g.wCampo(tcDe2, "", "vlInss", 1, 15, 1, v.ValorInss);
  g.wCampo(tcDe2, "", "vlIrrf", 1, 15, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "vlPis", 1, 15, 1, v.ValorPis);
  g.wCampo(tcDe2, "", "vlIss", 1, 15, 1, v.ValorIssRetido);
  g.wCampo(tcDe2, "", "vlAliquotaCofins", 1, kTamanhoAliquota, 1, v.AliquotaCofins);
  g.wCampo(tcDe2, "", "vlAliquotaCsll", 1, kTamanhoAliquota, 1, v.AliquotaCsll);
  g.wCampo(tcDe2, "", "vlAliquotaInss", 1, kTamanhoAliquota, 1, v.AliquotaInss);
  g.wCampo(tcDe2, "", "vlAliquotaIrrf", 1, kTamanhoAliquota, 1, v.AliquotaIr);
  g.wCampo(tcDe2, "", "vlAliquotaPis", 1, kTamanhoAliquota, 1, v.AliquotaPis);
  g.wGrupo("/retencoes");
}

}  // namespace nfse_legacy
