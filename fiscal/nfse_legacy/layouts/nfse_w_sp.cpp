#include "fiscal/nfse_legacy/layouts/nfse_w_sp.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;

std::string DigitosSP(const std::string& s) { return rtl::OnlyNumber(s); }

const char* TipoRPSSP(TnfseTipoRPS t) {
  switch (t) {
    case trRPS: return "RPS";
    case trNFConjugada: return "RPS-M";
    case trCupom: return "RPS-C";
    default: return "";
  }
}

const char* RetidoSP(TnfseSituacaoTributaria s) {
  switch (s) {
    case stRetencao: return "true";
    case stNormal: return "false";
    default: return "";
  }
}

}  // namespace

std::string TNFSeW_SP::ObterNomeArquivo() { return DigitosSP(NFSe->InfID.ID) + ".xml"; }

std::string TNFSeW_SP::TextoAliquota(double aliquota, TnfseProvedor provedor) {
  if (!(aliquota > 0)) return "0";
  const long double valor = provedor == proSP ? aliquota / 100.0L : aliquota;
  // The Brazilian comma, whatever the host, turned into the layout's point.
  return rtl::StringReplace(rtl::FormatFloat("0.00##", valor, rtl::TFormatSettings::Brazil()),
                            ",", ".", rtl::rfReplaceAll);
}

bool TNFSeW_SP::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  g.Opcoes().SuprimirDecimais = true;
  MontarAtributo(true);
  NFSe->InfID.ID = NFSe->IdentificacaoRps.Numero;
  GerarCorpo();
  g.gtAjustarRegistros(NFSe->InfID.ID);
  g.Opcoes().SuprimirDecimais = false;
  return g.ListaDeAlertas().Count() == 0;
}

void TNFSeW_SP::GerarCorpo() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  g.SetPrefixo("");
  g.wGrupo("RPS");
  g.wCampo(tcStr, "", "Assinatura", 1, 2000, 1, n.Assinatura);

  g.wGrupo("ChaveRPS");
  g.wCampo(tcStr, "", "InscricaoPrestador", 1, 11, 1, n.Prestador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "SerieRPS", 1, 2, 1, n.IdentificacaoRps.Serie);
  g.wCampo(tcStr, "", "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
  g.wGrupo("/ChaveRPS");

  g.wCampo(tcStr, "", "TipoRPS", 1, 5, 1, TipoRPSSP(n.IdentificacaoRps.Tipo));
  g.wCampo(tcDat, "", "DataEmissao", 1, 10, 1, n.DataEmissao);
  g.wCampo(tcStr, "", "StatusRPS", 1, 1, 1, n.Status == srCancelado ? "C" : "N");
  g.wCampo(tcStr, "", "TributacaoRPS", 1, 1, 1, TributacaoRPSToStr(n.TipoTributacaoRPS));

  g.wCampo(tcDe2, "", "ValorServicos", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "", "ValorDeducoes", 1, 15, 1, v.ValorDeducoes);
  g.wCampo(tcDe2, "", "ValorPIS", 1, 15, 0, v.ValorPis);
  g.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 0, v.ValorCofins);
  g.wCampo(tcDe2, "", "ValorINSS", 1, 15, 0, v.ValorInss);
  g.wCampo(tcDe2, "", "ValorIR", 1, 15, 0, v.ValorIr);
  g.wCampo(tcDe2, "", "ValorCSLL", 1, 15, 0, v.ValorCsll);
  g.wCampo(tcStr, "", "CodigoServico", 1, 5, 1, DigitosSP(n.Servico.ItemListaServico));
  g.wCampo(tcStr, "", "AliquotaServicos", 1, 6, 1, TextoAliquota(v.Aliquota, Provedor));
  g.wCampo(tcStr, "", "ISSRetido", 1, 5, 1, RetidoSP(v.IssRetido));

  GerarTomador();
  GerarIntermediarioServico();

  g.wCampo(tcStr, "", "Discriminacao", 1, 2000, 1, n.Servico.Discriminacao);
  g.wCampo(tcDe2, "", "ValorCargaTributaria", 1, 15, 0, n.Servico.ValorCargaTributaria);
  g.wCampo(tcDe4, "", "PercentualCargaTributaria", 1, 5, 0,
           n.Servico.PercentualCargaTributaria);
  g.wCampo(tcStr, "", "FonteCargaTributaria", 1, 10, 0, n.Servico.FonteCargaTributaria);

  g.wCampo(tcStr, "", "CodigoCEI", 1, 12, 0, n.ConstrucaoCivil.nCei);
  g.wCampo(tcStr, "", "MatriculaObra", 1, 12, 0, n.ConstrucaoCivil.nMatri);
  g.wCampo(tcStr, "", "NumeroEncapsulamento", 1, 12, 0, n.ConstrucaoCivil.nNumeroEncapsulamento);

  if (Provedor == proSP && n.TipoTributacaoRPS != ttTribnoMun &&
      n.TipoTributacaoRPS != ttTribnoMunIsento)
    g.wCampo(tcStr, "", "MunicipioPrestacao", 1, 7, 0,
             std::to_string(n.Servico.MunicipioIncidencia));
  g.wGrupo("/RPS");
}

