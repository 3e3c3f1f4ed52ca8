#include "fiscal/nfse_legacy/layouts/nfse_w_governa.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

// Compared as text, exactly.
constexpr const char* kMunicipioVersao4Governa = "3104007";

}  // namespace

std::string TNFSeW_Governa::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_Governa::MunicipioVersao4() const {
  return NFSe->PrestadorServico.Endereco.CodigoMunicipio == kMunicipioVersao4Governa;
}

bool TNFSeW_Governa::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.Opcoes().DecimalChar = ',';
  g.SetPrefixo(Prefixo4);
  const TNFSe& n = *NFSe;
  g.wGrupo("LoteRps");
  g.wCampo(tcStr, "", "CodCadBic", 1, 15, 1, n.Prestador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "VrsArq", 1, 1, 1, MunicipioVersao4() ? "4" : "1");
  CampoSigiloso("", "ChvAcs", 30, 30, 1, n.Prestador.ChaveAcesso, "");
  GerarRPS();
  g.wGrupo("/LoteRps");
  return ConcluirGeracao();
}

void TNFSeW_Governa::GerarRPS() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wGrupo("Rps");
  g.wGrupo("InfRps");
  g.SetPrefixo(Prefixo3);
  g.wCampo(tcStr, "", "NumRps", 1, 10, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
  g.wCampo(tcStr, "", "CodVer", 1, 10, 1, n.CodigoVerificacao);
  g.wCampo(tcStr, "", "VrsImp", 1, 1, 1, MunicipioVersao4() ? "5" : "3");
  GerarTomador();
  GerarServicoValores();
  GerarItensRps();
  g.wGrupo("/InfRps");
  g.wGrupo("/Rps");
}

void TNFSeW_Governa::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  g.wCampo(tcStr, "", "NumDocTmd", 11, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  g.wCampo(tcStr, "", "InsEstTmd", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual);
  g.wCampo(tcStr, "", "TlfTmd", 1, 11, 1, t.Contato.Telefone);
  g.wCampo(tcStr, "", "InsMunTmd", 1, 20, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "NomTmd", 5, 100, 1, t.RazaoSocial);
  g.wCampo(tcStr, "", "DesEndTmd", 5, 100, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "NomBaiTmd", 1, 60, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "NomCidTmd", 1, 60, 1, t.Endereco.xMunicipio);
  g.wCampo(tcStr, "", "CodEstTmd", 2, 2, 1, t.Endereco.UF);
  g.wCampo(tcStr, "", "CEPTmd", 8, 8, 1, t.Endereco.CEP);
  g.wCampo(tcStr, "", "EmlTmd", 1, 50, 1, t.Contato.Email);
}

void TNFSeW_Governa::GerarServicoValores() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const bool regime = !RegRecToStr(n.RegRec).empty();
  g.wCampo(tcStr, "", "CodAti", 4, 10, 1, n.Servico.CodigoTributacaoMunicipio);
  g.wCampo(tcDe2, "", "PerAlq", 1, 15, 1, v.Aliquota);
  if (regime) {
    // The competence as the Brazilian short date, or the date of issue when it is none.
    rtl::TDateTime competencia = 0;
    if (!rtl::TryStrToDateTime(n.Competencia, competencia, rtl::TFormatSettings::Brazil()))
      competencia = n.DataEmissao;
    g.wCampo(tcStr, "", "RegRec", 1, 1, 0, RegRecToStr(n.RegRec));
    g.wCampo(tcStr, "", "FrmRec", 1, 1, 1, FrmRecToStr(n.FrmRec));
    g.wCampo(tcStr, "", "AnoCpt", 1, 1, 1, rtl::FormatDateTime("yyyy", competencia));
    g.wCampo(tcStr, "", "MesCpt", 1, 1, 1, rtl::FormatDateTime("mm", competencia));
  } else {
    g.wCampo(tcStr, "", "FrmTrb", 1, 2, 1, "11");
    g.wCampo(tcStr, "", "TipRec", 1, 1, 1, n.TipoRecolhimento);
  }
  g.wCampo(tcStr, "", "DatEmsRps", 8, 8, 1, rtl::FormatDateTime("yyyymmdd", n.DataEmissao));
  g.wCampo(tcStr, "", "DatEmsNFSe", 8, 8, 1, "");
  g.wCampo(tcDe2, "", "VlrDed", 1, 16, 1, v.ValorDeducoes);
  g.wCampo(tcDe2, "", "VlrDsc", 1, 1, 1, v.DescontoCondicionado);
  g.wCampo(tcDe2, "", "VlrPIS", 1, 16, 1, v.ValorPis);
  g.wCampo(tcDe2, "", "VlrINSS", 1, 16, 1, v.ValorInss);
  g.wCampo(tcDe2, "", "VlrCofins", 1, 16, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "VlrIR", 1, 16, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "VlrCSLL", 1, 16, 1, v.ValorCsll);
  g.wCampo(tcDe2, "", "VlrOtrRtn", 1, 16, 1, v.valorOutrasRetencoes);
  g.wCampo(tcStr, "", "DesOtrRtn", 1, 16, 1, v.DescricaoOutrasRetencoes);
  if (regime) {
    const std::string& uf = n.Servico.UFPrestacao;
    const std::string& municipio = n.Servico.CodigoMunicipio;
    g.wCampo(tcStr, "", "EstServ", 1, 1, 0, uf.empty() ? n.Tomador.Endereco.UF : uf);
    g.wCampo(tcStr, "", "MunSvc", 1, 1, 0,
             municipio.empty() ? n.Tomador.Endereco.CodigoMunicipio : municipio);
    g.wCampo(tcDe2, "", "VlrRep", 1, 16, 1, v.ValorRepasse);
  }
  g.wCampo(tcStr, "", "Obs", 1, 16, 1, n.OutrasInformacoes);
}

void TNFSeW_Governa::GerarItensRps() {
  dfe::TGerador& g = Gerador();
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  g.SetPrefixo(Prefixo4);
  g.wGrupo("ItensRps");
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = itens.Items(i);
    g.wGrupo("ItemRps");
    g.SetPrefixo(Prefixo3);
    g.wCampo(tcInt, "", "SeqItem", 1, 2, 1, i + 1);
    g.wCampo(tcDe2, "", "QdeSvc", 1, 9, 1, item.Quantidade);
    g.wCampo(tcDe2, "", "VlrUnt", 1, 16, 1, item.ValorUnitario);
    g.wCampo(tcStr, "", "DesSvc", 0, 100, 1, item.Descricao);
    g.SetPrefixo(Prefixo4);
    g.wGrupo("/ItemRps");
  }
  g.wGrupo("/ItensRps");
  // The closing InfRps and Rps carry Prefixo4, as their opening tags.
}

}  // namespace nfse_legacy
