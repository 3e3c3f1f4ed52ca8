// The readers of the EL layout (family loEL): the RPS its writer writes, and the NFS-e in
// its two forms, the list form ("notasFiscais", flat lower-case fields) and the note form
// ("Nfse" with the groups of the RPS). A reading replaces the service items.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/currency.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

void LerEnderecoEL(dfe::TLeitor& l, TEndereco& e) {
  e.Endereco = Texto(l, "Logradouro");
  e.Numero = Texto(l, "LogradouroNumero");
  e.Complemento = Texto(l, "LogradouroComplemento");
  e.Bairro = Texto(l, "Bairro");
  e.xMunicipio = Texto(l, "Municipio");
  e.CodigoMunicipio = Texto(l, "CodigoMunicipio");
  e.UF = Texto(l, "Uf");
  e.CEP = Texto(l, "Cep");
}

}  // namespace

void TNFSeR::LerBlocosEL() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (Extrai(l, 2, "DadosPrestador")) {
    n.NaturezaOperacao = NaturezaOperacao(Texto(l, "NaturezaOperacao"));
    n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
    n.OptanteSimplesNacional = SimNao(Texto(l, "OptanteSimplesNacional"));
    n.IncentivadorCultural = SimNao(Texto(l, "IncentivadorCultural"));
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = Texto(l, "RazaoSocial");
    p.NomeFantasia = Texto(l, "NomeFantasia");
    if (Extrai(l, 3, "IdentificacaoPrestador")) {
      p.IdentificacaoPrestador.Cnpj = Texto(l, "CpfCnpj");
      p.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      p.IdentificacaoPrestador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
    }
    if (Extrai(l, 3, "Endereco")) LerEnderecoEL(l, p.Endereco);
    if (Extrai(l, 3, "Contato")) {
      p.Contato.Telefone = Texto(l, "Telefone");
      p.Contato.Email = Texto(l, "Email");
    }
  }
  if (Extrai(l, 2, "DadosTomador")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    if (Extrai(l, 3, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.CpfCnpj = Texto(l, "CpfCnpj");
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
    }
    if (Extrai(l, 3, "Endereco")) LerEnderecoEL(l, t.Endereco);
    if (Extrai(l, 3, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  }
  TDadosServico& s = n.Servico;
  if (Extrai(l, 2, "Servicos")) {
    s.ItemServico.Clear();
    for (int k = 1; Extrai(l, 3, "Servico", k); ++k) {
      s.ItemListaServico = Digitos(Texto(l, "CodigoServico116"));
      TItemServicoCollectionItem& item = s.ItemServico.New();
      item.CodServ = Texto(l, "CodigoServico116");
      item.CodLCServ = item.CodServ;
      item.Quantidade = Moeda(l, "Quantidade", dfe::tcDe4);
      item.Unidade = Texto(l, "Unidade");
      item.ValorUnitario = Moeda(l, "ValorServico");
      item.Descricao = Texto(l, "Descricao");
      item.Discriminacao = item.Descricao;
      item.Aliquota = Decimal(l, "Aliquota", dfe::tcDe2);
      item.ValorServicos = Moeda(l, "ValorServico");
      item.ValorIss = Moeda(l, "ValorIssqn", dfe::tcDe4);
      item.ValorTotal = rtl::Currency(static_cast<double>(
          rtl::RoundTo((item.ValorUnitario * item.Quantidade).ToDouble(), -2)));
      s.Descricao = item.Descricao;
      s.Discriminacao = s.Descricao;
    }
  }
  if (Extrai(l, 2, "Valores")) {
    TValores& v = s.Valores;
    v.ValorServicos = Moeda(l, "ValorServicos");
    v.ValorIss = Moeda(l, "ValorIss");
    v.ValorLiquidoNfse = Moeda(l, "ValorLiquidoNfse");
    v.ValorDeducoes = Moeda(l, "ValorDeducoes");
    v.ValorPis = Moeda(l, "ValorPis");
    v.ValorCofins = Moeda(l, "ValorCofins");
    v.ValorInss = Moeda(l, "ValorInss");
    v.ValorIr = Moeda(l, "ValorIr");
    v.ValorCsll = Moeda(l, "ValorCsll");
    v.OutrasRetencoes = Moeda(l, "OutrasRetencoes");
    v.ValorIssRetido = Moeda(l, "ValorIssRetido");
    v.OutrosDescontos = Moeda(l, "OutrosDescontos");
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  }
  if (Extrai(l, 2, "Observacao")) n.OutrasInformacoes = Texto(l, "Observacao");
}

bool TNFSeR::LerRPS_EL() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "Rps")) return true;
  n.InfID.ID = Texto(l, "Id");
  n.ChaveNFSe = n.InfID.ID;
  n.DataEmissao = Data(l, "DataEmissao", dfe::tcDatHor);
  n.Status = StatusRPS(Texto(l, "Status"));
  n.CodigoVerificacao = n.ChaveNFSe;
  if (Extrai(l, 2, "IdentificacaoRps")) {
    n.Numero = Texto(l, "NumeroNfse");
    n.IdentificacaoRps.Numero = Texto(l, "Numero");
    n.IdentificacaoRps.Serie = Texto(l, "Serie");
    n.IdentificacaoRps.Tipo = TipoRPS(Texto(l, "Tipo"));
  } else if (Extrai(l, 2, "IdentificacaoNfse")) {
    n.Numero = Texto(l, "Numero");
    n.IdentificacaoRps.Numero = Texto(l, "NumeroRps");
    n.IdentificacaoRps.Tipo = TipoRPS(Texto(l, "Tipo"));
  }
  LerBlocosEL();
  return true;
}

bool TNFSeR::LerNFSe_EL() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  const std::string& texto = l.Arquivo();
  l.SetGrupo(texto);
  if (texto.find("<notasFiscais>") != std::string::npos ||
      texto.find("<nfeRpsNotaFiscal>") != std::string::npos) {
    n.Numero = Texto(l, "numero");
    n.CodigoVerificacao = Texto(l, "idRps");
    n.DataEmissao = Data(l, "dataProcessamento", dfe::tcDatHor);
    n.IdentificacaoRps.Numero = Texto(l, "rpsNumero");
    if (Extrai(l, 1, "idNota")) n.CodigoVerificacao = Texto(l, "idNota");
    // The note's state stands beside "idNota", not inside it.
    l.SetGrupo(texto);
    if (Texto(l, "situacao") != "A") {
      n.Cancelada = snSim;
      n.Status = srCancelado;
    }
    return true;
  }
  if (texto.find("<Nfse>") == std::string::npos) return false;
  n.ChaveNFSe = Texto(l, "Id");
  n.CodigoVerificacao = n.ChaveNFSe;
  if (Extrai(l, 2, "IdentificacaoNfse")) {
    n.IdentificacaoRps.Numero = Texto(l, "Numero");
    n.InfID.ID = n.IdentificacaoRps.Numero;
    n.IdentificacaoRps.Serie = Texto(l, "Serie");
    n.IdentificacaoRps.Tipo = TipoRPS(Texto(l, "Tipo"));
  }
  LerBlocosEL();
  n.Link = n.ChaveNFSe;
  return true;
}

}  // namespace nfse_legacy