void TNFSeW_SP::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  const std::string documento = DigitosSP(t.IdentificacaoTomador.CpfCnpj);
  if (!documento.empty()) {
    g.wGrupo("CPFCNPJTomador");
    g.wCampoCNPJCPF("", "", documento);
    g.wGrupo("/CPFCNPJTomador");
  }
  g.wCampo(tcStr, "", "InscricaoMunicipalTomador", 1, 8, 0,
           DigitosSP(t.IdentificacaoTomador.InscricaoMunicipal));
  g.wCampo(tcStr, "", "InscricaoEstadualTomador", 1, 19, 0,
           DigitosSP(t.IdentificacaoTomador.InscricaoEstadual));
  g.wCampo(tcStr, "", "RazaoSocialTomador", 1, 75, 0, t.RazaoSocial);
  g.wGrupo("EnderecoTomador");
  g.wCampo(tcStr, "", "TipoLogradouro", 0, 10, 0, t.Endereco.TipoLogradouro);
  g.wCampo(tcStr, "", "Logradouro", 1, 50, 0, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "NumeroEndereco", 1, 9, 0, t.Endereco.Numero);
  g.wCampo(tcStr, "", "ComplementoEndereco", 1, 30, 0, t.Endereco.Complemento);
  g.wCampo(tcStr, "", "Bairro", 1, 50, 0, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "Cidade", 1, 10, 0, t.Endereco.CodigoMunicipio);
  g.wCampo(tcStr, "", "UF", 1, 2, 0, t.Endereco.UF);
  g.wCampo(tcStr, "", "CEP", 1, 8, 0, DigitosSP(t.Endereco.CEP));
  g.wGrupo("/EnderecoTomador");
  g.wCampo(tcStr, "", "EmailTomador", 1, 75, 0, t.Contato.Email);
}

void TNFSeW_SP::GerarIntermediarioServico() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  const std::string documento = DigitosSP(i.CpfCnpj);
  if (documento.empty()) return;
  g.wGrupo("CPFCNPJIntermediario");
  g.wCampoCNPJCPF("", "", documento);
  g.wGrupo("/CPFCNPJIntermediario");
  g.wCampo(tcStr, "", "InscricaoMunicipalIntermediario", 1, 8, 0,
           DigitosSP(i.InscricaoMunicipal));
  g.wCampo(tcStr, "", "ISSRetidoIntermediario", 1, 5, 0, RetidoSP(i.IssRetido));
  g.wCampo(tcStr, "", "EmailIntermediario", 1, 75, 0, i.EMail);
}

}  // namespace nfse_legacy
