#include "fiscal/nfse_legacy/layouts/nfse_w_issdsf.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/codigos_municipio_siafi.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace detail {

// The rows where Siat differs from ISSDSF.
struct TFormatoDSF {
  const char* classe;
  bool razaoSocialDoPrestador;        // RazaoSocialPrestador falls back to Prestador's
  bool docEstrangeiroSempre;          // DocTomadorEstrangeiro for every provider
  TnfseProvedor docEstrangeiro;       // ... else for this one
  TnfseProvedor codigoServico;        // CodigoServico only for this one
  dfe::TRUViTipoCampo valorUnitario;  // of each Item
};

constexpr TFormatoDSF kFormatoISSDSF{"TNFSeW_ISSDSF", true, false, proIssDSF, proCTA, dfe::tcDe2};
constexpr TFormatoDSF kFormatoSiat{"TNFSeW_Siat", false, true, proNenhum, proNenhum, dfe::tcDe4};

}  // namespace detail

namespace {

using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

std::string DigitosDsf(const std::string& s) { return rtl::OnlyNumber(s); }

const char* LetraSituacaoDsf(TnfseStatusRPS s) { return s == srCancelado ? "C" : "N"; }

const char* LetraRecolhimentoDsf(TnfseSituacaoTributaria s) {
  switch (s) {
    case stNormal: return "A";
    case stRetencao: return "R";
    default: return "";
  }
}

const char* LetraRetencaoDsf(TnfseSituacaoTributaria s) {
  switch (s) {
    case stRetencao: return "S";
    case stNormal: return "N";
    default: return "";
  }
}

const char* TextoDeducaoPorDsf(TnfseDeducaoPor d) {
  switch (d) {
    case dpPercentual: return "Percentual";
    case dpValor: return "Valor";
    default: return "";
  }
}

const char* TextoTipoDeducaoDsf(TnfseTipoDeducao t) {
  switch (t) {
    case tdMateriais: return "Despesas com Materiais";
    case tdSubEmpreitada: return "Despesas com Subempreitada";
    case tdValor: return "Deducao de Valor";
    default: return "";
  }
}

// `largura` characters: zeros on the left, or the first `largura` of a longer text.
std::string ZerosDsf(const std::string& s, int largura) {
  return static_cast<int>(s.size()) >= largura ? s.substr(0, largura)
                                               : rtl::PadLeft(s, largura, '0');
}

std::string DigitosValorDsf(rtl::Currency v) {
  return ZerosDsf(DigitosDsf(rtl::FormatCurr("0.00", v, rtl::TFormatSettings::Brazil())), 15);
}

// A municipality code as the lookups take it; a text that is no integer raises.
int MunicipioDsf(const std::string& codigo) { return rtl::StrToInt(codigo); }

}  // namespace

TNFSeW_FormatoDSF::TNFSeW_FormatoDSF(TNFSeW& facade, const detail::TFormatoDSF& formato)
    : TNFSeWClass(facade), formato_(formato) {}

TNFSeW_ISSDSF::TNFSeW_ISSDSF(TNFSeW& facade) : TNFSeW_FormatoDSF(facade, detail::kFormatoISSDSF) {}
TNFSeW_Siat::TNFSeW_Siat(TNFSeW& facade) : TNFSeW_FormatoDSF(facade, detail::kFormatoSiat) {}

std::string TNFSeW_FormatoDSF::ClassName() const { return formato_.classe; }

std::string TNFSeW_FormatoDSF::ObterNomeArquivo() { return DigitosDsf(NFSe->InfID.ID) + ".xml"; }

