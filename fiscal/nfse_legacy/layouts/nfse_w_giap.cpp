#include "fiscal/nfse_legacy/layouts/nfse_w_giap.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcStr;

// The municipality code of a taker abroad, whose city is written as its name.
constexpr const char* kMunicipioExteriorGiap = "9999999";
// A print link is a full address; the layout gives it no bound of its own.
constexpr int kTamanhoLinkGiap = 500;

}  // namespace

std::string TNFSeW_Giap::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_Giap::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  g.Opcoes().DecimalChar = '.';
  Atributo.clear();
  TNFSe& n = *NFSe;
  g.wGrupo("notaFiscal");
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  GerarDadosPrestador();
  GerarDadosTomador();
  GerarDetalheServico();
  g.wGrupo("/notaFiscal");
  return ConcluirGeracao();
}

void TNFSeW_Giap::GerarDadosPrestador() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wGrupo("dadosPrestador");
  g.wCampo(tcDatVcto, "", "dataEmissao", 1, 21, 1, n.DataEmissaoRps);
  g.wCampo(tcStr, "", "im", 1, 11, 1, n.Prestador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "numeroRps", 1, 11, 1, n.IdentificacaoRps.Numero);
  if (!rtl::Trim(n.Numero).empty()) g.wCampo(tcStr, "", "numeroNota", 1, 11, 1, n.Numero);
  if (!rtl::Trim(n.CodigoVerificacao).empty())
    g.wCampo(tcStr, "", "codigoVerificacao", 1, 11, 1, n.CodigoVerificacao);
  if (!rtl::Trim(n.Link).empty()) g.wCampo(tcStr, "", "link", 1, kTamanhoLinkGiap, 1, n.Link);
  g.wGrupo("/dadosPrestador");

  const TEndereco& e = n.PrestadorServico.Endereco;
  g.wGrupo("dadosServico");
  g.wCampo(tcStr, "", "bairro", 1, 25, 1, e.Bairro);
  g.wCampo(tcStr, "", "cep", 1, 9, 1, rtl::OnlyNumber(e.CEP));
  g.wCampo(tcStr, "", "cidade", 1, 30, 1, e.xMunicipio);
  g.wCampo(tcStr, "", "complemento", 1, 30, 1, e.Complemento);
  g.wCampo(tcStr, "", "logradouro", 1, 50, 1, e.Endereco);
  g.wCampo(tcStr, "", "numero", 1, 10, 1, e.Numero);
  g.wCampo(tcStr, "", "pais", 1, 9, 1, e.xPais);
  g.wCampo(tcStr, "", "uf", 1, 2, 1, e.UF);
  g.wGrupo("/dadosServico");
}

void TNFSeW_Giap::GerarDadosTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  const std::string documento = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  const std::string cidade = t.Endereco.CodigoMunicipio != kMunicipioExteriorGiap
                                 ? CodIBGEToCidade(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0))
                                 : t.Endereco.xMunicipio;
  g.wGrupo("dadosTomador");
  g.wCampo(tcStr, "", "bairro", 1, 50, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "cep", 1, 9, 1, rtl::OnlyNumber(t.Endereco.CEP));
  g.wCampo(tcStr, "", "cidade", 1, 50, 1, cidade);
  g.wCampo(tcStr, "", "complemento", 1, 60, 1, t.Endereco.Complemento);
  g.wCampo(tcStr, "", "documento", 1, 14, 1, documento);
  g.wCampo(tcStr, "", "email", 1, 60, 1, t.Contato.Email);
  g.wCampo(tcStr, "", "ie", 1, 14, 1, rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoEstadual));
  g.wCampo(tcStr, "", "logradouro", 1, 50, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "nomeTomador", 1, 120, 1, t.RazaoSocial);
  g.wCampo(tcStr, "", "numero", 1, 50, 1, t.Endereco.Numero);
  g.wCampo(tcStr, "", "pais", 1, 50, 1, t.Endereco.xPais);
  g.wCampo(tcStr, "", "tipoDoc", 1, 120, 1, documento.size() == 11 ? "F" : "J");
  g.wCampo(tcStr, "", "uf", 1, 50, 1, t.Endereco.UF);
  g.wGrupo("/dadosTomador");
}

void TNFSeW_Giap::GerarDetalheServico() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  g.wGrupo("detalheServico");
  g.wCampo(tcDe2, "", "cofins", 1, 15, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "csll", 1, 15, 1, v.ValorCsll);
  g.wCampo(tcDe2, "", "deducaoMaterial", 1, 15, 1, v.ValorDeducoes);
  g.wCampo(tcDe2, "", "descontoIncondicional", 1, 15, 1, v.DescontoIncondicionado);
  g.wCampo(tcDe2, "", "inss", 1, 15, 1, v.ValorInss);
  g.wCampo(tcDe2, "", "ir", 1, 15, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "issRetido", 1, 15, 1, v.ValorIssRetido);
  g.wGrupo("item");
  g.wCampo(tcDe2, "", "aliquota", 1, 15, 1, v.Aliquota);
  g.wCampo(tcStr, "", "cnae", 1, 8, 1, rtl::OnlyNumber(n.Servico.CodigoCnae));
  g.wCampo(tcStr, "", "codigo", 1, 4, 1, rtl::OnlyNumber(n.Servico.ItemListaServico));
  g.wCampo(tcStr, "", "descricao", 1, 4000, 1,
           rtl::StringReplace(n.Servico.Discriminacao, ";", QuebradeLinha,
                              rtl::rfReplaceAll | rtl::rfIgnoreCase));
  g.wCampo(tcDe2, "", "valor", 1, 15, 1, v.ValorServicos);
  g.wGrupo("/item");
  g.wCampo(tcStr, "", "obs", 1, 4000, 1, n.OutrasInformacoes);
  g.wCampo(tcDe2, "", "pisPasep", 1, 15, 1, v.ValorPis);
  g.wGrupo("/detalheServico");
}

}  // namespace nfse_legacy
