// The readers of the national model's version 2: the RPS as its writer writes it (lenient
// about the nesting of its groups), and the body of an NFS-e of the family, including the
// lowercase documents of IPM.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

using detail::TProvedores;
using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcDe3;

// The retained ISS is the ISS value when retained, else zero.
constexpr TProvedores kRetidoDoIssRps{proISSe,           proFiorilli, proEReceita, proNEAInformatica,
                                      proPronimv2,       proVersaTecnologia, proSigCorp};
constexpr TProvedores kRetidoDoIssNFSe{
    profintelISS, proSaatri,  proISSe,         proGovDigital,      proFiorilli,   proVitoria,
    ProTecnos,    proNEAInformatica, proPronimv2, proVersaTecnologia, proSmarAPDABRASF,
    proActconv202, proSH3,    proDataSmart,    proRLZ,             proSigCorp};
// The note's values also stand for the service's.
constexpr TProvedores kValoresNfseNoServico{proWebISSv2, proCoplan, proSystemPro,
                                            proTiplanv2, proCenti,  proRLZ};
// The provider's document in "Cnpj" directly (from version 2 on).
constexpr TProvedores kCpfCnpjPrestadorNFSe{proDigifred, proGoiania, proFiorilli,
                                            proVirtual,  ProTecnos,  proNEAInformatica};

// Competence "2020-05-31" (or a date in the locale's form) as "maio/2020"; a text that is
// no date stays as read.
std::string CompetenciaAdm(const std::string& lida) {
  std::string texto = lida;
  if (texto.find('-') != std::string::npos)
    texto = rtl::Copy(texto, 9, 2) + "/" + rtl::Copy(texto, 6, 2) + "/" + rtl::Copy(texto, 1, 4);
  rtl::TDateTime data = 0;
  if (!rtl::TryStrToDate(texto, data, rtl::DefaultFormatSettings())) return lida;
  return rtl::FormatDateTime("mmmm/yyyy", data, rtl::DefaultFormatSettings());
}

rtl::Currency Percentual(rtl::Currency valor, double aliquota) {
  return valor * (static_cast<long double>(aliquota) / 100);
}

void CalcularTotais(TValores& v) {
  if (v.ValorLiquidoNfse == rtl::Currency())
    v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado -
                         v.ValorPis - v.ValorCofins - v.ValorIr - v.ValorInss - v.ValorCsll -
                         v.OutrasRetencoes - v.ValorIssRetido;
  if (v.BaseCalculo == rtl::Currency())
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
}

void LerCpfOuCnpj(dfe::TLeitor& l, std::string& documento) {
  documento = Texto(l, "Cpf");
  if (documento.empty()) documento = Texto(l, "Cnpj");
}

}  // namespace

