#include "fiscal/nfse_legacy/layouts/nfse_w_agili.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

std::string DigitosAgili(const std::string& s) { return rtl::OnlyNumber(s); }

// The layout's own codes (version 1); "" outside the tables.
const char* AgiliSimNaoToStr(TnfseSimNao v) { return v == snSim ? "1" : "0"; }

const char* AgiliTipoRPSToStr(TnfseTipoRPS v) {
  switch (v) {
    case trRPS: return "-2";
    case trNFConjugada: return "-4";
    case trCupom: return "-5";
    default: return "";
  }
}

const char* AgiliRegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  switch (v) {
    case retEstimativa: return "-2";
    case retCooperativa: return "-4";
    case retMicroempresarioIndividual: return "-5";
    case retMicroempresarioEmpresaPP: return "-6";
    default: return "";
  }
}

const char* AgiliExigibilidadeISSToStr(TnfseExigibilidadeISS v) {
  static constexpr const char* kCodigos[] = {"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8"};
  const int i = static_cast<int>(v);
  return i >= 0 && i < 8 ? kCodigos[i] : "";
}

const char* AgiliResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  switch (v) {
    case ptTomador: return "-1";
    case rtIntermediario: return "-2";
    case rtPrestador: return "-3";
  }
  return "";
}

// Municipalities with their own element names and presences.
constexpr int kMunicipioAgili1505031 = 1505031;
constexpr int kMunicipioAgili5104526 = 5104526;
constexpr int kMunicipioAgili5105150 = 5105150;
constexpr int kMunicipioAgili5107305 = 5107305;

void CpfCnpjAgili(dfe::TGerador& g, const std::string& id, const std::string& documento) {
  g.wGrupo("CpfCnpj");
  if (documento.size() > 11)
    g.wCampo(tcStr, id, "Cnpj", 14, 14, 1, documento);
  else
    g.wCampo(tcStr, id, "Cpf", 11, 11, 1, documento);
  g.wGrupo("/CpfCnpj");
}

}  // namespace

std::string TNFSeW_Agili::ObterNomeArquivo() { return DigitosAgili(NFSe->InfID.ID) + ".xml"; }

int TNFSeW_Agili::Municipio() const {
  return rtl::StrToInt(NFSe->PrestadorServico.Endereco.CodigoMunicipio);
}

std::string TNFSeW_Agili::FormatarCnae(const std::string& cnae, bool versao1) {
  const std::string d = DigitosAgili(cnae);
  if (d.size() != 7) return d;
  return versao1 ? d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" +
                       d.substr(4, 1) + "." + d.substr(5, 2)
                 : d.substr(0, 4) + "-" + d.substr(4, 3);
}

bool TNFSeW_Agili::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  MontarAtributo(true);
  g.wGrupo("Rps" + Atributo);
  NFSe->InfID.ID = DigitosAgili(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
  GerarXML_Agili();
  g.wGrupo("/Rps");
  return ConcluirGeracao();
}

