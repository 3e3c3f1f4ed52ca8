// The NFS-e reader of the Infisc layout (family loInfisc): the note as its writer shapes the
// RPS ("NFS-e", "infNFSe", "Id", "emit" or "prest", "TomS", "det", "total"), in the version
// the provider gives (Infisc-v11 1.1, Infisc 1.00). There is no RPS reader.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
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
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;

// A whole number, "True" or "False" as 1 or 0; "" as 0; any other text raises
// rtl::EConvertError.
int InteiroInfisc(dfe::TLeitor& l, const std::string& tag) {
  const std::string t = rtl::Trim(Texto(l, tag));
  if (t.empty()) return 0;
  if (rtl::SameText(t, "True")) return 1;
  if (rtl::SameText(t, "False")) return 0;
  return rtl::StrToInt(t);
}

// dEmi "yyyy-mm-dd" and hEmi "hh:mm"; an empty hEmi is midnight, an empty dEmi no date. A
// part that is no number, or a date that does not exist, raises rtl::EConvertError.
rtl::TDateTime DataEmissaoInfisc(dfe::TLeitor& l) {
  const std::string d = Texto(l, "dEmi");
  const std::string h = Texto(l, "hEmi");
  if (rtl::Trim(d).empty()) return 0;
  const rtl::TDateTime data = rtl::EncodeDate(rtl::StrToInt(rtl::Copy(d, 1, 4)),
                                              rtl::StrToInt(rtl::Copy(d, 6, 2)),
                                              rtl::StrToInt(rtl::Copy(d, 9, 2)));
  if (rtl::Trim(h).empty()) return data;
  return data + rtl::EncodeTime(rtl::StrToInt(rtl::Copy(h, 1, 2)),
                                rtl::StrToInt(rtl::Copy(h, 4, 2)), 0, 0);
}

TnfseStatusRPS AnuladaInfisc(const std::string& s) {
  return rtl::SameText(rtl::Trim(s), "S") ? srCancelado : srNormal;
}

std::string CidadeDoCodigoInfisc(const std::string& codigo) {
  return CodIBGEToCidade(rtl::StrToIntDef(codigo, 0));
}

// The address group ("end" or "ender") in the current group.
void EnderecoInfisc(dfe::TLeitor& l, TEndereco& e) {
  e.Endereco = Texto(l, "xLgr");
  e.Numero = Texto(l, "nro");
  e.Complemento = Texto(l, "xCpl");
  e.Bairro = Texto(l, "xBairro");
  e.CodigoMunicipio = Texto(l, "cMun");
  e.xMunicipio = CidadeDoCodigoInfisc(e.CodigoMunicipio);
  e.UF = Texto(l, "UF");
  e.CEP = Texto(l, "CEP");
}

// The quantities, values and ISS of a service item ("serv"), in both versions.
void ValoresItemInfisc(dfe::TLeitor& l, TItemServicoCollectionItem& item) {
  item.Quantidade = Moeda(l, "qTrib", tcDe4);
  item.ValorUnitario = Moeda(l, "vUnit", tcDe3);
  item.ValorServicos = Moeda(l, "vServ");
  item.DescontoIncondicionado = Moeda(l, "vDesc");
  item.BaseCalculo = Moeda(l, "vBCISS");
  item.Aliquota = Decimal(l, "pISS", tcDe2);
  item.ValorIss = Moeda(l, "vISS");
}

}  // namespace

bool TNFSeR::LerNFSe_Infisc() {
  dfe::TLeitor& l = Leitor();
  l.SetGrupo(l.Arquivo());
  const std::string& texto = l.Arquivo();
  if (texto.find("<NFS-e>") == std::string::npos && texto.find("<infNFSe ") == std::string::npos)
    return false;
  // The lists and the free text are the note's as read, not added to what it held.
  NFSe->Servico.ItemServico.Clear();
  NFSe->Despesa.Clear();
  NFSe->CondicaoPagamento.Parcelas.Clear();
  return VersaoNFSe == ve110 ? LerNFSe_Infisc_V110() : LerNFSe_Infisc_V100();
}

