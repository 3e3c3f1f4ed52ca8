#include "fiscal/nfse_legacy/layouts/nfse_w_geisweb.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

constexpr const char* kCaminhoSchemaGeisWeb = "/xsd/envio_lote_rps.xsd";

}  // namespace

std::string TNFSeW_GeisWeb::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

std::string TNFSeW_GeisWeb::NameSpace(const std::string& url) {
  const std::string u = rtl::Trim(url);
  const std::size_t esquema = u.find("://");
  if (esquema == std::string::npos || esquema + 3 >= u.size()) return kCaminhoSchemaGeisWeb;
  return u.substr(0, u.find('/', esquema + 3)) + kCaminhoSchemaGeisWeb;
}

bool TNFSeW_GeisWeb::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.Opcoes().DecimalChar = '.';
  const TNFSe& n = *NFSe;
  const std::string ns = NameSpace(URL);
  if (ns == kCaminhoSchemaGeisWeb)
    g.wAlerta("", "Rps", "Nenhum valor informado para o endereço do namespace", "Namespace");
  g.SetPrefixo(Prefixo4);
  g.wGrupo("Rps" + detail::AtributoXml("xmlns", ns));
  g.wGrupo("IdentificacaoRps");
  g.wCampo(tcInt, "", "NumeroRps", 1, 8, 1, n.IdentificacaoRps.Numero);
  g.wGrupo("/IdentificacaoRps");
  g.wCampo(tcStr, "", "DataEmissao", 1, 10, 1, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
  GerarServico();
  GerarPrestadorServico();
  GerarTomadorServico();
  g.wGrupo("OrgaoGerador");
  g.SetPrefixo(Prefixo3);
  g.wCampo(tcStr, "", "CodigoMunicipio", 1, 10, 1, n.Servico.CodigoMunicipio);
  g.wCampo(tcStr, "", "Uf", 1, 2, 1, n.Servico.UFPrestacao);
  g.wGrupo("/OrgaoGerador");
  g.wGrupo("OutrosImpostos");
  const TValores& v = n.Servico.Valores;
  g.wCampo(tcDe2, "", "Pis", 1, 13, 1, v.ValorPis);
  g.wCampo(tcDe2, "", "Cofins", 1, 13, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "Csll", 1, 13, 1, v.ValorCsll);
  g.wCampo(tcDe2, "", "Irrf", 1, 13, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "Inss", 1, 13, 1, v.ValorInss);
  g.wGrupo("/OutrosImpostos");
  // The root closes with the prefix it opened with.
  g.SetPrefixo(Prefixo4);
  g.wGrupo("/Rps");
  return ConcluirGeracao();
}

void TNFSeW_GeisWeb::GerarServico() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  g.wGrupo("Servico");
  const std::string abertura = Prefixo4;
  g.SetPrefixo(Prefixo3);
  g.wGrupo("Valores");
  g.wCampo(tcDe2, "", "ValorServicos", 1, 13, 1, s.Valores.ValorServicos);
  g.wCampo(tcDe2, "", "BaseCalculo", 1, 13, 1, s.Valores.BaseCalculo);
  g.wCampo(tcDe2, "", "Aliquota", 1, 13, 1, s.Valores.Aliquota);
  g.wGrupo("/Valores");
  g.wCampo(tcStr, "", "CodigoServico", 1, 4, 1, s.ItemListaServico);
  g.wCampo(tcStr, "", "TipoLancamento", 1, 1, 1, "P");
  g.wCampo(tcStr, "", "Discriminacao", 1, 1500, 1, s.Discriminacao);
  g.wCampo(tcStr, "", "MunicipioPrestacaoServico", 1, 100, 1, s.CodigoMunicipio);
  g.SetPrefixo(abertura);
  g.wGrupo("/Servico");
  g.SetPrefixo(Prefixo3);
}

void TNFSeW_GeisWeb::GerarPrestadorServico() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoPrestador& p = NFSe->PrestadorServico.IdentificacaoPrestador;
  g.wGrupo("PrestadorServico");
  g.wGrupo("IdentificacaoPrestador");
  g.wCampo(tcStr, "", "CnpjCpf", 1, 14, 1, p.Cnpj);
  g.wCampo(tcStr, "", "InscricaoMunicipal", 1, 16, 1, p.InscricaoMunicipal);
  g.wCampo(tcInt, "", "Regime", 1, 1, 1, 6);
  g.wGrupo("/IdentificacaoPrestador");
  g.wGrupo("/PrestadorServico");
}

void TNFSeW_GeisWeb::GerarTomadorServico() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  g.wGrupo("TomadorServico");
  g.wGrupo("IdentificacaoTomador");
  g.wCampo(tcStr, "", "CnpjCpf", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  g.wGrupo("/IdentificacaoTomador");
  g.wCampo(tcStr, "", "RazaoSocial", 1, 100, 1, t.RazaoSocial);
  g.wGrupo("Endereco");
  g.wCampo(tcStr, "", "Rua", 1, 60, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "Numero", 1, 10, 1, t.Endereco.Numero);
  g.wCampo(tcStr, "", "Bairro", 1, 50, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "Cidade", 1, 40, 1, t.Endereco.CodigoMunicipio);
  g.wCampo(tcStr, "", "Estado", 1, 2, 1, t.Endereco.UF);
  g.wCampo(tcStr, "", "Cep", 1, 11, 1, t.Endereco.CEP);
  g.wGrupo("/Endereco");
  g.wGrupo("/TomadorServico");
}

}  // namespace nfse_legacy
