// The tables of the template DANFSe of TRUViNFSeX: names, columns, widths and how each is
// filled from a note, and the template objects the form shows, hides or writes.
#include <iterator>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"
#include "platform/report/template.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/nfse/danfse_fr.h"
#include "printing/nfse/danfse_fr_internal.h"
#include "printing/nfse_legacy/danfse_formatos.h"

namespace printing {

namespace {

using db::TFieldType;
using danfse::Dinheiro;
using danfse::TColuna;
using danfse::Texto;
constexpr TFieldType Sn = TFieldType::ftString, Fn = TFieldType::ftFloat, In = TFieldType::ftInteger,
                     Bn = TFieldType::ftBlob;

std::vector<TColuna> PessoaFrTabelas() {
  return {{"CpfCnpj", Sn, 18},     {"InscricaoMunicipal", Sn, 15}, {"InscricaoEstadual", Sn, 20},
          {"RazaoSocial", Sn, 80}, {"NomeFantasia", Sn, 60},       {"Endereco", Sn, 60},
          {"Numero", Sn, 60},      {"Complemento", Sn, 60},        {"Bairro", Sn, 60},
          {"CodigoMunicipio", Sn, 7}, {"UF", Sn, 2},               {"CEP", Sn, 9},
          {"xMunicipio", Sn, 60},  {"CodigoPais", Sn, 4},          {"Telefone", Sn, 15},
          {"Email", Sn, 60}};
}

const std::vector<danfse::TTabela>& DefinicoesFrTabelas() {
  static const std::vector<danfse::TTabela> d = {
      {"Identificacao",
       {{"id", Sn, 10}, {"Numero", Sn, 16}, {"Serie", Sn, 5}, {"Tipo", Sn, 1}, {"Competencia", Sn, 20},
        {"NumeroNFSe", Sn, 16}, {"NFSeSubstituida", Sn, 16}, {"DataEmissao", Sn, 19}, {"dhProc", Sn, 19},
        {"CodigoVerificacao", Sn, 50}, {"LinkNFSe", Sn, 500}, {"tpAmb", Sn, 1}, {"xtpAmb", Sn, 11},
        {"tpEmit", Sn, 1}, {"xtpEmit", Sn, 25}, {"xsitNFSe", Sn, 40}, {"xfinNFSe", Sn, 40}, {"xambGer", Sn, 25}}},
      {"Prestador",
       {{"Cnpj", Sn, 18}, {"InscricaoMunicipal", Sn, 15}, {"InscricaoEstadual", Sn, 20}, {"RazaoSocial", Sn, 80},
        {"NomeFantasia", Sn, 60}, {"Endereco", Sn, 60}, {"Numero", Sn, 60}, {"Complemento", Sn, 60},
        {"Bairro", Sn, 60}, {"CodigoMunicipio", Sn, 7}, {"UF", Sn, 2}, {"CEP", Sn, 9}, {"xMunicipio", Sn, 60},
        {"CodigoPais", Sn, 4}, {"Telefone", Sn, 15}, {"Email", Sn, 60}, {"RegimeApuracao", Sn, 80}}},
      {"Tomador", PessoaFrTabelas()},
      {"Intermediario", PessoaFrTabelas()},
      {"Destinatario", PessoaFrTabelas()},
      {"Servicos",
       {{"ItemListaServico", Sn, 8}, {"xItemListaServico", Sn, 170}, {"CodigoCnae", Sn, 15}, {"CodigoNbs", Sn, 9},
        {"CodigoTributacaoMunicipio", Sn, 20}, {"Discriminacao", Sn, 1300}, {"ExigibilidadeISS", Sn, 40},
        {"CodigoMunicipio", Sn, 60}, {"MunicipioIncidencia", Sn, 60}, {"CodigoPais", Sn, 4}, {"xNomePais", Sn, 50},
        {"xSiglaPais", Sn, 5}, {"NumeroProcesso", Sn, 10}, {"ResponsavelRetencao", Sn, 1}, {"Descricao", Sn, 80},
        {"Tributacao", Sn, 1}, {"ValorServicos", Fn, 0}, {"ValorDeducoes", Fn, 0}, {"ValorPis", Fn, 0},
        {"ValorCofins", Fn, 0}, {"ValorInss", Fn, 0}, {"ValorIr", Fn, 0}, {"ValorCsll", Fn, 0},
        {"IssRetido", Sn, 30}, {"ValorIss", Fn, 0}, {"OutrasRetencoes", Fn, 0}, {"BaseCalculo", Fn, 0},
        {"Aliquota", Fn, 0}, {"ValorLiquidoNfse", Fn, 0}, {"ValorIssRetido", Fn, 0},
        {"DescontoCondicionado", Fn, 0}, {"DescontoIncondicionado", Fn, 0}, {"OutrosDescontos", Fn, 0},
        {"ValorTotalNotaFiscal", Fn, 0}, {"TotalServicos", Fn, 0}, {"TotalNota", Fn, 0},
        {"DescricaoTotalRetDemo", Sn, 19}, {"DescriçãoTributosFederais", Sn, 35},
        {"ValorCargaTributaria", Fn, 0}, {"PercentualCargaTributaria", Fn, 0}, {"FonteCargaTributaria", Sn, 10},
        {"xtpBM", Sn, 40}, {"tribISSQN", Sn, 25}, {"xtpImunidade", Sn, 40}, {"tpRetISSQN", Sn, 25}, {"CST", Sn, 2},
        {"vBCPisCofins", Fn, 0}, {"pAliqPis", Fn, 0}, {"pAliqCofins", Fn, 0}, {"tpRetPisCofins", Sn, 1},
        {"DescRetPisCofins", Sn, 40}, {"pTotTribFed", Fn, 0}, {"vTotTribFed", Fn, 0}, {"pTotTribEst", Fn, 0},
        {"vTotTribEst", Fn, 0}, {"pTotTribMun", Fn, 0}, {"vTotTribMun", Fn, 0}}},
      {"ItensServico",
       {{"DiscriminacaoServico", Sn, 4000}, {"Quantidade", Sn, 10}, {"ValorUnitario", Sn, 30}, {"ValorTotal", Sn, 30},
        {"Tributavel", Sn, 1}, {"Unidade", Sn, 3}, {"Aliquota", Sn, 30}, {"AliquotaISSST", Sn, 30},
        {"ValorISSST", Sn, 30}, {"DescontoIncondicionado", Sn, 30}}},
      {"Parametros",
       {{"id_sis_legado", In, 0}, {"OutrasInformacoes", Sn, 2000}, {"NaturezaOperacao", Sn, 50},
        {"RegimeEspecialTributacao", Sn, 80}, {"OptanteSimplesNacional", Sn, 40}, {"IncentivadorCultural", Sn, 10},
        {"CodigoMunicipio", Sn, 60}, {"ExigibilidadeISS", Sn, 40}, {"MunicipioIncidencia", Sn, 60},
        {"xMunicipioIncidencia", Sn, 60}, {"TipoRecolhimento", Sn, 15}, {"MunicipioPrestacao", Sn, 60},
        {"CodigoObra", Sn, 60}, {"Art", Sn, 60}, {"InformacoesComplementares", Sn, 1000}, {"ValorCredito", Fn, 0},
        {"LogoPrefExpandido", Sn, 1}, {"Nome_Prefeitura", Sn, 256}, {"imgPrefeitura", Sn, 256},
        {"LogoPrefCarregado", Bn, 0}, {"imgLogoNFSe", Sn, 256}, {"LogoNFSe", Bn, 0}, {"LogoExpandido", Sn, 1},
        {"Imagem", Sn, 256}, {"LogoCarregado", Bn, 0}, {"Sistema", Sn, 150}, {"Usuario", Sn, 50}, {"Site", Sn, 50},
        {"Mensagem0", Sn, 60}}},
      {"CondicaoPagamento", {{"Condicao", Sn, 30}, {"Parcela", Sn, 10}}},
      {"CondicaoPagamentoParcelas",
       {{"Condicao", Sn, 30}, {"Parcela", Sn, 10}, {"DataVencimento", Sn, 19}, {"Valor", Fn, 0}}},
      {"Transportadora",
       {{"Cnpj", Sn, 18}, {"InscicaoEstadual", Sn, 15}, {"RazaoSocial", Sn, 80}, {"Placa", Sn, 7},
        {"Endereco", Sn, 60}, {"CodigoMunicipio", In, 0}, {"NomeMunicipio", Sn, 60}, {"Sigla", Sn, 2},
        {"BacenPais", In, 0}, {"NomePais", Sn, 60}, {"TipoFrete", In, 0}}},
  };
  return d;
}

const char* const kOrdem[] = {"Identificacao", "Prestador", "Tomador", "Intermediario", "Destinatario",
                              "Transportadora", "Servicos", "Parametros", "ItensServico", "CondicaoPagamento",
                              "CondicaoPagamentoParcelas"};

std::string NumeroDoc(const std::string& v, bool formatar) { return formatar ? dfe::FormatarNumeroNotaNFSe(v) : v; }

const char* SituacaoNFSe(int cStat) {
  switch (cStat) {
    case 100: return "NFS-e autorizada";
    case 101: return "NFS-e Subst. autorizada";
    case 102: return "NFS-e Des.Jud. ou Adm. autorizada";
    case 201: return "NFS-e Cancelada";
    default: return "-";
  }
}

const char* TipoBM(nfse::TtpBM v) {
  switch (v) {
    case nfse::tbIsencao: return "Isenção";
    case nfse::tbReducaoBCperc: return "Redução da Base de Cálculo (em porcentagem)";
    case nfse::tbReducaoBCvalor: return "Redução da Base de Cálculo (em valor)";
    case nfse::tbAliquota: return "Alíquota Diferenciada";
    default: return "-";
  }
}

const char* Imunidade(nfse::TtpImunidade v) {
  switch (v) {
    case nfse::timPatrimonio: return "Patrimônio, renda ou serviços, uns dos outros (CF/88, art. 150, VI, a)";
    case nfse::timTemplos: return "Templos de qualquer culto (CF/88, art. 150, VI, b)";
    case nfse::timPatrimonioPartidos:
      return "Partidos políticos, entidades sindicais, instituições de educação e assistência social sem fins "
             "lucrativos (CF/88, art. 150, VI, c";
    case nfse::timLivros: return "Livros, jornais, periódicos e o papel destinado à sua impressão (CF/88, art. 150, VI, d)";
    case nfse::timFonogramas: return "Fonogramas e videofonogramas musicais produzidos no Brasil (CF/88, art. 150, VI, e)";
    default: return "-";
  }
}

std::string Porcento(double v) { return danfse::Montante(v) + "%"; }

}  // namespace

void TRUViNFSeXDANFSeFR::PreencherDados(nfse::TNFSe& n) {
  if (nfse_ == nullptr) throw ERUViNFSeXDANFSeFR("Propriedade RUViNFSe não assinalada.");
  nfse::IRUViNFSeXProvider* prov = nfse_->Provider();
  if (prov == nullptr)
    throw ERUViNFSeXDANFSeFR("Impressão do DANFSe não disponível: o componente NFS-e não tem provedor configurado.");
  atual_ = &n;
  danfse::TModelo& m = *modelo_;
  const bool fmt = FormatarNumeroDocumentoNFSe;
  const nfse::TDadosServico& s = n.Servico;
  const nfse::TValores& v = s.Valores;

  db::TMemTable& id = m.NovaLinha("Identificacao");
  Texto(id, "id", n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie);
  Texto(id, "Numero", NumeroDoc(n.IdentificacaoRps.Numero, fmt));
  Texto(id, "Serie", n.IdentificacaoRps.Serie);
  const bool dataCompleta = provedor_ == nfse::proISSNet || provedor_ == nfse::proPadraoNacional;
  Texto(id, "Competencia", rtl::FormatDateTime(dataCompleta ? "dd/mm/yyyy" : "mm/yyyy", n.Competencia));
  Texto(id, "NumeroNFSe", NumeroDoc(n.Numero, fmt));
  Texto(id, "NFSeSubstituida", NumeroDoc(n.NfseSubstituida, fmt));
  Texto(id, "DataEmissao", n.Numero.empty() ? danfse::Data(n.DataEmissaoRps) : danfse::DataOuDataHora(n.DataEmissao));
  Texto(id, "dhProc", danfse::DataOuDataHora(n.infNFSe.dhProc));
  Texto(id, "CodigoVerificacao", n.CodigoVerificacao);
  Texto(id, "LinkNFSe", n.Link);
  Texto(id, "tpAmb", n.Producao == nfse::snSim ? "1" : "2");
  Texto(id, "xtpAmb", n.Producao == nfse::snSim ? "Produção" : "Homologação");
  Texto(id, "tpEmit", std::to_string(static_cast<int>(n.tpEmit)));
  Texto(id, "xtpEmit", n.tpEmit == nfse::tePrestador   ? "Prestador do Serviço"
                       : n.tpEmit == nfse::teTomador ? "Tomador do Serviço"
                                                     : "Intermediário do Serviço");
  Texto(id, "xsitNFSe", SituacaoNFSe(n.infNFSe.cStat));
  Texto(id, "xfinNFSe", n.IBSCBS.finNFSe == nfse::fnfsRegular   ? "NFS-e regular"
                        : n.IBSCBS.finNFSe == nfse::fnfsCredito ? "NFS-e crédito"
                                                                : "NFS-e débito");
  Texto(id, "xambGer", n.infNFSe.ambGer == nfse::agPrefeitura ? "Emissor da Prefeitura" : "Emissor Nacional da NFS-e");
  id.Post();

  db::TMemTable& pr = m.NovaLinha("Prestador");
  const nfse::TDadosPrestador& p = n.Prestador;
  danfse::Pessoa(pr, "Cnpj", dfe::FormatarCNPJ(p.IdentificacaoPrestador.CpfCnpj), p,
                 p.IdentificacaoPrestador.InscricaoMunicipal,
                 danfse::FormatarIE(p.IdentificacaoPrestador.InscricaoEstadual, p.Endereco.UF));
  Texto(pr, "NomeFantasia", p.NomeFantasia);
  Texto(pr, "RegimeApuracao", n.OptanteSN != nfse::osnOptanteMEEPP              ? "-"
                              : n.RegimeApuracaoSN == nfse::raFederaisMunicipalpeloSN ? "Federais e Municipal pelo SN"
                              : n.RegimeApuracaoSN == nfse::raFederaisSN            ? "Federais pelo SN"
                                                                                    : "Federais e Municipal fora SN");
  pr.Post();

  db::TMemTable& to = m.NovaLinha("Tomador");
  danfse::Pessoa(to, "CpfCnpj", danfse::FormatarDocumentoPessoa(n.Tomador.IdentificacaoTomador.CpfCnpj), n.Tomador, n.Tomador.IdentificacaoTomador.InscricaoMunicipal,
                  n.Tomador.IdentificacaoTomador.InscricaoEstadual);
  to.Post();
  db::TMemTable& in = m.NovaLinha("Intermediario");
  danfse::Pessoa(in, "CpfCnpj", danfse::FormatarDocumentoPessoa(n.Intermediario.Identificacao.CpfCnpj), n.Intermediario,
                  n.Intermediario.Identificacao.InscricaoMunicipal, n.Intermediario.Identificacao.InscricaoEstadual);
  in.Post();

  db::TMemTable& de = m.NovaLinha("Destinatario");
  const nfse::TDadosdaPessoa& d = n.IBSCBS.dest;
  // Only the national layout shortens the recipient's name; other texts are cut.
  std::string nome = d.xNome;
  if (provedor_ == nfse::proPadraoNacional && rtl::UTF8Length(nome) > 80) nome = rtl::UTF8Copy(nome, 1, 77) + "...";
  Texto(de, "RazaoSocial", nome);
  Texto(de, "CpfCnpj", danfse::FormatarDocumentoPessoa(d.CNPJCPF));
  Texto(de, "InscricaoMunicipal", d.IM);
  Texto(de, "InscricaoEstadual", d.IE);
  Texto(de, "Endereco", d.ender.xLgr);
  Texto(de, "Numero", d.ender.nro);
  Texto(de, "Complemento", d.ender.xCpl);
  Texto(de, "Bairro", d.ender.xBairro);
  Texto(de, "Telefone", dfe::FormatarFone(d.fone));
  Texto(de, "Email", d.email);
  if (n.IBSCBS.OperExterior == dfe::tiSim) {
    Texto(de, "CEP", d.ender.endExt.cEndPost);
    Texto(de, "UF", d.ender.endExt.xEstProvReg);
    Texto(de, "CodigoMunicipio", "-");
    Texto(de, "xMunicipio", d.ender.endExt.xCidade);
    Texto(de, "CodigoPais", std::to_string(d.ender.endExt.cPais));
  } else {
    Texto(de, "CEP", FormatarCEPTexto(d.ender.endNac.CEP));
    Texto(de, "UF", d.ender.UF);
    Texto(de, "CodigoMunicipio", std::to_string(d.ender.endNac.cMun));
    Texto(de, "xMunicipio", d.ender.DescricaoMunicipio);
    Texto(de, "CodigoPais", "-");
  }
  de.Post();

  db::TMemTable& sv = m.NovaLinha("Servicos");
  std::string item, xItem;
  if (s.ItemServico.Count() > 0) {
    item = s.ItemServico.Items(0).ItemListaServico;
    xItem = s.ItemServico.Items(0).xItemListaServico;
  }
  if (xItem.empty()) {
    item = s.ItemListaServico;
    xItem = s.xItemListaServico;
  }
  Texto(sv, "ItemListaServico", item);
  Texto(sv, "xItemListaServico", xItem);
  Texto(sv, "CodigoCnae", s.CodigoCnae);
  Texto(sv, "CodigoNbs", s.CodigoNBS);
  Texto(sv, "CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
  Texto(sv, "Discriminacao", danfse::TrocarQuebra(s.Discriminacao, QuebradeLinha()));
  Texto(sv, "ExigibilidadeISS", prov->ExigibilidadeISSDescricao(s.ExigibilidadeISS));
  Texto(sv, "CodigoPais", std::to_string(s.CodigoPais));
  const std::string pais = nfse::CodigoPaisToNomePais(s.CodigoPais);
  Texto(sv, "xNomePais", pais.empty() ? "-" : pais);
  Texto(sv, "xSiglaPais", nfse::CodigoPaisToSiglaPais(s.CodigoPais));
  Texto(sv, "NumeroProcesso", s.NumeroProcesso);
  Texto(sv, "ResponsavelRetencao", prov->ResponsavelRetencaoToStr(s.ResponsavelRetencao));
  Texto(sv, "Descricao", s.Descricao);
  Texto(sv, "Tributacao", prov->TributacaoToStr(s.Tributacao));
  Dinheiro(sv, "ValorServicos", v.ValorServicos);
  Dinheiro(sv, "ValorDeducoes", v.ValorDeducoes);
  Dinheiro(sv, "ValorPis", v.ValorPis);
  Dinheiro(sv, "ValorCofins", v.ValorCofins);
  Dinheiro(sv, "ValorInss", v.ValorInss);
  Dinheiro(sv, "ValorIr", v.ValorIr);
  Dinheiro(sv, "ValorCsll", v.ValorCsll);
  Texto(sv, "IssRetido", prov->SituacaoTributariaToStr(v.IssRetido));
  Dinheiro(sv, "ValorIss", v.ValorIss);
  Dinheiro(sv, "OutrasRetencoes", v.OutrasRetencoes);
  Dinheiro(sv, "BaseCalculo", v.BaseCalculo);
  Dinheiro(sv, "Aliquota", v.Aliquota);
  Dinheiro(sv, "ValorLiquidoNfse", v.ValorLiquidoNfse);
  Dinheiro(sv, "ValorIssRetido", v.ValorIssRetido);
  Dinheiro(sv, "DescontoCondicionado", v.DescontoCondicionado);
  Dinheiro(sv, "DescontoIncondicionado", v.DescontoIncondicionado);
  Dinheiro(sv, "OutrosDescontos", v.OutrosDescontos);
  Dinheiro(sv, "ValorTotalNotaFiscal", v.ValorTotalNotaFiscal);
  const bool retencao = v.IssRetido == nfse::stRetencao;
  Texto(sv, "DescricaoTotalRetDemo", retencao ? "TOTAL RETENÇÕES" : "TOTAL DEMONSTRATIVO");
  Texto(sv, "DescriçãoTributosFederais",
        retencao ? "RETENÇÕES DOS TRIBUTOS FEDERAIS" : "DEMONSTRATIVO DOS TRIBUTOS FEDERAIS");
  Dinheiro(sv, "ValorCargaTributaria", s.ValorCargaTributaria);
  Dinheiro(sv, "PercentualCargaTributaria", s.PercentualCargaTributaria);
  Texto(sv, "FonteCargaTributaria", s.FonteCargaTributaria);
  Texto(sv, "xtpBM", TipoBM(v.tribMun.tpBM));
  const char* trib[] = {"Operação Tributável", "Imunidade", "Exportação", "Não Incidência"};
  Texto(sv, "tribISSQN", trib[v.tribMun.tribISSQN]);
  Texto(sv, "xtpImunidade", v.tribMun.tribISSQN == nfse::tiImunidade ? Imunidade(v.tribMun.tpImunidade) : "-");
  const char* ret[] = {"Não Retido", "Retido pelo Tomador", "Retido pelo Intermediário"};
  Texto(sv, "tpRetISSQN", ret[v.tribMun.tpRetISSQN]);
  Texto(sv, "CST", nfse::CSTToStr(v.tribFed.CST));
  Dinheiro(sv, "vBCPisCofins", v.tribFed.vBCPisCofins);
  Dinheiro(sv, "pAliqPis", v.tribFed.pAliqPis);
  Dinheiro(sv, "pAliqCofins", v.tribFed.pAliqCofins);
  Texto(sv, "tpRetPisCofins", nfse::tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  Texto(sv, "DescRetPisCofins", nfse::tpRetPisCofinsDescricao(v.tribFed.tpRetPisCofins));
  Dinheiro(sv, "pTotTribFed", v.totTrib.pTotTribFed);
  Dinheiro(sv, "vTotTribFed", v.totTrib.vTotTribFed);
  Dinheiro(sv, "pTotTribEst", v.totTrib.pTotTribEst);
  Dinheiro(sv, "vTotTribEst", v.totTrib.vTotTribEst);
  Dinheiro(sv, "pTotTribMun", v.totTrib.pTotTribMun);
  Dinheiro(sv, "vTotTribMun", v.totTrib.vTotTribMun);
  // The issued NFS-e's values win over the RPS's once the municipality computed its ISS.
  if (n.ValoresNfse.ValorIss > 0) {
    Dinheiro(sv, "ValorServicos", v.ValorServicos);
    Dinheiro(sv, "ValorIss", n.ValoresNfse.ValorIss);
    Dinheiro(sv, "BaseCalculo", n.ValoresNfse.BaseCalculo);
    if (n.ValoresNfse.Aliquota != 0) Dinheiro(sv, "Aliquota", n.ValoresNfse.Aliquota);
    if (n.ValoresNfse.ValorLiquidoNfse == 0) {
      if (v.ValorLiquidoNfse == 0)
        n.ValoresNfse.ValorLiquidoNfse = n.ValoresNfse.BaseCalculo;
      else if (v.ValorLiquidoNfse > 0)
        n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
    }
    Dinheiro(sv, "ValorLiquidoNfse", n.ValoresNfse.ValorLiquidoNfse);
  }
  sv.Post();

  db::TMemTable& it = m.Tabela("ItensServico");
  it.EmptyDataSet();
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const nfse::TItemServicoCollectionItem& x = s.ItemServico.Items(i);
    it.Append();
    Texto(it, "DiscriminacaoServico", x.Descricao);
    Texto(it, "Quantidade", rtl::FloatToStr(x.Quantidade));
    Texto(it, "ValorUnitario", danfse::Montante(x.ValorUnitario));
    Texto(it, "ValorTotal", danfse::Montante(x.ValorTotal));
    Texto(it, "Tributavel", rtl::UTF8Copy(prov->SimNaoDescricao(x.Tributavel), 1, 1));
    Texto(it, "Unidade", x.Unidade);
    Texto(it, "Aliquota", danfse::Taxa(x.Aliquota));
    Texto(it, "AliquotaISSST", danfse::Taxa(x.AliqISSST));
    Texto(it, "ValorISSST", danfse::Taxa(x.ValorISSST));
    Texto(it, "DescontoIncondicionado", danfse::Taxa(x.DescontoIncondicionado));
    it.Post();
  }

  db::TMemTable& pa = m.NovaLinha("Parametros");
  pa.FieldByName("id_sis_legado").SetAsInteger(n.id_sis_legado);
  Texto(pa, "OutrasInformacoes", n.OutrasInformacoes);
  Texto(pa, "NaturezaOperacao", prov->NaturezaOperacaoDescricao(n.NaturezaOperacao));
  Texto(pa, "RegimeEspecialTributacao", prov->RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao));
  Texto(pa, "OptanteSimplesNacional", n.OptanteSN == nfse::osnNaoOptante   ? "Não Optante"
                                      : n.OptanteSN == nfse::osnOptanteMEI ? "Optante - Microempreendedor Individual (MEI)"
                                                                           : "Optante - MicroEmpresa EPP");
  Texto(pa, "IncentivadorCultural", prov->SimNaoDescricao(n.IncentivadorCultural));
  Texto(pa, "CodigoMunicipio", std::to_string(s.MunicipioIncidencia));
  Texto(pa, "ExigibilidadeISS", prov->ExigibilidadeISSDescricao(s.ExigibilidadeISS));
  Texto(pa, "xMunicipioIncidencia", rtl::Trim(s.xMunicipioIncidencia).empty() ? "Nenhum" : s.xMunicipioIncidencia);
  Texto(pa, "TipoRecolhimento", n.TipoRecolhimento);
  Texto(pa, "MunicipioPrestacao", s.MunicipioPrestacaoServico);
  Texto(pa, "CodigoObra", n.ConstrucaoCivil.CodigoObra);
  Texto(pa, "Art", n.ConstrucaoCivil.Art);
  Texto(pa, "InformacoesComplementares", n.InformacoesComplementares);
  Dinheiro(pa, "ValorCredito", n.ValorCredito);
  Texto(pa, "LogoPrefExpandido", ExpandeLogoMarca ? "0" : "1");
  Texto(pa, "Nome_Prefeitura", Prefeitura);
  danfse::Logo(pa, "imgPrefeitura", "LogoPrefCarregado", Logo);
  danfse::Logo(pa, "imgLogoNFSe", "LogoNFSe", LogoNFSe);
  Texto(pa, "LogoExpandido", ExpandeLogoMarca ? "0" : "1");
  danfse::Logo(pa, "Imagem", "LogoCarregado", Prestador.Logo);
  Texto(pa, "Sistema", Sistema.empty() ? std::string(dfe::kSistemaPadrao) : Sistema);
  Texto(pa, "Usuario", Usuario);
  Texto(pa, "Site", Site);
  std::string mensagem;
  if (!n.NfseSubstituidora.empty() || n.SituacaoNfse == nfse::snSubstituido)
    mensagem = "SUBSTITUÍDA";
  else if (Cancelada || n.NfseCancelamento.DataHora != 0 || n.SituacaoNfse == nfse::snCancelado ||
           n.StatusRps == nfse::srCancelado)
    mensagem = "CANCELADA";
  Texto(pa, "Mensagem0", mensagem);
  pa.Post();

  db::TMemTable& tr = m.NovaLinha("Transportadora");
  danfse::Transportadora(tr, n.Transportadora);
  tr.Post();

  db::TMemTable& cp = m.NovaLinha("CondicaoPagamento");
  Texto(cp, "Condicao", prov->CondicaoPagToStr(n.CondicaoPagamento.Condicao));
  Texto(cp, "Parcela", std::to_string(n.CondicaoPagamento.QtdParcela));
  cp.Post();
  db::TMemTable& pp = m.Tabela("CondicaoPagamentoParcelas");
  pp.EmptyDataSet();
  for (int i = 0; i < n.CondicaoPagamento.Parcelas.Count(); ++i) {
    const nfse::TParcelasCollectionItem& x = n.CondicaoPagamento.Parcelas.Items(i);
    pp.Append();
    Texto(pp, "Condicao", prov->CondicaoPagToStr(x.Condicao));
    Texto(pp, "Parcela", x.Parcela);
    Texto(pp, "DataVencimento", danfse::Data(x.DataVencimento));
    Dinheiro(pp, "Valor", x.Valor);
    pp.Post();
  }
}

void TRUViNFSeXDANFSeFR::AntesDeImprimirObjeto(report::TReportObject& objeto) {
  danfse::TModelo& m = *modelo_;
  if (provedor_ != nfse::proEL) {
    for (const char* nome : {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73", "FilhaCanhoto"})
      m.Visivel(nome, ImprimeCanhoto);
    m.Visivel("mHomologacao", nfse_ != nullptr && nfse_->Configuracoes().WebServices().AmbienteCodigo() == 2);
  }
  m.Visivel("Memo13", !(m.Tabela("ItensServico").RecordCount() > 0 && m.Objeto("Page2") != nullptr));
  if (objeto.Name() == "imgQrCode") {
    const std::string link = m.Tabela("Identificacao").FieldByName("LinkNFSe").AsString();
    objeto.Visible = !link.empty();
    if (auto* img = dynamic_cast<report::TImage*>(&objeto); img != nullptr && !link.empty()) {
      img->Picture.LoadQRCode(link, 1);
      img->Smooth = false;
    }
  }
  if (m.Objeto("FilhaSemIntermediario") != nullptr && m.Objeto("FilhaComIntermediario") != nullptr) {
    const bool sem = rtl::Trim(m.Tabela("Intermediario").FieldByName("CpfCnpj").AsString()).empty();
    m.Visivel("FilhaSemIntermediario", sem);
    m.Visivel("FilhaComIntermediario", !sem);
  }
  if (atual_ == nullptr) return;
  const nfse::TNFSe& n = *atual_;
  // A note still without its number is an RPS: the date shown is the RPS's.
  if (objeto.Name() == "Memo12" && n.Numero.empty())
    if (auto* memo = dynamic_cast<report::TLabel*>(&objeto)) memo->Caption = "Data do RPS";
  if (m.Objeto("FilhaDestinarioTomador") && m.Objeto("FilhaSemDestinatario") && m.Objeto("FilhaComDestinatario")) {
    const bool iguais = n.IBSCBS.indDest == nfse::idTomadorAdquirenteDestinatarioIguais;
    m.Visivel("FilhaDestinarioTomador", iguais);
    m.Visivel("FilhaSemDestinatario", !iguais && n.IBSCBS.dest.CNPJCPF.empty());
    m.Visivel("FilhaComDestinatario", !iguais && !n.IBSCBS.dest.CNPJCPF.empty());
  }
  const auto escrever = [&m](const char* nome, bool condicao, const std::string& texto) {
    if (auto* o = dynamic_cast<report::TLabel*>(m.Objeto(nome))) o->Caption = condicao ? texto : "-";
  };
  const auto& g = n.IBSCBS.valores.trib.gIBSCBS;
  const auto& iv = n.infNFSe.IBSCBS.valores;
  const auto& tot = n.infNFSe.IBSCBS.totCIBS;
  const auto rs = [](double x) { return "R$ " + danfse::Montante(x); };
  escrever("Memo268", g.CST != dfe::cstNenhum, dfe::CSTIBSCBSToStr(g.CST) + " / " + g.cClassTrib);
  escrever("Memo270", !n.IBSCBS.cIndOp.empty(),
           n.IBSCBS.cIndOp + " / " + std::to_string(n.infNFSe.IBSCBS.cLocalidadeIncid) + " / " +
               n.infNFSe.IBSCBS.xLocalidadeIncid + "/" + n.infNFSe.IBSCBS.UFLocalidadeIncid);
  const double soma = n.Servico.Valores.DescontoIncondicionado + iv.vCalcReeRepRes + n.infNFSe.valores.ValorIss +
                      n.Servico.Valores.tribFed.vPis + n.Servico.Valores.tribFed.vCofins;
  escrever("Memo254", soma > 0, rs(soma));
  escrever("Memo266", iv.vBC > 0, rs(iv.vBC));
  escrever("Memo261", iv.uf.pRedAliqUF + iv.mun.pRedAliqMun + iv.fed.pRedAliqCBS > 0,
           Porcento(iv.uf.pRedAliqUF) + " " + Porcento(iv.mun.pRedAliqMun) + " " + Porcento(iv.fed.pRedAliqCBS));
  escrever("Memo263", iv.uf.pIBSUF + iv.mun.pIBSMun > 0, Porcento(iv.uf.pIBSUF) + " " + Porcento(iv.mun.pIBSMun));
  escrever("Memo256", iv.mun.pAliqEfetMun > 0, Porcento(iv.mun.pAliqEfetMun));
  escrever("Memo272", iv.uf.pAliqEfetUF > 0, Porcento(iv.uf.pAliqEfetUF));
  escrever("Memo276", iv.fed.pCBS > 0, Porcento(iv.fed.pCBS));
  escrever("Memo280", iv.fed.pAliqEfetCBS > 0, Porcento(iv.fed.pAliqEfetCBS));
  escrever("Memo259", tot.gIBS.gIBSMunTot.vIBSMun > 0, rs(tot.gIBS.gIBSMunTot.vIBSMun));
  escrever("Memo265", tot.gIBS.gIBSUFTot.vIBSUF > 0, rs(tot.gIBS.gIBSUFTot.vIBSUF));
  escrever("Memo274", tot.gIBS.vIBSTot > 0, rs(tot.gIBS.vIBSTot));
  escrever("Memo278", tot.gCBS.vCBS > 0, rs(tot.gCBS.vCBS));
  escrever("Memo204", tot.gIBS.vIBSTot + tot.gCBS.vCBS > 0, rs(tot.gIBS.vIBSTot + tot.gCBS.vCBS));
}

const std::vector<danfse::TTabela>& DefinicoesDANFSeX() { return DefinicoesFrTabelas(); }
const std::vector<const char*>& OrdemDANFSeX() {
  static const std::vector<const char*> o(std::begin(kOrdem), std::end(kOrdem));
  return o;
}

}  // namespace printing
