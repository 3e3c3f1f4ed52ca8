#include "printing/nfse_legacy/danfse_fr.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"
#include "platform/report/template.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/nfse/danfse_fr_internal.h"
#include "printing/nfse_legacy/danfse_formatos.h"

namespace printing {

namespace {

using danfse::Dinheiro;
using danfse::Texto;
using db::TFieldType;
using nfse_legacy::TNFSe;
constexpr TFieldType Sl = TFieldType::ftString, Fl = TFieldType::ftFloat, Il = TFieldType::ftInteger,
                     Bl = TFieldType::ftBlob;
constexpr const char* kTitulo = "DANFSe - Nota Fiscal de Serviço Eletrônica";

std::vector<danfse::TColuna> Pessoa(bool prestador) {
  std::vector<danfse::TColuna> c = {
      {prestador ? "Cnpj" : "CpfCnpj", Sl, 18}, {"InscricaoMunicipal", Sl, 15}, {"InscricaoEstadual", Sl, 15},
      {"RazaoSocial", Sl, 60},  {"NomeFantasia", Sl, 60},   {"Endereco", Sl, 60},  {"Numero", Sl, 60},
      {"Complemento", Sl, 60},  {"Bairro", Sl, 60},         {"CodigoMunicipio", Sl, 7}, {"UF", Sl, 2},
      {"CEP", Sl, 9},           {"xMunicipio", Sl, 60},     {"CodigoPais", Sl, 4}, {"Telefone", Sl, 15},
      {"Email", Sl, 60}};
  return c;
}

const std::vector<danfse::TTabela>& Definicoes() {
  static const std::vector<danfse::TTabela> d = {
      {"Identificacao",
       {{"id", Sl, 10}, {"Numero", Sl, 16}, {"Serie", Sl, 5}, {"Tipo", Sl, 1}, {"Competencia", Sl, 20},
        {"NumeroNFSe", Sl, 16}, {"NFSeSubstituida", Sl, 16}, {"DataEmissao", Sl, 19}, {"CodigoVerificacao", Sl, 50},
        {"LinkNFSe", Sl, 500}}},
      {"Prestador", Pessoa(true)},
      {"Tomador", Pessoa(false)},
      {"Transportadora",
       {{"Cnpj", Sl, 18}, {"InscicaoEstadual", Sl, 15}, {"RazaoSocial", Sl, 60}, {"Placa", Sl, 7},
        {"Endereco", Sl, 60}, {"CodigoMunicipio", Il, 0}, {"NomeMunicipio", Sl, 60}, {"Sigla", Sl, 2},
        {"BacenPais", Il, 0}, {"NomePais", Sl, 60}, {"TipoFrete", Il, 0}}},
      {"Servicos",
       {{"ItemListaServico", Sl, 6}, {"xItemListaServico", Sl, 300}, {"CodigoCnae", Sl, 15},
        {"CodigoTributacaoMunicipio", Sl, 20}, {"Discriminacao", Sl, 2000}, {"CodigoPais", Sl, 4},
        {"NumeroProcesso", Sl, 10}, {"ResponsavelRetencao", Sl, 1}, {"Descricao", Sl, 80}, {"ValorServicos", Fl, 0},
        {"ValorDeducoes", Fl, 0}, {"ValorPis", Fl, 0}, {"ValorCofins", Fl, 0}, {"ValorInss", Fl, 0},
        {"ValorIr", Fl, 0}, {"ValorCsll", Fl, 0}, {"IssRetido", Sl, 1}, {"ValorIss", Fl, 0},
        {"OutrasRetencoes", Fl, 0}, {"BaseCalculo", Fl, 0}, {"Aliquota", Fl, 0}, {"ValorLiquidoNfse", Fl, 0},
        {"ValorIssRetido", Fl, 0}, {"DescontoCondicionado", Fl, 0}, {"DescontoIncondicionado", Fl, 0},
        {"OutrosDescontos", Fl, 0}, {"TotalServicos", Fl, 0}, {"TotalNota", Fl, 0}, {"Tributacao", Sl, 1},
        {"DescricaoTotalRetDemo", Sl, 19}, {"DescriçãoTributosFederais", Sl, 35},
        {"ValorCargaTributaria", Fl, 0}, {"PercentualCargaTributaria", Fl, 0}, {"FonteCargaTributaria", Sl, 10}}},
      {"ItensServico",
       {{"DiscriminacaoServico", Sl, 256}, {"Quantidade", Sl, 10}, {"ValorUnitario", Sl, 30}, {"ValorTotal", Sl, 30},
        {"Tributavel", Sl, 1}, {"Unidade", Sl, 3}, {"Aliquota", Sl, 30}, {"AliquotaISSST", Sl, 30},
        {"ValorISSST", Sl, 30}, {"DescontoIncondicionado", Sl, 30}}},
      {"Parametros",
       {{"OutrasInformacoes", Sl, 1000}, {"NaturezaOperacao", Sl, 50}, {"RegimeEspecialTributacao", Sl, 80},
        {"OptanteSimplesNacional", Sl, 30}, {"IncentivadorCultural", Sl, 10}, {"ExigibilidadeISS", Sl, 60},
        {"CodigoMunicipio", Sl, 60}, {"MunicipioIncidencia", Sl, 60}, {"TipoRecolhimento", Sl, 15},
        {"CodigoObra", Sl, 60}, {"Art", Sl, 60}, {"InformacoesComplementares", Sl, 1000}, {"ValorCredito", Fl, 0},
        {"LogoPrefExpandido", Sl, 1}, {"Nome_Prefeitura", Sl, 256}, {"imgPrefeitura", Sl, 256},
        {"LogoPrefCarregado", Bl, 0}, {"LogoExpandido", Sl, 1}, {"Imagem", Sl, 256}, {"LogoCarregado", Bl, 0},
        {"Sistema", Sl, 150}, {"Usuario", Sl, 50}, {"Site", Sl, 50}, {"Mensagem0", Sl, 50}}},
  };
  return d;
}

std::string CidadeUF(const std::string& codigo) {
  return nfse_legacy::CodIBGEToCidade(rtl::StrToIntDef(rtl::Trim(codigo), 0));
}

}  // namespace

TRUViNFSeDANFSeFR::TRUViNFSeDANFSeFR()
    : modelo_(std::make_unique<danfse::TModelo>(Definicoes(), [](const std::string& m) {
        throw ERUViNFSeDANFSeFR(m);
      })) {
  modelo_->Relatorio().OnBeforePrint = [this](report::TReportObject& o) { AntesDeImprimirObjeto(o); };
}

TRUViNFSeDANFSeFR::~TRUViNFSeDANFSeFR() = default;

db::TMemTable& TRUViNFSeDANFSeFR::Tabela(const std::string& nome) const { return modelo_->Tabela(nome); }

void TRUViNFSeDANFSeFR::PreencherDados(const TNFSe& n) {
  ExigirNumero(n);
  danfse::TModelo& m = *modelo_;
  const bool fmt = FormatarNumeroDocumentoNFSe;
  const bool el = Provedor == nfse_legacy::proEL, adm = Provedor == nfse_legacy::proAdm;
  const nfse_legacy::TDadosServico& s = n.Servico;
  const nfse_legacy::TValores& v = s.Valores;
  const auto numero = [fmt](const std::string& x) { return fmt ? dfe::FormatarNumeroNotaNFSe(x) : x; };
  const auto d = [](rtl::Currency c) { return c.ToDouble(); };

  db::TMemTable& id = m.NovaLinha("Identificacao");
  Texto(id, "id", n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie);
  Texto(id, "Numero", numero(n.IdentificacaoRps.Numero));
  Texto(id, "Serie", n.IdentificacaoRps.Serie);
  Texto(id, "Competencia", n.Competencia);
  Texto(id, "NumeroNFSe", numero(n.Numero));
  Texto(id, "NFSeSubstituida", numero(n.NfseSubstituida));
  const bool comHora = Provedor == nfse_legacy::proGINFES || Provedor == nfse_legacy::proBetha ||
                       Provedor == nfse_legacy::proDSFSJC;
  Texto(id, "DataEmissao", rtl::FormatDateTime(comHora ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", n.DataEmissao));
  Texto(id, "CodigoVerificacao", n.CodigoVerificacao);
  Texto(id, "LinkNFSe", n.Link);
  id.Post();

  db::TMemTable& pr = m.NovaLinha("Prestador");
  const nfse_legacy::TDadosPrestador& p = n.PrestadorServico;
  const nfse_legacy::TEmitenteConfNFSe* emit = nullptr;
  if (RUViNFSe() != nullptr && !RUViNFSe()->Configuracoes().Geral().Emitente().DadosEmitente.Endereco.empty())
    emit = &RUViNFSe()->Configuracoes().Geral().Emitente();
  if (emit != nullptr) {
    const nfse_legacy::TDadosEmitente& e = emit->DadosEmitente;
    Texto(pr, "RazaoSocial", emit->RazSocial);
    Texto(pr, "NomeFantasia", e.NomeFantasia);
    Texto(pr, "Cnpj", dfe::FormatarCNPJ(emit->CNPJ));
    Texto(pr, "InscricaoMunicipal", emit->InscMun);
    Texto(pr, "InscricaoEstadual", danfse::FormatarIE(e.InscricaoEstadual, e.UF));
    Texto(pr, "Endereco", e.Endereco);
    Texto(pr, "Numero", e.Numero);
    Texto(pr, "Complemento", e.Complemento);
    Texto(pr, "Bairro", e.Bairro);
    Texto(pr, "CodigoMunicipio", e.CodigoMunicipio);
    Texto(pr, "UF", e.UF);
    Texto(pr, "CEP", FormatarCEPTexto(e.CEP));
    Texto(pr, "xMunicipio", e.Municipio);
    Texto(pr, "Telefone", dfe::FormatarFone(e.Telefone));
    Texto(pr, "Email", e.Email);
  } else {
    danfse::Pessoa(pr, "Cnpj", dfe::FormatarCNPJ(p.IdentificacaoPrestador.Cnpj), p,
                   p.IdentificacaoPrestador.InscricaoMunicipal,
                   danfse::FormatarIE(p.IdentificacaoPrestador.InscricaoEstadual, p.IdentificacaoPrestador.Endereco.UF));
    Texto(pr, "NomeFantasia", p.NomeFantasia);
  }
  Texto(pr, "CodigoPais", std::to_string(p.Endereco.CodigoPais));
  pr.Post();

  db::TMemTable& to = m.NovaLinha("Tomador");
  const nfse_legacy::TDadosTomador& t = n.Tomador;
  danfse::Pessoa(to, "CpfCnpj", danfse::FormatarDocumentoPessoa(t.IdentificacaoTomador.CpfCnpj), t,
                 t.IdentificacaoTomador.InscricaoMunicipal, t.IdentificacaoTomador.InscricaoEstadual);
  to.Post();

  db::TMemTable& sv = m.NovaLinha("Servicos");
  Texto(sv, "ItemListaServico", s.ItemListaServico);
  Texto(sv, "xItemListaServico",
        el ? nfse_legacy::CodItemServicoToDescricao(rtl::StringReplace(s.ItemListaServico, ".", "", rtl::rfReplaceAll))
           : s.xItemListaServico);
  Texto(sv, "CodigoCnae", s.CodigoCnae);
  Texto(sv, "CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
  const std::string quebra = RUViNFSe() != nullptr ? RUViNFSe()->Configuracoes().WebServices().QuebradeLinha() : "";
  Texto(sv, "Discriminacao", danfse::TrocarQuebra(s.Discriminacao, quebra));
  Texto(sv, "CodigoPais", std::to_string(s.CodigoPais));
  Texto(sv, "NumeroProcesso", s.NumeroProcesso);
  Texto(sv, "ResponsavelRetencao", nfse_legacy::ResponsavelRetencaoToStr(s.ResponsavelRetencao));
  Texto(sv, "Descricao", s.Descricao);
  Dinheiro(sv, "ValorServicos", d(v.ValorServicos));
  Dinheiro(sv, "ValorDeducoes", d(v.ValorDeducoes));
  Dinheiro(sv, "ValorPis", d(v.ValorPis));
  Dinheiro(sv, "ValorCofins", d(v.ValorCofins));
  Dinheiro(sv, "ValorInss", d(v.ValorInss));
  Dinheiro(sv, "ValorIr", d(v.ValorIr));
  Dinheiro(sv, "ValorCsll", d(v.ValorCsll));
  Texto(sv, "IssRetido", nfse_legacy::SituacaoTributariaDescricao(v.IssRetido));
  Dinheiro(sv, "ValorIss", d(v.ValorIss));
  Dinheiro(sv, "OutrasRetencoes", d(v.OutrasRetencoes));
  Dinheiro(sv, "BaseCalculo", d(v.BaseCalculo));
  Dinheiro(sv, "Aliquota", v.Aliquota);
  Dinheiro(sv, "ValorLiquidoNfse", d(v.ValorLiquidoNfse));
  Dinheiro(sv, "ValorIssRetido", d(v.ValorIssRetido));
  Dinheiro(sv, "DescontoCondicionado", d(v.DescontoCondicionado));
  Dinheiro(sv, "DescontoIncondicionado", d(v.DescontoIncondicionado));
  Dinheiro(sv, "OutrosDescontos", d(v.OutrosDescontos));
  Texto(sv, "Tributacao", nfse_legacy::TributacaoToStr(s.Tributacao));
  const bool retencao = v.IssRetido == nfse_legacy::stRetencao;
  Texto(sv, "DescricaoTotalRetDemo", retencao ? "TOTAL RETENÇÕES" : "TOTAL DEMONSTRATIVO");
  Texto(sv, "DescriçãoTributosFederais",
        retencao ? "RETENÇÕES DOS TRIBUTOS FEDERAIS" : "DEMONSTRATIVO DOS TRIBUTOS FEDERAIS");
  Dinheiro(sv, "ValorCargaTributaria", d(s.ValorCargaTributaria));
  Dinheiro(sv, "PercentualCargaTributaria", d(s.PercentualCargaTributaria));
  Texto(sv, "FonteCargaTributaria", s.FonteCargaTributaria);
  sv.Post();

  db::TMemTable& it = m.Tabela("ItensServico");
  it.EmptyDataSet();
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const nfse_legacy::TItemServicoCollectionItem& x = s.ItemServico.Items(i);
    it.Append();
    Texto(it, "DiscriminacaoServico", x.Descricao);
    Texto(it, "Quantidade", rtl::FloatToStr(d(x.Quantidade)));
    Texto(it, "ValorUnitario", danfse::Montante(d(x.ValorUnitario)));
    Texto(it, "ValorTotal", danfse::Montante(d(x.ValorTotal)));
    Texto(it, "Tributavel", nfse_legacy::SimNaoToStr(x.Tributavel));
    Texto(it, "Unidade", x.Unidade);
    Texto(it, "Aliquota", danfse::Taxa(x.Aliquota));
    Texto(it, "AliquotaISSST", danfse::Taxa(d(x.AlicotaISSST)));
    Texto(it, "ValorISSST", danfse::Taxa(d(x.ValorISSST)));
    Texto(it, "DescontoIncondicionado", danfse::Taxa(d(x.DescontoIncondicionado)));
    it.Post();
  }

  db::TMemTable& pa = m.NovaLinha("Parametros");
  Texto(pa, "OutrasInformacoes", n.OutrasInformacoes);
  Texto(pa, "NaturezaOperacao", nfse_legacy::NaturezaOperacaoDescricao(n.NaturezaOperacao, nfse_legacy::proNenhum));
  Texto(pa, "RegimeEspecialTributacao",
        el && n.RegimeEspecialTributacao == nfse_legacy::retNenhum
            ? "Tributação Normal"
            : nfse_legacy::RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao));
  const bool simples = n.OptanteSimplesNacional == nfse_legacy::snSim;
  Texto(pa, "OptanteSimplesNacional", el    ? (simples ? "Optante" : "Não Optante")
                                      : adm ? (simples ? "Simples Nacinal / MEI" : "Não Optante")
                                            : nfse_legacy::SimNaoDescricao(n.OptanteSimplesNacional));
  Texto(pa, "IncentivadorCultural", nfse_legacy::SimNaoDescricao(n.IncentivadorCultural));
  Texto(pa, "ExigibilidadeISS", nfse_legacy::ExigibilidadeISSDescricao(s.ExigibilidadeISS));
  const std::string municipio = adm ? s.CodigoMunicipio : CidadeUF(s.CodigoMunicipio);
  Texto(pa, "CodigoMunicipio", municipio);
  Texto(pa, "MunicipioIncidencia", el    ? (n.NaturezaOperacao == nfse_legacy::no2 ? "Fora do Município" : "No Município")
                                   : adm ? nfse_legacy::CodIBGEToCidade(s.MunicipioIncidencia)
                                         : municipio);
  Texto(pa, "TipoRecolhimento", el ? (retencao ? "Retido na Fonte" : "Não Retido") : n.TipoRecolhimento);
  Texto(pa, "CodigoObra", n.ConstrucaoCivil.CodigoObra);
  Texto(pa, "Art", n.ConstrucaoCivil.Art);
  Texto(pa, "InformacoesComplementares", n.InformacoesComplementares);
  Dinheiro(pa, "ValorCredito", d(n.ValorCredito));
  Texto(pa, "LogoPrefExpandido", ExpandeLogoMarca ? "0" : "1");
  Texto(pa, "Nome_Prefeitura", Prefeitura);
  danfse::Logo(pa, "imgPrefeitura", "LogoPrefCarregado", Logo);
  Texto(pa, "LogoExpandido", ExpandeLogoMarca ? "0" : "1");
  danfse::Logo(pa, "Imagem", "LogoCarregado", PrestLogo);
  Texto(pa, "Sistema", Sistema.empty() ? std::string(dfe::kSistemaPadrao) : Sistema);
  Texto(pa, "Usuario", Usuario);
  Texto(pa, "Site", Site);
  std::string mensagem = n.Cancelada == nfse_legacy::snSim ? (el ? "CANCELADA" : "NFSe CANCELADA") : "";
  if (n.Producao == nfse_legacy::snNao)
    mensagem = rtl::Trim(mensagem + "\r\n" + "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  Texto(pa, "Mensagem0", mensagem);
  pa.Post();

  db::TMemTable& tr = m.NovaLinha("Transportadora");
  danfse::Transportadora(tr, n.Transportadora);
  tr.Post();
}

void TRUViNFSeDANFSeFR::AntesDeImprimirObjeto(report::TReportObject&) {
  if (Provedor == nfse_legacy::proEL) return;
  for (const char* nome : {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73"}) modelo_->Visivel(nome, ImprimeCanhoto);
}

bool TRUViNFSeDANFSeFR::PrepararRelatorio(const TNFSe* nfse) {
  modelo_->Vincular({"Identificacao", "Prestador", "Tomador", "Transportadora", "Servicos", "Parametros",
                     "ItensServico"});
  modelo_->Carregar(FastFile);
  modelo_->AplicarMargens(*this, false);
  if (nfse != nullptr) {
    PreencherDados(*nfse);
    return modelo_->Relatorio().PrepareReport(true);
  }
  if (RUViNFSe() == nullptr) throw ERUViNFSeDANFSeFR("Propriedade RUViNFSe não assinalada.");
  bool preparado = false;
  for (int i = 0; i < RUViNFSe()->NotasFiscais().Count(); ++i) {
    PreencherDados(RUViNFSe()->NotasFiscais().Items(i).NFSe());
    preparado = modelo_->Relatorio().PrepareReport(i == 0);
  }
  return preparado;
}

void TRUViNFSeDANFSeFR::ImprimirDANFSe(const TNFSe* nfse) {
  if (RUViNFSe() == nullptr) throw ERUViNFSeDANFSeFR("Propriedade RUViNFSe não assinalada.");
  if (PrepararRelatorio(nfse)) modelo_->MostrarOuImprimir(*this, kTitulo);
}

void TRUViNFSeDANFSeFR::ImprimirDANFSePDF(const TNFSe* nfse) {
  if (RUViNFSe() == nullptr) throw ERUViNFSeDANFSeFR("Propriedade RUViNFSe não assinalada.");
  const int n = RUViNFSe()->NotasFiscais().Count();
  for (int i = 0; i < n; ++i) {
    const TNFSe& nota = nfse != nullptr ? *nfse : RUViNFSe()->NotasFiscais().Items(i).NFSe();
    if (PrepararRelatorio(&nota)) {
      const std::string arquivo = NomeArquivoPDF(nota, i + 1);
      modelo_->Exportar(*this, arquivo);
      SetArquivoPDF(arquivo);
    }
    if (nfse != nullptr) break;
  }
}

report::TTemplateReport* TRUViNFSeDANFSeFR::PreparedReport() {
  if (rtl::Trim(FastFile).empty() || !PrepararRelatorio(nullptr)) return nullptr;
  return &modelo_->Relatorio();
}

}  // namespace printing
