// The readers of the Governa layout (family loGoverna): the identifying fields of an RPS
// batch, and the NFS-e the municipality returns ("Nfse" with one "ItemNfse" per item). The
// NFS-e's amounts are Brazilian texts ("1,5"), read with the Brazilian settings whatever the
// host's locale.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

// An amount: "" is 0; a text that is no number raises rtl::EConvertError.
rtl::Currency MoedaGoverna(dfe::TLeitor& l, const std::string& tag) {
  const std::string t = rtl::Trim(Texto(l, tag));
  return t.empty() ? rtl::Currency() : rtl::StrToCurr(t, rtl::TFormatSettings::Brazil());
}

}  // namespace

bool TNFSeR::LerRPS_Governa() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "LoteRps")) return false;
  n.Prestador.InscricaoMunicipal = Texto(l, "CodCadBic");
  n.Prestador.ChaveAcesso = Texto(l, "ChvAcs");
  if (!Extrai(l, 2, "Rps")) return false;
  n.dhRecebimento = rtl::Date();
  n.CodigoVerificacao = Texto(l, "CodVer");
  n.IdentificacaoRps.Numero = Texto(l, "NumRps");
  return true;
}

bool TNFSeR::LerNFSe_Governa() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  n.dhRecebimento = rtl::Date();
  // The group the frame left current: "RetornoConsultaRPS" when the answer has one.
  n.Prestador.InscricaoMunicipal = Texto(l, "CodCadBic");
  n.Prestador.ChaveAcesso = Texto(l, "ChvAcs");
  n.Numero = Texto(l, "NumNot");
  n.IdentificacaoRps.Numero = Texto(l, "NumRps");
  n.CodigoVerificacao = Texto(l, "CodVer");
  if (!Extrai(l, 1, "Nfse")) return true;

  TDadosPrestador& p = n.PrestadorServico;
  TValores& v = n.Servico.Valores;
  n.Numero = Texto(l, "NumNot");
  n.IdentificacaoRps.Numero = Texto(l, "NumRps");
  n.CodigoVerificacao = Texto(l, "CodVer");
  p.RazaoSocial = Texto(l, "RzSocialPr");
  p.IdentificacaoPrestador.Cnpj = Texto(l, "CNPJPr");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(l, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "CodCadBic");
  p.Endereco.Endereco = Texto(l, "EndLogradouroPr");
  p.Endereco.Numero = Texto(l, "EndNumeroPr");
  p.Endereco.Bairro = Texto(l, "EndBairroPr");
  p.Endereco.Complemento = Texto(l, "EndComplPr");
  p.Endereco.xMunicipio = Texto(l, "EndCidadePr");
  p.Endereco.CEP = Texto(l, "EndCEPPr");
  p.Endereco.UF = Texto(l, "EndUFPr");
  v.ValorServicos = MoedaGoverna(l, "VlrUnt");
  v.ValorPis = MoedaGoverna(l, "VlrPIS");
  v.ValorCofins = MoedaGoverna(l, "VlrCofins");
  v.ValorInss = MoedaGoverna(l, "VlrINSS");
  v.ValorIr = MoedaGoverna(l, "VlrIR");
  n.DataEmissao = Data(l, "DtemiNfse", dfe::tcDat);
  n.Tomador.RazaoSocial = Texto(l, "NomTmd");
  n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(l, "NumDocTmd");
  n.TipoRecolhimento = Texto(l, "TipRec");
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
  n.OutrasInformacoes = Texto(l, "Obs");
  n.Tomador.Endereco.Endereco = Texto(l, "DesEndTmd");
  n.Tomador.Endereco.Bairro = Texto(l, "NomBaiTmd");
  n.Tomador.Endereco.xMunicipio = Texto(l, "NomCidTmd");
  n.Tomador.Endereco.UF = Texto(l, "CodEstTmd");
  n.Tomador.Endereco.CEP = Texto(l, "CEPTmd");
  n.Competencia = Texto(l, "DtemiNfse");
  n.Servico.CodigoCnae = Texto(l, "CodAti");
  n.Servico.Discriminacao = Texto(l, "DesSvc");
  n.Servico.Descricao = Texto(l, "DescricaoServ");

  // The items replace the note's, and the net value is their total.
  TItemServicoCollection& itens = n.Servico.ItemServico;
  itens.Clear();
  v.ValorLiquidoNfse = 0;
  for (int k = 1; Extrai(l, 1, "ItemNfse", k); ++k) {
    TItemServicoCollectionItem& item = itens.New();
    item.Descricao = Texto(l, "DesSvc");
    item.Quantidade = MoedaGoverna(l, "QdeSvc");
    item.ValorUnitario = MoedaGoverna(l, "VlrUnt");
    item.ValorTotal = item.Quantidade * item.ValorUnitario;
    v.ValorLiquidoNfse += item.ValorTotal;
  }
  return true;
}

}  // namespace nfse_legacy
