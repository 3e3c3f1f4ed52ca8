// The readers of the DSF format (families loISSDSF and loSiat): the RPS with the header of
// its batch, and the NFS-e the municipality returns (found by name anywhere in the text).
// Municipalities come as SIAFI codes and go back to IBGE ones; operation and taxation come
// as letters, from which the nature of the operation, the Simples option, the deduction of
// materials and the special regime follow. The two families differ only in the values the
// NFS-e reader computes at its end.
#include "fiscal/core/auxiliar.h"
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/codigos_municipio_siafi.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe3;

TnfseStatusRPS StatusDsf(const std::string& s) {
  return rtl::UpperCase(rtl::Trim(s)) == "C" ? srCancelado : srNormal;
}

TnfseSituacaoTributaria RecolhimentoDsf(const std::string& s) {
  return rtl::UpperCase(rtl::Trim(s)) == "R" ? stRetencao : stNormal;
}

TnfseDeducaoPor DeducaoPorDsf(const std::string& s) {
  const std::string t = rtl::UpperCase(s);
  if (t == "PERCENTUAL") return dpPercentual;
  if (t == "VALOR") return dpValor;
  return dpNenhum;
}

TnfseTipoDeducao TipoDeducaoDsf(const std::string& s) {
  const std::string t = rtl::UpperCase(s);
  if (t == "DESPESAS COM MATERIAIS") return tdMateriais;
  if (t == "DESPESAS COM SUB-EMPREITADA") return tdSubEmpreitada;
  return tdNenhum;
}

// The IBGE code of a SIAFI code read; "" stays "" (a text that is no integer raises).
std::string IbgeDsf(const std::string& siafi) {
  return rtl::Trim(siafi).empty() ? std::string() : CodSIAFIToCodIBGE(rtl::Trim(siafi));
}

// The taker's municipality from its SIAFI code, with its name and state.
void CidadeTomadorDsf(dfe::TLeitor& l, TEndereco& e, bool nomeEEstado) {
  const std::string siafi = Texto(l, "CidadeTomador");
  if (siafi.empty()) return;
  e.CodigoMunicipio = IbgeDsf(siafi);
  if (!nomeEEstado) return;
  e.xMunicipio = CodIBGEToCidade(rtl::StrToIntDef(e.CodigoMunicipio, 0));
  e.UF = dfe::ObterUFPorCodigo(rtl::StrToIntDef(rtl::Copy(e.CodigoMunicipio, 1, 2), 0));
}

// The taker's street, number and district in the current group.
void RuaTomadorDsf(dfe::TLeitor& l, TEndereco& e) {
  e.TipoLogradouro = Texto(l, "TipoLogradouroTomador");
  e.Endereco = Texto(l, "LogradouroTomador");
  e.Numero = Texto(l, "NumeroEnderecoTomador");
  e.Complemento = Texto(l, "ComplementoEnderecoTomador");
  e.TipoBairro = Texto(l, "TipoBairroTomador");
  e.Bairro = Texto(l, "BairroTomador");
}

// The activity, rate, withholding and place of service of the current group.
void ServicoDsf(dfe::TLeitor& l, TDadosServico& s) {
  s.CodigoCnae = Texto(l, "CodigoAtividade");
  s.Valores.Aliquota = Decimal(l, "AliquotaAtividade", tcDe3);
  s.Valores.IssRetido = RecolhimentoDsf(Texto(l, "TipoRecolhimento"));
  const std::string prestacao = Texto(l, "MunicipioPrestacao");
  if (!prestacao.empty()) s.CodigoMunicipio = IbgeDsf(prestacao);
}

// The federal taxes' values and rates of the current group.
void ValoresFederaisDsf(dfe::TLeitor& l, TValores& v) {
  v.ValorPis = Moeda(l, "ValorPIS");
  v.ValorCofins = Moeda(l, "ValorCOFINS");
  v.ValorInss = Moeda(l, "ValorINSS");
  v.ValorIr = Moeda(l, "ValorIR");
  v.ValorCsll = Moeda(l, "ValorCSLL");
  v.AliquotaPis = Moeda(l, "AliquotaPIS");
  v.AliquotaCofins = Moeda(l, "AliquotaCOFINS");
  v.AliquotaInss = Moeda(l, "AliquotaINSS");
  v.AliquotaIr = Moeda(l, "AliquotaIR");
  v.AliquotaCsll = Moeda(l, "AliquotaCSLL");
}

}  // namespace

