// The readers of the Agili layout (family loAgili): the RPS its writer writes and the body of
// the NFS-e the municipality returns, each in version 1 (VersaoNFSe ve100, the layout's
// negative codes in "Codigo" groups) or version 2 (the national codes as plain fields).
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
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe6;

// The layout's codes; a text outside a table gives its first value.
TnfseSimNao AgiliStrToSimNao(const std::string& s) { return rtl::Trim(s) == "0" ? snNao : snSim; }

TnfseResponsavelRetencao AgiliStrToResponsavelRetencao(const std::string& s) {
  const std::string t = rtl::Trim(s);
  if (t == "-2") return rtIntermediario;
  if (t == "-3") return rtPrestador;
  return ptTomador;
}

TnfseRegimeEspecialTributacao AgiliStrToRegimeEspecialTributacao(const std::string& s) {
  const std::string t = rtl::Trim(s);
  if (t == "-2") return retEstimativa;
  if (t == "-4") return retCooperativa;
  if (t == "-5") return retMicroempresarioIndividual;
  if (t == "-6") return retMicroempresarioEmpresaPP;
  return retNenhum;
}

TnfseExigibilidadeISS AgiliStrToExigibilidadeISS(const std::string& s) {
  static constexpr TnfseExigibilidadeISS kValores[] = {
      exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao,
      exiImunidade, exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo};
  const std::string t = rtl::Trim(s);
  for (int i = 1; i <= 7; ++i)
    if (t == "-" + std::to_string(i)) return kValores[i - 1];
  return exiExigivel;
}

TnfseTipoRPS AgiliStrToTipoRPS(const std::string& s) {
  const std::string t = rtl::Trim(s);
  if (t == "-4") return trNFConjugada;
  if (t == "-5") return trCupom;
  return trRPS;
}

// "1.01" or "14" as the list writes items: NN.NN.
std::string ItemLei116Agili(const std::string& codigo) {
  int64_t n = rtl::StrToInt64Def(rtl::OnlyNumber(codigo), 0);
  if (n < 100) n = n * 100 + 1;
  const std::string t = rtl::IntToStrZero(n, 4);
  return t.substr(0, 2) + "." + t.substr(2, 2);
}

// Rule R: a retention text other than "0" (an absent one included) means the ISS is withheld.
void RetencaoAgili(TValores& v, const std::string& texto) {
  if (AgiliStrToSimNao(texto) == snSim) v.ValorIssRetido = v.ValorIss;
}

// Rule M: the taker's municipality completed to 7 characters, its state from the provider's
// when it has none, and its name.
void MunicipioTomadorAgili(TNFSe& n) {
  TEndereco& e = n.Tomador.Endereco;
  e.CodigoMunicipio = CompletarMunicipio(e.CodigoMunicipio);
  if (e.UF.empty()) e.UF = n.PrestadorServico.Endereco.UF;
  e.xMunicipio = CodIBGEToCidade(CodigoInteiro(e.CodigoMunicipio));
}

// The taker's address in the current group (the municipality by the version's name), then
// rule M.
void EnderecoTomadorAgili(dfe::TLeitor& l, TNFSe& n, bool v1) {
  TEndereco& e = n.Tomador.Endereco;
  e.TipoLogradouro = Texto(l, "TipoLogradouro");
  e.Endereco = Texto(l, "Logradouro");
  e.Numero = Texto(l, "Numero");
  e.Complemento = Texto(l, "Complemento");
  e.Bairro = Texto(l, "Bairro");
  e.CodigoMunicipio = Texto(l, v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
  e.UF = Texto(l, "Uf");
  e.CEP = Texto(l, "Cep");
  MunicipioTomadorAgili(n);
}

// A "CpfCnpj" group's CPF, or its CNPJ when it has none.
std::string CpfOuCnpjAgili(dfe::TLeitor& l) {
  const std::string cpf = Texto(l, "Cpf");
  return cpf.empty() ? Texto(l, "Cnpj") : cpf;
}

}  // namespace

