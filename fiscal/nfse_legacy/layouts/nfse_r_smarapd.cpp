// The readers of the SMARAPD layout (family loSMARAPD): the RPS its writer writes and the
// NFS-e the municipality returns, both flat fields read from the whole text with their lists
// of items and instalments. A reading replaces the lists and the total of the services.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

// `quantos` characters of `s` from position `de` (from 1), trimmed; "" when quantos <= 0.
std::string Parte(const std::string& s, long de, long quantos) {
  if (quantos <= 0 || de < 1 || static_cast<std::size_t>(de) > s.size()) return "";
  return rtl::Trim(s.substr(de - 1, quantos));
}

long Posicao(const std::string& s, const std::string& o) {
  const std::size_t p = s.find(o);
  return p == std::string::npos ? 0 : static_cast<long>(p) + 1;
}

// An instalment number: "" is 0; a text that is no integer raises rtl::EConvertError.
int NumeroFatura(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  return t.empty() ? 0 : rtl::StrToInt(t);
}

// The ISS, the net value and its base, from what the note holds after reading.
void TotaisSmarapd(TValores& v) {
  v.ValorIss = rtl::Currency(v.ValorServicos.ToDouble() * v.Aliquota / 100);
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
}

}  // namespace

bool TNFSeR::LerRPS_SMARAPD() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  l.SetGrupo(l.Arquivo());
  VersaoXML = "1";
  n.IdentificacaoRps.Serie = Texto(l, "codseriedocumento");
  n.IdentificacaoRps.Numero = Texto(l, "numerort");
  n.DataEmissaoRps = Data(l, "dataemissaort", dfe::tcDatVcto);
  n.NaturezaOperacao = NaturezaOperacao(Texto(l, "codnaturezaoperacao"));
  n.DataEmissao = Data(l, "dataemissao", dfe::tcDatVcto);
  n.Competencia = Texto(l, "fatorgerador");
  n.OutrasInformacoes = Texto(l, "observacao");
  n.Status = srNormal;
  n.Cancelada = snNao;
  n.IdentificacaoRps.Tipo = trRPS;
  n.InfID.ID = Digitos(n.Numero);
  n.Transportadora.xNomeTrans = Texto(l, "razaotransportadora");
  n.Transportadora.xCpfCnpjTrans = Texto(l, "cpfcnpjtransportadora");
  n.Transportadora.xEndTrans = Texto(l, "enderecotransportadora");
  n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "inscricaomunicipalemissor");
  n.Prestador.InscricaoMunicipal = n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "inscricaomunicipaltomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "inscricaoestadualtomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(l, "cpfcnpjtomador");
  t.RazaoSocial = Texto(l, "razaotomador");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Endereco = Texto(l, "enderecotomador");
  t.Endereco.Numero = Texto(l, "numeroendereco");
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.Bairro = Texto(l, "bairrotomador");
  t.Endereco.CodigoMunicipio = Texto(l, "cidadetomador");
  t.Endereco.xMunicipio = t.Endereco.CodigoMunicipio;
  t.Endereco.UF = Texto(l, "estadotomador");
  t.Endereco.CEP = Texto(l, "ceptomador");
  t.Contato.Email = Texto(l, "emailtomador");
  t.Contato.Telefone = Texto(l, "fonetomador");

  TValores& v = n.Servico.Valores;
  v.ValorPis = Moeda(l, "pis");
  v.ValorCofins = Moeda(l, "cofins");
  v.ValorInss = Moeda(l, "inss");
  v.ValorIr = Moeda(l, "irrf");
  v.ValorCsll = Moeda(l, "csll");
  // The first pair of the document; the items carry none of their own.
  v.JustificativaDeducao = Texto(l, "descdeducoesconstrucao");
  v.ValorDeducoes = Moeda(l, "totaldeducoesconstrucao");
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  n.Servico.Discriminacao.clear();

  TItemServicoCollection& itens = n.Servico.ItemServico;
  itens.Clear();
  v.ValorServicos = 0;
  for (int k = 1; Extrai(l, 1, "servico", k); ++k) {
    v.IssRetido = Texto(l, "impostoretido") == "true" ? stRetencao : stNormal;
    TItemServicoCollectionItem& item = itens.New();
    if (n.Servico.Discriminacao.empty()) n.Servico.Discriminacao = Texto(l, "descricao");
    item.Descricao = Texto(l, "descricao");
    item.Quantidade = Moeda(l, "quantidade");
    item.CodLCServ = Texto(l, "codatividade");
    item.ValorUnitario = Moeda(l, "valorunitario");
    item.ValorTotal = item.ValorUnitario * item.Quantidade;
    item.Tributavel = snSim;
    item.Aliquota = Decimal(l, "aliquota", dfe::tcDe2);
    v.ValorServicos += item.ValorTotal;
  }

  TParcelasCollection& parcelas = n.CondicaoPagamento.Parcelas;
  parcelas.Clear();
  for (int k = 1; Extrai(l, 1, "fatura", k); ++k) {
    TParcelasCollectionItem& p = parcelas.New();
    p.Parcela = NumeroFatura(Texto(l, "numfatura"));
    p.DataVencimento = Data(l, "vencimentofatura", dfe::tcDatVcto);
    p.Valor = Moeda(l, "valorfatura");
  }
  TotaisSmarapd(v);
  return true;
}