void TNFSeW_Agili::GerarXML_Agili() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const bool v1 = Versao1();
  g.wGrupo("InfDeclaracaoPrestacaoServico");
  if (v1) {
    GerarIdentificacaoPrestador();
    const std::string substituida = DigitosAgili(n.NfseSubstituida);
    if (!substituida.empty()) g.wCampo(tcStr, "", "NfseSubstituida", 1, 15, 1, substituida);
    GerarRPS();
  } else {
    GerarRPS();
    GerarIdentificacaoPrestador();
  }
  GerarDadosTomador();
  GerarIntermediario();
  GerarConstrucaoCivil();

  if (!v1) {
    g.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 1,
             RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  } else if (const std::string c = AgiliRegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
             !c.empty()) {
    g.wGrupo("RegimeEspecialTributacao");
    g.wCampo(tcStr, "", "Codigo", 1, 1, 1, c);
    g.wGrupo("/RegimeEspecialTributacao");
  }

  g.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
           AgiliSimNaoToStr(n.OptanteSimplesNacional));
  const char* retido = s.Valores.IssRetido == stRetencao ? "1" : "0";
  if (v1) {
    g.wCampo(tcStr, "", "OptanteMEISimei", 1, 1, 1, AgiliSimNaoToStr(n.OptanteMEISimei));
    g.wCampo(tcStr, "", "ISSQNRetido", 1, 1, 1, retido);
  } else {
    g.wCampo(tcStr, "", "IssRetido", 1, 1, 1, retido);
  }

  if (v1) {
    g.wGrupo("ResponsavelISSQN");
    g.wCampo(tcStr, "", "Codigo", 1, 1, 0, AgiliResponsavelRetencaoToStr(s.ResponsavelRetencao));
    g.wGrupo("/ResponsavelISSQN");
  } else if (s.Valores.IssRetido != stNormal) {
    g.wCampo(tcStr, "", "ResponsavelRetencao", 1, 1, 0,
             ResponsavelRetencaoToStr(s.ResponsavelRetencao));
  }

  const int municipio = Municipio();
  std::string atividade = "CodigoAtividadeEconomica";
  if (municipio == kMunicipioAgili1505031 || municipio == kMunicipioAgili5104526)
    atividade = "CodigoCnaeAtividadeEconomica";
  else if (municipio == kMunicipioAgili5105150 || municipio == kMunicipioAgili5107305)
    atividade = "ItemLei116AtividadeEconomica";
  g.wCampo(tcStr, "", atividade, 1, 140, 1,
           !s.CodigoTributacaoMunicipio.empty() ? s.CodigoTributacaoMunicipio
           : v1                                 ? FormatarCnae(s.CodigoCnae, true)
                                                : s.CodigoCnae);
  if (VersaoNFSe == ve200 && municipio != kMunicipioAgili5105150)
    g.wCampo(tcStr, "#30", "CodigoCnae", 1, 15, 0, DigitosAgili(s.CodigoCnae));

  if (v1) {
    g.wGrupo("ExigibilidadeISSQN");
    g.wCampo(tcStr, "", "Codigo", 1, 1, 1, AgiliExigibilidadeISSToStr(s.ExigibilidadeISS));
    g.wGrupo("/ExigibilidadeISSQN");
  } else {
    g.wCampo(tcStr, "", "ExigibilidadeIss", 1, 1, 1, ExigibilidadeISSToStr(s.ExigibilidadeISS));
  }

  g.wCampo(tcStr, "", "BeneficioProcesso", 1, 30, 0, s.NumeroProcesso);
  if (v1) {
    g.wGrupo("MunicipioIncidencia");
    g.wCampo(tcInt, "#36", "CodigoMunicipioIBGE", 7, 7, 1, s.MunicipioIncidencia);
    g.wGrupo("/MunicipioIncidencia");
  } else {
    g.wCampo(tcStr, "", "MunicipioIncidencia", 7, 7, 0, std::to_string(s.MunicipioIncidencia));
  }

  GerarValores();
  GerarListaServico();
  if (v1) g.wCampo(tcStr, "", "Versao", 4, 4, 1, "1.00");
  g.wGrupo("/InfDeclaracaoPrestacaoServico");
}

void TNFSeW_Agili::GerarRPS() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wGrupo(Identificador.empty() ? std::string("Rps")
                                 : "Rps" + detail::AtributoXml(Identificador, "rps" + n.InfID.ID));
  g.wGrupo("IdentificacaoRps");
  g.wCampo(tcStr, "#1", "Numero", 1, 15, 1, DigitosAgili(n.IdentificacaoRps.Numero),
           "Numero do RPS");
  g.wCampo(tcStr, "#2", "Serie", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
  g.wCampo(tcStr, "#3", "Tipo", 1, 1, 1,
           Versao1() ? std::string(AgiliTipoRPSToStr(n.IdentificacaoRps.Tipo))
                     : TipoRPSToStr(n.IdentificacaoRps.Tipo),
           "Tipo do RPS");
  g.wGrupo("/IdentificacaoRps");
  g.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 1, n.DataEmissao, "Data de emissão");
  g.wGrupo("/Rps");
}

void TNFSeW_Agili::GerarIdentificacaoPrestador() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoPrestador& p = NFSe->Prestador;
  g.wGrupo("IdentificacaoPrestador");
  CampoSigiloso("", "ChaveDigital", 32, 32, 1, p.ChaveAcesso, "");
  CpfCnpjAgili(g, "#34", DigitosAgili(p.Cnpj));
  g.wCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.InscricaoMunicipal);
  g.wGrupo("/IdentificacaoPrestador");
}