// Letters and what follows from them, in the current group.
void TNFSeR::LerLetrasDSF(bool nfse) {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  const std::string o = rtl::UpperCase(Texto(l, "Operacao"));
  const std::string t = rtl::UpperCase(Texto(l, "Tributacao"));
  n.TipoRecolhimento = rtl::UpperCase(Texto(l, "TipoRecolhimento"));
  if (o == "A" || o == "B") {
    if (o == "A" && t == "N")
      n.NaturezaOperacao = no7;
    else if (nfse)
      n.NaturezaOperacao =
          n.Servico.CodigoMunicipio == n.PrestadorServico.Endereco.CodigoMunicipio ? no1 : no2;
    else if (t == "G")
      n.NaturezaOperacao = no2;
    else if (t == "T")
      n.NaturezaOperacao = no1;
  } else if (!nfse || !o.empty()) {
    if (o == "C" && t == "C") n.NaturezaOperacao = no3;
    if (o == "C" && t == "F") n.NaturezaOperacao = no4;
  }
  bool ok = false;
  n.Servico.Operacao = StrToOperacao(ok, o);
  n.Servico.Tributacao = StrToTributacao(ok, t);
  if (t == "K") n.NaturezaOperacao = no5;
  n.OptanteSimplesNacional = t == "H" ? snSim : snNao;
  n.DeducaoMateriais = o == "B" ? snSim : snNao;
  n.RegimeEspecialTributacao = t == "M" ? retMicroempresarioIndividual : retNenhum;
}

// The items of the "Itens" list at level `nivel` (inside the RPS read, or the note), which
// replace the note's; ValorServicos becomes their total.
void TNFSeR::LerItensDSF(int nivel) {
  dfe::TLeitor& l = Leitor();
  TDadosServico& s = NFSe->Servico;
  if (!Extrai(l, nivel, "Itens")) return;
  s.ItemServico.Clear();
  s.Valores.ValorServicos = 0;
  for (int k = 1; Extrai(l, nivel + 1, "Item", k); ++k) {
    TItemServicoCollectionItem& item = s.ItemServico.New();
    item.Descricao = Texto(l, "DiscriminacaoServico");
    item.Quantidade = Moeda(l, "Quantidade", tcDe2);
    item.ValorUnitario = Moeda(l, "ValorUnitario", dfe::tcDe4);
    item.ValorTotal = Moeda(l, "ValorTotal", tcDe2);
    item.Tributavel = rtl::UpperCase(Texto(l, "Tributavel")) == "S" ? snSim : snNao;
    s.Valores.ValorServicos += item.ValorTotal;
  }
}

bool TNFSeR::LerRPS_ISSDSF() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  VersaoNFSe = ve100;
  if (Extrai(l, 1, "Cabecalho")) {
    n.Prestador.Cnpj = Texto(l, "CPFCNPJRemetente");
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
    n.PrestadorServico.RazaoSocial = Texto(l, "RazaoSocialRemetente");
    const std::string cidade = Texto(l, "CodCidade");
    if (!cidade.empty()) n.PrestadorServico.Endereco.CodigoMunicipio = IbgeDsf(cidade);
  }
  if (!Extrai(l, 1, "RPS")) return true;

  n.DataEmissaoRps = Data(l, "DataEmissaoRPS", tcDatHor);
  n.Status = StatusDsf(Texto(l, "SituacaoRPS"));
  n.IdentificacaoRps.Numero = Texto(l, "NumeroRPS");
  n.IdentificacaoRps.Serie = Texto(l, "SerieRPS");
  n.IdentificacaoRps.Tipo = trRPS;
  n.InfID.ID = Digitos(n.IdentificacaoRps.Numero);
  n.SeriePrestacao = Texto(l, "SeriePrestacao");
  n.Prestador.InscricaoMunicipal = Texto(l, "InscricaoMunicipalPrestador");
  n.PrestadorServico.Contato.Telefone = Texto(l, "DDDPrestador") + Texto(l, "TelefonePrestador");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(l, "RazaoSocialTomador");
  RuaTomadorDsf(l, t.Endereco);
  t.Endereco.CEP = Texto(l, "CEPTomador");
  CidadeTomadorDsf(l, t.Endereco, false);
  t.Endereco.xMunicipio = Texto(l, "CidadeTomadorDescricao");
  t.Endereco.UF = Texto(l, "Uf");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(l, "CPFCNPJTomador");
  t.IdentificacaoTomador.DocTomadorEstrangeiro = Texto(l, "DocTomadorEstrangeiro");
  t.Contato.Email = Texto(l, "EmailTomador");
  t.Contato.Telefone = Texto(l, "DDDTomador") + Texto(l, "TelefoneTomador");

  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  ServicoDsf(l, s);
  LerLetrasDSF(false);
  ValoresFederaisDsf(l, v);
  n.OutrasInformacoes = Texto(l, "DescricaoRPS");
  n.MotivoCancelamento = Texto(l, "MotCancelamento");
  n.IntermediarioServico.CpfCnpj = Texto(l, "CpfCnpjIntermediario");

  // Only the items of this RPS, not those of a second RPS of the same batch.
  LerItensDSF(2);
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
  return true;
}