bool TNFSeR::LerRPS_ABRASF_V2() {
  dfe::TLeitor& l = *leitor_;
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;

  // The summary and the per-item services stand inside the declaration; they are sought
  // in the document itself.
  if (Extrai(l, 1, "ValoresServico")) {
    v.ValorServicos = Moeda(l, "ValorServicos");
    v.ValorLiquidoNfse = Moeda(l, "ValorLiquidoNfse");
    v.ValorIss = Moeda(l, "ValorIss");
  }
  if (Extrai(l, 1, "ListaServicos")) {
    v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"));
    s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
    LerItemListaServico();
    s.CodigoMunicipio = Texto(l, "CodigoMunicipio");
    s.CodigoPais = Inteiro(l, "CodigoPais");
    s.ExigibilidadeISS = ExigibilidadeISS(Texto(l, "ExigibilidadeISS"));
    s.MunicipioIncidencia = Inteiro(l, "MunicipioIncidencia");
    v.Aliquota = Decimal(l, "Aliquota", tcDe3);
    s.ItemServico.Clear();
    for (int i = 1; Extrai(l, 2, "Servico", i); ++i) {
      TItemServicoCollectionItem& item = s.ItemServico.New();
      item.Descricao = Texto(l, "Discriminacao");
      if (Extrai(l, 3, "Valores")) {
        item.ValorServicos = Moeda(l, "ValorServicos");
        item.ValorDeducoes = Moeda(l, "ValorDeducoes");
        item.ValorIss = Moeda(l, "ValorIss");
        item.Aliquota = Decimal(l, "Aliquota", tcDe3);
        item.BaseCalculo = Moeda(l, "BaseCalculo");
      }
    }
  }

  if (!Extrai(l, 2, 1, "InfDeclaracaoPrestacaoServico")) return true;
  if (Provedor == ProTecnos)
    n.Competencia = rtl::DateTimeToStr(Data(l, "Competencia", tcDatHor));
  else if (Provedor == proSigCorp || Provedor == proSimplISSv2)
    n.Competencia = rtl::DateToStr(Data(l, "Competencia", tcDat));
  else if (Provedor == proAdm)
    n.Competencia = CompetenciaAdm(Texto(l, "Competencia"));
  else
    n.Competencia = Texto(l, "Competencia");
  if (Provedor == proAdm) n.NaturezaOperacao = NaturezaOperacao(Texto(l, "NaturezaOperacao"));
  n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = SimNao(Texto(l, "OptanteSimplesNacional"));
  n.IncentivadorCultural =
      SimNao(Texto(l, Provedor == proAdm ? "IncentivadorCultural" : "IncentivoFiscal"));

  if (Extrai(l, 3, 2, "Rps")) {
    n.DataEmissaoRps = Data(l, "DataEmissao", tcDat);
    n.DataEmissao = n.DataEmissaoRps;
    n.Status = StatusRPS(Texto(l, "Status"));
    if (Extrai(l, 3, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(l, "Numero");
      n.IdentificacaoRps.Serie = Texto(l, "Serie");
      n.IdentificacaoRps.Tipo = TipoRPS(Texto(l, "Tipo"));
      n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
  }

  if (Extrai(l, 3, 2, "Servico")) {
    v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"));
    s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
    s.CodigoCnae = Texto(l, "CodigoCnae");
    LerItemListaServico();
    s.Discriminacao = Texto(l, "Discriminacao");
    s.Descricao.clear();
    s.CodigoMunicipio = Texto(l, "CodigoMunicipio");
    s.CodigoPais = Inteiro(l, "CodigoPais");
    s.ExigibilidadeISS =
        ExigibilidadeISS(Texto(l, Provedor == proABase ? "Exigibilidade" : "ExigibilidadeISS"));
    s.MunicipioIncidencia = Inteiro(l, "MunicipioIncidencia");
    s.CodigoTributacaoMunicipio = Texto(l, "CodigoTributacaoMunicipio");
    if (Extrai(l, 4, 3, "Valores")) {
      v.ValorServicos = Moeda(l, "ValorServicos");
      v.ValorDeducoes = Moeda(l, "ValorDeducoes");
      v.ValorPis = Moeda(l, "ValorPis");
      v.ValorIss = Moeda(l, "ValorIss");
      v.Aliquota = Decimal(l, "Aliquota", tcDe3);
      v.OutrasRetencoes = Moeda(l, "OutrasRetencoes");
      v.ValorCofins = Moeda(l, "ValorCofins");
      v.ValorInss = Moeda(l, "ValorInss");
      v.ValorIr = Moeda(l, "ValorIr");
      v.ValorCsll = Moeda(l, "ValorCsll");
      v.DescontoIncondicionado = Moeda(l, "DescontoIncondicionado", tcDe3);
      v.DescontoCondicionado = Moeda(l, "DescontoCondicionado");
      if (kRetidoDoIssRps.Contem(Provedor))
        v.ValorIssRetido = v.IssRetido == stRetencao ? Moeda(l, "ValorIss") : rtl::Currency();
      else
        v.ValorIssRetido = Moeda(l, "ValorIssRetido");
      CalcularTotais(v);
    }
  }

  if (Extrai(l, 3, 2, "Prestador")) {
    TIdentificacaoPrestador& p = n.PrestadorServico.IdentificacaoPrestador;
    p.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    n.Prestador.InscricaoMunicipal = p.InscricaoMunicipal;
    if (VersaoNFSe != ve100 && Provedor != proDigifred)
      p.Cnpj = Texto(l, "Cnpj");
    else if (Extrai(l, 4, 3, "CpfCnpj"))
      LerCpfOuCnpj(l, p.Cnpj);
    n.Prestador.Cnpj = p.Cnpj;
  }

  if (Extrai(l, 3, "Tomador") || Extrai(l, 3, "TomadorServico") || Extrai(l, 2, "Tomador") ||
      Extrai(l, 2, "TomadorServico")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadual");
    LerEndereco(l, t.Endereco,
                {.codigoIBGE = true, .pais = true, .ufPadrao = &n.PrestadorServico.Endereco.UF});
    if (Extrai(l, 4, 3, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Extrai(l, 5, 4, "CpfCnpj")) LerCpfOuCnpj(l, t.IdentificacaoTomador.CpfCnpj);
    }
    if (Extrai(l, 4, 3, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  }
  return true;
}

bool TNFSeR::LerNFSe_ABRASF_V2() {
  dfe::TLeitor& l = *leitor_;
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  TDadosPrestador& ps = n.PrestadorServico;

  if (Extrai(l, 3, "ValoresNfse")) {
    TValoresNfse& vn = n.ValoresNfse;
    vn.BaseCalculo = Moeda(l, "BaseCalculo");
    vn.Aliquota = Decimal(l, "Aliquota", tcDe3);
    vn.ValorIss = Moeda(l, "ValorIss");
    vn.ValorLiquidoNfse = Moeda(l, "ValorLiquidoNfse");
    if (kValoresNfseNoServico.Contem(Provedor)) {
      v.BaseCalculo = vn.BaseCalculo;
      v.Aliquota = vn.Aliquota;
      v.ValorIss = vn.ValorIss;
      v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
      if (Provedor == proSystemPro) v.ValorServicos = vn.ValorLiquidoNfse;
    }
  }

  if (Extrai(l, 3, "PrestadorServico") || Extrai(l, 3, "DadosPrestador") ||
      Extrai(l, 3, "Prestador") || Extrai(l, 2, "prestador")) {
    ps.RazaoSocial = Texto(l, "RazaoSocial");
    ps.NomeFantasia = Texto(l, "NomeFantasia");
    LerEndereco(l, ps.Endereco, {.descricao = true, .pais = true, .completarSoComCodigo = true});
    TIdentificacaoPrestador& id = ps.IdentificacaoPrestador;
    if (Extrai(l, 4, "IdentificacaoPrestador")) {
      id.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      id.Cnpj = Texto(l, "Cnpj");
      if (id.Cnpj.empty() && Extrai(l, 5, "CpfCnpj")) LerCpfOuCnpj(l, id.Cnpj);
    }
    if (id.Cnpj.empty() && Extrai(l, 2, "prestador")) id.Cnpj = Texto(l, "cpfcnpj");
    if (Extrai(l, 4, "Contato")) {
      ps.Contato.Telefone = Texto(l, "Telefone");
      ps.Contato.Email = Texto(l, "Email");
    }
  }

  if (Extrai(l, 3, "EnderecoPrestadorServico"))
    LerEndereco(l, ps.Endereco, {.descricao = true, .pais = true});
  if (Extrai(l, 3, "ContatoPrestadorServico")) {
    ps.Contato.Telefone = Texto(l, "Telefone");
    ps.Contato.Email = Texto(l, "Email");
  }
  if (Extrai(l, 3, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(l, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(l, "Uf");
  }
  if (Extrai(l, 3, "ConstrucaoCivil")) {
    n.ConstrucaoCivil.CodigoObra = Texto(l, "CodigoObra");
    n.ConstrucaoCivil.Art = Texto(l, "Art");
  }
  if (Extrai(l, 3, "Intermediario")) n.IntermediarioServico.CpfCnpj = Texto(l, "Cnpj");

  // The declaration; D is the level of the groups inside it.
  const bool declaracao = Extrai(l, 3, "InfDeclaracaoPrestacaoServico") ||
                          Extrai(l, 3, "DeclaracaoPrestacaoServico");
  const int d = declaracao ? 4 : 3;
  if (Provedor == proSystemPro) {
    n.InfID.ID = l.rAtributo("Id=");
    if (n.InfID.ID.empty()) n.InfID.ID = l.rAtributo("id=");
  }
  if (Provedor == ProTecnos) {
    n.Competencia = rtl::DateTimeToStr(Data(l, "Competencia", tcDatHor));
  } else if (Provedor == proSigCorp) {
    const std::string c = Texto(l, "Competencia");
    n.Competencia = rtl::Copy(c, 1, 4) + "/" + rtl::PadLeft(rtl::Copy(c, 5, 2), 2, '0');
  } else if (Provedor == proSimplISSv2) {
    n.Competencia = rtl::DateToStr(Data(l, "Competencia", tcDat));
  } else if (Provedor == proAdm) {
    n.Competencia = CompetenciaAdm(Texto(l, "Competencia"));
  } else {
    n.Competencia = Texto(l, "Competencia");
  }
  n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
  if (Provedor == proAdm) {
    // This provider's yes is "0" (or "SIM").
    auto sim = [](const std::string& t) {
      return t == "0" || rtl::UpperCase(t) == "SIM" ? snSim : snNao;
    };
    n.OptanteSimplesNacional = sim(Texto(l, "OptanteSimplesNacional"));
    n.IncentivadorCultural = sim(Texto(l, "IncentivoFiscal"));
  } else {
    n.OptanteSimplesNacional = SimNao(Texto(l, "OptanteSimplesNacional"));
    n.IncentivadorCultural = SimNao(Texto(l, "IncentivoFiscal"));
  }

  auto lerIdentificacao = [&](bool tipoPorProvedor) {
    n.IdentificacaoRps.Numero = Texto(l, "Numero");
    n.IdentificacaoRps.Serie = Texto(l, "Serie");
    n.IdentificacaoRps.Tipo =
        tipoPorProvedor && Provedor == proSigCorp ? trRPS : TipoRPS(Texto(l, "Tipo"));
    if (n.InfID.ID.empty())
      n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  };
  auto lerSubstituido = [&] {
    n.RpsSubstituido.Numero = Texto(l, "Numero");
    n.RpsSubstituido.Serie = Texto(l, "Serie");
    n.RpsSubstituido.Tipo = TipoRPS(Texto(l, "Tipo"));
  };

  if (Provedor != proABase && Extrai(l, d, "Rps")) {
    if (Provedor == proSigCorp) {
      n.DataEmissaoRps = DataVariavel(l, "DataEmissao");
    } else if (Provedor == proAEG) {
      n.DataEmissaoRps = Data(l, "DataEmissao", tcDatVcto);
    } else {
      const std::string t = Texto(l, "DataEmissao");
      n.DataEmissaoRps = Data(l, "DataEmissao", t.size() < 11 ? tcDat : tcDatHor);
    }
    n.Status = StatusRPS(Texto(l, "Status"));
    if (Extrai(l, d + 1, "IdentificacaoRps")) lerIdentificacao(true);
    if (Extrai(l, d + 1, "RpsSubstituido")) lerSubstituido();
  } else {
    // Without an RPS group only ABase has the emission and status in the declaration; the
    // others keep what the note holds.
    if (Provedor == proABase) {
      n.DataEmissaoRps = Data(l, "DataEmissao", tcDat);
      n.Status = StatusRPS(Texto(l, "Status"));
    }
    if (Provedor == proISSJoinville) {
      if (Extrai(l, d, "InfNfse")) n.IdentificacaoRps.Numero = Texto(l, "NumeroRps");
    } else if (Extrai(l, d, "IdentificacaoRps")) {
      lerIdentificacao(false);
    }
    if (Extrai(l, d, "RpsSubstituido")) lerSubstituido();
  }
  n.Cancelada = n.Status == srCancelado ? snSim : snNao;

  if (Provedor == proCenti && Extrai(l, FNivel > 0 ? FNivel : 1, "IssRetido")) {
    v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"), Provedor);
    // The responsibility stands beside IssRetido, in the service group.
    Extrai(l, d, "Servico");
    s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
  }

  if (Provedor == proSystemPro) {
    s.ItemServico.Clear();
    for (int k = 1; Extrai(l, d, "Servico", k); ++k) {
      LerItemListaServico();
      TItemServicoCollectionItem& item = s.ItemServico.New();
      v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"), Provedor);
      item.Descricao = Texto(l, "Discriminacao");
      s.CodigoMunicipio = Texto(l, "CodigoMunicipio");
      s.ExigibilidadeISS = ExigibilidadeISS(Texto(l, "ExigibilidadeISS"));
      s.MunicipioIncidencia = Inteiro(l, "MunicipioIncidencia");
      s.CodigoCnae = Texto(l, "CodigoCnae");
      s.CodigoTributacaoMunicipio = Texto(l, "CodigoTributacaoMunicipio");
      s.CodigoPais = Inteiro(l, "CodigoPais");
      s.NumeroProcesso = Texto(l, "NumeroProcesso");
      s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
      if (Extrai(l, d + 1, "Valores")) {
        item.Quantidade = 1;
        item.ValorServicos = Moeda(l, "ValorServicos");
        item.ValorUnitario = item.ValorServicos;
        item.ValorTotal = item.ValorServicos;
        item.ValorDeducoes = Moeda(l, "ValorDeducoes");
        item.ValorIss = Moeda(l, "ValorIss");
        item.ValorTaxaTurismo = Moeda(l, "ValorTTS");
        item.QuantidadeDiaria = Moeda(l, "QuantDiarias");
        item.Aliquota = Decimal(l, "Aliquota", tcDe3);
        item.BaseCalculo = Moeda(l, "BaseCalculo");
        item.DescontoIncondicionado = Moeda(l, "DescontoIncondicionado");
        item.DescontoCondicionado = Moeda(l, "DescontoCondicionado");
        item.ValorPis = Moeda(l, "ValorPis");
        item.ValorCofins = Moeda(l, "ValorCofins");
        item.ValorInss = Moeda(l, "ValorInss");
        item.ValorIr = Moeda(l, "ValorIr");
        item.ValorCsll = Moeda(l, "ValorCsll");
      }
    }
    // The note's totals are the items' sums, whatever it held before.
    v.ValorDeducoes = v.ValorPis = v.ValorCofins = v.ValorIr = v.ValorCsll = v.ValorInss =
        rtl::Currency();
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
      const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
      v.ValorDeducoes += item.ValorDeducoes;
      v.ValorPis += item.ValorPis;
      v.ValorCofins += item.ValorCofins;
      v.ValorIr += item.ValorIr;
      v.ValorCsll += item.ValorCsll;
      v.ValorInss += item.ValorInss;
    }
  } else if (Extrai(l, d, "Servico")) {
    if (Provedor == proAdm) {
      // Read with this provider's coding ("1" retained, "0" not), from which the
      // responsibility follows.
      if (!Texto(l, "IssRetido").empty())
        v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"), Provedor);
      s.ResponsavelRetencao = v.IssRetido == stRetencao ? ptTomador : rtPrestador;
    } else if (Provedor != proCenti) {
      v.IssRetido = SituacaoTributaria(Texto(l, "IssRetido"));
      s.ResponsavelRetencao = ResponsavelRetencao(Texto(l, "ResponsavelRetencao"));
    }
    LerItemListaServico();
    s.CodigoCnae = Texto(l, "CodigoCnae");
    s.CodigoTributacaoMunicipio = Texto(l, "CodigoTributacaoMunicipio");
    s.Discriminacao = Texto(l, "Discriminacao");
    s.Descricao = Texto(l, "Descricao");
    s.CodigoMunicipio = Texto(l, "CodigoMunicipio");
    s.CodigoPais = Inteiro(l, "CodigoPais");
    s.ExigibilidadeISS =
        ExigibilidadeISS(Texto(l, Provedor == proABase ? "Exigibilidade" : "ExigibilidadeISS"));
    s.MunicipioIncidencia = Inteiro(l, "MunicipioIncidencia");
    if (s.MunicipioIncidencia == 0) s.MunicipioIncidencia = Inteiro(l, "CodigoMunicipio");
    if (Extrai(l, d + 1, "Valores")) {
      v.ValorServicos = Moeda(l, "ValorServicos");
      v.ValorDeducoes = Moeda(l, "ValorDeducoes");
      v.ValorPis = Moeda(l, "ValorPis");
      v.ValorCofins = Moeda(l, "ValorCofins");
      v.ValorInss = Moeda(l, "ValorInss");
      v.ValorIr = Moeda(l, "ValorIr");
      v.ValorCsll = Moeda(l, "ValorCsll");
      v.OutrasRetencoes = Moeda(l, "OutrasRetencoes");
      if (v.ValorIss == rtl::Currency()) v.ValorIss = Moeda(l, "ValorIss");
      if (v.Aliquota == 0) {
        v.Aliquota = Decimal(l, "Aliquota", tcDe3);
        if (v.Aliquota == 0) v.Aliquota = Decimal(l, "AliquotaServicos", tcDe3);
      }
      if (Provedor == proActconv202) v.Aliquota *= 100;
      if (kRetidoDoIssNFSe.Contem(Provedor))
        v.ValorIssRetido = v.IssRetido == stRetencao ? Moeda(l, "ValorIss") : rtl::Currency();
      else
        v.ValorIssRetido = Moeda(l, "ValorIssRetido");
      v.DescontoCondicionado = Moeda(l, "DescontoCondicionado");
      v.DescontoIncondicionado = Moeda(l, "DescontoIncondicionado");
      if (v.ValorIssRetido == rtl::Currency() && v.IssRetido == stRetencao) {
        if (Provedor == proWebISSv2 || Provedor == proSafeWeb)
          v.ValorIssRetido = v.ValorIss;
        else if (Provedor == proGoiania)
          v.ValorIssRetido = Percentual(v.ValorServicos, v.Aliquota);
        v.ValorIss = rtl::Currency();
      }
      CalcularTotais(v);
    }
  }

  if (Extrai(l, d, "Prestador")) {
    n.Prestador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
    TIdentificacaoPrestador& id = ps.IdentificacaoPrestador;
    if (VersaoNFSe != ve100 && !kCpfCnpjPrestadorNFSe.Contem(Provedor)) {
      n.Prestador.Cnpj = Texto(l, "Cnpj");
      id.Cnpj = n.Prestador.Cnpj;
      id.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
    } else {
      id.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Provedor == ProTecnos) ps.RazaoSocial = Texto(l, "RazaoSocial");
      if (Extrai(l, d + 1, "CpfCnpj")) LerCpfOuCnpj(l, id.Cnpj);
      n.Prestador.Cnpj = id.Cnpj;
    }
  }

  TDadosTomador& t = n.Tomador;
  TEndereco& et = t.Endereco;
  if (Extrai(l, d, "TomadorServico") || Extrai(l, d, "Tomador")) {
    t.RazaoSocial = Texto(l, "RazaoSocial");
    LerEndereco(l, et, {.descricao = true, .ufPadrao = &ps.Endereco.UF});
    if (Extrai(l, d + 1, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
      if (Extrai(l, d + 2, "CpfCnpj")) LerCpfOuCnpj(l, t.IdentificacaoTomador.CpfCnpj);
    }
    if (Extrai(l, d + 1, "Contato")) {
      t.Contato.Telefone = Texto(l, "Telefone");
      t.Contato.Email = Texto(l, "Email");
    }
  } else if (Extrai(l, 1, "tomador")) {
    t.RazaoSocial = Texto(l, "nome_razao_social");
    t.IdentificacaoTomador.CpfCnpj = Texto(l, "cpfcnpj");
    et.Endereco = Texto(l, "logradouro");
    et.Numero = Texto(l, "numero_residencia");
    et.Complemento = Texto(l, "complemento");
    et.Bairro = Texto(l, "bairro");
    et.CodigoMunicipio = Texto(l, "cidade");
    // This system's own code of Joinville.
    if (et.CodigoMunicipio == "8091") et.CodigoMunicipio = "4204707";
    et.UF = Texto(l, "estado");
    et.CEP = Texto(l, "Cep");
    et.xMunicipio = CodIBGEToCidade(CodigoInteiro(et.CodigoMunicipio));
    et.CodigoMunicipio = CompletarMunicipio(et.CodigoMunicipio);
    t.Contato.Email = Texto(l, "email");
    auto fone = [&](const char* ddd, const char* numero) {
      return Texto(l, ddd) + Texto(l, numero);
    };
    std::string telefone = fone("ddd_fone_residencial", "fone_residencial");
    if (telefone.empty() || telefone == "0") telefone = fone("ddd_fone_comercial", "fone_comercial");
    if (telefone.empty() || telefone == "0") telefone = fone("ddd_fax", "fone_fax");
    t.Contato.Telefone = telefone;
  }

  if (Extrai(l, d, "ValoresServico")) {
    v.ValorPis = Moeda(l, "ValorPis");
    v.ValorCofins = Moeda(l, "ValorCofins");
    v.ValorInss = Moeda(l, "ValorInss");
    v.ValorIr = Moeda(l, "ValorIr");
    v.ValorCsll = Moeda(l, "ValorCsll");
    v.ValorIss = Moeda(l, "ValorIss");
    v.ValorLiquidoNfse = Moeda(l, "ValorLiquidoNfse");
    v.DescontoIncondicionado = Moeda(l, "DescontoIncondicionado");
    v.DescontoCondicionado = Moeda(l, "DescontoCondicionado");
  } else if (Extrai(l, 1, "nf")) {
    // The lowercase summary stands in the document's own "nfse" group.
    v.ValorPis = Moeda(l, "valor_pis");
    v.ValorCofins = Moeda(l, "valor_cofins");
    v.ValorInss = Moeda(l, "valor_inss");
    v.ValorIr = Moeda(l, "valor_ir");
    v.ValorCsll = Moeda(l, "valor_contribuicao_social");
    v.ValorIss = Moeda(l, "ValorIss");
    if (v.ValorIss == rtl::Currency()) v.ValorIss = Percentual(v.ValorServicos, v.Aliquota);
    v.ValorLiquidoNfse = Moeda(l, "valor_total");
    v.DescontoCondicionado = Moeda(l, "valor_desconto");
  }
  return true;
}

}  // namespace nfse_legacy
