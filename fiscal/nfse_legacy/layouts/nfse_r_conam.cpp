// The NFS-e reader of the CONAM layout (family loCONAM): one "Reg20Item" (or "CompNfse") of
// flat texts and its "Reg30" tax records. Dates are texts in the host's default format.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

// A date text: "" is 0; a text that is no date raises rtl::EConvertError.
rtl::TDateTime DataConam(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  return t.empty() ? 0 : rtl::StrToDate(t);
}

}  // namespace

bool TNFSeR::LerNFSe_CONAM() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "Reg20Item") && !Extrai(l, 1, "CompNfse")) return true;
  n.Numero = Texto(l, "NumNf");
  n.SeriePrestacao = Texto(l, "SerNf");
  std::string emissao = Texto(l, "DtEmi");
  if (emissao.empty()) emissao = Texto(l, "DtEmiNf");
  if (!emissao.empty()) {
    n.DataEmissao = DataConam(emissao);
    n.Competencia = rtl::FormatDateTime("mm/yyyy", n.DataEmissao);
  }
  n.DataEmissaoRps = DataConam(Texto(l, "DtEmiRps"));
  if (!rtl::TryStrToDateTime(Texto(l, "DtHrGerNf"), n.dhRecebimento)) n.dhRecebimento = rtl::Now();
  n.IdentificacaoRps.Numero = Texto(l, "NumRps");
  n.IdentificacaoRps.Serie = Texto(l, "SerRps");
  n.CodigoVerificacao = Texto(l, "CodVernf");

  const rtl::Currency retido = Moeda(l, "VlIssRet");
  n.OptanteSimplesNacional = Texto(l, "TipoTribPre") == "SN" ? snSim : snNao;
  const std::string adesao = Texto(l, "DtAdeSN");
  if (!adesao.empty() && adesao != "/  /") n.DataOptanteSimplesNacional = rtl::StrToDate(adesao);

  TDadosPrestador& p = n.PrestadorServico;
  p.RazaoSocial = Texto(l, "RazSocPre");
  p.IdentificacaoPrestador.Cnpj = Texto(l, "CpfCnpjPre");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(l, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "CodCadBic");
  p.Endereco.Endereco = Texto(l, "LogPre");
  p.Endereco.Numero = Texto(l, "NumEndPre");
  p.Endereco.Bairro = Texto(l, "BairroPre");
  p.Endereco.Complemento = Texto(l, "ComplEndPre");
  p.Endereco.xMunicipio = Texto(l, "MunPre");
  p.Endereco.CEP = Texto(l, "CepPre");
  p.Endereco.UF = Texto(l, "SiglaUFPre");

  TValores& v = n.Servico.Valores;
  n.ValoresNfse.Aliquota = Decimal(l, "AlqIss", dfe::tcDe2);
  n.ValoresNfse.ValorIss = Moeda(l, "VlIss");
  n.ValoresNfse.BaseCalculo = Moeda(l, "VlBasCalc");
  v.BaseCalculo = Moeda(l, "VlBasCalc");
  v.ValorServicos = Moeda(l, "VlNFS");
  v.Aliquota = Decimal(l, "AlqIss", dfe::tcDe2);
  v.ValorDeducoes = Moeda(l, "VlDed");
  v.JustificativaDeducao = Texto(l, "DiscrDed");
  if (retido > rtl::Currency()) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = retido;
    v.ValorIss = 0;
    v.ValorLiquidoNfse = v.ValorServicos - retido;
  } else {
    v.IssRetido = stNormal;
    v.ValorIssRetido = 0;
    v.ValorIss = Moeda(l, "VlIss");
    v.ValorLiquidoNfse = Moeda(l, "VlNFS");
  }
  n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(l, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(l, "CpfCnpjTom");
  t.Endereco.Endereco = Texto(l, "LogTom");
  t.Endereco.Numero = Texto(l, "NumEndTom");
  t.Endereco.Complemento = Texto(l, "ComplEndTom");
  t.Endereco.Bairro = Texto(l, "BairroTom");
  t.Endereco.xMunicipio = Texto(l, "MunTom");
  t.Endereco.UF = Texto(l, "SiglaUFTom");
  t.Endereco.CEP = Texto(l, "CepTom");
  n.Servico.ItemListaServico = Texto(l, "CodSrv");
  const std::string codigo = Digitos(n.Servico.ItemListaServico);
  n.Servico.xItemListaServico =
      TabServicosExt ? ObterDescricaoServico(codigo) : CodItemServicoToDescricao(codigo);
  n.Servico.Discriminacao = Texto(l, "DiscrSrv");
  n.Situacao = Texto(l, "SitNf");
  n.MotivoCancelamento = Texto(l, "MotivoCncNf");

  if (Extrai(l, 1, "Reg30")) {
    for (int k = 1; Extrai(l, 1, "Reg30Item", k); ++k) {
      const std::string sigla = Texto(l, "TributoSigla");
      rtl::Currency* aliquota = nullptr;
      rtl::Currency* valor = nullptr;
      if (sigla == "IR") aliquota = &v.AliquotaIr, valor = &v.ValorIr;
      else if (sigla == "PIS") aliquota = &v.AliquotaPis, valor = &v.ValorPis;
      else if (sigla == "COFINS") aliquota = &v.AliquotaCofins, valor = &v.ValorCofins;
      else if (sigla == "CSLL") aliquota = &v.AliquotaCsll, valor = &v.ValorCsll;
      else if (sigla == "INSS") aliquota = &v.AliquotaInss, valor = &v.ValorInss;
      if (aliquota == nullptr) continue;
      *aliquota = Moeda(l, "TributoAliquota");
      *valor = Moeda(l, "TributoValor");
    }
  }
  n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  return true;
}

}  // namespace nfse_legacy