bool TNFSeR::LerNFSe_Infisc_V100() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  VersaoXML = "1";
  if (Extrai(l, 1, "Id")) {
    n.CodigoVerificacao = Texto(l, "cNFS-e");
    n.NaturezaOperacao = NaturezaOperacao(Texto(l, "natOp"));
    n.SeriePrestacao = Texto(l, "serie");
    n.Numero = Texto(l, "nNFS-e");
    n.Competencia = Texto(l, "dEmi");
    n.DataEmissao = DataEmissaoInfisc(l);
    s.CodigoMunicipio = Texto(l, "cMunFG");
    n.ChaveNFSe = Texto(l, "refNF");
    n.Status = AnuladaInfisc(Texto(l, "anulada"));
    n.InfID.ID = Digitos(n.CodigoVerificacao);
    s.MunicipioIncidencia = rtl::StrToIntDef(s.CodigoMunicipio, 0);
  }
  if (Extrai(l, 1, "emit")) {
    TDadosPrestador& p = n.PrestadorServico;
    n.Prestador.Cnpj = Texto(l, "CNPJ");
    p.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
    p.RazaoSocial = Texto(l, "xNome");
    n.Prestador.InscricaoMunicipal = Texto(l, "IM");
    p.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
    p.NomeFantasia = Texto(l, "xFant");
    if (Extrai(l, 2, "end")) {
      EnderecoInfisc(l, p.Endereco);
      p.Contato.Telefone = Texto(l, "fone");
      p.Contato.Email = Texto(l, "xEmail");
    }
  }
  if (Extrai(l, 1, "TomS")) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = l.rCampoCNPJCPF();
    t.RazaoSocial = Texto(l, "xNome");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "IM");
    if (Extrai(l, 2, "ender")) {
      EnderecoInfisc(l, t.Endereco);
      t.Contato.Telefone = Texto(l, "fone");
      t.Contato.Email = Texto(l, "xEmail");
    }
  }
  for (int k = 1; Extrai(l, 1, "det", k); ++k) {
    if (!Extrai(l, 2, "serv")) continue;
    TItemServicoCollectionItem& item = s.ItemServico.New();
    item.Codigo = Texto(l, "cServ");
    item.Descricao = Texto(l, "xServ");
    item.Discriminacao = item.Codigo + " - " + item.Descricao;
    ValoresItemInfisc(l, item);
    item.ValorIr = Moeda(l, "vRetIRF");
    item.ValorPis = Moeda(l, "vRetLei10833-PIS-PASEP");
    item.ValorCofins = Moeda(l, "vRetLei10833-COFINS");
    item.ValorCsll = Moeda(l, "vRetLei10833-CSLL");
    item.ValorInss = Moeda(l, "vRetINSS");
  }
  if (Extrai(l, 1, "total")) {
    TValores& v = s.Valores;
    v.ValorServicos = Moeda(l, "vServ");
    v.DescontoIncondicionado = Moeda(l, "vDesc");
    v.ValorLiquidoNfse = Moeda(l, "vtLiq");
    if (Extrai(l, 2, "ISS")) {
      v.BaseCalculo = Moeda(l, "vBCISS");
      v.ValorIss = Moeda(l, "vISS");
      v.ValorIssRetido = Moeda(l, "vSTISS");
      if (v.ValorIssRetido > 0) {
        v.IssRetido = stRetencao;
        s.MunicipioIncidencia = rtl::StrToIntDef(n.Tomador.Endereco.CodigoMunicipio, 0);
      }
    }
  }
  // The writer writes "xinf", which the caseless read finds as well.
  if (Extrai(l, 1, "Observacoes")) n.OutrasInformacoes = Texto(l, "xInf");
  return true;
}

