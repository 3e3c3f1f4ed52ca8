#include "fiscal/nfse_legacy/layouts/nfse_w_el.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;

std::string IdEL(int n) { return "#" + std::to_string(n); }

std::string IndicacaoCpfCnpj(const std::string& digitos) { return digitos.size() > 11 ? "2" : "1"; }

}  // namespace

std::string TNFSeW_EL::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

std::string TNFSeW_EL::NomeMunicipio(const TEndereco& e) {
  if (!rtl::Trim(e.xMunicipio).empty()) return e.xMunicipio;
  std::string nome = CodIBGEToCidade(rtl::StrToIntDef(e.CodigoMunicipio, 0));
  if (nome.size() < 3) return "";
  nome.resize(nome.size() - 3);
  // Only a to z: accented letters stay as the table has them.
  for (char& c : nome)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return nome;
}

bool TNFSeW_EL::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  MontarAtributo(false);
  TNFSe& n = *NFSe;
  g.wGrupo("Rps");
  const std::string id = "000000000000000" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) +
                         n.IdentificacaoRps.Serie;
  n.InfID.ID = id.substr(id.size() - 15);
  Identificador = "Id";
  g.wCampo(tcStr, "#01", Identificador, 1, 15, 1, n.InfID.ID);
  g.wCampo(tcStr, "#02", "LocalPrestacao", 1, 1, 1, n.NaturezaOperacao == no2 ? "1" : "2");
  g.wCampo(tcStr, "#03", "IssRetido", 1, 1, 1, n.Servico.Valores.IssRetido == stRetencao ? "2" : "1");
  g.wCampo(tcDatHor, "#04", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data de emissão");
  GerarIdentificacaoRPS();
  GerarDadosPrestador();
  GerarDadosTomador();
  GerarIntermediarioServico();
  GerarServicos();
  GerarValores();
  GerarRPSSubstituido();
  g.wCampo(tcStr, "#90", "Observacao", 1, 255, 0, n.OutrasInformacoes);
  g.wCampo(tcStr, "#91", "Status", 1, 1, 1, StatusRPSToStr(n.Status));
  g.wCampo(tcStr, "#91", "CodigoMunicipioPrestacao", 7, 7, 0,
           rtl::OnlyNumber(n.PrestadorServico.Endereco.CodigoMunicipio));
  g.wGrupo("/Rps");
  return ConcluirGeracao();
}

void TNFSeW_EL::GerarIdentificacaoRPS() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoRps& r = NFSe->IdentificacaoRps;
  g.wGrupo("IdentificacaoRps");
  g.wCampo(tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS");
  g.wCampo(tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS");
  g.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSToStr(r.Tipo), "Tipo do RPS");
  g.wGrupo("/IdentificacaoRps");
}

void TNFSeW_EL::GerarEndereco(const TEndereco& e, int primeiroId) {
  dfe::TGerador& g = Gerador();
  int id = primeiroId;
  g.wGrupo("Endereco");
  g.wCampo(tcStr, IdEL(id++), "LogradouroTipo", 1, 125, 0, e.TipoLogradouro);
  g.wCampo(tcStr, IdEL(id++), "Logradouro", 1, 125, 0, e.Endereco);
  g.wCampo(tcStr, IdEL(id++), "LogradouroNumero", 1, 10, 0, e.Numero);
  g.wCampo(tcStr, IdEL(id++), "LogradouroComplemento", 1, 60, 0, e.Complemento);
  g.wCampo(tcStr, IdEL(id++), "Bairro", 1, 60, 0, e.Bairro);
  g.wCampo(tcStr, IdEL(id++), "CodigoMunicipio", 7, 7, 0, rtl::OnlyNumber(e.CodigoMunicipio));
  g.wCampo(tcStr, IdEL(id++), "Municipio", 1, 100, 0, NomeMunicipio(e));
  g.wCampo(tcStr, IdEL(id++), "Uf", 2, 2, 0, e.UF);
  g.wCampo(tcStr, IdEL(id++), "Cep", 8, 8, 0, rtl::OnlyNumber(e.CEP));
  g.wGrupo("/Endereco");
}