bool TNFSeR::LerNFSe_ISSDSF() { return LerNFSe_FormatoDSF(false); }
bool TNFSeR::LerNFSe_Siat() { return LerNFSe_FormatoDSF(true); }

bool TNFSeR::LerNFSe_FormatoDSF(bool siat) {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  const std::string& texto = l.Arquivo();
  l.SetGrupo(texto);
  if (texto.find("<Notas>") != std::string::npos || texto.find("<Nota>") != std::string::npos ||
      texto.find("<ConsultaNFSe>") != std::string::npos) {
    VersaoNFSe = ve100;
    n.Numero = Texto(l, "NumeroNota");
    if (n.Numero.empty()) n.Numero = Texto(l, "NumeroNFe");
    n.NumeroLote = Texto(l, "NumeroLote");
    n.CodigoVerificacao = Texto(l, "CodigoVerificacao");
    if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = Texto(l, "CodigoVerificao");
    n.DataEmissaoRps = Data(l, "DataEmissaoRPS", tcDatHor);
    const rtl::TDateTime dataRps = Data(l, "DataEmissaoRPS", tcDat);
    n.Competencia = dataRps == 0 ? std::string() : rtl::FormatDateTime("yyyymm", dataRps);
    n.DataEmissao = Data(l, "DataProcessamento", tcDatHor);
    if (n.DataEmissao == 0) n.DataEmissao = n.DataEmissaoRps;
    n.Status = StatusDsf(Texto(l, "SituacaoRPS"));
    n.IdentificacaoRps.Numero = Texto(l, "NumeroRPS");
    n.IdentificacaoRps.Serie = Texto(l, "SerieRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    if (n.InfID.ID.empty()) n.InfID.ID = Digitos(n.IdentificacaoRps.Numero);
    n.SeriePrestacao = Texto(l, "SeriePrestacao");

    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(l, "CPFCNPJTomador");
    t.RazaoSocial = Texto(l, "RazaoSocialTomador");
    RuaTomadorDsf(l, t.Endereco);
    CidadeTomadorDsf(l, t.Endereco, true);
    t.Endereco.CEP = Texto(l, "CEPTomador");
    t.Contato.Email = Texto(l, "EmailTomador");
    ServicoDsf(l, s);
    LerLetrasDSF(true);
    ValoresFederaisDsf(l, v);
    n.OutrasInformacoes.clear();
    s.Discriminacao = Texto(l, "DescricaoRPS");
    s.CodigoTributacaoMunicipio = Texto(l, "CodigoAtividade");
    n.PrestadorServico.Contato.Telefone = Texto(l, "DDDPrestador") + Texto(l, "TelefonePrestador");
    t.Contato.Telefone = Texto(l, "DDDTomador") + Texto(l, "TelefoneTomador");
    n.MotivoCancelamento = Texto(l, "MotCancelamento");
    n.IntermediarioServico.CpfCnpj = Texto(l, "CPFCNPJIntermediario");

    if (Extrai(l, 1, "Deducoes")) {
      s.Deducao.Clear();
      for (int k = 1; Extrai(l, 1, "Deducao", k); ++k) {
        TDeducaoCollectionItem& d = s.Deducao.New();
        d.DeducaoPor = DeducaoPorDsf(Texto(l, "DeducaoPor"));
        d.TipoDeducao = TipoDeducaoDsf(Texto(l, "TipoDeducao"));
        d.CpfCnpjReferencia = Texto(l, "CPFCNPJReferencia");
        d.NumeroNFReferencia = Texto(l, "NumeroNFReferencia");
        d.ValorTotalReferencia = Moeda(l, "ValorTotalReferencia");
        d.PercentualDeduzir = Moeda(l, "PercentualDeduzir");
        d.ValorDeduzir = Moeda(l, "ValorDeduzir");
      }
    }
    LerItensDSF(1);
  }

  // An ISSDSF note without its ISS values gets them from the rate and the services.
  if (!siat && (v.ValorIssRetido == 0 || v.ValorIss == 0) && v.Aliquota > 0) {
    const rtl::Currency iss = v.ValorServicos * (v.Aliquota / 100);
    if (v.IssRetido == stRetencao) v.ValorIssRetido = iss;
    v.ValorIss = iss;
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr +
                                          v.ValorCsll + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = siat ? v.ValorLiquidoNfse
                       : v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  return true;
}

}  // namespace nfse_legacy