void TNFSeW_Agili::GerarDadosTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  const TEndereco& e = t.Endereco;
  const bool v1 = Versao1();
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && e.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    g.wCampo(tcStr, "#", "Tomador", 0, 1, 1, "");
    return;
  }
  const bool exterior = e.UF == "EX";
  g.wGrupo("DadosTomador");
  if (!exterior) {
    g.wGrupo("IdentificacaoTomador");
    CpfCnpjAgili(g, "#36", DigitosAgili(t.IdentificacaoTomador.CpfCnpj));
    g.wCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    g.wGrupo("/IdentificacaoTomador");
  }
  g.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial);
  if (!exterior) {
    g.wCampo(tcStr, "", "LocalEndereco", 1, 1, 1, "1");
    g.wGrupo("Endereco");
    g.wCampo(tcStr, "", "TipoLogradouro", 1, v1 ? 120 : 30, 1, e.TipoLogradouro);
    g.wCampo(tcStr, "#39", "Logradouro", 1, 120, 1, e.Endereco);
    g.wCampo(tcStr, "#40", "Numero", 1, v1 ? 10 : 15, v1 ? 0 : 1, e.Numero);
    g.wCampo(tcStr, "#41", "Complemento", 1, v1 ? 300 : 30, 0, e.Complemento);
    g.wCampo(tcStr, "#42", "Bairro", 1, v1 ? 120 : 30, 0, e.Bairro);
    if (v1) {
      g.wGrupo("Municipio");
      g.wCampo(tcStr, "#43", "CodigoMunicipioIBGE", 7, 7, 0, DigitosAgili(e.CodigoMunicipio));
      g.wCampo(tcStr, "", "Descricao", 1, 300, 0, e.xMunicipio);
      g.wCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF);
      g.wGrupo("/Municipio");
      g.wGrupo("Pais");
      g.wCampo(tcStr, "", "CodigoPaisBacen", 4, 4, 0, std::to_string(e.CodigoPais));
      g.wCampo(tcStr, "", "Descricao", 0, 300, 0, e.xPais);
      g.wGrupo("/Pais");
    } else {
      g.wCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, DigitosAgili(e.CodigoMunicipio));
      g.wCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF);
      g.wCampo(tcStr, "", "CodigoPais", 4, 4, 0, std::to_string(e.CodigoPais));
    }
    g.wCampo(tcStr, "#45", "Cep", 8, 8, 0, DigitosAgili(e.CEP));
    g.wGrupo("/Endereco");
  } else {
    g.wCampo(tcStr, "", "LocalEndereco", 1, 1, 1, "2");
    g.wGrupo("EnderecoExterior");
    g.wCampo(tcStr, "", "Descricao", 1, 125, 0, e.Endereco);
    g.wGrupo("Pais");
    g.wCampo(tcStr, "", "CodigoPaisBacen", 4, 4, 1, std::to_string(e.CodigoPais));
    g.wCampo(tcStr, "", "Descricao", 0, 300, 0, e.xPais);
    g.wGrupo("/Pais");
    g.wGrupo("/EnderecoExterior");
  }
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
    g.wGrupo("Contato");
    g.wCampo(tcStr, "#46", "Telefone", 1, v1 ? 14 : 11, 0, DigitosAgili(t.Contato.Telefone));
    g.wCampo(tcStr, "#47", "Email", 1, v1 ? 300 : 120, 0, t.Contato.Email);
    g.wGrupo("/Contato");
    g.wCampo(tcStr, "", "InscricaoEstadual", 1, v1 ? 20 : 15, 0,
             t.IdentificacaoTomador.InscricaoEstadual);
  }
  g.wGrupo("/DadosTomador");
}

void TNFSeW_Agili::GerarIntermediario() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  if (i.RazaoSocial.empty() && i.CpfCnpj.empty()) return;
  g.wGrupo("Intermediario");
  g.wGrupo("IdentificacaoIntermediario");
  CpfCnpjAgili(g, "#49", DigitosAgili(i.CpfCnpj));
  g.wCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal);
  g.wGrupo("/IdentificacaoIntermediario");
  g.wCampo(tcStr, "#48", "RazaoSocial", 1, 115, 0, i.RazaoSocial);
  g.wGrupo("/Intermediario");
}

