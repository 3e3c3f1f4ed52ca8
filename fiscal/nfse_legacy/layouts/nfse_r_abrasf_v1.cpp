// The readers of the national model's version 1: the RPS as its writer writes it, and the
// body of an NFS-e (between the common head and tail).
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

using detail::TProvedores;
using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe3;

// The rate is written as a fraction (0.05) by these; the model keeps a percentage.
constexpr TProvedores kAliquotaFracaoRps{proGINFES, proAbaco, proThema,
                                         proRJ,     proPublica, proBHISS};
constexpr TProvedores kAliquotaFracaoNFSe{proWebISS, proAbaco, proThema,
                                          proRJ,     proPublica, proBHISS};

// The money fields of "Valores" both readers share, in the current group.
void LerValores(dfe::TLeitor& l, TValores& v, bool totalRecebido) {
  v.ValorServicos = Moeda(l, "ValorServicos");
  v.ValorDeducoes = Moeda(l, "ValorDeducoes");
  if (totalRecebido) v.ValorTotalRecebido = Moeda(l, "ValorTotalRecebido");
  v.ValorPis = Moeda(l, "ValorPis");
  v.ValorCofins = Moeda(l, "ValorCofins");
  v.ValorInss = Moeda(l, "ValorInss");
  v.ValorIr = Moeda(l, "ValorIr");
  v.ValorCsll = Moeda(l, "ValorCsll");
  v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"));
  v.ValorIss = Moeda(l, "ValorIss");
  v.OutrasRetencoes = Moeda(l, "OutrasRetencoes");
  v.BaseCalculo = Moeda(l, "BaseCalculo");
  v.Aliquota = Decimal(l, "Aliquota", tcDe3);
}

void LerValoresFinais(dfe::TLeitor& l, TValores& v) {
  v.ValorLiquidoNfse = Moeda(l, "ValorLiquidoNfse");
  v.ValorIssRetido = Moeda(l, "ValorIssRetido");
  v.DescontoCondicionado = Moeda(l, "DescontoCondicionado");
  v.DescontoIncondicionado = Moeda(l, "DescontoIncondicionado");
}

void CalcularTotaisRAbrasfV1(TValores& v) {
  if (v.ValorLiquidoNfse == rtl::Currency())
    v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado -
                         v.ValorPis - v.ValorCofins - v.ValorIr - v.ValorInss - v.ValorCsll -
                         v.OutrasRetencoes - v.ValorIssRetido;
  if (v.BaseCalculo == rtl::Currency())
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
}

}  // namespace