bool TNFSeR::LerNFSe_SMARAPD() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  l.SetGrupo(l.Arquivo());
  VersaoXML = "1";
  n.Numero = Texto(l, "NumeroNota");
  n.CodigoVerificacao = Texto(l, "ChaveValidacao");
  n.Protocolo = n.CodigoVerificacao;
  n.DataEmissaoRps = Data(l, "DataEmissao", dfe::tcDatHor);
  n.DataEmissao = n.DataEmissaoRps;
  n.dhRecebimento = n.DataEmissaoRps;
  n.Competencia = Texto(l, "DataEmissao");
  n.NaturezaOperacao = NaturezaOperacao(Texto(l, "NaturezaOperacao"));
  n.OutrasInformacoes = Texto(l, "Observacao");
  if (Texto(l, "SituacaoNf") == "Cancelada") {
    n.Status = srCancelado;
    n.Cancelada = snSim;
    n.NfseCancelamento.DataHora = n.DataEmissao;
  } else {
    n.Status = srNormal;
    n.Cancelada = snNao;
  }
  n.IdentificacaoRps.Numero = Texto(l, "NumeroRps");
  n.IdentificacaoRps.Tipo = trRPS;
  n.InfID.ID = Digitos(n.Numero);

  // The letterhead: name; "street, number - district"; "prefix - city - state";
  // "label registration CPF/CNPJ: document".
  TDadosPrestador& p = n.PrestadorServico;
  p.RazaoSocial = rtl::Trim(Texto(l, "TimbreContribuinteLinha1"));
  std::string linha = rtl::Trim(Texto(l, "TimbreContribuinteLinha2"));
  long virgula = Posicao(linha, ",");
  long hifen = Posicao(linha, "-");
  const long tamanho2 = static_cast<long>(linha.size());
  p.Endereco.Endereco = Parte(linha, 1, virgula - 1);
  p.Endereco.Numero = Parte(linha, virgula + 1, hifen - virgula - 1);
  p.Endereco.Bairro = Parte(linha, hifen + 1, tamanho2 - 1);
  p.Endereco.Complemento.clear();
  linha = rtl::Trim(Texto(l, "TimbreContribuinteLinha3"));
  const std::string cidadeUf = Parte(linha, Posicao(linha, "-") + 1, static_cast<long>(linha.size()) - 1);
  hifen = Posicao(cidadeUf, "-");
  p.Endereco.xMunicipio = Parte(cidadeUf, 1, hifen - 1);
  p.Endereco.UF = Parte(cidadeUf, hifen + 1, static_cast<long>(cidadeUf.size()) - 1);
  linha = rtl::Trim(Texto(l, "TimbreContribuinteLinha4"));
  const long rotulo = Posicao(linha, "CPF/CNPJ:");
  p.IdentificacaoPrestador.InscricaoMunicipal = Parte(linha, 23, rotulo - 24);
  p.IdentificacaoPrestador.Cnpj = Parte(linha, rotulo + 10, static_cast<long>(linha.size()) - 1);
  p.Contato.Telefone.clear();

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "ClienteInscricaoMunicipal");
  t.IdentificacaoTomador.CpfCnpj = Texto(l, "ClienteCNPJCPF");
  t.RazaoSocial = Texto(l, "ClienteNomeRazaoSocial");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Endereco = Texto(l, "ClienteEndereco");
  t.Endereco.Numero = Texto(l, "ClienteNumeroLogradouro");
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.Bairro = Texto(l, "ClienteBairro");
  t.Endereco.CodigoMunicipio = "0";
  t.Endereco.xMunicipio = Texto(l, "ClienteCidade");
  t.Endereco.UF = Texto(l, "ClienteUF");
  t.Endereco.CEP = Texto(l, "ClienteCEP");
  t.Contato.Email = Texto(l, "ClienteEmail");
  t.Contato.Telefone = Texto(l, "ClienteFone") + Texto(l, "TelefoneTomador");

  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  s.CodigoCnae = Texto(l, "CodigoAtividade");
  s.CodigoMunicipio.clear();
  v.Aliquota = Decimal(l, "Aliquota", dfe::tcDe3);
  if (Texto(l, "ImpostoRetido") == "true") {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = Moeda(l, "ISSQNCliente");
  } else {
    v.IssRetido = stNormal;
  }
  v.ValorPis = Moeda(l, "Pis");
  v.ValorCofins = Moeda(l, "Cofins");
  v.ValorInss = Moeda(l, "Inss");
  v.ValorIr = Moeda(l, "Irrf");
  v.ValorCsll = Moeda(l, "Csll");
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  s.Discriminacao.clear();
  s.CodigoTributacaoMunicipio = Texto(l, "CodigoAtividade");
  n.MotivoCancelamento.clear();
  n.IntermediarioServico.CpfCnpj.clear();

  s.ItemServico.Clear();
  v.ValorServicos = 0;
  for (int k = 1; Extrai(l, 1, "ITENS", k); ++k) {
    TItemServicoCollectionItem& item = s.ItemServico.New();
    if (s.Discriminacao.empty()) s.Discriminacao = Texto(l, "Servico");
    item.Descricao = Texto(l, "Servico");
    item.Quantidade = Moeda(l, "Quantidade");
    item.ValorUnitario = Moeda(l, "ValorUnitario");
    item.ValorTotal = Moeda(l, "ValorTotal");
    item.Tributavel = snSim;
    item.Aliquota = Decimal(l, "Aliquota", dfe::tcDe2);
    v.ValorServicos += item.ValorTotal;
  }
  TotaisSmarapd(v);
  return true;
}

}  // namespace nfse_legacy