void TNFSeW_EL::GerarDadosPrestador() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosPrestador& p = n.PrestadorServico;
  g.wGrupo("DadosPrestador");
  g.wGrupo("IdentificacaoPrestador");
  g.wCampo(tcStr, "#10", "CpfCnpj", 11, 14, 1, rtl::OnlyNumber(n.Prestador.Cnpj));
  g.wCampo(tcStr, "#11", "IndicacaoCpfCnpj", 1, 1, 1, "2");
  g.wCampo(tcStr, "#12", "InscricaoMunicipal", 1, 15, 0, n.Prestador.InscricaoMunicipal);
  g.wGrupo("/IdentificacaoPrestador");
  g.wCampo(tcStr, "#13", "RazaoSocial", 1, 115, 0, p.RazaoSocial);
  g.wCampo(tcStr, "#14", "NomeFantasia", 1, 115, 0, p.NomeFantasia);
  g.wCampo(tcStr, "#15", "IncentivadorCultural", 1, 1, 1, SimNaoToStr(n.IncentivadorCultural));
  g.wCampo(tcStr, "#16", "OptanteSimplesNacional", 1, 1, 1, SimNaoToStr(n.OptanteSimplesNacional));
  g.wCampo(tcStr, "#17", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  g.wCampo(tcStr, "#18", "RegimeEspecialTributacao", 1, 1, 0,
           RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  GerarEndereco(p.Endereco, 19);
  g.wGrupo("Contato");
  g.wCampo(tcStr, "#28", "Telefone", 1, 11, 0, rtl::OnlyNumber(p.Contato.Telefone));
  g.wCampo(tcStr, "#29", "Email", 1, 80, 1, p.Contato.Email);
  g.wGrupo("/Contato");
  g.wGrupo("/DadosPrestador");
}

void TNFSeW_EL::GerarDadosTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  const std::string documento = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  g.wGrupo("DadosTomador");
  g.wGrupo("IdentificacaoTomador");
  g.wCampo(tcStr, "#34", "CpfCnpj", 11, 14, 1, documento);
  g.wCampo(tcStr, "#35", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpj(documento));
  g.wCampo(tcStr, "#36", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  g.wCampo(tcStr, "#37", "InscricaoEstadual", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  g.wGrupo("/IdentificacaoTomador");
  g.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial);
  g.wCampo(tcStr, "#39", "NomeFantasia", 1, 115, 0, t.RazaoSocial);
  GerarEndereco(t.Endereco, 40);
  g.wGrupo("Contato");
  g.wCampo(tcStr, "#49", "Telefone", 1, 11, 0, rtl::OnlyNumber(t.Contato.Telefone));
  g.wCampo(tcStr, "#50", "Email", 1, 80, 1, t.Contato.Email);
  g.wGrupo("/Contato");
  g.wGrupo("/DadosTomador");
}

void TNFSeW_EL::GerarIntermediarioServico() {
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  if (i.RazaoSocial.empty() && i.CpfCnpj.empty()) return;
  dfe::TGerador& g = Gerador();
  const std::string documento = rtl::OnlyNumber(i.CpfCnpj);
  g.wGrupo("IntermediarioServico");
  g.wCampo(tcStr, "#55", "RazaoSocial", 1, 115, 0, i.RazaoSocial);
  g.wCampo(tcStr, "#56", "CpfCnpj", 14, 14, 1, documento);
  g.wCampo(tcStr, "#57", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpj(documento));
  g.wCampo(tcStr, "#58", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal);
  g.wGrupo("/IntermediarioServico");
}

void TNFSeW_EL::GerarServicos() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  g.wGrupo("Servicos");
  for (int k = 0; k < s.ItemServico.Count(); ++k) {
    const TItemServicoCollectionItem& i = s.ItemServico.Items(k);
    g.wGrupo("Servico");
    g.wCampo(tcStr, "#59", "CodigoCnae", 1, 7, 0, s.CodigoCnae);
    g.wCampo(tcStr, "#60", "CodigoServico116", 1, 5, 1, i.CodLCServ);
    g.wCampo(tcStr, "#61", "CodigoServicoMunicipal", 1, 20, 1, i.CodServ);
    g.wCampo(tcDe4, "#62", "Quantidade", 1, 5, 1, i.Quantidade);
    g.wCampo(tcStr, "#63", "Unidade", 1, 20, 1, i.Unidade);
    g.wCampo(tcStr, "#64", "Descricao", 1, 255, 1, i.Discriminacao);
    // The layout takes the rate as a fraction: 5 per cent is 0.0500.
    g.wCampo(tcDe4, "#65", "Aliquota", 1, 5, 1, i.Aliquota / 100);
    g.wCampo(tcDe4, "#66", "ValorServico", 1, 15, 1, i.ValorServicos);
    g.wCampo(tcDe4, "#67", "ValorIssqn", 1, 15, 1, i.ValorIss);
    g.wCampo(tcDe2, "#68", "ValorDesconto", 1, 15, 0, i.ValorDeducoes);
    g.wGrupo("/Servico");
  }
  g.wGrupo("/Servicos");
}

void TNFSeW_EL::GerarValores() {
  dfe::TGerador& g = Gerador();
  const TValores& v = NFSe->Servico.Valores;
  g.wGrupo("Valores");
  g.wCampo(tcDe2, "#70", "ValorServicos", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "#71", "ValorDeducoes", 1, 15, 0, v.ValorDeducoes);
  g.wCampo(tcDe2, "#72", "ValorPis", 1, 15, 0, v.ValorPis);
  g.wCampo(tcDe2, "#73", "ValorCofins", 1, 15, 0, v.ValorCofins);
  g.wCampo(tcDe2, "#74", "ValorInss", 1, 15, 0, v.ValorInss);
  g.wCampo(tcDe2, "#75", "ValorIr", 1, 15, 0, v.ValorIr);
  g.wCampo(tcDe2, "#76", "ValorCsll", 1, 15, 0, v.ValorCsll);
  g.wCampo(tcDe2, "#77", "ValorIss", 1, 15, 0, v.ValorIss);
  g.wCampo(tcDe2, "#78", "ValorOutrasRetencoes", 1, 5, 0, v.OutrasRetencoes);
  g.wCampo(tcDe2, "#79", "ValorLiquidoNfse", 1, 15, 0, v.ValorLiquidoNfse);
  g.wCampo(tcDe2, "#80", "ValorIssRetido", 1, 15, 0, v.ValorIssRetido);
  g.wCampo(tcDe2, "#81", "OutrosDescontos", 1, 15, 0, v.OutrosDescontos);
  g.wGrupo("/Valores");
}

void TNFSeW_EL::GerarRPSSubstituido() {
  const TIdentificacaoRps& r = NFSe->RpsSubstituido;
  if (r.Numero.empty()) return;
  dfe::TGerador& g = Gerador();
  g.wGrupo("RpsSubstituido");
  g.wCampo(tcStr, "#10", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS Substituido");
  g.wCampo(tcStr, "#11", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido");
  g.wCampo(tcStr, "#12", "Tipo", 1, 1, 1, TipoRPSToStr(r.Tipo), "Tipo do RPS Substituido");
  g.wGrupo("/RpsSubstituido");
}

}  // namespace nfse_legacy