std::string TNFSeW_FormatoDSF::TextoAssinatura(const TNFSe& n, const std::string& situacao) {
  const TValores& v = n.Servico.Valores;
  std::string t = ZerosDsf(rtl::Trim(n.Prestador.InscricaoMunicipal), 11);
  t += rtl::PadRight(n.IdentificacaoRps.Serie, 5);
  t += ZerosDsf(rtl::Trim(n.IdentificacaoRps.Numero), 12);
  t += rtl::FormatDateTime("yyyymmdd", n.DataEmissaoRps);
  t += TributacaoToStr(n.Servico.Tributacao) + " ";
  t += situacao;
  t += LetraRetencaoDsf(v.IssRetido);
  t += DigitosValorDsf(v.ValorServicos - v.ValorDeducoes);
  t += DigitosValorDsf(v.ValorDeducoes);
  t += ZerosDsf(DigitosDsf(n.Servico.CodigoCnae), 10);
  t += ZerosDsf(DigitosDsf(n.Tomador.IdentificacaoTomador.CpfCnpj), 14);
  return t;
}

bool TNFSeW_FormatoDSF::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  MontarAtributo(true);
  TNFSe& n = *NFSe;
  n.InfID.ID = n.IdentificacaoRps.Numero;

  g.SetPrefixo("");
  if (rtl::Trim(Identificador).empty()) {
    // A nameless attribute would not be XML: the RPS goes without one, and says so.
    g.wAlerta("", "RPS", "Identificador do RPS não configurado: atributo omitido", "RPS");
    g.wGrupo("RPS");
  } else {
    g.wGrupo("RPS" + detail::AtributoXml(Identificador, "rps:" + n.InfID.ID));
  }

  const TValores& v = n.Servico.Valores;
  const TIdentificacaoTomador& idTomador = n.Tomador.IdentificacaoTomador;
  const TEndereco& endTomador = n.Tomador.Endereco;
  situacao_ = LetraSituacaoDsf(n.Status);

  g.wCampo(tcStr, "", "Assinatura", 1, 2000, 1,
           rtl::SHA1Hex(rtl::Utf8ToCp1252(TextoAssinatura(n, situacao_)), false));

  // Provider and RPS identification.
  g.wCampo(tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, n.Prestador.InscricaoMunicipal);
  std::string razao = n.PrestadorServico.RazaoSocial;
  if (razao.empty() && formato_.razaoSocialDoPrestador) razao = n.Prestador.RazaoSocial;
  g.wCampo(tcStr, "", "RazaoSocialPrestador", 1, 120, 1, razao);
  g.wCampo(tcStr, "", "TipoRPS", 1, 20, 1, "RPS");
  const std::string& serie = n.IdentificacaoRps.Serie;
  g.wCampo(tcStr, "", "SerieRPS", 1, 2, 1, serie.empty() ? std::string("NF") : serie);
  g.wCampo(tcStr, "", "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
  g.wCampo(tcDatHor, "", "DataEmissaoRPS", 1, 21, 1, n.DataEmissaoRps);
  g.wCampo(tcStr, "", "SituacaoRPS", 1, 1, 1, situacao_);
  if (!n.RpsSubstituido.Numero.empty()) {
    const std::string& s = n.RpsSubstituido.Serie;
    g.wCampo(tcStr, "", "SerieRPSSubstituido", 0, 2, 1, s.empty() ? std::string("NF") : s);
    g.wCampo(tcStr, "", "NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero);
    g.wCampo(tcStr, "", "NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero);
  }
  g.wCampo(tcInt, "", "SeriePrestacao", 1, 2, 1,
           n.SeriePrestacao.empty() ? std::string("99") : n.SeriePrestacao);

  // Taker.
  g.wCampo(tcStr, "", "InscricaoMunicipalTomador", 1, 11, 1, idTomador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "CPFCNPJTomador", 1, 14, 1, DigitosDsf(idTomador.CpfCnpj));
  g.wCampo(tcStr, "", "RazaoSocialTomador", 1, 120, 1, n.Tomador.RazaoSocial);
  if (formato_.docEstrangeiroSempre || Provedor == formato_.docEstrangeiro)
    g.wCampo(tcStr, "", "DocTomadorEstrangeiro", 0, 20, 1, idTomador.DocTomadorEstrangeiro);
  g.wCampo(tcStr, "", "TipoLogradouroTomador", 0, 10, 1, endTomador.TipoLogradouro);
  g.wCampo(tcStr, "", "LogradouroTomador", 1, 50, 1, endTomador.Endereco);
  g.wCampo(tcStr, "", "NumeroEnderecoTomador", 1, 9, 1, endTomador.Numero);
  g.wCampo(tcStr, "", "ComplementoEnderecoTomador", 1, 30, 0, endTomador.Complemento);
  g.wCampo(tcStr, "", "TipoBairroTomador", 0, 10, 1, endTomador.TipoBairro);
  g.wCampo(tcStr, "", "BairroTomador", 1, 50, 1, endTomador.Bairro);
  const int cidadeTomador = MunicipioDsf(endTomador.CodigoMunicipio);
  g.wCampo(tcStr, "", "CidadeTomador", 1, 10, 1, CodIBGEToCodSIAFI(cidadeTomador));
  g.wCampo(tcStr, "", "CidadeTomadorDescricao", 1, 50, 1,
           rtl::Trim(endTomador.xMunicipio).empty() ? CodIBGEToCidade(cidadeTomador)
                                                    : endTomador.xMunicipio);
  g.wCampo(tcStr, "", "CEPTomador", 1, 8, 1, DigitosDsf(endTomador.CEP));
  g.wCampo(tcStr, "", "EmailTomador", 1, 60, 1, n.Tomador.Contato.Email);

  // Service.
  g.wCampo(tcStr, "", "CodigoAtividade", 1, 9, 1, n.Servico.CodigoCnae);
  if (Provedor == formato_.codigoServico && Provedor != proNenhum)
    g.wCampo(tcInt, "", "CodigoServico", 4, 5, 1, DigitosDsf(n.Servico.ItemListaServico));
  g.wCampo(tcDe4, "", "AliquotaAtividade", 1, 11, 1, v.Aliquota);
  tipoRecolhimento_ = LetraRecolhimentoDsf(v.IssRetido);
  g.wCampo(tcStr, "", "TipoRecolhimento", 1, 1, 1, tipoRecolhimento_);
  const int municipio = MunicipioDsf(n.Servico.CodigoMunicipio);
  g.wCampo(tcStr, "", "MunicipioPrestacao", 1, 10, 1, CodIBGEToCodSIAFI(municipio));
  g.wCampo(tcStr, "", "MunicipioPrestacaoDescricao", 1, 30, 1, CodIBGEToCidade(municipio));
  g.wCampo(tcStr, "", "Operacao", 1, 1, 1, OperacaoToStr(n.Servico.Operacao));
  g.wCampo(tcStr, "", "Tributacao", 1, 1, 1, TributacaoToStr(n.Servico.Tributacao));
  g.wCampo(tcDe2, "", "ValorPIS", 1, 15, 1, v.ValorPis);
  g.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "ValorINSS", 1, 15, 1, v.ValorInss);
  g.wCampo(tcDe2, "", "ValorIR", 1, 15, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "ValorCSLL", 1, 15, 1, v.ValorCsll);
  g.wCampo(tcDe4, "", "AliquotaPIS", 1, 6, 1, v.AliquotaPis);
  g.wCampo(tcDe4, "", "AliquotaCOFINS", 1, 6, 1, v.AliquotaCofins);
  g.wCampo(tcDe4, "", "AliquotaINSS", 1, 6, 1, v.AliquotaInss);
  g.wCampo(tcDe4, "", "AliquotaIR", 1, 6, 1, v.AliquotaIr);
  g.wCampo(tcDe4, "", "AliquotaCSLL", 1, 6, 1, v.AliquotaCsll);
  g.wCampo(tcStr, "", "DescricaoRPS", 1, 1500, 1, n.OutrasInformacoes);

  GerarTelefone(n.PrestadorServico.Contato.Telefone, "DDDPrestador", "TelefonePrestador");
  GerarTelefone(n.Tomador.Contato.Telefone, "DDDTomador", "TelefoneTomador");

  if (n.Status == srCancelado)
    g.wCampo(tcStr, "", "MotCancelamento", 1, 80, 1, n.MotivoCancelamento);
  else
    g.wCampo(tcStr, "", "MotCancelamento", 0, 80, 0, n.MotivoCancelamento);
  g.wCampo(tcStr, "", "CPFCNPJIntermediario", 0, 14, 0, DigitosDsf(n.IntermediarioServico.CpfCnpj));
  GerarDeducoesItens();
  g.wGrupo("/RPS");
  return ConcluirGeracao();
}

// 11 digits: the area code and nine (or, after a leading 0, the next two and the last eight);
// 10 digits: two and eight; any other count: the digits alone.
void TNFSeW_FormatoDSF::GerarTelefone(const std::string& telefone, const std::string& ddd,
                                      const std::string& numero) {
  std::string t = DigitosDsf(telefone);
  std::string area;
  if (t.size() == 11 && t[0] != '0') {
    area = t.substr(0, 2);
    t = t.substr(2);
  } else if (t.size() == 11) {
    area = t.substr(1, 2);
    t = t.substr(3);
  } else if (t.size() == 10) {
    area = t.substr(0, 2);
    t = t.substr(2);
  }
  Gerador().wCampo(tcStr, "", ddd, 0, 3, 1, area);
  Gerador().wCampo(tcStr, "", numero, 0, 8, 1, t);
}

void TNFSeW_FormatoDSF::GerarDeducoesItens() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  if (s.Deducao.Count() > 0) {
    g.wGrupo("Deducoes");
    for (int i = 0; i < s.Deducao.Count(); ++i) {
      const TDeducaoCollectionItem& d = s.Deducao.Items(i);
      g.wGrupo("Deducao");
      g.wCampo(tcStr, "", "DeducaoPor", 1, 20, 1, TextoDeducaoPorDsf(d.DeducaoPor));
      g.wCampo(tcStr, "", "TipoDeducao", 0, 255, 1, TextoTipoDeducaoDsf(d.TipoDeducao));
      g.wCampo(tcStr, "", "CPFCNPJReferencia", 0, 14, 1, DigitosDsf(d.CpfCnpjReferencia));
      g.wCampo(tcStr, "", "NumeroNFReferencia", 0, 10, 1, d.NumeroNFReferencia);
      g.wCampo(tcDe2, "", "ValorTotalReferencia", 0, 18, 1, d.ValorTotalReferencia);
      g.wCampo(tcDe2, "", "PercentualDeduzir", 0, 18, 1, d.PercentualDeduzir);
      g.wCampo(tcDe2, "", "ValorDeduzir", 0, 8, 1, d.ValorDeduzir);
      g.wGrupo("/Deducao");
    }
    g.wGrupo("/Deducoes");
  }
  if (s.ItemServico.Count() > 0) {
    g.wGrupo("Itens");
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
      const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
      g.wGrupo("Item");
      g.wCampo(tcStr, "", "DiscriminacaoServico", 1, 80, 1, item.Descricao);
      g.wCampo(tcDe4, "", "Quantidade", 1, 15, 1, item.Quantidade);
      g.wCampo(formato_.valorUnitario, "", "ValorUnitario", 1, 20, 1, item.ValorUnitario);
      g.wCampo(tcDe2, "", "ValorTotal", 1, 18, 1, item.ValorTotal);
      g.wCampo(tcStr, "", "Tributavel", 1, 1, 0, SimNaoToLetra(item.Tributavel));
      g.wGrupo("/Item");
    }
    g.wGrupo("/Itens");
  }
}

}  // namespace nfse_legacy