// The "ListaServico" items, replacing the note's. The RPS gets each item code in the NN.NN
// form, the NFS-e as read; the last CNAE (version 1) and code become the service's.
void TNFSeR::LerItensAgili(bool rps) {
  dfe::TLeitor& l = Leitor();
  TDadosServico& s = NFSe->Servico;
  if (!Extrai(l, 1, "ListaServico")) return;
  s.ItemServico.Clear();
  std::string cnae, codigo;
  for (int k = 1; Extrai(l, 2, "DadosServico", k); ++k) {
    TItemServicoCollectionItem& item = s.ItemServico.New();
    item.Descricao = Texto(l, "Discriminacao");
    item.Discriminacao = item.Descricao;
    item.ValorServicos = Moeda(l, "ValorServico", tcDe2);
    item.DescontoIncondicionado = Moeda(l, "ValorDesconto", tcDe2);
    item.Quantidade = Moeda(l, "Quantidade", tcDe6);
    if (VersaoNFSe == ve100) cnae = Texto(l, "CodigoCnae");
    codigo = Texto(l, "ItemLei116");
    item.CodLCServ = rps ? ItemLei116Agili(codigo) : codigo;
  }
  s.CodigoCnae = cnae;
  s.ItemListaServico = codigo;
}

bool TNFSeR::LerRPS_Agili() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  const bool v1 = VersaoNFSe == ve100;

  LerItensAgili(true);
  const std::string cnae = s.CodigoCnae, codigo = s.ItemListaServico;
  if (v1) {
    if (Extrai(l, 1, "ResponsavelISSQN"))
      s.ResponsavelRetencao = AgiliStrToResponsavelRetencao(Texto(l, "Codigo"));
    if (Extrai(l, 1, "RegimeEspecialTributacao"))
      n.RegimeEspecialTributacao = AgiliStrToRegimeEspecialTributacao(Texto(l, "Codigo"));
    if (Extrai(l, 1, "ExigibilidadeISSQN"))
      s.ExigibilidadeISS = AgiliStrToExigibilidadeISS(Texto(l, "Codigo"));
    if (Extrai(l, 1, "MunicipioIncidencia")) {
      s.MunicipioIncidencia = Inteiro(l, "CodigoMunicipioIBGE");
      s.CodigoMunicipio = std::to_string(s.MunicipioIncidencia);
      s.CodigoPais = 1058;
    }
  }
  if (!Extrai(l, 2, 1, "InfDeclaracaoPrestacaoServico")) return true;
  n.OptanteSimplesNacional = AgiliStrToSimNao(Texto(l, "OptanteSimplesNacional"));
  if (!v1) {
    n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
    s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
    s.ExigibilidadeISS = ExigibilidadeISS(Texto(l, "ExigibilidadeIss"));
    s.MunicipioIncidencia = Inteiro(l, "MunicipioIncidencia");
    s.CodigoMunicipio = std::to_string(s.MunicipioIncidencia);
  } else {
    n.NfseSubstituida = Texto(l, "NfseSubstituida");
    n.IncentivadorCultural = AgiliStrToSimNao(Texto(l, "IncentivoFiscal"));
  }
  n.Producao = AgiliStrToSimNao(Texto(l, "Producao"));
  s.CodigoTributacaoMunicipio = Texto(l, "CodigoAtividadeEconomica");
  s.CodigoCnae = cnae;
  s.ItemListaServico = codigo;
  const std::string digitos = Digitos(s.ItemListaServico);
  s.xItemListaServico =
      TabServicosExt ? ObterDescricaoServico(digitos) : CodItemServicoToDescricao(digitos);

  s.NumeroProcesso = Texto(l, v1 ? "BeneficioProcesso" : "NumeroProcesso");
  v.ValorServicos = Moeda(l, "ValorServicos");
  v.DescontoIncondicionado = Moeda(l, "ValorDescontos");
  v.ValorPis = Moeda(l, "ValorPis");
  v.ValorCofins = Moeda(l, "ValorCofins");
  v.ValorInss = Moeda(l, "ValorInss");
  v.ValorIr = Moeda(l, v1 ? "ValorIrrf" : "ValorIr");
  v.ValorCsll = Moeda(l, "ValorCsll");
  v.valorOutrasRetencoes = Moeda(l, "ValorOutrasRetencoes");
  v.BaseCalculo = Moeda(l, v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
  v.Aliquota = Decimal(l, v1 ? "AliquotaISSQN" : "Aliquota", tcDe3);
  v.ValorIss = Moeda(l, v1 ? "ValorISSQNCalculado" : "ValorIss", tcDe3);
  const std::string retido = Texto(l, v1 ? "ISSQNRetido" : "IssRetido");
  RetencaoAgili(v, retido);
  if (AgiliStrToSimNao(retido) == snNao) v.ValorIssRetido = 0;
  v.ValorLiquidoNfse = Moeda(l, "ValorLiquido");
  if (v1) n.OutrasInformacoes = Texto(l, "Observacao");

  if (Extrai(l, 3, 2, "Rps")) {
    n.DataEmissaoRps = Data(l, "DataEmissao", tcDat);
    n.DataEmissao = n.DataEmissaoRps;
    if (Extrai(l, 3, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(l, "Numero");
      n.IdentificacaoRps.Serie = Texto(l, "Serie");
      n.IdentificacaoRps.Tipo =
          v1 ? AgiliStrToTipoRPS(Texto(l, "Tipo")) : TipoRPS(Texto(l, "Tipo"));
      n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
  }
  if (Extrai(l, 3, 2, "IdentificacaoPrestador")) {
    TIdentificacaoPrestador& p = n.PrestadorServico.IdentificacaoPrestador;
    p.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    p.ChaveAcesso = Texto(l, "ChaveDigital");
    p.Cnpj = Texto(l, "Cnpj");
    n.Prestador.InscricaoMunicipal = p.InscricaoMunicipal;
    n.Prestador.ChaveAcesso = p.ChaveAcesso;
    n.Prestador.Cnpj = p.Cnpj;
  }
  if (Extrai(l, 3, 2, "DadosTomador")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
    EnderecoTomadorAgili(l, n, v1);
    if (Extrai(l, 4, 3, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Extrai(l, 5, 4, "CpfCnpj")) {
        t.IdentificacaoTomador.CpfCnpj = CpfOuCnpjAgili(l);
      }
    }
    if (Extrai(l, 4, 3, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  }
  return true;
}

bool TNFSeR::LerNFSe_Agili() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  const bool v1 = VersaoNFSe == ve100;

  const bool declaracao =
      Extrai(l, 1, "InfDeclaracaoPrestacaoServico") || Extrai(l, 1, "DeclaracaoPrestacaoServico");
  if (declaracao) v.ValorServicos = Moeda(l, "ValorServicos");

  LerItensAgili(false);
  const std::string cnae = s.CodigoCnae, codigo = s.ItemListaServico;
  rtl::Currency soma;
  for (int i = 0; i < s.ItemServico.Count(); ++i) soma += s.ItemServico.Items(i).ValorServicos;
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    if (v.ValorServicos != soma) {
      // The items carry unit prices.
      item.ValorUnitario = item.ValorServicos;
      item.ValorTotal = item.ValorUnitario * item.Quantidade;
    } else {
      item.ValorTotal = item.ValorServicos;
      item.ValorUnitario = item.Quantidade == 0 ? rtl::Currency() : item.ValorServicos / item.Quantidade;
    }
  }

  if (Extrai(l, 1, "Nfse")) {
    n.Numero = Texto(l, "Numero");
    n.CodigoVerificacao = Texto(l, "CodigoAutenticidade");
    n.DataEmissao = Data(l, "DataEmissao", tcDatHor);
    if (VersaoNFSe == ve200) {
      n.NfseSubstituida = Texto(l, "NfseSubstituida");
      n.OutrasInformacoes = Texto(l, "Observacao");
    }
  }
  if (Extrai(l, 1, "SituacaoNfse")) {
    n.Situacao = Texto(l, "Codigo");
    // An empty code is no situation; a code that is no integer is refused.
    const int situacao = rtl::Trim(n.Situacao).empty() ? 0 : rtl::StrToInt(rtl::Trim(n.Situacao));
    if (situacao == -8) {
      n.Cancelada = snNao;
    } else if (situacao == -2) {
      n.Cancelada = snSim;
      n.MotivoCancelamento = Texto(l, "MotivoCancelamento");
    }
  }
  if (Extrai(l, 1, "IdentificacaoOrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(l, v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(l, "Uf");
  }
  if (Extrai(l, 1, "DadosPrestador")) {
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = Texto(l, "RazaoSocial");
    p.NomeFantasia = Texto(l, "NomeFantasia");
    p.Endereco.TipoLogradouro = Texto(l, "TipoLogradouro");
    p.Endereco.Endereco = Texto(l, "Logradouro");
    p.Endereco.Numero = Texto(l, "Numero");
    p.Endereco.Complemento = Texto(l, "Complemento");
    p.Endereco.Bairro = Texto(l, "Bairro");
    p.Endereco.CodigoMunicipio = Texto(l, v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
    p.Endereco.CodigoPais = Inteiro(l, v1 ? "CodigoPaisBacen" : "CodigoPais");
    p.Endereco.UF = Texto(l, "Uf");
    p.Endereco.CEP = Texto(l, "Cep");
    p.Endereco.CodigoMunicipio = CompletarMunicipio(p.Endereco.CodigoMunicipio);
    p.Endereco.xMunicipio = CodIBGEToCidade(CodigoInteiro(p.Endereco.CodigoMunicipio));
    if (Extrai(l, 2, "Contato")) {
      p.Contato.Telefone = Texto(l, "Telefone");
      p.Contato.Email = Texto(l, "Email");
    }
  }
  TIdentificacaoPrestador& id = n.PrestadorServico.IdentificacaoPrestador;
  if (Extrai(l, 1, "IdentificacaoPrestador")) {
    id.ChaveAcesso = std::string(32, '*');
    id.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    id.Cnpj = Texto(l, "Cnpj");
    if (id.Cnpj.empty() && Extrai(l, 2, "CpfCnpj")) {
      id.Cnpj = CpfOuCnpjAgili(l);
    }
  }
  // Only the identity: the credentials of the note (key, password, tokens) stay the caller's.
  n.Prestador.Cnpj = id.Cnpj;
  n.Prestador.InscricaoMunicipal = id.InscricaoMunicipal;

  if (v1) {
    if (Extrai(l, 1, "RegimeEspecialTributacao"))
      n.RegimeEspecialTributacao = AgiliStrToRegimeEspecialTributacao(Texto(l, "Codigo"));
    if (Extrai(l, 1, "ResponsavelISSQN"))
      s.ResponsavelRetencao = AgiliStrToResponsavelRetencao(Texto(l, "Codigo"));
    // The municipalities return it under both spellings.
    if (Extrai(l, 1, "ExigibilidadeISSQN") || Extrai(l, 1, "ExigililidadeISSQN"))
      s.ExigibilidadeISS = AgiliStrToExigibilidadeISS(Texto(l, "Codigo"));
    if (Extrai(l, 1, "MunicipioIncidencia")) {
      s.MunicipioIncidencia = Inteiro(l, "CodigoMunicipioIBGE");
      s.CodigoMunicipio = std::to_string(s.MunicipioIncidencia);
    }
  }

  if (Extrai(l, 1, "InfDeclaracaoPrestacaoServico") ||
      Extrai(l, 1, "DeclaracaoPrestacaoServico")) {
    if (!v1) {
      n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
      s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
      s.ExigibilidadeISS = AgiliStrToExigibilidadeISS(Texto(l, "ExigibilidadeIss"));
      s.MunicipioIncidencia = Inteiro(l, "MunicipioIncidencia");
      s.CodigoMunicipio = std::to_string(s.MunicipioIncidencia);
    } else {
      n.NfseSubstituida = Texto(l, "NfseSubstituida");
    }
    s.CodigoTributacaoMunicipio = Texto(l, "CodigoAtividadeEconomica");
    s.CodigoCnae = cnae;
    s.ItemListaServico = codigo;
    const std::string digitos = Digitos(s.ItemListaServico);
    s.xItemListaServico =
        TabServicosExt ? ObterDescricaoServico(digitos) : CodItemServicoToDescricao(digitos);

    s.NumeroProcesso = Texto(l, v1 ? "BeneficioProcesso" : "NumeroProcesso");
    n.ValoresNfse.BaseCalculo = Moeda(l, v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
    n.ValoresNfse.Aliquota = Decimal(l, v1 ? "AliquotaISSQN" : "Aliquota", tcDe3);
    n.ValoresNfse.ValorIss = Moeda(l, v1 ? "ValorISSQNRecolher" : "ValorIss");
    n.ValoresNfse.ValorLiquidoNfse = Moeda(l, "ValorLiquido");
    for (int i = 0; i < s.ItemServico.Count(); ++i)
      s.ItemServico.Items(i).Aliquota = n.ValoresNfse.Aliquota;

    v.ValorServicos = Moeda(l, "ValorServicos");
    v.DescontoIncondicionado = Moeda(l, "ValorDescontos");
    v.DescontoCondicionado = 0;
    v.ValorDeducoes = 0;
    v.ValorPis = Moeda(l, "ValorPis");
    v.ValorCofins = Moeda(l, "ValorCofins");
    v.ValorInss = Moeda(l, "ValorInss");
    v.ValorIr = Moeda(l, "ValorIrrf");
    v.ValorCsll = Moeda(l, "ValorCsll");
    v.OutrasRetencoes = Moeda(l, "ValorOutrasRetencoes");
    if (!v1) {
      v.ValorIr = Moeda(l, "ValorIr");
      v.BaseCalculo = Moeda(l, "ValorBaseCalculoIss");
      v.Aliquota = Decimal(l, "Aliquota", tcDe3);
      v.ValorIss = Moeda(l, "ValorIss");
    } else {
      v.BaseCalculo = Moeda(l, "ValorBaseCalculoISSQN");
      v.Aliquota = Decimal(l, "AliquotaISSQN", tcDe3);
      v.ValorIss = Moeda(l, "ValorISSQNCalculado");
    }
    v.ValorLiquidoNfse = Moeda(l, "ValorLiquido");
    v.ValorIssRetido = 0;
    if (v1)
      RetencaoAgili(v, Texto(l, "ISSQNRetido"));
    else if (VersaoNFSe == ve200)
      RetencaoAgili(v, Texto(l, "IssRetido"));
    if (v.ValorLiquidoNfse == 0)
      v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado -
                           v.ValorPis - v.ValorCofins - v.ValorIr - v.ValorInss - v.ValorCsll -
                           v.OutrasRetencoes - v.ValorIssRetido;
    if (v.BaseCalculo == 0)
      v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    n.Competencia = rtl::FormatDateTime("mm/yyyy", n.DataEmissao);
    n.OptanteSimplesNacional = AgiliStrToSimNao(Texto(l, "OptanteSimplesNacional"));
    if (v1) n.OutrasInformacoes = Texto(l, "Observacao");
  }

  if (Extrai(l, 2, "Rps")) {
    n.DataEmissaoRps = Data(l, "DataEmissao", tcDat);
    if (Extrai(l, 3, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(l, "Numero");
      n.IdentificacaoRps.Serie = Texto(l, "Serie");
      n.IdentificacaoRps.Tipo =
          v1 ? AgiliStrToTipoRPS(Texto(l, "Tipo")) : TipoRPS(Texto(l, "Tipo"));
      if (n.InfID.ID.empty())
        n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
  }
  if (Extrai(l, 2, "DadosTomador")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    EnderecoTomadorAgili(l, n, v1);
    if (Extrai(l, 2, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Extrai(l, 3, "CpfCnpj")) {
        t.IdentificacaoTomador.CpfCnpj = CpfOuCnpjAgili(l);
      }
    }
    if (Extrai(l, 2, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  }
  return true;
}

}  // namespace nfse_legacy