void TNFSeW_Agili::GerarConstrucaoCivil() {
  dfe::TGerador& g = Gerador();
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  if (c.CodigoObra.empty()) return;
  g.wGrupo("ConstrucaoCivil");
  g.wCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra);
  g.wCampo(tcStr, "#52", "Art", 1, 15, 1, c.Art);
  g.wGrupo("/ConstrucaoCivil");
}

void TNFSeW_Agili::GerarValores() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const bool v1 = Versao1();
  g.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "#14", "ValorDescontos", 1, 15, 1, v.DescontoIncondicionado);
  g.wCampo(tcDe2, "#15", "ValorPis", 1, 15, 1, v.ValorPis);
  g.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, 1, v.ValorCofins);
  g.wCampo(tcDe2, "#17", "ValorInss", 1, 15, 1, v.ValorInss);
  g.wCampo(tcDe2, "#18", v1 ? "ValorIrrf" : "ValorIr", 1, 15, 1, v.ValorIr);
  g.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, 1, v.ValorCsll);
  g.wCampo(tcDe2, "#23", "ValorOutrasRetencoes", 1, 15, 1, v.OutrasRetencoes);
  if (v1) {
    g.wCampo(tcDe2, "#24", "ValorBaseCalculoISSQN", 1, 15, 0, v.BaseCalculo);
    g.wCampo(tcDe2, "#25", "AliquotaISSQN", 1, 5, 0, v.Aliquota);
    g.wCampo(tcDe2, "#21", "ValorISSQNCalculado", 1, 15, 0, v.ValorIss);
    if (n.OptanteSimplesNacional == snNao)
      g.wCampo(tcDe2, "#21", "ValorISSQNRecolher", 1, 15, 0, v.ValorIss);
  } else {
    g.wCampo(tcDe2, "#24", "ValorBaseCalculoIss", 1, 15, 0, v.BaseCalculo);
    g.wCampo(tcDe2, "#25", "Aliquota", 1, 5, 0, v.Aliquota);
    g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 0, v.ValorIss);
  }
  g.wCampo(tcDe2, "", "ValorDeducaoConstCivil", 1, 15, 1, 0.0);
  g.wCampo(tcDe2, "", "ValorLiquido", 1, 15, 1, v.ValorLiquidoNfse);
  if (v1) g.wCampo(tcStr, "", "Observacao", 1, 4000, 0, n.OutrasInformacoes);
}

void TNFSeW_Agili::GerarListaServico() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  const bool v1 = Versao1();
  // Version 1 takes the municipality leniently: a code that is no integer is any other one.
  const int municipio = v1 ? rtl::StrToIntDef(NFSe->PrestadorServico.Endereco.CodigoMunicipio, 0)
                           : Municipio();
  g.wGrupo("ListaServico");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    std::string codigo = std::to_string(rtl::StrToInt64Def(DigitosAgili(item.CodLCServ), 0));
    if (codigo.size() > 2) codigo.insert(codigo.size() - 2, ".");
    g.wGrupo("DadosServico");
    g.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1,
             rtl::StringReplace(item.Discriminacao, ";", QuebradeLinha, rtl::rfReplaceAll));
    if (!v1) {
      if (municipio != kMunicipioAgili5105150)
        g.wCampo(tcStr, "#29", "ItemLei116", 1, 15, 0, codigo);
      g.wCampo(tcDe2, "#13", "Quantidade", 1, 17, 1, item.Quantidade);
    } else {
      if (municipio != kMunicipioAgili1505031 && municipio != kMunicipioAgili5104526 &&
          municipio != kMunicipioAgili5105150)
        g.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 0, FormatarCnae(s.CodigoCnae, true));
      if (municipio != kMunicipioAgili1505031 && municipio != kMunicipioAgili5105150)
        g.wCampo(tcStr, "#29", "ItemLei116", 1, 140, 1, codigo);
      g.wCampo(tcDe4, "#13", "Quantidade", 1, 17, 1, item.Quantidade);
    }
    g.wCampo(tcDe2, "#13", "ValorServico", 1, 15, 1, item.ValorUnitario);
    g.wCampo(tcDe2, "#14", "ValorDesconto", 1, 15, 1, item.DescontoIncondicionado);
    g.wGrupo("/DadosServico");
  }
  g.wGrupo("/ListaServico");
}

}  // namespace nfse_legacy
