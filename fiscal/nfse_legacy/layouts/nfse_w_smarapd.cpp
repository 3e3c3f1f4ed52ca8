#include "fiscal/nfse_legacy/layouts/nfse_w_smarapd.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcStr;

constexpr const char* kMunicipioExteriorSmarapd = "9999999";
// The city the layout names for a taker code that is no number.
constexpr int kCidadePadraoSmarapd = 3202405;

}  // namespace

std::string TNFSeW_SMARAPD::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

std::string TNFSeW_SMARAPD::CidadeTomador(const TEndereco& e) {
  if (e.CodigoMunicipio == kMunicipioExteriorSmarapd) return e.xMunicipio;
  return CodIBGEToCidade(rtl::StrToIntDef(e.CodigoMunicipio, kCidadePadraoSmarapd));
}

bool TNFSeW_SMARAPD::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  g.Opcoes().DecimalChar = ',';
  Atributo.clear();
  TNFSe& n = *NFSe;
  g.wGrupo("tbnfd");
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  GerarNfd();
  g.SetPrefixo(Prefixo4);
  g.wGrupo("/tbnfd");
  return ConcluirGeracao();
}

void TNFSeW_SMARAPD::GerarNfd() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  const auto texto = [&](const char* tag, int max, const std::string& valor) {
    g.wCampo(tcStr, "", tag, 1, max, 1, valor);
  };
  const std::string documento = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  const bool exterior = t.Endereco.CodigoMunicipio == kMunicipioExteriorSmarapd;

  g.SetPrefixo("");
  g.wGrupo("nfd");
  texto("numeronfd", 12, "0");
  texto("codseriedocumento", 12, n.IdentificacaoRps.Serie);
  texto("codnaturezaoperacao", 12, NaturezaOperacaoToStr(n.NaturezaOperacao));
  texto("codigocidade", 12, "3");
  texto("inscricaomunicipalemissor", 11, n.Prestador.InscricaoMunicipal);
  g.wCampo(tcDatVcto, "", "dataemissao", 1, 21, 1, n.DataEmissao);
  texto("razaotomador", 120, t.RazaoSocial);
  texto("tppessoa", 120, exterior ? "O" : documento.size() == 11 ? "F" : "J");
  texto("nomefantasiatomador", 120, t.RazaoSocial);
  texto("enderecotomador", 50, t.Endereco.Endereco);
  texto("numeroendereco", 50, t.Endereco.Numero);
  texto("cidadetomador", 50, CidadeTomador(t.Endereco));
  texto("estadotomador", 50, t.Endereco.UF);
  texto("paistomador", 50, t.Endereco.xPais);
  texto("fonetomador", 60, t.Contato.Telefone);
  texto("faxtomador", 60, "");
  texto("ceptomador", 8, rtl::OnlyNumber(t.Endereco.CEP));
  texto("bairrotomador", 50, t.Endereco.Bairro);
  texto("emailtomador", 60, t.Contato.Email);
  texto("cpfcnpjtomador", 14, documento);
  texto("inscricaoestadualtomador", 14, rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoEstadual));
  texto("inscricaomunicipaltomador", 14, rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoMunicipal));
  texto("observacao", 500, n.OutrasInformacoes);

  g.wGrupo("tbfatura");
  for (int i = 0; i < n.CondicaoPagamento.Parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.Items(i);
    g.wGrupo("fatura");
    texto("numfatura", 12, std::to_string(p.Parcela));
    g.wCampo(tcDatVcto, "", "vencimentofatura", 1, 12, 1, p.DataVencimento);
    g.wCampo(tcDe2, "", "valorfatura", 1, 12, 1, p.Valor);
    g.wGrupo("/fatura");
  }
  g.wGrupo("/tbfatura");

  g.wGrupo("tbservico");
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = n.Servico.ItemServico.Items(i);
    g.wGrupo("servico");
    g.wCampo(tcDe2, "", "quantidade", 1, 15, 1, item.Quantidade);
    texto("descricao", 255, item.Descricao);
    texto("codatividade", 20, item.CodLCServ);
    g.wCampo(tcDe2, "", "valorunitario", 1, 15, 1, item.ValorUnitario);
    g.wCampo(tcDe2, "", "aliquota", 1, 15, 1, item.Aliquota);
    texto("impostoretido", 5, v.IssRetido == stRetencao ? "true" : "false");
    g.wGrupo("/servico");
  }
  g.wGrupo("/tbservico");

  texto("razaotransportadora", 255, n.Transportadora.xNomeTrans);
  texto("cpfcnpjtransportadora", 20, rtl::OnlyNumber(n.Transportadora.xCpfCnpjTrans));
  texto("enderecotransportadora", 255, n.Transportadora.xEndTrans);
  texto("tipofrete", 255, "2");
  texto("quantidade", 255, "");
  texto("especie", 255, "");
  texto("pesoliquido", 255, "0");
  texto("pesobruto", 255, "0");

  // Amounts of up to fifteen characters, as every other amount of the layout.
  g.wCampo(tcDe2, "", "pis", 1, 15, 1, v.ValorPis);
  g.wCampo(tcDe2, "", "cofins", 1, 15, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "csll", 1, 15, 1, v.ValorCsll);
  g.wCampo(tcDe2, "", "irrf", 1, 15, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "inss", 1, 15, 1, v.ValorInss);
  texto("descdeducoesconstrucao", 500, v.JustificativaDeducao);
  g.wCampo(tcDe2, "", "totaldeducoesconstrucao", 1, 15, 1, v.ValorDeducoes);
  // The pair again, filled only with deductions; the amount in the Brazilian form.
  const bool deducoes = v.ValorDeducoes > rtl::Currency();
  texto("descdeducoesconstrucao", 255, deducoes ? v.JustificativaDeducao : "");
  texto("totaldeducoesconstrucao", 15,
        deducoes ? rtl::FormatFloat("0.00", v.ValorDeducoes.ToDouble(), rtl::TFormatSettings::Brazil())
                 : "");
  texto("tributadonomunicipio", 5,
        t.Endereco.CodigoMunicipio == n.PrestadorServico.Endereco.CodigoMunicipio ? "true" : "false");
  texto("numerort", 12, n.IdentificacaoRps.Numero);
  texto("codigoseriert", 2, "17");
  g.wCampo(tcDatVcto, "", "dataemissaort", 1, 21, 1, n.DataEmissaoRps);
  if (!n.Competencia.empty()) texto("fatorgerador", 21, n.Competencia);
  g.wGrupo("/nfd");
}

}  // namespace nfse_legacy