bool TNFSeR::LerRPS_ABRASF_V1() {
  dfe::TLeitor& l = *leitor_;
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "Rps") || !Extrai(l, 2, "InfRps")) return true;

  n.DataEmissaoRps = Data(l, "DataEmissao", tcDat);
  n.DataEmissao = Data(l, "DataEmissao", tcDatHor);
  n.NaturezaOperacao = NaturezaOperacao(Texto(l, "NaturezaOperacao"));
  n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = SimNao(Texto(l, "OptanteSimplesNacional"));
  n.IncentivadorCultural = SimNao(Texto(l, "IncentivadorCultural"));
  n.Status = StatusRPS(Texto(l, "Status"));
  n.OutrasInformacoes = Texto(l, "OutrasInformacoes");

  if (Extrai(l, 3, "IdentificacaoRps")) {
    n.IdentificacaoRps.Numero = Texto(l, "Numero");
    n.IdentificacaoRps.Serie = Texto(l, "Serie");
    n.IdentificacaoRps.Tipo = TipoRPS(Texto(l, "Tipo"));
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  if (Extrai(l, 3, "RpsSubstituido")) {
    n.RpsSubstituido.Numero = Texto(l, "Numero");
    n.RpsSubstituido.Serie = Texto(l, "Serie");
    n.RpsSubstituido.Tipo = TipoRPS(Texto(l, "Tipo"));
  }

  if (Extrai(l, 3, "Servico")) {
    TDadosServico& s = n.Servico;
    s.CodigoCnae = Texto(l, "CodigoCnae");
    s.CodigoTributacaoMunicipio = Texto(l, "CodigoTributacaoMunicipio");
    s.Discriminacao = Texto(l, "Discriminacao");
    s.Descricao.clear();
    s.CodigoMunicipio = Texto(l, "MunicipioPrestacaoServico");
    if (s.CodigoMunicipio.empty()) s.CodigoMunicipio = Texto(l, "CodigoMunicipio");
    LerItemListaServico();
    s.CodigoMunicipio = CompletarMunicipio(s.CodigoMunicipio);
    if (Extrai(l, 4, "Valores")) {
      TValores& v = s.Valores;
      LerValores(l, v, true);
      if (kAliquotaFracaoRps.Contem(Provedor)) v.Aliquota *= 100;
      LerValoresFinais(l, v);
    }
    if (Provedor == proSimplISS) {
      // The list is the document's, not added to what the note held.
      s.ItemServico.Clear();
      for (int i = 1; Extrai(l, 4, "ItensServico", i); ++i) {
        TItemServicoCollectionItem& item = s.ItemServico.New();
        item.Descricao = Texto(l, "Descricao");
        item.Quantidade = Moeda(l, "Quantidade");
        item.ValorUnitario = Moeda(l, "ValorUnitario");
        item.ValorTotal = Moeda(l, "ValorTotal");
        if (item.ValorTotal == rtl::Currency()) item.ValorTotal = item.Quantidade * item.ValorUnitario;
      }
    }
  }

  if (Extrai(l, 3, "Prestador")) {
    n.Prestador.Cnpj = Texto(l, "Cnpj");
    n.Prestador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
  }

  if (Extrai(l, 3, "Tomador") || Extrai(l, 3, "TomadorServico")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
    LerEndereco(l, t.Endereco, {.ufPadrao = &n.PrestadorServico.Endereco.UF});
    if (Extrai(l, 4, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Extrai(l, 5, "CpfCnpj")) {
        t.IdentificacaoTomador.CpfCnpj = Texto(l, "Cpf");
        if (t.IdentificacaoTomador.CpfCnpj.empty())
          t.IdentificacaoTomador.CpfCnpj = Texto(l, "Cnpj");
      }
    }
    if (Extrai(l, 4, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  }

  if (Extrai(l, 3, "IntermediarioServico")) {
    TIdentificacaoIntermediarioServico& i = n.IntermediarioServico;
    i.RazaoSocial = Texto(l, "RazaoSocial");
    i.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    if (Extrai(l, 4, "CpfCnpj")) {
      i.CpfCnpj = Texto(l, "Cpf");
      if (i.CpfCnpj.empty()) i.CpfCnpj = Texto(l, "Cnpj");
    }
  }

  // The 1.00 schema spells the group "ContrucaoCivil"; documents of other systems use both.
  if (Extrai(l, 3, "ContrucaoCivil") || Extrai(l, 3, "ConstrucaoCivil")) {
    n.ConstrucaoCivil.CodigoObra = Texto(l, "CodigoObra");
    n.ConstrucaoCivil.Art = Texto(l, "Art");
  }
  return true;
}

bool TNFSeR::LerNFSe_ABRASF_V1() {
  dfe::TLeitor& l = *leitor_;
  TNFSe& n = *NFSe;
  // Levels count from the information group the head found.
  const int base = FNivel;

  if (Provedor == proNFSeBrasil) {
    n.IdentificacaoRps.Numero = Texto(l, "NumeroRps");
  } else if (Extrai(l, base + 1, "IdentificacaoRps")) {
    n.IdentificacaoRps.Numero = Texto(l, "Numero");
    n.IdentificacaoRps.Serie = Texto(l, "Serie");
    n.IdentificacaoRps.Tipo = TipoRPS(Texto(l, "Tipo"));
  }
  if (n.InfID.ID.empty())
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

  if (Extrai(l, base + 1, "Servico")) {
    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    LerItemListaServico();
    s.CodigoCnae = Texto(l, "CodigoCnae");
    s.CodigoTributacaoMunicipio = Texto(l, "CodigoTributacaoMunicipio");
    s.Discriminacao = Texto(l, "Discriminacao");
    s.CodigoMunicipio =
        Texto(l, Provedor == proISSNet ? "MunicipioPrestacaoServico" : "CodigoMunicipio");
    if (Extrai(l, base + 2, "Valores")) {
      LerValores(l, v, false);
      if (kAliquotaFracaoNFSe.Contem(Provedor)) v.Aliquota *= 100;
      if (v.Aliquota == 0) v.Aliquota = Decimal(l, "AliquotaServicos", tcDe3);
      LerValoresFinais(l, v);
    }
    CalcularTotaisRAbrasfV1(v);
    if (Provedor == proSimplISS) {
      s.ItemServico.Clear();
      for (int i = 1; Extrai(l, base + 2, "ItensServico", i); ++i) {
        TItemServicoCollectionItem& item = s.ItemServico.New();
        item.Descricao = Texto(l, "Descricao");
        item.Quantidade = Inteiro(l, "Quantidade");
        item.ValorUnitario = Moeda(l, "ValorUnitario");
        item.ValorTotal = item.Quantidade * item.ValorUnitario;
      }
    }
  }

  TDadosPrestador& ps = n.PrestadorServico;
  if (Extrai(l, base + 1, "PrestadorServico")) {
    ps.RazaoSocial = Texto(l, "RazaoSocial");
    ps.NomeFantasia = Texto(l, "NomeFantasia");
    LerEndereco(l, ps.Endereco, {.descricao = true});
    if (Extrai(l, base + 2, "IdentificacaoPrestador")) {
      TIdentificacaoPrestador& id = ps.IdentificacaoPrestador;
      id.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      id.Cnpj = Digitos(Texto(l, "Cnpj"));
      if (id.Cnpj.empty() && Extrai(l, base + 3, "CpfCnpj")) {
        id.Cnpj = Digitos(Texto(l, "Cpf"));
        if (id.Cnpj.empty()) id.Cnpj = Digitos(Texto(l, "Cnpj"));
      }
    }
    if (Extrai(l, base + 2, "Contato")) {
      ps.Contato.Telefone = Texto(l, "Telefone");
      ps.Contato.Email = Texto(l, "Email");
    }
  }

  if (Extrai(l, base + 1, "Tomador") || Extrai(l, base + 1, "TomadorServico")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
    LerEndereco(l, t.Endereco, {.descricao = true, .ufPadrao = &ps.Endereco.UF});
    if (Extrai(l, base + 2, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Extrai(l, base + 3, "CpfCnpj")) {
        std::string documento = Texto(l, "Cpf");
        if (documento.empty()) documento = Texto(l, "Cnpj");
        if (documento.empty()) documento = Texto(l, "CpfCnpj");
        t.IdentificacaoTomador.CpfCnpj = Digitos(documento);
      }
    }
    if (Extrai(l, base + 2, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  }

  if (Extrai(l, base + 1, "IntermediarioServico")) {
    TIdentificacaoIntermediarioServico& i = n.IntermediarioServico;
    i.RazaoSocial = Texto(l, "RazaoSocial");
    i.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    if (Extrai(l, base + 2, "CpfCnpj")) {
      i.CpfCnpj = Digitos(Texto(l, "Cpf"));
      if (i.CpfCnpj.empty()) i.CpfCnpj = Digitos(Texto(l, "Cnpj"));
    }
  }

  if (Extrai(l, base + 1, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(l, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(l, "Uf");
  }

  if (Extrai(l, base + 1, "ContrucaoCivil") || Extrai(l, base + 1, "ConstrucaoCivil")) {
    n.ConstrucaoCivil.CodigoObra = Texto(l, "CodigoObra");
    n.ConstrucaoCivil.Art = Texto(l, "Art");
  }

  if (Provedor == proBetha && Extrai(l, base + 1, "CondicaoPagamento")) {
    TCondicaoPagamento& c = n.CondicaoPagamento;
    c.Condicao = CondicaoPagamento(Texto(l, "Condicao"));
    c.QtdParcela = Inteiro(l, "QtdParcela");
    c.Parcelas.Clear();
    for (int i = 1; Extrai(l, base + 2, "Parcelas", i); ++i) {
      TParcelasCollectionItem& p = c.Parcelas.New();
      p.Parcela = Inteiro(l, "Parcela");
      p.DataVencimento = Data(l, "DataVencimento", tcDatHor);
      p.Valor = Moeda(l, "Valor");
    }
  }
  return true;
}

}  // namespace nfse_legacy