bool TNFSeR::LerNFSe_Infisc_V110() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  VersaoXML = "1.1";
  s.CodigoMunicipio = Texto(l, "infAdicLT");
  if (Extrai(l, 1, "Id")) {
    n.Numero = Texto(l, "nNFS-e");
    n.CodigoVerificacao = Texto(l, "cNFS-e");
    n.SeriePrestacao = Texto(l, "serie");
    n.Competencia = Texto(l, "dEmi");
    n.ModeloNFSe = Texto(l, "mod");
    n.DataEmissao = DataEmissaoInfisc(l);
    n.Status = AnuladaInfisc(Texto(l, "anulada"));
    bool ok = false;
    n.Cancelada = LetraToSimNao(ok, Texto(l, "cancelada"));
    n.MotivoCancelamento = Texto(l, "motCanc");
    n.InfID.ID = Digitos(n.CodigoVerificacao);
    n.ChaveNFSe = Texto(l, "refNF");
    n.Producao = SimNao(Texto(l, "ambienteEmi"));
  }
  if (Extrai(l, 1, "prest")) {
    TDadosPrestador& p = n.PrestadorServico;
    n.Prestador.Cnpj = Texto(l, "CNPJ");
    n.Prestador.InscricaoEstadual = Texto(l, "IE");
    p.RazaoSocial = Texto(l, "xNome");
    p.NomeFantasia = Texto(l, "xFant");
    n.Prestador.InscricaoMunicipal = Texto(l, "IM");
    p.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
    p.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
    p.IdentificacaoPrestador.InscricaoEstadual = n.Prestador.InscricaoEstadual;
    p.Contato.Telefone = Texto(l, "fone");
    p.Contato.Email = Texto(l, "xEmail");
    const std::string regime = rtl::Trim(Texto(l, "regimeTrib"));
    if (regime == "1") n.RegimeEspecialTributacao = retSimplesNacional;
    if (regime == "2") n.RegimeEspecialTributacao = retMicroempresarioEmpresaPP;
    if (regime == "3") n.RegimeEspecialTributacao = retLucroReal;
    if (Extrai(l, 2, "end")) {
      EnderecoInfisc(l, p.Endereco);
      p.Endereco.CodigoPais = Inteiro(l, "cPais");
      p.Endereco.xPais = Texto(l, "xPais");
    }
  }
  if (Extrai(l, 1, "TomS")) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = l.rCampoCNPJCPF();
    t.RazaoSocial = Texto(l, "xNome");
    t.Contato.Email = Texto(l, "xEmail");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "IE");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "IM");
    t.Contato.Telefone = Texto(l, "fone");
    if (Extrai(l, 2, "ender")) {
      EnderecoInfisc(l, t.Endereco);
      t.Endereco.CodigoPais = Inteiro(l, "cPais");
      t.Endereco.xPais = Texto(l, "xPais");
    }
  }
  for (int k = 1; Extrai(l, 1, "det", k); ++k) {
    if (!Extrai(l, 2, "serv")) continue;
    if (s.MunicipioIncidencia == 0) s.MunicipioIncidencia = InteiroInfisc(l, "localTributacao");
    TItemServicoCollectionItem& item = s.ItemServico.New();
    item.CodServ = Texto(l, "cServ");
    item.CodLCServ = Texto(l, "cLCServ");
    item.Descricao = Texto(l, "xServ");
    item.Discriminacao = item.CodServ + " - " + item.Descricao;
    ValoresItemInfisc(l, item);
    item.ValorTotal = Moeda(l, "vServ", tcDe3);
    item.ValorIr = Moeda(l, "vRetIR");
    item.ValorPis = Moeda(l, "vRetPISPASEP");
    item.ValorCofins = Moeda(l, "vRetCOFINS");
    item.ValorCsll = Moeda(l, "vRetCSLL");
    item.ValorInss = Moeda(l, "vRetINSS");
    // Level 1 still holds this det.
    if (Extrai(l, 2, "ISSST")) {
      item.AlicotaISSST = Moeda(l, "pISSST");
      item.ValorISSST = Moeda(l, "vISSST");
    }
  }
  // One expense per "despesa", in every "despesas" group.
  for (int k = 1; Extrai(l, 1, "despesas", k); ++k)
    for (int d = 1; Extrai(l, 2, "despesa", d); ++d) {
      TDespesaCollectionItem& despesa = n.Despesa.New();
      despesa.nItemDesp = Texto(l, "nItemDesp");
      despesa.xDesp = Texto(l, "xDesp");
      despesa.dDesp = Data(l, "dDesp", tcDat);
      despesa.vDesp = Moeda(l, "vDesp");
    }
  if (Extrai(l, 1, "total")) {
    v.ValorServicos = Moeda(l, "vServ");
    v.DescontoIncondicionado = Moeda(l, "vDesc");
    v.ValorLiquidoNfse = Moeda(l, "vtLiq");
    v.ValorDespesasNaoTributaveis = Moeda(l, "vtDespesas");
    if (Extrai(l, 2, "ISS")) {
      v.BaseCalculo = Moeda(l, "vBCISS");
      v.ValorIss = Moeda(l, "vISS");
      v.ValorIssRetido = Moeda(l, "vSTISS");
      if (v.ValorIssRetido > 0) v.IssRetido = stRetencao;
    }
    if (Extrai(l, 2, "Ret")) {
      v.ValorIr = Moeda(l, "vRetIR");
      v.ValorPis = Moeda(l, "vRetPISPASEP");
      v.ValorCofins = Moeda(l, "vRetCOFINS");
      v.ValorCsll = Moeda(l, "vRetCSLL");
      v.ValorInss = Moeda(l, "vRetINSS");
    }
  }
  if (Extrai(l, 1, "transportadora")) {
    TDadosTransportadora& t = n.Transportadora;
    t.xNomeTrans = Texto(l, "xNomeTrans");
    t.xCpfCnpjTrans = Texto(l, "xCpfCnpjTrans");
    t.xInscEstTrans = Texto(l, "xInscEstTrans");
    t.xPlacaTrans = Texto(l, "xPlacaTrans");
    t.xEndTrans = Texto(l, "xEndTrans");
    t.cMunTrans = InteiroInfisc(l, "cMunTrans");
    t.xMunTrans = Texto(l, "xMunTrans");
    t.xUFTrans = Texto(l, "xUfTrans");
    t.cPaisTrans = InteiroInfisc(l, "cPaisTrans");
    t.xPaisTrans = Texto(l, "xPaisTrans");
    t.vTipoFreteTrans = InteiroInfisc(l, "vTipoFreteTrans") == 1 ? tfTomador : tfPrestador;
  }
  if (Extrai(l, 1, "faturas"))
    for (int k = 1; Extrai(l, 2, "fat", k); ++k) {
      TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
      p.Parcela = InteiroInfisc(l, "nFat");
      p.DataVencimento = Data(l, "dVenc", tcDat);
      p.Valor = Moeda(l, "vFat");
    }
  n.OutrasInformacoes.clear();
  for (int k = 1; Extrai(l, 1, "infAdic", k); ++k) n.OutrasInformacoes += Texto(l, "infAdic");
  return true;
}

}  // namespace nfse_legacy
